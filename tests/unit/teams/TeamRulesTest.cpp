// The data rules of the team screens: the join-request count, the join button, the list heights, the names.
#include <gtest/gtest.h>

#include "connection/UserManager.h"
#include "teams/TeamRules.h"

namespace {
net::Json User(const std::string& extra) {
    return net::Json::parse(R"({"id":12,"t":-1)" + extra + "}");
}
}  // namespace

TEST(TeamRules, TheJoinRequestCountIsThePiecesOfTheOwnersWaitingListMinusOne) {
    struct Case {
        const char* record;  // keys after "id":12
        int count;
    } cases[] = {
        {R"(,"to":12,"tw":"")", 0},
        {R"(,"to":12,"tw":"7,")", 1},
        {R"(,"to":12,"tw":"5,15,")", 2},
        {R"(,"to":12,"tw":"5,,3,")", 3},     // an empty piece counts
        {R"(,"to":12,"tw":"abc,x y,")", 2},  // so does junk: ids are never parsed here
        {R"(,"to":12,"tw":"7")", 0},         // no comma behind the id: no entry
        {R"(,"to":12.9,"tw":"7,")", 1},      // ids compare as whole numbers
        {R"(,"to":13,"tw":"7,8,")", 0},      // someone else owns the team
        {R"(,"tw":"7,8,")", 0},              // no "to" in the record
        {R"(,"to":"12","tw":"7,")", 0},      // an owner that is not a number
        {R"(,"to":12,"tw":7)", 0},           // a list that is not a text
    };
    for (const Case& c : cases) EXPECT_EQ(WaitingTeamCount(User(c.record)), c.count) << c.record;
}

TEST(TeamRules, AJoinButtonIsUsableOnlyForAUserInNoTeamWhoIsNotWaitingForThatTeam) {
    struct Case {
        int team;
        const char* waiting;  // nullptr: the summary has no "w"
        teams::JoinButton shown;
    } cases[] = {
        {-1, nullptr, teams::JoinButton::Usable},
        {-1, "", teams::JoinButton::Usable},
        {-1, "3,4,", teams::JoinButton::Usable},
        {-1, "3,12,", teams::JoinButton::Dimmed},
        {-1, "112,120,1,2,", teams::JoinButton::Usable},  // whole ids only
        {-1, "x,,12,", teams::JoinButton::Dimmed},        // junk pieces hold nothing and hide nothing
        {-1, "3,12", teams::JoinButton::Usable},          // a last piece with no comma is no entry
        {-1, "12a,", teams::JoinButton::Usable},
        {5, nullptr, teams::JoinButton::Dimmed},
        {5, "3,", teams::JoinButton::Dimmed},
    };
    for (const Case& c : cases) {
        net::Json user = User("");
        user["t"] = c.team;
        std::string waiting = c.waiting ? c.waiting : "";
        EXPECT_EQ(teams::JoinButtonFor(user, c.waiting ? &waiting : nullptr), c.shown)
            << "team " << c.team << ", waiting " << (c.waiting ? c.waiting : "(none)");
    }
    EXPECT_EQ(teams::JoinButtonFor(net::Json::parse(R"({"id":12})"), nullptr), teams::JoinButton::Usable)
        << "a record without \"t\" is in no team";
}

TEST(TeamRules, ListHeightsAndFullTeams) {
    EXPECT_EQ(teams::MemberListHeight(3), 361.0f);
    EXPECT_EQ(teams::MemberListHeight(2), 234.0f);
    EXPECT_EQ(teams::MemberListHeight(1), 107.0f);
    EXPECT_EQ(teams::MemberListHeight(0), 0.0f);
    EXPECT_EQ(teams::TeamListHeight(3), 350.0f);
    EXPECT_EQ(teams::TeamListHeight(0), 0.0f);
    EXPECT_FALSE(teams::IsFull(29));
    EXPECT_TRUE(teams::IsFull(30));
}

TEST(TeamRules, ATeamNameNeedsThreeCharactersAndIsNotTrimmed) {
    EXPECT_EQ(teams::TeamNameError(""), "teamNameEmpty");
    EXPECT_EQ(teams::TeamNameError("ab"), "teamNameMin3Character");
    EXPECT_EQ(teams::TeamNameError("ĞÜ"), "teamNameMin3Character") << "two letters in four bytes";
    EXPECT_EQ(teams::TeamNameError("   "), "") << "spaces are characters";
    EXPECT_EQ(teams::TeamNameError("Kar"), "");
}
