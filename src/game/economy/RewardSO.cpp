/*
 * Loads chests with their art and rolls, picks the rolls for a tier, and reports loot that
 * contains itself. A chest holds rolls, a roll names a table, and a table may include other tables
 * or list chests, so a loop can run through both kinds. The definition chooses the index for a
 * tier and the loaded form applies it to its own lists, which must therefore keep the definition's
 * order. Granting a chest only raises an event and leaves the player document alone.
 */
#include "game/economy/RewardSO.h"

#include <set>

#include "engine/assets/ContentCheck.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/EventManager.h"

namespace vm {
namespace {

using LootSource = Asset<PCGSerializedAsset>;

/// What a table or a chest draws from directly.
std::vector<LootSource> SourcesOf(const LootSource& source) {
    // Stays empty for anything that is neither a table nor a chest, which ends that branch of the
    // search.
    std::vector<LootSource> sources;
    if (const auto table = source.As<LootTableSO>()) {
        sources.assign(table->includeTables.begin(), table->includeTables.end());
        for (const LootRoll& roll : table->addedRolls) sources.push_back(roll.itemObject);
    } else if (const auto chest = source.As<RewardSO>()) {
        sources.assign(chest->bundlePreviews.begin(), chest->bundlePreviews.end());
        const auto addTables = [&](const RewardSO::Rolls& rolls) {
            for (const auto& roll : rolls) sources.push_back(roll->tableObject);
        };
        std::ranges::for_each(chest->RollsByTier(), addTables);
        for (const auto& tier : chest->tournamentTiers) addTables(tier->rolls);
    }
    return sources;
}

// Searches everything reachable from the start, with a list of pending sources instead of
// recursion. If A draws from B, B from C and C from B, the search from A returns false, while
// those from B and C return true.
bool LeadsBackToItself(const LootSource& start) {
    std::set<LootSource> visited;
    std::vector<LootSource> pending = SourcesOf(start);
    while (!pending.empty()) {
        const LootSource next = pending.back();
        pending.pop_back();
        if (next == start) return true;
        // Expanding a source only the first time lets the search end when it meets a loop that the
        // start is not part of.
        if (visited.insert(next).second) std::ranges::copy(SourcesOf(next), std::back_inserter(pending));
    }
    return false;
}

void RefuseCyclicLoot() {
    for (const LootSource& source : Assets::FindAll<const PCGSerializedAsset>("Design")) {
        if (LeadsBackToItself(source))
            ReportContentProblem(source->Address(), "its loot leads back to itself");
    }
}

// Initialising this constant is what registers the rule.
[[maybe_unused]] const bool kRegistered = RegisterContentRule(&RefuseCyclicLoot);

}  // namespace

VM_DESCRIBE_RECORD(LootRoll) {
    VM_FIELDS(itemObject, mult, weight);
}

VM_DESCRIBE(LootTableSO, PCGSerializedAsset) {
    VM_FIELDS(ChestElementTemplateRef, includeTables, addedRolls, excludeOwned);
}

VM_DESCRIBE_RECORD(RewardSO::TableRoll) {
    VM_FIELDS(tableObject, min, max, splits);
}

VM_DESCRIBE_RECORD(RewardSO::TournamentTier) {
    VM_FIELDS(rolls);
}

VM_DESCRIBE(RewardSO, DisplayableRewardDefinition) {
    VM_FIELDS(displayQuantityOverride, unlockTimeSeconds, shopBackgroundRef, chestTemplateRef,
              walletPreviewCurrencies, bundlePreviews, tournamentTiers);
    VM_FIELDS(rolls0, rolls1, rolls2, rolls3, rolls4, rolls5, rolls6, rolls7, rolls8, rolls9, rolls10,
              rolls11, rolls12);
}

std::vector<LootRoll> LootTableSO::rolls() const {
    std::vector<LootRoll> flattened;
    for (const Asset<LootTableSO>& table : includeTables) {
        // Recurses, so includes that loop would never end. A table included twice adds its entries
        // twice, which doubles their weight.
        std::ranges::copy(table->rolls(), std::back_inserter(flattened));
    }
    std::ranges::copy(addedRolls, std::back_inserter(flattened));
    return flattened;
}

Task<Ptr<LoadedLootTable>> LootTableSO::LoadAsync() const {
    const auto loaded = New<LoadedLootTable>();
    loaded->Config = this;
    loaded->chestElementTemplateHandle = co_await ChestElementTemplateRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<LoadedTableRoll>> RewardSO::TableRoll::LoadAsync() const {
    const auto loaded = New<LoadedTableRoll>();
    loaded->Config = this;
    loaded->Table = co_await LoadOrDefaultAsync(tableObject);
    co_return loaded;
}

Task<Ptr<LoadedTournamentTier>> RewardSO::TournamentTier::LoadAsync() const {
    const auto loaded = New<LoadedTournamentTier>();
    loaded->Config = this;
    loaded->Rolls = co_await LoadAllAsync(rolls);
    co_return loaded;
}

std::array<RewardSO::Rolls, RewardSO::kRollListCount> RewardSO::RollsByTier() const {
    return {rolls0, rolls1, rolls2, rolls3,  rolls4,  rolls5, rolls6,
            rolls7, rolls8, rolls9, rolls10, rolls11, rolls12};
}

// Tier 20 is clamped to 12 and tier -1 to 0. If the list found is empty the answer is 0, not the
// nearest list with rolls.
int RewardSO::GetRollsIndexForTier(int tier) const {
    const int index = std::clamp(tier, 0, kRollListCount - 1);
    return RollsByTier()[index].empty() ? 0 : index;
}

// With three tournament tiers, tier 1 gives 0, tier 5 gives 2 and tier 0 gives -1. With no tiers
// it is -1 for any input.
int RewardSO::GetIndexForTournamentTier(int tournamentTier) const {
    return std::clamp(tournamentTier, 0, static_cast<int>(tournamentTiers.size())) - 1;
}

bool RewardSO::award(const Dict&, int, Action onComplete) const {
    // The completion moves into the event for the opening sequence to call; it has not run when
    // this returns.
    EventManager::TriggerEvent("ChestStart", ChestStart{Name(), std::move(onComplete)});
    return false;
}

Task<Ptr<LoadedReward>> RewardSO::LoadAsync() const {
    const auto loaded = New<LoadedReward>();
    loaded->Config = this;
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    loaded->shopBackgroundHandle = co_await shopBackgroundRef.LoadOrDefaultAsync();
    loaded->chestTemplateHandle = co_await chestTemplateRef.LoadOrDefaultAsync();
    // A preview is loaded as a whole chest, with its own previews in turn, so previews must not
    // form a loop.
    loaded->BundlePreviews = co_await LoadAllAsync(bundlePreviews);

    std::vector<Task<std::vector<Ptr<LoadedTableRoll>>>> rollLoads;
    for (const Rolls& rolls : RollsByTier()) rollLoads.push_back(LoadAllAsync(rolls));
    // Keeps one list per tier, empty ones included, because GetRollsForTier uses the definition's
    // index on it.
    loaded->rollsByTier = co_await WhenAll(std::move(rollLoads));
    loaded->tournamentTierRolls = co_await LoadAllAsync(tournamentTiers);
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> RewardSO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

std::vector<Ptr<LoadedTableRoll>> LoadedReward::GetRollsForTier(int tier) const {
    return rollsByTier[Config->GetRollsIndexForTier(tier)];
}

std::vector<Ptr<LoadedTableRoll>> LoadedReward::GetRollsForTournamentTier(int tournamentTier) const {
    const int index = Config->GetIndexForTournamentTier(tournamentTier);
    // An entry that is none is treated like a tier without rolls.
    if (index < 0 || !tournamentTierRolls[index]) return {};
    return tournamentTierRolls[index]->Rolls;
}

}  // namespace vm
