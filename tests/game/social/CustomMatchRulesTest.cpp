// The setting rules of custom matches: level caps, the setup's verdict, the seat cycle and the leader's
// match options.
#include <gtest/gtest.h>

#include "core/Codec.h"
#include "game/social/custom/CustomMatchRules.h"
#include "game/social/custom/CustomMatchesSO.h"

namespace vm {
namespace {

// Builds a lobby of people named p0, p1 and so on, one for each entry of peopleTeams, followed by
// seats given as a bot flag and a team. A seat that is not a bot is empty but still carries a
// team. Seat uids are their indexes, and size counts the people alone.
CustomMatchState Lobby(const std::vector<int>& peopleTeams, const std::vector<std::pair<bool, int>>& seats) {
    CustomMatchState lobby;
    for (int i = 0; i < std::ssize(peopleTeams); ++i) {
        const std::string uid = "p" + std::to_string(i);
        CustomMatchPlayerState person = CustomMatchPlayerState::Seat(uid, false, false, peopleTeams[i]);
        // Nobody starts ready, so a test that wants a startable match has to mark the people ready
        // itself.
        person.isReady = false;
        lobby.players.emplace(uid, person);
        lobby.playerOrder.push_back(uid);
    }
    for (const auto& [isBot, team] : seats) {
        lobby.slots.push_back(
            CustomMatchPlayerState::Seat(std::to_string(lobby.slots.size()), isBot, !isBot, team));
    }
    lobby.size = static_cast<int>(lobby.players.size());
    return lobby;
}

TEST(CustomMatchRules, CapsMoveByTheirStepWithinTheirBounds) {
    const struct {
        // Raising 1 by a step of 5 lands on 5, not 6, so later steps run 10, 15 and on. 48 raised
        // by 5 stops at the bound of 50, while lowering it gives a plain 43. 5 lowered by 5 would
        // be 0 and is held at 1.
        int current, step, bound, raised, lowered;
    } cases[] = {
        {1, 5, 50, 5, 1}, {1, 1, 10, 2, 1}, {48, 5, 50, 50, 43}, {50, 5, 50, 50, 45}, {5, 5, 50, 10, 1},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CapRules::Raise(test.current, test.step, test.bound), test.raised) << test.current;
        EXPECT_EQ(CapRules::Lower(test.current, test.step, 1), test.lowered) << test.current;
    }
    CustomMatchesSO settings;
    // With the default settings a tier of 2 is lifted to 4.
    EXPECT_EQ(settings.ClampTier(2), 4);
    settings.tierRecommendedLevels = {1, 2, 3};
    // The tier is a zero-based index into the list: 2 reads the third entry, and 3 is past the end
    // and gives no value instead of a failure.
    EXPECT_EQ(settings.RecommendedLevel(2), 3);
    EXPECT_EQ(settings.RecommendedLevel(3), std::nullopt);
}

TEST(CustomMatchRules, ASetupNeedsSomeoneOnEachTeamAndAtMostThree) {
    // People and bots count together towards a team's limit of three, and empty seats count for
    // nothing. The new lobby has one person and two bots against three bots, which is just
    // allowed; three people and one bot on team 0 make four and are refused.
    const struct {
        const char* what;
        CustomMatchState lobby;
        SetupValidation verdict;
    } cases[] = {
        {"a new lobby", Lobby({0}, {{true, 0}, {true, 0}, {true, 1}, {true, 1}, {true, 1}}),
         SetupValidation::Valid},
        {"empty seats do not count", Lobby({0}, {{false, 1}, {false, 1}, {false, 1}, {false, 1}, {false, 1}}),
         SetupValidation::NotEnoughPlayersOnTeam},
        {"four people on one team", Lobby({1, 1, 1, 1}, {{true, 0}, {true, 0}}),
         SetupValidation::TooManyPlayersOnTeam},
        {"four with a bot", Lobby({0, 0, 0}, {{true, 0}, {true, 1}}), SetupValidation::TooManyPlayersOnTeam},
        {"one against one", Lobby({0, 1}, {{false, 0}, {false, 0}, {false, 0}, {false, 0}}),
         SetupValidation::Valid},
    };
    for (const auto& [what, lobby, verdict] : cases)
        EXPECT_EQ(CustomMatchRules::IsSetupValid(lobby), verdict) << what;

    // Each team has one person and one bot, so the setup is valid and only readiness and
    // connection decide the start.
    CustomMatchState ready = Lobby({0, 1}, {{true, 0}, {true, 1}});
    EXPECT_FALSE(CustomMatchRules::CanMatchStart(ready));
    for (auto& [uid, person] : ready.players) person.isReady = true;
    EXPECT_TRUE(CustomMatchRules::CanMatchStart(ready));
    // The person stays marked ready, so this shows that a lost connection alone holds the match
    // back.
    ready.players.begin()->second.isConnected = false;
    EXPECT_FALSE(CustomMatchRules::CanMatchStart(ready)) << "One is away";
}

TEST(CustomMatchRules, ASeatCyclesThroughABlueBotARedBotAndEmpty) {
    // Starts as a bot of team 0, so three taps go through team 1 and empty and come back to the
    // start. The uid has to survive the changes, since it tells which seat this is.
    CustomMatchPlayerState seat = CustomMatchPlayerState::Seat("3", true, false, 0);
    std::vector<std::string> seen;
    for (int tap = 0; tap < 3; ++tap) {
        seat = CustomMatchRules::NextSeat(seat);
        seen.push_back(seat.isEmpty ? "empty" : "bot" + std::to_string(seat.team));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"bot1", "empty", "bot0"}));
    EXPECT_EQ(seat.Uid(), "3");
}

TEST(CustomMatchRules, ASeatsTapPassesOverABotOfAFullTeam) {
    // The first seat is the one tapped. With three people in team 0 an empty seat skips to a bot
    // of team 1. When team 1 also has two people and a bot, neither bot fits and the seat stays
    // empty.
    const struct {
        const char* what;
        CustomMatchState lobby;
        const char* next;
    } cases[] = {
        {"room in blue", Lobby({0, 1}, {{false, 0}, {true, 1}}), "bot0"},
        {"blue full", Lobby({0, 0, 0}, {{false, 0}}), "bot1"},
        {"both full", Lobby({0, 0, 0, 1, 1}, {{false, 0}, {true, 1}}), "empty"},
    };
    for (const auto& [what, lobby, next] : cases) {
        const CustomMatchPlayerState seat = CustomMatchRules::NextSeatWithinLimit(lobby, lobby.slots.front());
        EXPECT_EQ(seat.isEmpty ? "empty" : "bot" + std::to_string(seat.team), next) << what;
        EXPECT_TRUE(CustomMatchRules::KeepsTeamLimit(CustomMatchRules::WithSeat(lobby, seat))) << what;
    }
    // Two people and a bot already make three in team 1, so turning the first seat's bot to that
    // team would make four.
    const CustomMatchState redFull = Lobby({1, 1}, {{true, 0}, {true, 1}});
    EXPECT_TRUE(CustomMatchRules::NextSeatWithinLimit(redFull, redFull.slots.front()).isEmpty)
        << "A blue bot does not turn red in a full red team";
}

TEST(CustomMatchRules, TheLeadersOptionsNameEachTeamsPeopleAndBots) {
    // The second seat is empty and belongs to team 1, which must still report two bots and not
    // three.
    CustomMatchState lobby = Lobby({0, 1}, {{true, 0}, {false, 1}, {true, 1}, {true, 1}});
    lobby.leaderUid = "p0";
    lobby.playerLevelMax = 20;
    lobby.challengeModifier = "Challenge_Frenzied";
    const Dict setup = CustomMatchRules::MatchOptions(lobby).GetDict("customMatch");
    EXPECT_EQ(setup.GetDict("teams").GetDict("0"), (Dict{{"uids", List{"p0"}}, {"bots", 1}}));
    EXPECT_EQ(setup.GetDict("teams").GetDict("1"), (Dict{{"uids", List{"p1"}}, {"bots", 2}}));
    EXPECT_EQ(setup.GetInt("playerLevelMax"), 20);
    EXPECT_EQ(setup.GetString("leaderUid"), "p0");
    // A modifier that was not set is left out of the options, not written as an empty string.
    EXPECT_FALSE(setup.Contains("bonusModifier"));
    EXPECT_EQ(setup.GetString("challengeModifier"), "Challenge_Frenzied");
}

TEST(CustomMatchRules, AGapInTheStoredSeatsIsASeatThatNothingFills) {
    // The null keeps its place in the list and becomes an empty seat with the uid of its index, so
    // the seats after it do not shift.
    const CustomMatchState state = CustomMatchState::FromDictionary(
        Json::Parse(R"({"slots":[{"isBot":true,"team":1},null,{"isEmpty":true}]})").AsDict());
    ASSERT_EQ(state.slots.size(), 3U);
    EXPECT_TRUE(state.slots[0].isBot);
    EXPECT_TRUE(state.slots[1].isEmpty);
    EXPECT_FALSE(state.slots[1].isBot);
    EXPECT_EQ(state.slots[1].Uid(), "1");
}

}  // namespace
}  // namespace vm
