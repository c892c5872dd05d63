/*
 * Fills an info panel for a perk, an ability or a status effect. Each Initialize overload raises
 * the event of its kind, sets up its icon, writes the texts and passes the item's loaded info to
 * ShowRows. That method finds the concrete type of the info by casting, raises the matching type
 * event and rebuilds the rows in that type's containers. The rows are instantiated from templates
 * that come with the loaded info, so each stat brings its own formatting.
 */
#include "game/match/ui/PerkInfoUIController.h"

#include "engine/ui/Label.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/match/ui/PerkIcons.h"
#include "game/match/ui/PerkInfoElementUIController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

/// Without a value, the row stays as its template has it.
void AddRow(const Ref<GameObject>& container, const Template<GameObject>& row, std::optional<float> value) {
    if (!row) return;
    const auto element = Instantiate(row, container)->GetComponent<PerkInfoElementUIController>();
    // The optional decides, not the number in it: a value of 0 is still written.
    if (element && value) element->Initialize(*value);
}

void FillWithStats(const Ref<GameObject>& container, const std::vector<LoadedStatItem>& rows,
                   int factor = 1) {
    container->DestroyChildren();
    // The factor scales every stat linearly, so a stat of 10 reads 30 with a factor of 3.
    for (const LoadedStatItem& row : rows) AddRow(container, row.Template(), row.Value.Get() * factor);
}

/// The rows' first values go into the column `firstColumn`; those before it are left alone.
void FillWithRanks(const std::vector<Ref<GameObject>>& columns, const std::vector<LoadedRankItem>& rows,
                   size_t firstColumn) {
    // With firstColumn 1 and three columns, column 1 takes Values[0] and column 2 takes Values[1].
    for (size_t column = firstColumn; column < columns.size(); ++column) {
        const size_t rank = column - firstColumn;
        columns[column]->DestroyChildren();
        // A row with too few values for this rank is still added, which keeps the rows level
        // across the columns.
        for (const LoadedRankItem& row : rows) {
            AddRow(columns[column], row.Template(),
                   rank < row.Values.size() ? std::optional(row.Values[rank].Get()) : std::nullopt);
        }
    }
}

}  // namespace

VM_DESCRIBE(PerkInfoUIController, PCGBehaviour) {
    // ShowRows uses these containers without a null check, while the icon controllers are tested
    // before use.
    VM_REQUIRED(typeInfiniteContainer, typeSingleContainer, typeAbilityContainer, typeRanksRankContainers);
    VM_FIELDS(perkIconUIController, abilityIconUIController, statusEffectIconUIController, nameTexts,
              descriptionTexts, onPerk, onAbility, onStatusEffect, onPerkRarityNone, onPerkRarityCommon,
              onPerkRarityUncommon, onPerkRarityRare, onPerkRarityEpic, onPerkRarityLegendary, onTypeNone,
              onTypeInfinite, onTypeSingle, onTypeRanks, onTypeTwoRanks, onTypeAbility);
}

void PerkInfoUIController::Initialize(const Ptr<const LoadedPerk>& perk) {
    onPerk.Invoke();
    if (perkIconUIController)
        perkIconUIController->Initialize(PlayerManager::inst->uiConfig, perk, perk->Config->rarity, 0);
    ShowTexts(*perk->Config);
    AnnounceRarity(perk->Config->rarity);
    ShowRows(*perk->Config, perk->LoadedPerkInfo);
}

void PerkInfoUIController::Initialize(const Ptr<const LoadedAbility>& ability) {
    onAbility.Invoke();
    // An ability has no rarity to announce, so this event stands in for the rarity events of a
    // perk.
    onPerkRarityNone.Invoke();
    if (abilityIconUIController) abilityIconUIController->Initialize(ability);
    ShowTexts(*ability->Config);
    ShowRows(*ability->Config, ability->LoadedPerkInfo);
}

void PerkInfoUIController::Initialize(const Ptr<const LoadedStatusEffect>& status,
                                      const std::string& element) {
    onStatusEffect.Invoke();
    onPerkRarityNone.Invoke();
    if (statusEffectIconUIController)
        statusEffectIconUIController->Initialize(PlayerManager::inst->uiConfig, status, element);
    ShowTexts(*status->Config);
    ShowRows(*status->Config, status->LoadedPerkInfo);
}

void PerkInfoUIController::ShowTexts(const CombatItemSO& item) const {
    for (const Ref<Label>& label : nameTexts) label->SetText(item.displayTitle());
    for (const Ref<Label>& label : descriptionTexts) label->SetText(item.displayDescription());
}

void PerkInfoUIController::AnnounceRarity(PerkRarities rarity) const {
    switch (rarity) {
        case PerkRarities::None: return;
        case PerkRarities::Common: return onPerkRarityCommon.Invoke();
        case PerkRarities::Uncommon: return onPerkRarityUncommon.Invoke();
        case PerkRarities::Rare: return onPerkRarityRare.Invoke();
        case PerkRarities::Epic: return onPerkRarityEpic.Invoke();
        case PerkRarities::Legendary: return onPerkRarityLegendary.Invoke();
    }
}

void PerkInfoUIController::ShowRows(const CombatItemSO& item, const Ptr<LoadedPerkInfo>& info) const {
    // The first cast that succeeds decides the layout. An info of none of these types ends at
    // onTypeNone, which leaves the rows in the containers as they were.
    if (const auto infinite = info.As<LoadedInfinitePerkInfo>()) {
        onTypeInfinite.Invoke();
        typeInfiniteContainer->DestroyChildren();
        // The increase is held in percent but a Percent row takes a fraction: 5 becomes 0.05,
        // which the row shows as "5%".
        AddRow(typeInfiniteContainer, infinite->Template(), item.displayablePercentIncrease() / 100);
    } else if (const auto additive = info.As<LoadedAdditivePerkInfo>()) {
        onTypeRanks.Invoke();
        int rank = 0;
        // An additive perk has one value per stat, and the rank multiplies it. The increment comes
        // before the call, so the first column gets factor 1: a stat of 10 reads 10, 20 and 30
        // over three columns.
        for (const Ref<GameObject>& column : typeRanksRankContainers)
            FillWithStats(column, additive->StatItems, ++rank);
    } else if (const auto oneRank = info.As<LoadedOneRankPerkInfo>()) {
        onTypeSingle.Invoke();
        FillWithStats(typeSingleContainer, oneRank->StatItems);
    } else if (const auto twoRanks = info.As<LoadedTwoRankPerkInfo>()) {
        onTypeTwoRanks.Invoke();
        // The two ranks share the columns of the three-rank layout but start at the second one.
        // The first keeps its old rows, and the separate event lets the layout treat it
        // differently.
        FillWithRanks(typeRanksRankContainers, twoRanks->RankItems, 1);
    } else if (const auto threeRanks = info.As<LoadedThreeRankPerkInfo>()) {
        onTypeRanks.Invoke();
        FillWithRanks(typeRanksRankContainers, threeRanks->RankItems, 0);
    } else if (const auto ability = info.As<LoadedAbilityPerkInfo>()) {
        onTypeAbility.Invoke();
        FillWithStats(typeAbilityContainer, ability->StatItems);
    } else {
        onTypeNone.Invoke();
    }
}

}  // namespace vm
