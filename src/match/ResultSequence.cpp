/*
 * Plays the end of an online match: one of three result screens opens, shows a banner, then a
 * panel listing the members of one side. Bind comes first, as it stores the screens, the sound
 * source and the clips that the other methods use. Show does the checks and sets the starting
 * state at once, then leaves the rest to a chain of tweens linked to the screen. The member rows
 * are filled only when that chain ends, from the room record as it stands at that moment.
 */
#include "match/ResultSequence.h"

#include <spdlog/spdlog.h>

#include "connection/Constants.h"
#include "connection/UserManager.h"
#include "economy/AdsManager.h"
#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/Json.h"

using engine::Ease;
using engine::GameObject;
using engine::Tween;

namespace {

constexpr const char* kScreenNames[] = {"WinScreen", "LoseScreen", "DrawScreen"};  // by Result
constexpr float kStep = 0.3f;        // each stage's animation, seconds
constexpr float kBannerHold = 1.7f;  // the banner stays this long after the whistle

// Run from tween callbacks, by which time the source may be gone; a missing clip is passed over
// silently too.
void PlayOnce(const engine::Handle<engine::AudioSource>& sounds, const engine::AudioClip* clip) {
    if (sounds && clip) sounds->PlayOneShot(clip);
}

// One row per member of `side` in the room record, each followed by an advert request.
void FillRows(GameObject& screen, Side side) {
    GameObject* rows = screen.FindDeep("Rows");
    const char* key = TeamName(side);
    const net::Json* room = UserManager::room.get();
    // The tests run in this order so that the key is looked up only in a record that exists, is an
    // object and has it.
    const net::Json* members = room && room->is_object() && room->contains(key) ? &(*room)[key] : nullptr;
    if (!rows || !members || !members->is_array()) {
        spdlog::warn("online match: no rows or no \"{}\" list in the room; the members are not listed", key);
        return;
    }
    for (size_t i = 0; i < members->size(); ++i) {
        // The template fixes how many rows there are. With 6 members and 5 rows, five are filled,
        // and the sixth finds no child, logs the warning and ends the loop.
        GameObject* row = rows->GetChild(i);
        if (!row) {
            spdlog::warn("online match: {} members on the {} side but {} rows", members->size(), key,
                         rows->childCount());
            break;
        }
        const net::Json& entry = (*members)[i];
        row->SetActive(true);
        if (GameObject* disc = row->FindDeep("Disc"))
            if (auto* image = disc->GetComponent<engine::Image>()) {
                // A record without "d" gets disc "0"; if no sprite is found, the row keeps the
                // image it had.
                const std::string* d = net::GetString(entry, "d");
                if (const engine::Sprite* skin = Constants::Disc(d ? std::string_view(*d) : "0"))
                    image->sprite = skin;
            }
        const std::string* u = net::GetString(entry, "u");
        const std::string* tn = net::GetString(entry, "tn");
        GameObject* name = row->FindDeep("Name");
        GameObject* teamName = row->FindDeep("TeamName");
        if (auto* t = name ? name->GetComponent<engine::Text>() : nullptr) t->text = u ? *u : std::string();
        if (!tn || tn->empty()) {
            // Without a team the name sits in the middle of its group.
            if (name) name->rect.anchoredPosition = {0.0f, 0.0f};
            if (auto* t = teamName ? teamName->GetComponent<engine::Text>() : nullptr) t->text.clear();
        } else if (auto* t = teamName ? teamName->GetComponent<engine::Text>() : nullptr) {
            t->text = *tn;
        }
        AdsManager::ShowInterstitial();
    }
}

// Returns null after the warning, so the caller skips that label and still fills the others.
engine::Text* Label(GameObject& root, const char* name) {
    GameObject* o = root.FindDeep(name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    if (!t) spdlog::warn("online match: no label \"{}\" in the result's score", name);
    return t;
}

// The final score; the local side's label (the template names both colours) names it as the player's.
void FillScore(GameObject& score, Side side, ResultSequence::Score goals) {
    if (engine::Text* t = Label(score, "RedGoal")) t->text = std::to_string(goals.red);
    if (engine::Text* t = Label(score, "BlueGoal")) t->text = std::to_string(goals.blue);
    // Only one label is changed: for RED it is "RedLabel", and "BlueLabel" keeps the template's
    // text and colour.
    if (engine::Text* t = Label(score, side == RED ? "RedLabel" : "BlueLabel")) {
        t->text = "TAKIMIN";
        t->color = {1.0f, 0.84f, 0.29f, 1.0f};  // gold, as the own name on the pitch
    }
}

}  // namespace

// The clips are looked up here by the names in `clipNames`, so a name changed after this call has
// no effect until the next Bind. Null `screens` leaves the stored handle as it was.
void ResultSequence::Bind(GameObject* screens, engine::Handle<engine::AudioSource> sounds) {
    if (screens) screens_ = screens->handle();
    sounds_ = std::move(sounds);
    auto& res = engine::App::Get().resources();
    finishWhistle_ = res.GetClip(clipNames.finishWhistle);
    win_ = res.GetClip(clipNames.win);
    lose_ = res.GetClip(clipNames.lose);
}

void ResultSequence::WireHomeButtons(const std::function<void()>& action) {
    for (const char* name : kScreenNames) {
        GameObject* screen = screens_ ? screens_->Find(name) : nullptr;
        GameObject* home = screen ? screen->FindDeep("WinLoseHomeBtn") : nullptr;
        auto* button = home ? home->GetComponent<engine::Button>() : nullptr;
        // A screen without the button is skipped, and the remaining ones are still wired. Before
        // Bind has stored the screens, all three end up here.
        if (!button) {
            spdlog::warn("online match: no button \"WinLoseHomeBtn\" in \"{}\"", name);
            continue;
        }
        button->AddListener(action);
    }
}

void ResultSequence::Show(Result result, Side side, Score score) {
    if (!screens_) {
        spdlog::error("online match: no \"Screens\" in the canvas; the result is not shown");
        return;
    }
    // One result at a time: a later result replaces an earlier one.
    for (const char* name : kScreenNames)
        if (GameObject* other = screens_->Find(name); other && other->activeSelf()) {
            Tween::Kill(*other);
            other->SetActive(false);
        }
    // The enum's value is the index, so the order of Result and of kScreenNames must change
    // together.
    const char* screenName = kScreenNames[static_cast<int>(result)];
    GameObject* screen = screens_->Find(screenName);
    GameObject* background = screen ? screen->Find("Background") : nullptr;
    GameObject* banner = screen ? screen->Find("Banner") : nullptr;
    GameObject* panel = screen ? screen->Find("Panel") : nullptr;
    // Checked before the screen is switched on, so one with a part missing never opens half built.
    // Earlier results are already hidden by now.
    if (!background || !banner || !panel) {
        spdlog::error("online match: result screen \"{}\" lacks Background, Banner or Panel", screenName);
        return;
    }
    screen->SetActive(true);
    banner->localScale = {0.0f, 0.0f};
    panel->localScale = {0.0f, 0.0f};
    if (GameObject* plate = screen->Find("Score")) {
        FillScore(*plate, side, score);
        plate->localScale = {0.0f, 0.0f};
        // Runs beside the main chain rather than in it: the score is up after 0.3 s, together with
        // the background.
        Tween::Scale(*plate, {1.0f, 1.0f}, kStep).SetEase(Ease::OutBack).SetLink(*screen);
    } else {
        spdlog::warn("online match: result screen \"{}\" has no \"Score\"", screenName);
    }
    // Rows may still be on from the template or an earlier showing; FillRows switches on one per
    // member, and the rest stay hidden.
    if (GameObject* rows = panel->FindDeep("Rows"))
        for (auto& row : rows->children()) row->SetActive(false);

    // The callbacks hold handles and clips, not this sequence, so whatever is destroyed first is safe.
    const engine::AudioClip* resultClip = result == Result::Win ? win_ : lose_;
    // Counted from the call, the background is dimmed at 0.3 s and the banner is up at 0.6 s, when
    // the whistle sounds. It holds for 1.7 s and is gone at 2.6 s, and the panel is open at 2.9 s.
    // Each part is linked to the screen, as each is a tween on a different child.
    Tween::Fade(*background, 0.5f, kStep)
        .SetLink(*screen)
        .Then(Tween::Scale(*banner, {1.0f, 1.0f}, kStep).SetEase(Ease::OutBack))
        .SetLink(*screen)
        .OnComplete([sounds = sounds_, whistle = finishWhistle_] { PlayOnce(sounds, whistle); })
        .Then(Tween::Scale(*banner, {0.0f, 0.0f}, kStep).SetEase(Ease::InBack).SetDelay(kBannerHold))
        .SetLink(*screen)
        .Then(Tween::Scale(*panel, {1.0f, 1.0f}, kStep).SetEase(Ease::OutBack))
        .SetLink(*screen)
        .OnComplete([sounds = sounds_, shown = screen->handle(), resultClip, side] {
            if (!shown) return;
            PlayOnce(sounds, resultClip);
            FillRows(*shown, side);
        });
}
