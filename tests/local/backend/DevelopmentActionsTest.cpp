/*
 * Checks the development actions, sent as debugAction, by what they leave in the store. The table
 * tests hand their rows to Run, which prepares the state in one transaction, sends the action, and
 * looks at the result in another. Rows share an account and run in order, so a row without a setup
 * starts from what the one before it left, and values needed on both sides of an action live in
 * locals that the row's callbacks capture. The last two tests call actions directly, because they
 * look at the client's clock and at refusals.
 */
#include "core/Codec.h"
#include "game/daily/DailyRewardGlobalSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "game/liveops/season/QuestConfigSO.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildsSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "local/backend/Guilds.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"
#include "local/backend/Tournaments.h"
#include "online/Auth.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr double kDay = 24 * 60 * 60;

/// One row of a table: the state to start from, the action, and a look at the stored state after it.
struct Case {
    const char* Action;
    // May be null, when the state left by the previous row will do.
    std::function<void(Store& db, const Dict& player)> Before;
    // Needed in each row, since Run calls it without asking whether it is set.
    std::function<void(Store& db, const Dict& player)> After;
    // Stands last so that rows whose action takes no parameter can leave it out.
    std::string Param;
};

/// Time passes while the client waits for replies.
constexpr double kClockSlack = 60;

class DevelopmentActionsTest : public OnlineTest {
protected:
    // The fetch sets up the player's data that the actions change; uid is already signed in by
    // then.
    DevelopmentActionsTest() { Call("getUserInitData"); }

    Dict Act(const std::string& action, const std::string& param = "") {
        return Call("debugAction", {{"action", action}, {"param", param}});
    }

    /// Runs the rows in order on one account; each row sets up what it needs.
    void Run(std::initializer_list<Case> cases) {
        for (const Case& row : cases) {
            // Names the action in a failure's message, since all rows fail at the same few lines.
            SCOPED_TRACE(row.Action);
            // The setup is finished before the action is sent, so the action finds it in the store
            // as it would find any earlier change.
            if (row.Before) backend.Transact([&](Store& db) { row.Before(db, db.Player(uid)); });
            const Dict reply = Act(row.Action, row.Param);
            // A reload counts as a failure too: it is the answer to a parameter that cannot be
            // used, as the clock test shows.
            EXPECT_FALSE(reply.Contains("error") || reply.Contains("reload")) << Json::Write(reply);
            backend.Transact([&](Store& db) { row.After(db, db.Player(uid)); });
        }
    }

    // The server gives its time in milliseconds; the tests reckon in seconds. Each call is a full
    // fetch, so it also brings the stored player up to the present clock.
    double ClientClock() { return Call("getUserInitData")["user"]["tms"].AsDouble() / 1000; }

    const std::string uid = SignIn();
};

const WeaponSO& FirstWeapon() {
    return *ContentRoot().weapons.at(0);
}

// Adds up the cards of weapons and talents together, so that a test of granted loot need not know
// which of them the loot held.
int Cards(const Dict& player) {
    int cards = 0;
    for (const auto& weapon : ContentRoot().weapons)
        cards += Levelling::StateOf(*weapon, player).GetInt("cards");
    for (const auto& talent : ContentRoot().talents)
        cards += Levelling::StateOf(*talent, player).GetInt("cards");
    return cards;
}

TEST_F(DevelopmentActionsTest, LadderMatchesCurrenciesAndCards) {
    // Tiers count from 1, so the number of tiers is also the highest one. An action that asks for
    // more stops there: playtesttier28 is expected to end at the last tier.
    const int lastTier = static_cast<int>(ContentRoot().global->tierSOOrder.size());
    // The returned check runs after this call has ended, so it keeps its own copy of the number.
    // The two helpers below do the same.
    const auto tierIs = [](int tier) {
        return [tier](Store&, const Dict& player) { EXPECT_EQ(player.GetInt("tier"), tier); };
    };
    // Sets the highest apart from the present trophies, so that settrophieshighest has a different
    // number to go to.
    const auto setTrophies = [](int trophies, int highest) {
        return [=](Store&, const Dict& player) {
            player.SetAll({{"trophies", trophies}, {"trophiesHighest", highest}});
        };
    };
    const auto trophiesAre = [](int trophies) {
        return [trophies](Store&, const Dict& player) { EXPECT_EQ(player.GetInt("trophies"), trophies); };
    };
    const TalentSO& talent = *ContentRoot().talents.at(0);
    int cardsBefore = 0;
    // Some rows rely on the one before: tierdown goes from 2 back to 1, and losematch takes the
    // 130 trophies left by winmatch down to 100.
    Run({
        {"tierup", nullptr, tierIs(2)},
        {"tierdown", nullptr, tierIs(1)},
        {"playtesttier2", nullptr, tierIs(2)},
        {"playtesttier8", nullptr, tierIs(std::min(8, lastTier))},
        {"playtesttier28", nullptr, tierIs(lastTier)},
        {"settrophies0", setTrophies(400, 500), trophiesAre(0)},
        {"settrophieshighest", setTrophies(10, 500), trophiesAre(500)},
        {"winmatch", setTrophies(100, 500), trophiesAre(130)},
        {"losematch", nullptr, trophiesAre(100)},
        {"grantgold", nullptr,
         [](Store&, const Dict& player) {
             // Only a lower bound, since the account may have held gold before.
             EXPECT_GE(Wallet::Amount(player, CurrencySO::Type_Gold), 10'000);
         }},
        {"resetcurrencies", [](Store&, const Dict& player) { Wallet::Add(player, CurrencySO::Type_Gem, 7); },
         [](Store&, const Dict& player) {
             // With all currencies at nought, the next row can expect exactly 10,000 gems.
             for (const auto& [currency, amount] : player.GetDict("currencies")) EXPECT_EQ(amount, Value(0));
         }},
        {"grantgems", nullptr,
         [](Store&, const Dict& player) { EXPECT_EQ(Wallet::Amount(player, CurrencySO::Type_Gem), 10'000); }},
        {"grantlotsloot", [&](Store&, const Dict& player) { cardsBefore = Cards(player); },
         [&](Store&, const Dict& player) { EXPECT_GT(Cards(player), cardsBefore); }},
        // A weapon or talent at its first level keeps the card that makes it owned; one above keeps none.
        {"resetweaponcards",
         [](Store&, const Dict& player) {
             Levelling::StateOf(FirstWeapon(), player).SetAll({{"level", 1}, {"cards", 7}});
             Levelling::StateOf(*ContentRoot().weapons.at(1), player).SetAll({{"level", 3}, {"cards", 5}});
         },
         [](Store&, const Dict& player) {
             EXPECT_EQ(Levelling::StateOf(FirstWeapon(), player).GetInt("cards"), 1);
             EXPECT_EQ(Levelling::StateOf(*ContentRoot().weapons.at(1), player).GetInt("cards"), 0);
             // Only the cards go; the level that was reached stays.
             EXPECT_EQ(Levelling::StateOf(*ContentRoot().weapons.at(1), player).GetInt("level"), 3);
         }},
        {"resetrunecards",
         [&](Store&, const Dict& player) {
             // The first level differs between talents, so the setup counts from the talent's own
             // minimum. One above it, no card is needed for owning it.
             Levelling::StateOf(talent, player).SetAll({{"level", talent.minLevel() + 1}, {"cards", 4}});
         },
         [&](Store&, const Dict& player) {
             EXPECT_EQ(Levelling::StateOf(talent, player).GetInt("cards"), 0);
         }},
        {"unequiprunes",
         [&](Store&, const Dict& player) {
             // Puts a talent into a slot of its own category, so there is something to take out.
             player.GetDict("talentLoadouts").GetDict("1").GetList(talent.category).Set(0, talent.Name());
         },
         [](Store&, const Dict& player) {
             // Looks at the slots of both categories in each loadout, not just at the one that was
             // filled.
             for (const auto& [id, loadout] : player.GetDict("talentLoadouts")) {
                 for (const char* category : {TalentSO::OFFENSE, TalentSO::DEFENSE}) {
                     for (const Value& slot : loadout[category].AsList()) EXPECT_EQ(slot, Value(""));
                 }
             }
         }},
        {"clearweaponstatsbests",
         [](Store&, const Dict& player) { player.Set("bests", Dict{{"bestKills", 4}}); },
         [](Store&, const Dict& player) { EXPECT_FALSE(player.Contains("bests")); }},
    });
}

TEST_F(DevelopmentActionsTest, SeasonPassQuestsAndTokens) {
    Act("playtesttier2");  // Quests open on the second tier.
    // Deals the daily quests that the later rows complete and replace.
    Call("bpRefreshQuests");
    // Finds the record of the current season. What it returns is the stored record itself and no
    // copy, so a setup can change the pass through it.
    const auto pass = [](const Dict& player) {
        return player.GetDict("battlepass").GetDict(player.GetString("cSeason"));
    };
    // Checks a lower bound, so the test does not depend on how many tokens each level costs.
    const auto levelAtLeast = [&](int level) {
        return [=](Store&, const Dict& player) { EXPECT_GE(pass(player).GetInt("level"), level); };
    };
    int levelBefore = 0;
    std::int64_t swapAt = 0;
    Run({
        {"battlepassadd250", nullptr, levelAtLeast(3)},
        {"battlepassadd25000", nullptr,
         [&](Store& db, const Dict& player) {
             // 25,000 tokens are more than the levels can take: the level stops at the number of
             // reward rows, and the rest is counted in endEarned.
             const auto& rows = ContentRoot().seasonPasses->seasonList.front()->rewardRows;
             EXPECT_EQ(pass(player).GetInt("level"), std::ssize(rows));
             EXPECT_GT(pass(player).GetInt("endEarned"), 0);
         }},
        {"battlepassunlock", nullptr,
         [&](Store&, const Dict& player) { EXPECT_TRUE(pass(player).GetBool("premium")); }},
        {"battlepassreset", nullptr,
         [&](Store&, const Dict& player) {
             // Back at level 1, the next row shows that 2,500 tokens alone reach level 5.
             EXPECT_EQ(pass(player).GetInt("level"), 1);
             EXPECT_FALSE(pass(player).GetBool("premium"));
         }},
        {"battlepassadd2500", nullptr, levelAtLeast(5)},
        {"tokensrefill",
         [](Store&, const Dict& player) { player.GetDict("tokenPool").SetAll({{"pool", 0}, {"nextAt", 1}}); },
         [](Store&, const Dict& player) {
             EXPECT_EQ(player.GetDict("tokenPool").GetInt("pool"), ContentRoot().tokenPool->maxPoolSize);
         }},
        {"tokensdoubler100", nullptr,
         [](Store&, const Dict& player) { EXPECT_EQ(Wallet::Amount(player, "TokenDoublers"), 100); }},
        // Completing the quests pays their tokens into the pass, once.
        {"questcompleteall",
         [&](Store&, const Dict& player) {
             // Starts the pass from nothing, so that any gain must come from the quests.
             pass(player).SetAll({{"level", 1}, {"tokens", 0}});
             levelBefore = 1;
         },
         [&](Store&, const Dict& player) {
             const Dict quests = player.GetDict("quests");
             // Without this, an empty list would pass the loop below with nothing checked. A
             // failure here ends only this callback, and Run goes on with the next row.
             ASSERT_FALSE(quests.GetList("dailyQuests").IsEmpty());
             for (const Value& entry : quests.GetList("dailyQuests")) {
                 const auto quest = FindByName(ContentRoot().quests, entry["name"].AsString());
                 EXPECT_EQ(entry["progress"].AsInt(), quest->requiredProgress());
             }
             // Tokens turn into levels, so a payment may show as a higher level, as tokens left
             // over, or as both.
             EXPECT_TRUE(pass(player).GetInt("level") > levelBefore || pass(player).GetInt("tokens") > 0);
         }},
        // The quests' times come a day sooner, so new daily quests are dealt.
        {"questtime24",
         [&](Store& db, const Dict& player) {
             // Both times lie ahead at first, by ten minutes and by an hour. Moved a day sooner
             // they are past, by 85,800 and 82,800 seconds, and the daily deal falls due.
             swapAt = static_cast<std::int64_t>(db.Now.UnixSeconds()) + 600;
             player.GetDict("quests").SetAll(
                 {{"swapAt", swapAt}, {"dailyAt", static_cast<std::int64_t>(db.Now.UnixSeconds() + 3600)}});
         },
         [&](Store& db, const Dict& player) {
             const Dict quests = player.GetDict("quests");
             // The time of the swap is only moved, by exactly 86,400 seconds, while dailyAt is set
             // anew to a time ahead.
             EXPECT_EQ(quests.GetLong("swapAt"), swapAt - std::int64_t{24} * 3600);
             EXPECT_GT(quests.GetDouble("dailyAt"), db.Now.UnixSeconds());
             // The quests were all completed by the row before, so a progress of 0 shows that
             // these are new.
             for (const Value& entry : quests.GetList("dailyQuests")) EXPECT_EQ(entry["progress"], Value(0));
         }},
        {"questtime72",
         [](Store& db, const Dict& player) {
             // Two days ahead less the action's three is a day ago, so the season's quests fall
             // due and must get a new time in the future.
             player.GetDict("quests").Set("seasonAt",
                                          static_cast<std::int64_t>(db.Now.UnixSeconds() + 2 * kDay));
         },
         [](Store& db, const Dict& player) {
             EXPECT_GT(player.GetDict("quests").GetDouble("seasonAt"), db.Now.UnixSeconds());
         }},
    });
}

TEST_F(DevelopmentActionsTest, ShopVideosDailyRewardsAndGuild) {
    // The shop is fetched before the rows, since one that was never fetched would pass the check
    // of shoprefresh even if the action did nothing.
    Call("getShop");
    // The first guild row fills in both names, and the guild rows after it depend on them.
    std::string guildId;
    std::string oldLeader;
    Run({
        {"shoprefresh", nullptr,
         [&](Store& db, const Dict&) { EXPECT_FALSE(db.Ensure("shops", uid).Contains("document")); }},
        {"bundlerefresh",
         [&](Store& db, const Dict&) {
             db.Ensure("shops", uid)
                 .SetAll({{"bundlesBought", Dict{{"starter", 1}}}, {"bundlesSeen", List{"starter"}}});
         },
         [&](Store& db, const Dict&) {
             // The keys must be gone altogether, not merely emptied.
             EXPECT_FALSE(db.Ensure("shops", uid).Contains("bundlesBought"));
             EXPECT_FALSE(db.Ensure("shops", uid).Contains("bundlesSeen"));
         }},
        {"videorefresh", [](Store&, const Dict& player) { player.GetDict("shop").Set("lastVideoNdx", 3); },
         [](Store&, const Dict& player) { EXPECT_EQ(player.GetDict("shop").GetInt("lastVideoNdx"), 0); }},
        {"dailyLoginCompleteAll", nullptr,
         [](Store&, const Dict& player) {
             EXPECT_EQ(player.GetDict("dailyLoginReward").GetList("collected").Count(),
                       std::ssize(ContentRoot().dailyRewards->dailyRewardLists.front()->rewardRows));
         }},
        {"dailyLoginCompleteRandom", nullptr,
         [](Store&, const Dict& player) {
             const int days = static_cast<int>(
                 std::ssize(ContentRoot().dailyRewards->dailyRewardLists.front()->rewardRows));
             // The days are random, so only their form is checked: strictly rising from 0 and
             // below the list's length. For example 0, 3, 4 passes, while 3, 0 or a day listed
             // twice fails. No day at all passes too.
             int last = -1;
             for (const Value& day : player.GetDict("dailyLoginReward").GetList("collected")) {
                 EXPECT_GT(day.AsInt(), last);
                 last = day.AsInt();
             }
             EXPECT_LT(last, days);
         }},
        {"dailyLoginResetToSecond", nullptr,
         [](Store&, const Dict& player) {
             const Dict record = player.GetDict("dailyLoginReward");
             // The second list must start afresh, with none of the days that the rows above
             // collected.
             EXPECT_EQ(record.GetString("id"), ContentRoot().dailyRewards->dailyRewardLists.at(1)->Name());
             EXPECT_TRUE(record.GetList("collected").IsEmpty());
             EXPECT_EQ(record.GetInt("lastItemSeen"), -1);
         }},
        {"dailyLoginResetToInitial", nullptr,
         [](Store&, const Dict& player) {
             EXPECT_EQ(player.GetDict("dailyLoginReward").GetString("id"),
                       ContentRoot().dailyRewards->dailyRewardLists.front()->Name());
         }},
        // The player joins a seeded guild as a plain member first.
        {"guildFillUsers",
         [&](Store& db, const Dict& player) {
             // The guilds must be there before the first one can be picked.
             Guilds::EnsureSeeded(db);
             const DocumentSnapshot seeded = db.All(Guilds::kGuilds).front();
             guildId = seeded.Id;
             // Remembers who leads before the action, because the later row must find this member
             // as coleader.
             for (const auto& [member, record] : seeded.Data.GetDict("members")) {
                 if (record["rank"] == Value("leader")) oldLeader = member;
             }
             // Membership is written on both sides, in the guild's members and as guildID in the
             // player's data, so that the actions find the guild from the player and the player in
             // the guild.
             db.Ensure(Guilds::kGuilds, guildId)
                 .GetDict("members")
                 .Set(uid, Guilds::MemberRecord("Me", "member", 0, 0));
             player.EnsureDict("guild").Set("guildID", guildId);
         },
         [&](Store& db, const Dict&) {
             // The player counts towards the maximum, so the action fills only the places that are
             // left.
             EXPECT_EQ(db.Ensure(Guilds::kGuilds, guildId).GetDict("members").Count(),
                       ContentRoot().guilds->maxMembers);
         }},
        {"guildBecomeLeader", nullptr,
         [&](Store& db, const Dict&) {
             // The two ranks change together: a guild that only raised the player would have two
             // leaders.
             const Dict members = db.Ensure(Guilds::kGuilds, guildId).GetDict("members");
             EXPECT_EQ(members.GetDict(uid).GetString("rank"), "leader");
             EXPECT_EQ(members.GetDict(oldLeader).GetString("rank"), "coleader");
         }},
        {"guildResetDonationCooldowns",
         [](Store&, const Dict& player) {
             // Gives the request some content first, since the check is that the whole record is
             // emptied.
             player.GetDict("guild").Set(
                 "weaponRequest",
                 Dict{{"lastRequestAt", 5}, {"donationPool", Dict{{"lastAt", 5}, {"count", 0}}}});
         },
         [](Store&, const Dict& player) {
             EXPECT_TRUE(player.GetDict("guild").GetDict("weaponRequest").IsEmpty());
         }},
    });
}

TEST_F(DevelopmentActionsTest, WeeklyTournament) {
    // Only for a player who is seated in a group. The rollover row, where there may be none, asks
    // ActiveId itself.
    const auto activeId = [](const Dict& player) { return *Tournaments::ActiveId(player); };
    // Uses the player's own clock, which the time jumps below move away from the backend's.
    const auto instanceOf = [&](Store& db, const Dict& player) {
        return Tournaments::Instance(db, activeId(player), db.NowOf(player));
    };
    const TournamentGlobalConfigSO& settings = *ContentRoot().weeklyTournaments;
    std::string before;
    // Serves as the setup of rows that give the player another group or none, so that they can
    // look into the old one afterwards.
    const auto rememberGroup = [&](Store&, const Dict& player) { before = activeId(player); };
    // Expects the player's clock to stand the given seconds before the end of the group that they
    // hold: with 300 and an end at 1,000,000 it must be within a minute of 999,700. The seconds
    // are copied because the returned check outlives this call.
    const auto clockIs = [&](double secondsBeforeEnd) {
        return [&, secondsBeforeEnd](Store& db, const Dict& player) {
            EXPECT_NEAR(db.NowOf(player).UnixSeconds(),
                        static_cast<double>(instanceOf(db, player).GetLong("end")) - secondsBeforeEnd,
                        kClockSlack);
        };
    };
    int today = 0;
    Run({
        {"tournamentCreateNew", rememberGroup,
         [&](Store& db, const Dict& player) {
             // The player must be moved, not added: in the new group and no longer in the old one.
             EXPECT_NE(activeId(player), before);
             EXPECT_TRUE(instanceOf(db, player).GetDict("participants").Contains(uid));
             EXPECT_FALSE(db.Ensure(Tournaments::kInstances, before).GetDict("participants").Contains(uid));
         }},
        {"tournamentCreateWeekN", nullptr,
         [&](Store& db, const Dict& player) {
             // The parameter names the last configuration in the list, which the new group must
             // then use.
             EXPECT_EQ(instanceOf(db, player).GetString("configID"), settings.tournaments.back()->Name());
         },
         settings.tournaments.back()->Name()},
        {"tournamentJoinTest", nullptr,
         [&](Store&, const Dict& player) { EXPECT_TRUE(activeId(player).starts_with("test-")); }},
        {"tournamentFillUsers",
         [&](Store& db, const Dict& player) {
             // Leaves the player alone in the group, so that the action has places to fill. The
             // removal works on the stored participants directly.
             const Dict participants = instanceOf(db, player).GetDict("participants");
             for (const std::string& member : participants.Keys()) {
                 if (member != uid) participants.Remove(member);
             }
         },
         [&](Store& db, const Dict& player) {
             // The group's tier decides how many belong in it, and the player is one of them.
             const int tier = instanceOf(db, player).GetInt("tier");
             EXPECT_EQ(instanceOf(db, player).GetDict("participants").Count(),
                       settings.GetTierSOByTier(tier)->idealParticipantCount);
         }},
        {"tournamentResetTokens",
         [](Store&, const Dict& player) {
             player["weeklyTournament"]["activeTournament"].AsDict().Set("tokens", 0);
         },
         [&](Store&, const Dict& player) {
             EXPECT_EQ(player["weeklyTournament"]["activeTournament"]["tokens"],
                       Value(settings.startingTokens));
         }},
        {"tournamentResetFreeDay",
         [&](Store& db, const Dict& player) {
             // Marks the free day as used today. The action must put it one day back, for instance
             // from 3 to 2, so that today counts as unused again.
             today = Tournaments::DayAt(instanceOf(db, player), db.NowOf(player));
             player["weeklyTournament"]["activeTournament"].AsDict().Set("lastFreeDay", today);
         },
         [&](Store&, const Dict& player) {
             EXPECT_EQ(player["weeklyTournament"]["activeTournament"]["lastFreeDay"], Value(today - 1));
         }},
        {"tournamentTimeJumpToEnd", nullptr, clockIs(5 * 60)},
        // Once played, the group ends now and its reward waits; the next fetch seats the player anew.
        {"tournamentRolloverReward",
         [&](Store& db, const Dict& player) {
             // The group has changed since it was last remembered, and the check needs the one
             // that ends here.
             before = activeId(player);
             player["weeklyTournament"]["activeTournament"].AsDict().Set("lastFreeDay", 1);
         },
         [&](Store& db, const Dict& player) {
             EXPECT_EQ(player["weeklyTournament"]["lastTournament"]["id"], Value(before));
             // Checked on the stored player with no fetch in between, because a fetch would seat
             // them in a new group.
             EXPECT_FALSE(Tournaments::ActiveId(player).has_value());
             // The group's end is moved to the player's present, so it ends without the clock
             // having to move.
             EXPECT_NEAR(static_cast<double>(db.Ensure(Tournaments::kInstances, before).GetLong("end")),
                         db.NowOf(player).UnixSeconds(), kClockSlack);
         }},
        {"tournamentTimeJumpToNext", nullptr, clockIs(0)},
        {"tournamentResetData", rememberGroup,
         [&](Store& db, const Dict& player) {
             // Clearing the player's data alone would leave a stray participant in the group, so
             // both sides are checked.
             EXPECT_FALSE(player.Contains("weeklyTournament"));
             EXPECT_FALSE(db.Ensure(Tournaments::kInstances, before).GetDict("participants").Contains(uid));
         }},
    });
}

/// The clock moves for this player alone, and the season, the client's clock and the daily list follow it.
TEST_F(DevelopmentActionsTest, TheClockMovesForThePlayerAlone) {
    const double start = ClientClock();
    const BattlePassConfigSO& season = *ContentRoot().seasonPasses->seasonList.front();
    Act("timeBeforeNextSeason");
    // Five minutes before the end, the season must still be the current one.
    EXPECT_NEAR(ClientClock(), season.endEpochTime - 5 * 60, kClockSlack);
    EXPECT_EQ(StoredPlayer(uid).GetString("cSeason"), season.Name());
    // One hour on from there is 55 minutes past the end of the season.
    Act("timeAddHours", "1");
    // The season changes on a fetch and not when the clock moves, so the stored player is read
    // only after this one.
    Call("getUserInitData");
    const Dict player = StoredPlayer(uid);
    EXPECT_EQ(player.GetString("pSeason"), season.Name());
    EXPECT_EQ(player["messages"][0]["type"], Value("SeasonRollover"));
    // The message carries the time of the moved clock; by the backend's own it could be dated
    // before the season's end.
    EXPECT_GE(player["messages"][0]["createdAt"].AsDouble(), season.endEpochTime);

    // Clearing returns to the unmoved clock, so the steps below add up from the start again.
    Act("timeClear");
    EXPECT_NEAR(ClientClock(), start, kClockSlack);
    Act("timeAddHours", "6");
    EXPECT_NEAR(ClientClock(), start + 6 * 3600, kClockSlack);
    for (const char* action : {"timeAddDay", "timeAddWeek", "timeAddMonth"}) Act(action);
    // A day, a week and a month of 30 days make 1 + 7 + 30 = 38 days, on top of the 6 hours
    // already added.
    EXPECT_NEAR(ClientClock(), start + 6 * 3600 + 38 * kDay, kClockSlack);
    // Neither a word nor a negative count is taken as a number of hours.
    EXPECT_TRUE(Act("timeAddHours", "soon").Contains("reload"));
    EXPECT_TRUE(Act("timeAddHours", "-3").Contains("reload"));

    Auth::SignOut();
    // The fetch now runs under the new sign-in while uid still names the first account. The 38
    // days must not show here.
    SignIn();
    EXPECT_NEAR(ClientClock(), start, kClockSlack);
}

TEST_F(DevelopmentActionsTest, OnlyDevelopmentAndOnlyKnownActions) {
    const int gold = Wallet::Amount(StoredPlayer(uid), CurrencySO::Type_Gold);
    backend.Settings.AllowsDevelopmentCommands = false;
    EXPECT_TRUE(Act("grantgold").Contains("error"));
    // Allowed again before the next call, so that its error comes from the unknown name and not
    // from the setting.
    backend.Settings.AllowsDevelopmentCommands = true;
    EXPECT_TRUE(Act("grantsomething").Contains("error"));
    // Neither refused call may have paid anything.
    EXPECT_EQ(Wallet::Amount(StoredPlayer(uid), CurrencySO::Type_Gold), gold);
}

}  // namespace
}  // namespace vm
