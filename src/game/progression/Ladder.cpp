/*
 * Works out a player's tier, road progress and trophies by reading and writing the player's
 * document, and keeps no state of its own. RecordMatch counts the match and hands over to
 * AddTrophies, which stores the trophies, lets SettledTier find the tier, and then updates that
 * tier's road. The step queries read the same "rewardLists" records that these two write. The
 * ladder needs at least one tier, because TierAt clamps a number to an existing entry.
 */
#include "game/progression/Ladder.h"

#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/TierSO.h"

namespace vm::Ladder {
namespace {

int TierCount(const GlobalConfigSO& config) {
    return static_cast<int>(config.tierSOOrder.size());
}

int CurrentTier(const Dict& player) {
    return player.GetInt("tier", 1);
}

Dict RecordOf(const Dict& player, const RewardRowListSO& road) {
    return player.GetDict("rewardLists").GetDict(road.Name());
}

void RaiseTo(const Dict& record, std::string_view key, int value) {
    record.Set(key, std::max(record.GetInt(key), value));
}

// A tier without a road, or with a road of no steps, counts as finished, so nothing holds the
// player there.
bool HasFinishedRoad(const TierSO& tierSO, const Dict& player) {
    const Asset<RewardRowListSO>& road = tierSO.rewardRowListSO;
    return !road || std::ranges::all_of(road->steps, [&](const Ptr<RewardStep>& step) {
        return IsStepComplete(player, *road, *step, CurrentTier(player));
    });
}

/// A tier that ignores trophies is left by finishing its road, and is never fallen back into.
int SettledTier(const GlobalConfigSO& config, const Dict& player) {
    int tier = CurrentTier(player);
    if (TierAt(config, tier)->ignoreTrophies) {
        if (tier >= TierCount(config) || !HasFinishedRoad(*TierAt(config, tier), player)) return tier;
        // One such tier is left per call: if the next also ignores trophies, the player stops
        // there. Otherwise the trophies decide and may skip tiers: leaving tier 1 with 150
        // trophies, where tiers 2 and 3 ask for 0 and 100, leads to 3.
        if (TierAt(config, ++tier)->ignoreTrophies) return tier;
    }
    return TierForTrophies(config, player.GetInt("trophies"));
}

}  // namespace

// Number 1 is index 0. On a ladder of 5, number 0 gives tier 1 and number 9 gives tier 5.
Asset<TierSO> TierAt(const GlobalConfigSO& config, int tier) {
    return config.tierSOOrder.at(std::max(std::min(tier, TierCount(config)), 1) - 1);
}

bool IsLastTier(const GlobalConfigSO& config, int tier) {
    return tier >= TierCount(config);
}

std::optional<int> NumberOf(const GlobalConfigSO& config, const Asset<TierSO>& tier) {
    for (int number = 1; tier && number <= TierCount(config); ++number) {
        if (TierAt(config, number) == tier) return number;
    }
    return std::nullopt;
}

std::optional<int> NumberOfRoad(const GlobalConfigSO& config, const Asset<RewardRowListSO>& road) {
    for (int number = 1; road && number <= TierCount(config); ++number) {
        if (TierAt(config, number)->rewardRowListSO == road) return number;
    }
    return std::nullopt;
}

// The first measured tier is taken whatever it asks, so a player with too few trophies still has
// one; later tiers replace it as they are met. If no tier is measured in trophies, the answer is
// 1.
int TierForTrophies(const GlobalConfigSO& config, int trophies) {
    int reached = 0;
    for (int number = 1; number <= TierCount(config); ++number) {
        const TierSO& tier = *TierAt(config, number);
        if (!tier.ignoreTrophies && (reached == 0 || trophies >= tier.trophyRequirementForTier))
            reached = number;
    }
    return std::max(reached, 1);
}

// Below the current tier a step reports its full value, whatever was recorded. Above it the record
// is empty, so battles and wins have nothing to count, while trophies show the player's present
// number. An unknown objective gives 0.
int ProgressForStep(const Dict& player, const RewardRowListSO& road, const RewardStep& step, int tier) {
    if (tier < CurrentTier(player)) return step.value;
    const Dict record = tier == CurrentTier(player) ? RecordOf(player, road) : Dict();
    if (step.objective == RewardRowListSO::kBattles) return record.GetInt("matches");
    if (step.objective == RewardRowListSO::kWins) return record.GetInt("wins");
    if (step.objective == RewardRowListSO::kTrophies)
        return record.GetInt("trophies", player.GetInt("trophies"));
    return 0;
}

bool IsStepComplete(const Dict& player, const RewardRowListSO& road, const RewardStep& step, int tier) {
    return ProgressForStep(player, road, step, tier) >= step.value;
}

bool HasCollectedStep(const Dict& player, const RewardRowListSO& road, const RewardStep& step) {
    return RecordOf(player, road).GetList("collectedRewards").Contains(step.id);
}

// Adds the id without looking for an earlier entry; HasCollectedStep is the test for that.
void MarkStepCollected(const Dict& player, const RewardRowListSO& road, const RewardStep& step) {
    EnsureRoadRecord(player, road).EnsureList("collectedRewards").Add(step.id);
}

Dict EnsureRoadRecord(const Dict& player, const RewardRowListSO& road) {
    const Dict record = player.EnsureDict("rewardLists").EnsureDict(road.Name());
    // A new road starts its matches and wins at 0, but its best trophies at the player's present
    // number.
    if (record.IsEmpty()) {
        record.SetAll({{"matches", 0},
                       {"wins", 0},
                       {"trophies", player.GetInt("trophies")},
                       {"collectedRewards", List()}});
    }
    return record;
}

// The match is counted first because AddTrophies can change the tier, and the match belongs to the
// road it was played on. This also lets the match itself finish that road.
void RecordMatch(const GlobalConfigSO& config, const Dict& player, bool isWin, int trophyChange) {
    if (const Asset<RewardRowListSO> road = TierAt(config, CurrentTier(player))->rewardRowListSO) {
        const Dict record = EnsureRoadRecord(player, *road);
        record.Set("matches", record.GetInt("matches") + 1);
        if (isWin) record.Set("wins", record.GetInt("wins") + 1);
    }
    AddTrophies(config, player, trophyChange);
}

void AddTrophies(const GlobalConfigSO& config, const Dict& player, int change) {
    const int trophies = std::max(player.GetInt("trophies") + change, 0);
    player.Set("trophies", trophies);
    RaiseTo(player, "trophiesHighest", trophies);

    // SettledTier reads the trophies from the document, so they have to be stored before this
    // call.
    const int tier = SettledTier(config, player);
    player.Set("tier", tier);
    RaiseTo(player, "tierHighest", tier);
    // A road keeps its best count, so that a lost match takes no step back.
    if (const Asset<RewardRowListSO> road = TierAt(config, tier)->rewardRowListSO) {
        RaiseTo(EnsureRoadRecord(player, *road), "trophies", trophies);
    }
}

}  // namespace vm::Ladder
