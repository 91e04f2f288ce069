#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "net/HttpDownload.h"
#include "net/Socket.h"

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The leagues screen (menu screen 8): the user's (or the user's team's) own league table, a browser of
// every league, and the picture of the league rewards, one panel at a time. Its opener names it
// "Leagues-Play" or "Leagues-Team" and chooses the panel before its first frame; the mode comes from the
// name. The league handlers (this folder) fill its tables while it is the menu's current screen.
class Leagues : public engine::Component {
  public:
    // The live leagues screen, or nullptr; set when created if none is live, cleared when that one dies.
    static Leagues* Instance;

    const engine::Sprite* myRow = nullptr;            // background of the user's own row (or own team's)
    const engine::Sprite* otherRow = nullptr;         // background of every other row
    const engine::Sprite* tabSprite = nullptr;        // a panel button whose panel is hidden
    const engine::Sprite* activeTabSprite = nullptr;  // the panel button of the panel showing
    // "Play" (user leagues) or "Team" (team leagues): the part of the screen's name after its first "-".
    std::string whichLeague;
    // The running reward picture download; destroyed with the screen, which stops it.
    net::HttpDownload downloadGift;

    void Awake() override;
    void Start() override;
    // Hands a finished reward download over; Escape acts as the close button of the panel showing.
    void Update() override;
    void OnDestroy() override;

    // Table answers: "userLeagues" or "teamLeagues" into the my-league table, "allLeagues" or
    // "allTeamLeagues" into the browser's league table (`rows`: the answer's "data").
    void SetMyLeaderboard(const net::Json& rows);
    void SetListSelectedLeague(const net::Json& rows);

    // Panel buttons.
    void MyLeagueBtn();
    void AllLeagueBtn();
    void AllLeagueChildBtn(int id);      // shows group `id` of the browser's group list (0: the top level)
    void AllLeagueChildListBtn(int id);  // asks for league `id`'s table
    void GiftBtn();
    // Close buttons; each does nothing while any animation runs.
    void MyLeagueCloseBtn(engine::GameObject& btn);
    void AllLeagueCloseBtn(engine::GameObject& btn);  // steps back one level of the browser first
    void GiftCloseBtn(engine::GameObject& btn);
    // Stops a running reward picture download and starts a new one for this mode.
    void DownloadGift();

    // The base address the reward pictures are fetched from ("http://host:port"); the app sets it at start.
    static void SetRewardsUrl(std::string base);
    static const std::string& RewardsUrl();

    // Registers the "Leagues" component type and the browser's button types for templates.
    static void Register();

    static constexpr const char* kNoTeamText = "TAKIMIN OLMADIĞI İÇİN TAKIM LİGİNİ GÖREMEZSİN";
    static constexpr const char* kTeamNameCaption = "TAKIM ADI";

  private:
    enum Panel { kMine, kAll, kGift, kPanelCount };
    struct PanelParts {
        engine::Handle<engine::GameObject> panel;
        engine::Handle<engine::Image> tab;  // its panel button
    };

    bool teamMode() const { return whichLeague == "Team"; }
    bool Showing(Panel p) const;
    void FindElements();
    void WireButtons();
    void ApplyMode();
    void RequestMyLeague();
    // Shows panel `p` and hides the other two.
    void ShowPanel(Panel p);
    void Leave();
    void OnGiftDownloaded(net::HttpResult result);
    void ShowGift(bool loading, bool failed);

    std::array<PanelParts, kPanelCount> panels_;
    engine::Handle<engine::GameObject> myLeagueContent_, groupList_, leagueTable_, leagueTableContent_;
    engine::Handle<engine::Text> myLeagueCaption_, leagueTableCaption_, selectedLeagueText_;
    engine::Handle<engine::Image> selectedLeagueIcon_, giftImage_;
    engine::Handle<engine::GameObject> giftSpinner_, giftPlaceholder_, giftFrame_;
    std::string giftUrl_;  // of the running (or last) download
    // The downloaded picture the rewards image shows; lives as long as the screen.
    std::unique_ptr<engine::Sprite> giftSprite_;
};
