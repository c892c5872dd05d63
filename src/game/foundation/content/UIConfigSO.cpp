/*
 * Sets up the display tables with usable defaults and answers lookups in them by rarity, talent
 * category or element. The constructor fills colors, gear groups and objective terms, and the
 * described fields name what authored data may supply. Text and color lookups by rarity share
 * AtRarity, which clamps, while the talent sprites are looked up strictly.
 */
#include "game/foundation/content/UIConfigSO.h"

#include "game/economy/CostsConfigSO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/ProfanityFilterSO.h"

namespace vm {
namespace {

template <class T>
T AtRarity(const std::vector<T>& table, int rarity) {
    // With six entries, rarity 9 reads index 5 and -2 reads index 0. The lower bound is applied
    // last, so an empty table yields index 0 rather than -1, and at() throws.
    return table.at(std::max(std::min(rarity, static_cast<int>(table.size()) - 1), 0));
}

}  // namespace

VM_ENUM(RarityBackground, Locked, Common, Uncommon, Rare, Epic, Legendary);

VM_DESCRIBE_RECORD(GearGroup) {
    VM_FIELDS(type, weapons);
}

VM_DESCRIBE(UIConfigSO, PCGSerializedAsset) {
    VM_FIELDS(Costs, CostColorEnough, CostColorNotEnough, RarityColors, RarityTints, ElementColors, Gear,
              Talents, LoadoutsProfanityFilter);
    VM_FIELDS(CurrencyBackgroundSprite, TalentOffenseBackgroundLayerSprites,
              TalentDefenseBackgroundLayerSprites, WeaponBackgroundSprite, WeaponShopBackgroundSprite,
              GearBackgroundSprites, GearShopBackgroundSprites, GearTooltipHeaderBackgroundSprites,
              GearHeaderBackgroundSprites, GearMiniIconBackgroundSprites, GearMiniIconSprites,
              PerkBackgroundSprites, RewardBackgroundSprites, ChatEmoteBackgroundSprites);
    VM_FIELDS(RewardObjectiveIcons, RewardObjectiveDescriptionSingulars, RewardObjectiveDescriptionPlurals);
}

UIConfigSO::UIConfigSO()
    : RarityColors{kWhite, {0.5f, 0.5f, 0.5f}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0.5f, 0}},
      RarityTints(RarityColors),
      ElementColors{{"Neutral", kWhite},      {"Fire", {1, 0, 0}}, {"Ice", {0, 1, 1}},
                    {"Lightning", {0, 0, 1}}, {"Holy", {1, 1, 0}}, {"Dark", {1, 0, 1}}} {
    for (const std::string_view category : ApplicationConstants::WeaponCategories) {
        // Each weapon category starts as a group without weapons, in the order of
        // WeaponCategories.
        Gear.push_back({std::string(category), {}});
    }
    for (const std::string_view objectiveType : ObjectiveTypes) {
        const std::string objective(objectiveType);
        // For "Wins" the plural term is Reward_Objective_Description_Wins, and the singular one
        // adds _Singular.
        RewardObjectiveDescriptionPlurals[objective] = {"Reward_Objective_Description_" + objective};
        RewardObjectiveDescriptionSingulars[objective] = {"Reward_Objective_Description_" + objective +
                                                          "_Singular"};
    }
}

std::vector<std::string> UIConfigSO::Rarities() {
    std::vector<std::string> texts;
    // The order is the rarity number: index 0 is "none" and index 5 "legendary". GetRarityText
    // relies on it.
    for (const std::string rarity : {"none", "common", "uncommon", "rare", "epic", "legendary"}) {
        texts.push_back(Localization::Translate("rarity_" + rarity));
    }
    return texts;
}

std::string UIConfigSO::GetRarityText(int rarity) {
    return AtRarity(Rarities(), rarity);
}

Color UIConfigSO::GetRarityColor(int rarity) const {
    return AtRarity(RarityColors, rarity);
}

Color UIConfigSO::GetRarityTint(int rarity) const {
    return AtRarity(RarityTints, rarity);
}

Asset<Sprite> UIConfigSO::GetTalentBackgroundLayerSprite(std::string_view category,
                                                         RarityBackground rarity) const {
    // A category other than OFFENSE takes the defense table, so a misspelled one is not reported.
    return (category == TalentSO::OFFENSE ? TalentOffenseBackgroundLayerSprites
                                          : TalentDefenseBackgroundLayerSprites)
        .at(rarity);
}

std::string UIConfigSO::GetElementText(const std::string& element) {
    return Localization::Translate("ELEMENT_" + element);
}

}  // namespace vm
