/*
 * Loads the rows of each kind of perk info together with their templates. The kinds with a list of
 * rows share LoadRows and differ only in the loaded class and the member that they pass to it. The
 * infinite kind has a single template and no list, so it fills its loaded form itself.
 */
#include "game/combat/definitions/PerkInfo.h"

#include "core/Describe.h"
#include "engine/scene/GameObject.h"

namespace vm {
namespace {

// Takes the row by value, so the coroutine holds its own copy while it waits for the template.
template <class Row>
Task<LoadedRow<Row>> LoadRow(Row row) {
    co_return {row, co_await row.TemplateRef.LoadOrDefaultAsync()};
}

// The member pointer says which list of the loaded form to fill, StatItems or RankItems, so one
// body serves both sorts of row.
template <class Loaded, class Row>
Task<Ptr<LoadedPerkInfo>> LoadRows(Asset<PerkInfoConfig> config, std::vector<Row> rows,
                                   std::vector<LoadedRow<Row>> Loaded::* loadedRows) {
    // Every row's load is gathered before the wait, so that WhenAll can await them together.
    std::vector<Task<LoadedRow<Row>>> loads;
    for (const Row& row : rows) loads.push_back(LoadRow(row));
    const auto loaded = New<Loaded>();
    loaded->Config = config;
    *loaded.*loadedRows = co_await WhenAll(std::move(loads));
    co_return loaded;
}

}  // namespace

VM_DESCRIBE(PerkInfoConfig, Object) {}

VM_DESCRIBE_RECORD(StatItem) {
    VM_FIELDS(TemplateRef, Value);
}

VM_DESCRIBE_RECORD(RankItem) {
    VM_FIELDS(TemplateRef, Values);
}

VM_DESCRIBE(OneRankPerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(Items);
}

Task<Ptr<LoadedPerkInfo>> OneRankPerkInfoConfig::LoadAsync() const {
    return LoadRows(this, Items, &LoadedOneRankPerkInfo::StatItems);
}

VM_DESCRIBE(AbilityPerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(Items);
}

Task<Ptr<LoadedPerkInfo>> AbilityPerkInfoConfig::LoadAsync() const {
    return LoadRows(this, Items, &LoadedAbilityPerkInfo::StatItems);
}

VM_DESCRIBE(AdditivePerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(Items);
}

Task<Ptr<LoadedPerkInfo>> AdditivePerkInfoConfig::LoadAsync() const {
    return LoadRows(this, Items, &LoadedAdditivePerkInfo::StatItems);
}

VM_DESCRIBE(TwoRankPerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(Items);
}

Task<Ptr<LoadedPerkInfo>> TwoRankPerkInfoConfig::LoadAsync() const {
    return LoadRows(this, Items, &LoadedTwoRankPerkInfo::RankItems);
}

VM_DESCRIBE(ThreeRankPerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(Items);
}

Task<Ptr<LoadedPerkInfo>> ThreeRankPerkInfoConfig::LoadAsync() const {
    return LoadRows(this, Items, &LoadedThreeRankPerkInfo::RankItems);
}

VM_DESCRIBE(InfinitePerkInfoConfig, PerkInfoConfig) {
    VM_FIELDS(TemplateRef);
}

Task<Ptr<LoadedPerkInfo>> InfinitePerkInfoConfig::LoadAsync() const {
    // The concrete class matters even though a base pointer is returned, because readers tell the
    // kinds apart by it.
    const auto loaded = New<LoadedInfinitePerkInfo>();
    loaded->Config = this;
    loaded->TemplateHandle = co_await TemplateRef.LoadOrDefaultAsync();
    co_return loaded;
}

}  // namespace vm
