#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilityIconUIController;
class CombatItemSO;
class Label;
class LoadedAbility;
class LoadedPerk;
class LoadedPerkInfo;
class LoadedStatusEffect;
class PerkIconUIController;
class StatusEffectIconUIController;
enum class PerkRarities;

/// Explains one perk, ability or status, with the values of each of its ranks. It refills only the containers
/// of the item's kind of info: the callback lists decide which of them show.
class PerkInfoUIController : public PCGBehaviour {
public:
    Ref<PerkIconUIController> perkIconUIController;
    Ref<AbilityIconUIController> abilityIconUIController;
    Ref<StatusEffectIconUIController> statusEffectIconUIController;
    std::vector<Ref<Label>> nameTexts;
    std::vector<Ref<Label>> descriptionTexts;

    BetterEvent onPerk, onAbility, onStatusEffect;
    BetterEvent onPerkRarityNone, onPerkRarityCommon, onPerkRarityUncommon, onPerkRarityRare;
    BetterEvent onPerkRarityEpic, onPerkRarityLegendary;
    BetterEvent onTypeNone, onTypeInfinite, onTypeSingle, onTypeRanks, onTypeTwoRanks, onTypeAbility;

    Ref<GameObject> typeInfiniteContainer;
    Ref<GameObject> typeSingleContainer;
    Ref<GameObject> typeAbilityContainer;
    /// From the first rank.
    std::vector<Ref<GameObject>> typeRanksRankContainers;

    void Initialize(const Ptr<const LoadedPerk>& perk);
    void Initialize(const Ptr<const LoadedAbility>& ability);
    void Initialize(const Ptr<const LoadedStatusEffect>& status, const std::string& element);

private:
    void ShowTexts(const CombatItemSO& item) const;
    void AnnounceRarity(PerkRarities rarity) const;
    void ShowRows(const CombatItemSO& item, const Ptr<LoadedPerkInfo>& info) const;
};

}  // namespace vm
