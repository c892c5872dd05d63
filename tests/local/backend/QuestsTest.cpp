/*
 * Tests quests at two levels: how a match result counts towards a quest, and how the quest
 * commands deal, swap and mark quests. For the first, quests are built from YAML or named in a
 * bare player record and handed to Quests together with a MatchFeats. For the second, a signed-in
 * player calls the commands and the quests records in the replies are compared. Busy is the match
 * most cases start from, and its numbers equal exactly what the rules in the table ask for.
 */
#include "core/Random.h"
#include "game/liveops/season/QuestConfigSO.h"
#include "local/backend/Quests.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

/// A match with the Recruit's Blade (a neutral, melee sword) that did a little of everything.
MatchFeats Busy() {
    // PerksChosen maps a rarity to how many perks of it were chosen. Changing a number here moves
    // the expectations of several tests, so check the table and the progress values below.
    return {.Weapon = "Sword_Neutral",
            .PerksChosen = {{1, 2}, {3, 1}},
            .Damage = 500,
            .AbilityDamage = 200,
            .Kills = 12,
            .KillsByTag = {{"Beast", 4}, {"Boss", 1}},
            .PlayerKillsInvading = 2,
            .PlayerKillsDefending = 1,
            .Potions = 2,
            .Rolls = 6,
            .StatusesApplied = {{"Burning", 3}, {"Chilled", 1}},
            .Healing = 150,
            .IsWin = true};
}

// Rule is the YAML of one rule without its outer braces. Meets has to reach the quest's required
// progress and Misses has to stay under it.
struct RuleCase {
    const char* Rule;
    MatchFeats Meets;
    MatchFeats Misses;
};

// Starts from a fresh Busy each time, so a miss can be put down to the change alone.
MatchFeats With(const std::function<void(MatchFeats&)>& change) {
    MatchFeats feats = Busy();
    change(feats);
    return feats;
}

// The amounts stay as high as in Busy, so a rule that fails here fails on the weapon and nothing
// else.
MatchFeats WithWeapon(const char* weapon) {
    return With([&](MatchFeats& feats) { feats.Weapon = weapon; });
}

const MatchFeats kLoss = With([](MatchFeats& feats) { feats.IsWin = false; });

std::vector<RuleCase> Cases() {
    // Many of the misses fall short by one, such as 199 of 200 ability damage, to pin the
    // threshold. The perk case has five perks of rarity 2 but one of rarity 1, so another rarity
    // does not stand in for the one asked for. Swapping the player kills leaves 1 as invader where
    // 2 are needed, while the total stays at 3.
    return {
        {"PerksChosenRule: {numChosen: 2, rarity: 1}", Busy(),
         With([](MatchFeats& f) { f.PerksChosen = {{1, 1}, {2, 5}}; })},
        {"DealAbilityDamageRule: {damage: 200}", Busy(), With([](MatchFeats& f) { f.AbilityDamage = 199; })},
        {"DealAbilityDamageWithWeaponElementRule: {damage: 200, element: Neutral}", Busy(),
         WithWeapon("Bow_Ice")},
        {"DealAbilityDamageWithWeaponTypeRule: {damage: 200, category: Melee}", Busy(),
         WithWeapon("Bow_Ice")},
        {"DealDamageRule: {damage: 500}", Busy(), With([](MatchFeats& f) { f.Damage = 499; })},
        {"DealDamageWithWeaponElementRule: {damage: 500, element: Neutral}", Busy(), WithWeapon("Axe_Fire")},
        {"DealDamageWithWeaponTypeRule: {damage: 500, category: Sword}", Busy(), WithWeapon("Axe_Fire")},
        {"DefeatEnemiesRule: {count: 4, entityTag: Design/Enemies/Tags/Beast}", Busy(),
         With([](MatchFeats& f) { f.KillsByTag = {{"Undead", 12}}; })},
        {"DefeatEnemiesWithWeaponRule: {count: 12, weapon: Design/Weapons/Sword_Neutral}", Busy(),
         WithWeapon("Staff_Holy")},
        {"DefeatEnemiesWithWeaponElementRule: {count: 1, entityTag: Design/Enemies/Tags/Boss, element: "
         "Neutral}",
         Busy(), WithWeapon("Daggers_Dark")},
        {"DefeatEnemiesWithWeaponTypeRule: {count: 12, category: Sword}", Busy(),
         WithWeapon("Glaive_Lightning")},
        {"DefeatPlayersRule: {numPlayers: 2, killType: Invader}", Busy(),
         With([](MatchFeats& f) { std::swap(f.PlayerKillsInvading, f.PlayerKillsDefending); })},
        {"UsePotionRule: {numUses: 2}", Busy(), With([](MatchFeats& f) { f.Potions = 1; })},
        {"RollRule: {numRolls: 6}", Busy(), With([](MatchFeats& f) { f.Rolls = 5; })},
        {"StatusAppliedRule: {count: 3, status: Design/Statuses/Burning}", Busy(),
         With([](MatchFeats& f) { f.StatusesApplied = {{"Chilled", 9}}; })},
        {"HealingRule: {health: 150}", Busy(), With([](MatchFeats& f) { f.Healing = 149; })},
        {"WinMatchRule: {numWins: 1}", Busy(), kLoss},
        {"WinMatchWithWeaponRule: {numWins: 1, weapon: Design/Weapons/Sword_Neutral}", Busy(),
         WithWeapon("Bow_Ice")},
        {"WinMatchWithWeaponElementRule: {numWins: 1, element: Neutral}", Busy(), kLoss},
        {"WinMatchWithWeaponTypeRule: {numWins: 1, category: Sword}", Busy(), WithWeapon("Staff_Holy")},
    };
}

class QuestsTest : public OnlineTest {
protected:
    const QuestConfigSO& Quest(const std::string& rules) {
        // The counter gives each quest an address of its own, so quests defined within one test do
        // not collide.
        const std::string address = fmt::format("Test/Quest{}", ++defined);
        return *Define<const QuestConfigSO>(address,
                                            "QuestConfigSO: {tokens: 10, questRules: [" + rules + "]}");
    }

    // An error is reported with its text but does not stop the test; the caller still gets a Dict
    // to compare.
    Dict Accepted(const std::string& command, const Dict& request = {}) {
        const Dict reply = Call(command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        return reply.GetDict("quests");
    }

    /// A player who has been through the start-up.
    void SignInPlayer() {
        const std::string uid = SignIn();
        // Sets the tier by hand in place of the start-up call.
        backend.Transact([&](Store& db) { db.Player(uid).Set("tier", 2); });
    }

    int defined = 0;
};

TEST_F(QuestsTest, EachKindOfRuleIsMetByAMatchThatDoesEnoughAndNotByOneThatFallsShort) {
    std::set<std::string> kinds;
    for (const RuleCase& test : Cases()) {
        // Doubled braces are literal in fmt, so "RollRule: {numRolls: 6}" becomes "{RollRule:
        // {numRolls: 6}}", one entry of the list.
        const QuestConfigSO& quest = Quest(fmt::format("{{{}}}", test.Rule));
        kinds.insert(std::string(quest.questRules.front()->Type()));
        EXPECT_GE(Quests::ProgressIn(quest, test.Meets), quest.requiredProgress()) << test.Rule;
        EXPECT_LT(Quests::ProgressIn(quest, test.Misses), quest.requiredProgress()) << test.Rule;
    }
    // Counts distinct types, so a kind listed twice in place of another would show up here.
    EXPECT_EQ(kinds.size(), 20u);
}

TEST_F(QuestsTest, TheFirstRuleCountsAndTheOthersMustBeMetInTheSameMatch) {
    const QuestConfigSO& quest = Quest("{DefeatEnemiesRule: {count: 30}}, {WinMatchRule: {numWins: 1}}");
    // The goal is the first rule's 30 alone. A won match adds its 12 kills, while the same 12
    // kills in a lost match add nothing.
    EXPECT_EQ(quest.requiredProgress(), 30);
    EXPECT_EQ(Quests::ProgressIn(quest, Busy()), 12);
    EXPECT_EQ(Quests::ProgressIn(quest, kLoss), 0);
}

TEST_F(QuestsTest, ARefreshDealsEverySlotAndMovesBothTimesIntoTheFuture) {
    SignInPlayer();
    const Dict quests = Accepted("bpRefreshQuests");
    // Read after the refresh, so both times have to lie beyond a moment later than the deal
    // itself.
    const double now = Time::UtcNow().UnixSeconds();
    EXPECT_GT(quests.GetDouble("dailyAt"), now);
    EXPECT_GT(quests.GetDouble("seasonAt"), now);
    EXPECT_EQ(quests.GetList("dailyQuests").Count(), 3);
    EXPECT_EQ(quests.GetList("seasonQuests").Count(), 4);
    EXPECT_EQ(Accepted("bpRefreshQuests"), quests);  // Nothing is due yet.
}

TEST_F(QuestsTest, ASecondSwapBeforeItsTimeAnswersWithTheQuestsUnchanged) {
    SignInPlayer();
    const Dict dealt = Accepted("bpRefreshQuests");
    const Dict swapped = Accepted("bpQuestSwap", {{"questNdx", 1}});
    // The swap replaces the quest at the given index, and its neighbour at index 0 stays as dealt.
    EXPECT_NE(swapped["dailyQuests"][1]["name"], dealt["dailyQuests"][1]["name"]);
    EXPECT_EQ(swapped["dailyQuests"][0], dealt["dailyQuests"][0]);
    EXPECT_GT(swapped.GetDouble("swapAt"), Time::UtcNow().UnixSeconds());
    EXPECT_EQ(Accepted("bpQuestSwap", {{"questNdx", 1}}), swapped);
    // Index 7 lies beyond the three daily quests and gets the same unchanged record, not an error.
    EXPECT_EQ(Accepted("bpQuestSwap", {{"questNdx", 7}}), swapped);
}

TEST_F(QuestsTest, MarkingSeenMarksEveryEntry) {
    SignInPlayer();
    // Deals the quests first; with empty lists the loop below would check nothing.
    Accepted("bpRefreshQuests");
    const Dict quests = Accepted("bpMarkQuestsSeen");
    for (const char* key : {"dailyQuests", "seasonQuests"}) {
        for (const Value& entry : quests.GetList(key)) EXPECT_EQ(entry["seen"], Value(true));
    }
}

TEST_F(QuestsTest, AMatchPaysAQuestOnceAndPremiumQuestsOnlyToThePassOwner) {
    const Dict player{{"cSeason", "S1"}, {"battlepass", Dict{{"S1", Dict{{"premium", false}}}}}};
    // The second entry names a quest that has no definition. Counting has to pass over it, as the
    // single moved entry below shows.
    const List daily{Dict{{"name", "Daily_Rolls"}, {"progress", 5}}, Dict{{"name", "Unknown_Quest"}}};
    const List season{Dict{{"name", "Premium_Players"}, {"progress", 0}, {"pass", true}}};
    Quests::RecordOf(player).SetAll({{"dailyQuests", daily}, {"seasonQuests", season}});

    // Busy has 6 rolls, which would take 5 to 11, but progress stops at the quest's goal of 8.
    // Reaching it pays the 25 tokens. The premium quest does not move, since the pass is not
    // owned.
    const auto [moved, tokens] = Quests::CountMatch(player, Busy());
    ASSERT_EQ(moved.Count(), 1);
    EXPECT_EQ(moved[0]["old"], Value(5));
    EXPECT_EQ(moved[0]["progress"], Value(8));
    EXPECT_EQ(tokens, 25);
    // The finished quest no longer moves, so the same match cannot pay it again.
    EXPECT_EQ(Quests::CountMatch(player, Busy()).first.Count(), 0);

    // Changes the player's record in place. The premium quest is now the one that moves, and its 3
    // is the 2 player kills while invading plus the 1 while defending.
    player["battlepass"]["S1"].AsDict().Set("premium", true);
    EXPECT_EQ(Quests::CountMatch(player, Busy()).first[0]["progress"], Value(3));
}

}  // namespace
}  // namespace vm
