// The team info panel: the owner's and a member's views of a team record, the rows and their results, the
// confirmations, and records that are not what they should be.
#include "TeamFixture.h"

using engine::GameObject;

namespace {
// Team 5 owned by user 12: users 40 and 41 wait, 12 (the owner), 34 and 35 are members.
const char* kTeamRecord =
    R"({"data":{"i":3,"n":"Kartallar","l":6,"o":12,"tg":17.8,"wi":4,"lo":2,"dr":1,)"
    R"("w":[{"id":40,"n":"veli"},{"id":41,"n":"can"}],)"
    R"("m":[{"id":12,"n":"ali","lm":"w,l,"},{"id":34,"n":"ayşe","lm":"w,x,d,,"},{"id":35,"n":"deniz","lm":""}]}})";
}  // namespace

// Drives the panel through its whole exchange: sign in, open the dialog, check the request,
// deliver the record. The helpers then find elements by name below the dialog. A row is named
// after its user's id, so Row(dialog, "34") is the row of user 34.
class TeamInfoPanel : public TeamTest {
  protected:
    // Opens the panel as user 12 of team 5, owner or not, and answers it with `record`.
    GameObject& ShowTeam(bool owner, const std::string& record = kTeamRecord) {
        // The signed-in user is 12 in both views. 99 is an owner who appears in none of the lists.
        OpenTeam(Record(5, owner ? 12 : 99));
        GameObject& dialog = OpenDialogWith(&Team::TeamShow);
        // OpenTeam has already cleared earlier messages, so this shows that opening the panel
        // sends exactly one request.
        EXPECT_EQ(Emits(), std::vector<std::string>{R"(42["teamShow",{"myID":12}])"});
        socket->ClearEmits();
        std::string answer = record;
        if (!owner) {
            // the same team seen by a member: someone else owns it
            size_t o = answer.find(R"("o":12)");
            // Replaces the six characters of "o":12. A record without that owner entry is
            // delivered unchanged.
            if (o != std::string::npos) answer.replace(o, 6, R"("o":99)");
        }
        DeliverRaw("teamShow", answer);
        return dialog;
    }
    // Looked up below MemberList and not from the dialog, so that a Content element elsewhere in
    // the dialog would not be taken for it.
    static GameObject& Content(GameObject& dialog) { return At(At(dialog, "MemberList"), "Content"); }
    static float Height(GameObject& dialog) { return Content(dialog).rect.sizeDelta.y; }
    static GameObject& Row(GameObject& dialog, const std::string& id) { return At(Content(dialog), id); }
    // Gives the pointer itself, so tests compare by identity with the sprites that Constants and
    // Team hold. The object must have an Image.
    const engine::Sprite* SpriteOf(GameObject& o) { return o.GetComponent<engine::Image>()->sprite; }
};

TEST_F(TeamInfoPanel, TheOwnerSeesDismissWaitingRowsAboveMembersAndBanishOnEveryoneButHimself) {
    GameObject& dialog = ShowTeam(true);
    EXPECT_EQ(SpriteOf(At(dialog, "teamIcon")), Constants::TeamIcon(3));
    EXPECT_EQ(TextOf(dialog, "teamName"), "Kartallar");
    EXPECT_EQ(TextOf(dialog, "leagueName"), "ELMAS I");
    GameObject& leagueIcon = At(dialog, "leagueIcon");
    EXPECT_EQ(SpriteOf(leagueIcon), Constants::LeagueIcon(6));
    EXPECT_FLOAT_EQ(leagueIcon.rect.sizeDelta.x, Constants::LeagueIcon(6)->width / 1.3f);
    // The record says 17.8: the fraction is cut off, not rounded up to 18.
    EXPECT_EQ(TextOf(dialog, "tgText"), "17");
    EXPECT_EQ(TextOf(At(dialog, "WinsBox"), "Value"), "4");
    EXPECT_EQ(TextOf(At(dialog, "LossesBox"), "Value"), "2");
    EXPECT_EQ(TextOf(At(dialog, "DrawsBox"), "Value"), "1");
    EXPECT_TRUE(Shown(dialog, "TeamDismissBtn"));
    EXPECT_FALSE(Shown(dialog, "TeamLeaveBtn"));

    EXPECT_EQ(Rows(Content(dialog)), (std::vector<std::string>{"40", "41", "12", "34", "35"}));
    EXPECT_EQ(TextOf(Row(dialog, "41"), "nameText"), "can");
    EXPECT_FALSE(Shown(Row(dialog, "12"), "TeamShowBanishBtn"));
    // Results sit at -30 when the row has no banish button and at -300 when it has one, which
    // leaves room for the button.
    EXPECT_EQ(At(Row(dialog, "12"), "Results").rect.anchoredPosition.x, -30.0f);
    for (const char* member : {"34", "35"}) {
        EXPECT_TRUE(Shown(Row(dialog, member), "TeamShowBanishBtn")) << member;
        EXPECT_EQ(At(Row(dialog, member), "Results").rect.anchoredPosition.x, -300.0f) << member;
    }
    // Five rows of 107 with four gaps of 20 between them: 535 + 80 = 615.
    EXPECT_EQ(Height(dialog), 5 * 107 + 4 * 20);
}

TEST_F(TeamInfoPanel, AMemberSeesLeaveOnlyNoWaitingRowsAndNoBanishButtons) {
    GameObject& dialog = ShowTeam(false);
    EXPECT_FALSE(Shown(dialog, "TeamDismissBtn"));
    EXPECT_TRUE(Shown(dialog, "TeamLeaveBtn"));
    // The delivered record still lists 40 and 41 as waiting, so it is the panel that leaves them
    // out for a member.
    EXPECT_EQ(Rows(Content(dialog)), (std::vector<std::string>{"12", "34", "35"}));
    for (const char* member : {"12", "34", "35"}) {
        EXPECT_FALSE(Shown(Row(dialog, member), "TeamShowBanishBtn")) << member;
        EXPECT_EQ(At(Row(dialog, member), "Results").rect.anchoredPosition.x, -30.0f) << member;
    }
    // Three rows: 3 * 107 + 2 * 20 = 361.
    EXPECT_EQ(Height(dialog), 361.0f);
}

TEST_F(TeamInfoPanel, RecentResultsFillTheirSlotsAndLeaveOtherPiecesHidden) {
    GameObject& dialog = ShowTeam(true);
    // The commas split this into w, x, d and two empty pieces, one for each of the five slots. The
    // unknown x hides its own slot; the draw stays in the third and does not move up.
    GameObject& results = At(Row(dialog, "34"), "Results");  // "w,x,d,,"
    const Team& t = team();
    std::vector<const engine::Sprite*> shown;
    // A hidden slot is noted as null whatever sprite it holds, so the comparison checks the number
    // of slots, their order and which are visible.
    for (size_t k = 0; k < results.childCount(); ++k)
        shown.push_back(results.GetChild(k)->activeSelf() ? SpriteOf(*results.GetChild(k)) : nullptr);
    EXPECT_EQ(shown,
              (std::vector<const engine::Sprite*>{t.matchWin, nullptr, t.matchDraw, nullptr, nullptr}));
}

TEST_F(TeamInfoPanel, AcceptAndDeclineRemoveTheRowAtOnceAndSendWithoutMyId) {
    GameObject& dialog = ShowTeam(false, R"({"data":{"o":12,"w":[{"id":40,"n":"veli"},{"id":41,"n":"can"}],)"
                                         R"("m":[{"id":12,"n":"ali","lm":""}]}})");
    ASSERT_EQ(Height(dialog), 107.0f) << "a member sees no waiting rows";
    // The same record again, now seen by the owner: two waiting rows and one member give three
    // rows, 361 high.
    GameObject& owned = ShowTeam(true, R"({"data":{"o":12,"w":[{"id":40,"n":"veli"},{"id":41,"n":"can"}],)"
                                       R"("m":[{"id":12,"n":"ali","lm":""}]}})");
    EXPECT_EQ(Height(owned), 361.0f);
    Click(Row(owned, "40"), "TeamShowAcceptBtn");
    // No frame runs between the click and this check, so the click itself must take the row out
    // and set the height: 2 * 107 + 20 = 234, then 107 for the last row.
    EXPECT_EQ(Rows(Content(owned)), (std::vector<std::string>{"41", "12"}));
    EXPECT_EQ(Height(owned), 234.0f);
    Click(Row(owned, "41"), "TeamShowDeclineBtn");
    EXPECT_EQ(Height(owned), 107.0f);
    // Both ids go out as strings here, while myID in the other requests is a number.
    EXPECT_EQ(Emits(), (std::vector<std::string>{R"(42["teamAccept",{"teamID":"5","userID":"40"}])",
                                                 R"(42["teamDecline",{"teamID":"5","userID":"41"}])"}));
    // the server's answers ask for the panel again, and it is filled anew
    DeliverRaw("teamAccept", R"({"userID":40,"teamID":5,"tl":3})");
    // The answer to an accept adds no row by itself. It triggers a new teamShow request, and the
    // record that comes back replaces the rows, with user 40 now among the members.
    EXPECT_EQ(socket->LastEmit(), R"(42["teamShow",{"myID":12}])");
    DeliverRaw("teamShow",
               R"({"data":{"o":12,"w":[],"m":[{"id":12,"n":"ali","lm":""},{"id":40,"n":"veli","lm":""}]}})");
    app->Frame(0.02f);
    EXPECT_EQ(Rows(Content(owned)), (std::vector<std::string>{"12", "40"}));
}

// Each change goes through its confirmation: the question, then yes sends it, and no or close go back.
TEST_F(TeamInfoPanel, BanishDismissAndLeaveAskFirstAndYesSendsTheirRequest) {
    struct Case {
        bool owner;
        const char* button;  // pressed in this row ("" for the info area)
        const char* row;
        const char* question;
        const char* sent;
        bool panelGoes;
    } cases[] = {
        {true, "TeamShowBanishBtn", "34", "ayşe ADLI OYUNCUYU TAKIMDAN ÇIKARMAK İSTEDİĞİNE EMİN MİSİN?",
         R"(42["teamBanishUser",{"userID":"34"}])", false},
        {true, "TeamDismissBtn", "", "TAKIMI DAĞITMAK İSTEDİĞİNE EMİN MİSİN?",
         R"(42["teamDismiss",{"myID":12}])", true},
        {false, "TeamLeaveBtn", "", "TAKIMDAN AYRILMAK İSTEDİĞİNE EMİN MİSİN?",
         R"(42["teamLeave",{"myID":12}])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameObject& dialog = ShowTeam(c.owner);
        GameObject& from = *c.row ? Row(dialog, c.row) : dialog;
        GameObject& panel = At(dialog, "Panel");
        GameObject& confirm = At(dialog, "ConfirmPanel");

        // no: back to the panel, nothing sent
        Click(from, c.button);
        RunFor(0.7);
        EXPECT_EQ(TextOf(confirm, "questionText"), c.question);
        EXPECT_EQ(confirm.localScale.x, 1.0f);
        EXPECT_EQ(panel.localScale.x, 0.0f);
        Click(confirm, "TeamNotificationNoBtn");
        RunFor(0.7);
        EXPECT_EQ(panel.localScale.x, 1.0f);
        EXPECT_EQ(confirm.localScale.x, 0.0f);
        EXPECT_TRUE(Emits().empty());

        // yes: sent at once
        Click(from, c.button);
        RunFor(0.7);
        Click(confirm, "TeamNotificationYesBtn");
        EXPECT_EQ(Emits(), std::vector<std::string>{c.sent});
        Click(confirm, "TeamNotificationYesBtn");  // while it animates: nothing more
        RunFor(0.7);
        EXPECT_EQ(Emits().size(), 1u);
        EXPECT_EQ(dialog.destroyed(), c.panelGoes);
        if (!c.panelGoes) {
            EXPECT_EQ(panel.localScale.x, 1.0f);
            EXPECT_EQ(Rows(Content(dialog)), (std::vector<std::string>{"40", "41", "12", "35"}));
            // the server's answer finds the row gone and only sets the height again
            DeliverRaw("teamBanishUser", R"({"id":34})");
            EXPECT_EQ(Height(dialog), 4 * 107 + 3 * 20);
        }
        CloseNotifications();
        Menu::Instance->OpenScreen(Menu::kMain);
        app->Frame(0.02f);
        socket->ClearEmits();
    }
}

TEST_F(TeamInfoPanel, AnAnswerForAPanelThatIsNotOpenChangesNothing) {
    OpenTeam(Record(5, 12));
    // Called directly and not through ShowTeam, which would deliver the answer: here the request
    // must still be open when the panel closes.
    team().TeamShow();
    GameObject& dialog = *Dialog();
    RunFor(0.7);
    Click(dialog, "TeamShowCloseBtn");
    RunFor(0.7);
    EXPECT_TRUE(dialog.destroyed());
    DeliverRaw("teamShow", kTeamRecord);  // late
    DeliverRaw("teamBanishUser", R"({"id":34})");
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Menu::Instance->canvas->FindDeep("TeamUser"), nullptr);

    // and none while another dialog is the open one
    GameObject& list = OpenDialogWith(&Team::TeamListBtn);
    DeliverRaw("teamShow", kTeamRecord);
    EXPECT_EQ(Dialog(), &list);
    // User 40 waits in the delivered record, so a row of that name would mean the late answer had
    // been written into the wrong dialog.
    EXPECT_EQ(list.FindDeep("40"), nullptr);
}

// The panel closes and the member is told why, with the team's name when the event gives it.
TEST_F(TeamInfoPanel, ABannedOrDismissedMemberSeesThePanelCloseAndIsToldWhy) {
    struct Case {
        const char* event;
        const char* payload;
        const char* told;
    } cases[] = {
        {"teamBanish", R"({"tn":"Kartallar"})", "Kartallar TAKIMINDAN ÇIKARILDIN"},
        {"teamBanish", "{}", "TAKIMDAN ÇIKARILDIN"},
        {"teamDismiss", R"({"waiting":"","tn":"Kartallar"})", "TAKIMIN SAHİBİ Kartallar TAKIMINI DAĞITTI"},
        {"teamDismiss", R"({"waiting":""})", "TAKIMIN SAHİBİ TAKIMI DAĞITTI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        GameObject& dialog = ShowTeam(false);
        DeliverRaw(c.event, c.payload);
        RunFor(0.7);
        EXPECT_TRUE(dialog.destroyed());
        EXPECT_EQ(UserManager::user->at("t"), -1);
        EXPECT_EQ(Notification(), c.told);
        CloseNotifications();
        // a second copy finds him in no team: nothing more to tell
        DeliverRaw(c.event, c.payload);
        EXPECT_EQ(Notification(), "");
        Menu::Instance->OpenScreen(Menu::kMain);
        app->Frame(0.02f);
    }
}

// The owner who dismissed his team is told it is done, in his own words.
TEST_F(TeamInfoPanel, TheOwnerWhoDismissesHisTeamIsToldItIsDone) {
    GameObject& dialog = ShowTeam(true);
    Click(dialog, "TeamDismissBtn");
    RunFor(0.7);
    Click(At(dialog, "ConfirmPanel"), "TeamNotificationYesBtn");
    RunFor(0.7);
    DeliverRaw("teamDismiss", R"({"waiting":"","tn":"Kartallar"})");
    EXPECT_EQ(Notification(), "Kartallar TAKIMINI DAĞITTIN");
}

// A record with missing lists, ids that are no numbers, an icon and a league out of range, more results
// than slots: the panel shows what it can and carries on.
TEST_F(TeamInfoPanel, AMalformedRecordIsShownAsFarAsItGoes) {
    struct Case {
        const char* record;
        // The rows that remain, in order. In the second record neither list is an array, so there
        // are none. In the third, 7, the text id "40", the entry without an id, null and 1e20 are
        // dropped; 34.9 is cut to 34, and 12 stays although its name is a number.
        std::vector<std::string> rows;
    } cases[] = {
        {R"({"data":{}})", {}},
        {R"({"data":{"o":12,"w":{"id":40},"m":"12,34,"}})", {}},
        {R"({"data":{"i":25,"l":0,"o":12,"w":[7,{"id":"40","n":"x"},{"n":"no id"},{"id":41}],)"
         R"("m":[{"id":12,"n":5,"lm":"w,w,w,w,w,w,w,"},null,{"id":1e20},{"id":34.9,"n":"ayşe","lm":7}]}})",
         {"41", "12", "34"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        GameObject& dialog = ShowTeam(true, c.record);
        EXPECT_EQ(Rows(Content(dialog)), c.rows);
        // Taken from the shared rule and not written out, which also covers the empty lists of the
        // first two records.
        EXPECT_EQ(Height(dialog), teams::MemberListHeight(static_cast<int>(c.rows.size())));
        Menu::Instance->OpenScreen(Menu::kMain);
        app->Frame(0.02f);
    }
    // The third record once more, this time for the fields outside the lists. Values out of range
    // hide their icon, and the missing "tg" shows as 0.
    GameObject& dialog = ShowTeam(true, cases[2].record);
    EXPECT_FALSE(Shown(dialog, "teamIcon")) << "no icon 25";
    EXPECT_FALSE(Shown(dialog, "leagueIcon")) << "no league 0";
    EXPECT_EQ(TextOf(dialog, "leagueName"), "");
    EXPECT_EQ(TextOf(dialog, "tgText"), "0");
    // The name in the record is the number 5. It leaves the text blank but does not cost the user
    // his row.
    EXPECT_EQ(TextOf(Row(dialog, "12"), "nameText"), "") << "a name that is no text";
}
