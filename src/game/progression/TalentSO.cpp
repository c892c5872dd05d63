/*
 * Turns a talent's rarity into its starting level and card gold value, decides whether its active
 * perk applies to a weapon, and loads what the screens show. A new state starts at the level that
 * the rarity gives, which need not be 1. Loading gathers materials, icon and perks into one
 * LoadedTalent, which keeps its config for later lookups such as the icon background.
 */
#include "game/progression/TalentSO.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr int kUncommon = 2;
constexpr int kLegendary = 5;
constexpr int kStartingLevelsPerRarity = 2;

}  // namespace

VM_DESCRIBE_RECORD(TalentSO::ActivePerkRule) {
    VM_FIELDS(perk, weaponList);
}

VM_DESCRIBE(TalentSO, CardItemSO) {
    VM_FIELDS(rarity, category, isEmpty, compatabilityDescription, activePerkDisplay, activePerkRules,
              passiveBasePerk, passiveAdditivePerk);
}

TalentSO::TalentSO() {
    type = {"Talent Card"};
}

void TalentSO::OnRead() {
    // TalentsManager::EquipTalent treats a category other than offense as defense, so a third
    // value must be stopped here.
    if (category != OFFENSE && category != DEFENSE)
        throw Error("expected offense or defense, not \"{}\"", category);
}

bool TalentSO::ActivePerkRule::AppliesTo(std::string_view weaponName) const {
    // A rule without a weapon list matches no weapon, and empty entries in the list are skipped.
    return weaponList && std::ranges::any_of(weaponList->items, [&](const auto& weapon) {
               return weapon && weapon->name() == weaponName;
           });
}

Dict TalentSO::NewState(const Dict&) const {
    return {{"level", minLevel()}, {"cards", 0}, {"seen", false}};
}

const std::vector<LevelCosts>& TalentSO::LevelRows(const CostsConfigSO& costs) const {
    return costs.talentLevel;
}

int TalentSO::CardGoldValue(const CostsConfigSO& costs) const {
    const int last = static_cast<int>(costs.talentCardGoldValues.size()) - 1;
    // The check for an empty table comes first because std::clamp needs a lower bound that is not
    // above the upper one. With three values, rarity 4 and rarity 5 both read index 2.
    return last < 0 ? 0 : costs.talentCardGoldValues[std::clamp(rarity - kUncommon, 0, last)];
}

int TalentSO::minLevel() const {
    if (rarity < kUncommon || rarity > kLegendary) return 1;
    // Rarities 2, 3, 4 and 5 start at levels 1, 3, 5 and 7.
    return 1 + (rarity - kUncommon) * kStartingLevelsPerRarity;
}

std::string TalentSO::displayDescription() const {
    return activePerkDisplay ? activePerkDisplay->displayDescription() : "";
}

bool TalentSO::isActivePerkEnabled() const {
    const std::string weaponName = PlayerManager::inst->GetCurrentEquippedWeapon();
    return std::ranges::any_of(activePerkRules, [&](const auto& rule) { return rule.AppliesTo(weaponName); });
}

Task<Ptr<LoadedTalent>> TalentSO::LoadAsync() const {
    const auto loaded = New<LoadedTalent>();
    loaded->Config = this;
    loaded->MaterialsByRarity = co_await LoadValuesAsync(materials);
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    loaded->perks =
        co_await LoadDistinctAsync(std::vector{activePerkDisplay, passiveBasePerk, passiveAdditivePerk});
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> TalentSO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

Asset<Sprite> LoadedTalent::displayIconBackground() const {
    const auto rarity = static_cast<RarityBackground>(Config->rarity);
    return PlayerManager::inst->GetUIConfig()->GetTalentBackgroundLayerSprite(Config->category, rarity);
}

Ptr<LoadedPerk> LoadedTalent::GetPerk(const Asset<PerkSO>& perk) const {
    return GetLoaded(perks, perk);
}

}  // namespace vm
