// The team list dialog: the rows of a "teamList" answer with their join buttons, the search and its card.
#include "TeamFixture.h"

using engine::GameObject;

namespace {
// An id list of `n` ids from 100 on.
std::string Ids(int n) {
    // A comma follows each id, the last one too: Ids(3) gives "100,101,102,". The ids start at
    // 100, so the test user's id 12 is not among them.
    std::string list;
    for (int i = 0; i < n; ++i) list += std::to_string(100 + i) + ",";
    return list;
}
// Builds one team summary as raw JSON text. The strings are pasted in without escaping, so they
// must not hold quotes or backslashes. The "w" key is present even when the waiting list is empty,
// and the name follows from the id: 7 becomes "Takım7".
std::string Summary(int id, const std::string& members, const std::string& waiting = "", int icon = 1,
                    int league = 25) {
    return R"({"id":)" + std::to_string(id) + R"(,"i":)" + std::to_string(icon) + R"(,"n":"Takım)" +
           std::to_string(id) + R"(","m":")" + members + R"(","w":")" + waiting + R"(","l":)" +
           std::to_string(league) + "}";
}
}  // namespace

class TeamList : public TeamTest {
  protected:
    // Opens the team screen and then its list dialog, whose rows are filled later when a test
    // delivers a "teamList" answer. The opening request is checked and then cleared here, so a
    // test's own Emits() checks start from nothing. The check has to be an EXPECT, since gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    GameObject& OpenList(const std::string& record = Record()) {
        OpenTeam(record);
        GameObject& dialog = OpenDialogWith(&Team::TeamListBtn);
        EXPECT_EQ(Emits(), std::vector<std::string>{R"(42["teamList",{"myID":12}])"});
        socket->ClearEmits();
        return dialog;
    }
    static GameObject& Content(GameObject& dialog) { return At(At(dialog, "TeamList"), "Content"); }
    // A button counts as usable when it is interactable and also has a listener, so a lit button
    // without an action fails too. The row must hold a TeamListJoinBtn with a Button, because the
    // pointer is used unchecked.
    static bool Usable(GameObject& row) {
        auto* b = At(row, "TeamListJoinBtn").GetComponent<engine::Button>();
        return b->interactable && b->listenerCount() > 0;
    }
};

TEST_F(TeamList, TheRowsShowTheServersTeamsWithTheirCountsLeaguesAndJoinButtons) {
    GameObject& dialog = OpenList();
    // Three cases in one answer: 29 members leave one place, 30 fill the team, and the third
    // team's waiting list "5,12," names the user, whose id is 12.
    DeliverRaw("teamList", R"({"data":[)" + Summary(7, Ids(29), "", 3, 6) + "," + Summary(8, Ids(30)) + "," +
                               Summary(9, "", "5,12,") + "]}");
    GameObject& content = Content(dialog);
    // Each filled row takes its team's id as its object name, which is how the rows are looked up
    // below.
    EXPECT_EQ(Rows(content), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(content.rect.sizeDelta.y, 350.0f);
    GameObject& open = At(content, "7");
    EXPECT_EQ(TextOf(open, "teamName"), "Takım7");
    EXPECT_EQ(TextOf(open, "memberCount"), "29/30");
    EXPECT_EQ(TextOf(open, "leagueName"), "ELMAS I");
    EXPECT_EQ(At(open, "teamIcon").GetComponent<engine::Image>()->sprite, Constants::TeamIcon(3));
    EXPECT_TRUE(Shown(open, "TeamListJoinBtn"));
    EXPECT_FALSE(Shown(open, "FullMarker"));
    EXPECT_TRUE(Usable(open));

    // A full team loses the button altogether and shows the marker in its place, unlike a team the
    // user may not join, whose button stays but is dimmed.
    GameObject& full = At(content, "8");
    EXPECT_EQ(TextOf(full, "memberCount"), "30/30");
    EXPECT_FALSE(Shown(full, "TeamListJoinBtn"));
    EXPECT_TRUE(Shown(full, "FullMarker"));

    GameObject& waiting = At(content, "9");
    EXPECT_FALSE(Usable(waiting)) << "the user already waits for this team";
    EXPECT_EQ(TextOf(waiting, "memberCount"), "0/30");
    EXPECT_EQ(At(At(waiting, "TeamListJoinBtn"), "Label").GetComponent<engine::Text>()->color.a, 0.5f);
}

TEST_F(TeamList, AUserInATeamSeesEveryJoinButtonDimmedInTheListAndOnTheCard) {
    // Team 5 belongs to user 99, so the user is a plain member; being in a team is enough to dim
    // the buttons.
    GameObject& dialog = OpenList(Record(5, 99));
    DeliverRaw("teamList", R"({"data":[)" + Summary(7, Ids(3)) + "]}");
    EXPECT_FALSE(Usable(At(Content(dialog), "7")));
    // The card is filled by a direct call here, with the bare summary and not the "data" wrapper
    // that the server's answer has.
    team().TeamListFound(net::Json::parse(Summary(8, Ids(2))));
    EXPECT_FALSE(Usable(At(dialog, "SearchResult")));
}

TEST_F(TeamList, AJoinDimsItsButtonAtOnceAndSendsOneRequest) {
    GameObject& dialog = OpenList();
    DeliverRaw("teamList", R"({"data":[)" + Summary(7, Ids(3)) + "]}");
    GameObject& row = At(Content(dialog), "7");
    Click(row, "TeamListJoinBtn");
    // The first click has already dimmed the button, so this one must add no second message to the
    // list checked next. The id goes out as the text "7" although the summary held a number.
    Click(row, "TeamListJoinBtn");
    EXPECT_EQ(Emits(), std::vector<std::string>{R"(42["teamJoin",{"myID":12,"teamID":"7"}])"});
    EXPECT_FALSE(Usable(row));
    DeliverRaw("notification", R"({"msg":"teamFull"})");  // a refusal leaves it dimmed
    EXPECT_FALSE(Usable(row));
}

TEST_F(TeamList, MoreTeamsThanRowsShowAsManyAsThereAreRows) {
    GameObject& dialog = OpenList();
    // The row objects exist before an answer arrives, so their number is read here and not written
    // into the test.
    size_t rows = Content(dialog).childCount();
    std::string list;
    // The loop runs to i == rows inclusive and so makes one summary more than there are rows. The
    // comma goes before each summary but the first, which keeps the array valid JSON.
    for (size_t i = 0; i <= rows; ++i) list += (i ? "," : "") + Summary(static_cast<int>(i + 1), Ids(1));
    DeliverRaw("teamList", R"({"data":[)" + list + "]}");
    EXPECT_EQ(Rows(Content(dialog)).size(), rows);
    // The height follows the rows shown, not the number of teams in the answer.
    EXPECT_EQ(Content(dialog).rect.sizeDelta.y, teams::TeamListHeight(static_cast<int>(rows)));
}

TEST_F(TeamList, TheSearchChecksTheNameAndItsSingleResultTakesTheBarsPlace) {
    GameObject& dialog = OpenList();
    auto& field = *At(dialog, "teamFindInput").GetComponent<engine::InputField>();
    for (auto [typed, shown] :
         {std::pair{"", "LÜTFEN BİR TAKIM ADI YAZ"}, std::pair{"Ka", "TAKIM ADI EN AZ 3 KARAKTER OLMALI"}}) {
        field.SetText(typed);
        Click(dialog, "TeamListFindBtn");
        EXPECT_EQ(Notification(), shown);
        CloseNotifications();
    }
    EXPECT_TRUE(Emits().empty());
    // The trailing space must reach the server, as the name is sent just as typed.
    field.SetText("kartal ");
    Click(dialog, "TeamListFindBtn");
    EXPECT_EQ(Emits(), std::vector<std::string>{R"(42["teamFind",{"teamName":"kartal "}])"});

    // the card does not read the waiting list
    DeliverRaw("teamFind", R"({"data":)" + Summary(9, Ids(4), "12,") + "}");
    // Team 9's waiting list names user 12. A list row with such a summary is dimmed, yet the
    // card's button stays usable.
    GameObject& card = At(dialog, "SearchResult");
    EXPECT_TRUE(card.activeSelf());
    EXPECT_FALSE(Shown(dialog, "SearchBar"));
    EXPECT_EQ(TextOf(card, "memberCount"), "4/30");
    EXPECT_TRUE(Usable(card));
    Click(card, "TeamListJoinBtn");
    EXPECT_EQ(socket->LastEmit(), R"(42["teamJoin",{"myID":12,"teamID":"9"}])");

    DeliverRaw("teamFind", R"({"data":)" + Summary(10, Ids(30)) + "}");  // a later answer takes the card over
    EXPECT_EQ(TextOf(card, "teamName"), "Takım10");
    EXPECT_FALSE(Shown(card, "TeamListJoinBtn"));
    EXPECT_TRUE(Shown(card, "FullMarker"));

    // a new dialog has its bar back
    Click(dialog, "TeamListCloseBtn");
    // The dialog closes with an animation, so time has to pass before the list is opened anew.
    RunFor(0.7);
    GameObject& again = OpenDialogWith(&Team::TeamListBtn);
    EXPECT_TRUE(Shown(again, "SearchBar"));
    EXPECT_FALSE(Shown(again, "SearchResult"));
}

TEST_F(TeamList, MalformedSummariesShowWhatTheyCan) {
    GameObject& dialog = OpenList();
    // The id is a text, name and members are numbers, and icon and league have no match. The empty
    // object still takes a row of its own, so two rows are expected.
    DeliverRaw("teamList", R"({"data":[{"id":"7","i":99,"n":3,"m":5,"l":77},{}]})");
    GameObject& content = Content(dialog);
    ASSERT_EQ(Rows(content).size(), 2u);
    // The row is fetched by position, since the malformed id gives no name to rely on. The ASSERT
    // above makes sure that it exists.
    GameObject& row = *content.GetChild(0);
    EXPECT_FALSE(Shown(row, "teamIcon"));
    EXPECT_EQ(TextOf(row, "memberCount"), "0/30");
    EXPECT_EQ(TextOf(row, "leagueName"), "");
    EXPECT_FALSE(Usable(row)) << "no team id to join";
    DeliverRaw("teamList", R"({"data":[1,2]})");  // refused whole by the handler
    EXPECT_EQ(Rows(content).size(), 2u);
}
