#pragma once

#include <array>

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CostsConfigSO;
class ProfanityFilterSO;
class Sprite;
class TalentSO;
class WeaponSO;

/// Which background a cell gets. But for Locked, the numbers are the rarities.
enum class RarityBackground { Locked, Common, Uncommon, Rare, Epic, Legendary };

/// The weapons of one type, in display order.
struct GearGroup {
    std::string type;
    std::vector<Asset<WeaponSO>> weapons;
};

/// The tables that the screens draw from. A rarity is 0 (none) or 1 (common) to 5 (legendary).
class UIConfigSO : public PCGSerializedAsset {
public:
    static constexpr const char* kAddress = "Design/UIConfig";
    static constexpr std::array<std::string_view, 3> ObjectiveTypes{"Battles", "Wins", "Trophies"};

    using SpritesByRarity = std::map<RarityBackground, Asset<Sprite>>;
    using SpritesByName = std::map<std::string, Asset<Sprite>>;

    UIConfigSO();

    Asset<CostsConfigSO> Costs;
    Color CostColorEnough = kWhite;
    Color CostColorNotEnough{1, 0, 0};
    std::vector<Color> RarityColors;
    std::vector<Color> RarityTints;
    std::map<std::string, Color> ElementColors;
    std::vector<GearGroup> Gear;
    /// In display order, without the two that stand for empty slots.
    std::vector<Asset<TalentSO>> Talents;
    Asset<ProfanityFilterSO> LoadoutsProfanityFilter;
    Asset<Sprite> CurrencyBackgroundSprite;
    SpritesByRarity TalentOffenseBackgroundLayerSprites;
    SpritesByRarity TalentDefenseBackgroundLayerSprites;
    Asset<Sprite> WeaponBackgroundSprite;
    Asset<Sprite> WeaponShopBackgroundSprite;
    SpritesByRarity GearBackgroundSprites;
    SpritesByRarity GearShopBackgroundSprites;
    SpritesByRarity GearTooltipHeaderBackgroundSprites;
    SpritesByRarity GearHeaderBackgroundSprites;
    SpritesByRarity GearMiniIconBackgroundSprites;
    /// By weapon type.
    SpritesByName GearMiniIconSprites;
    SpritesByRarity PerkBackgroundSprites;
    /// By the class of the reward's definition.
    SpritesByName RewardBackgroundSprites;
    // By objective type.
    SpritesByName RewardObjectiveIcons;
    std::map<std::string, Term> RewardObjectiveDescriptionSingulars;
    std::map<std::string, Term> RewardObjectiveDescriptionPlurals;
    SpritesByRarity ChatEmoteBackgroundSprites;

    /// Their translated names.
    static std::vector<std::string> Rarities();
    // These clamp the rarity.
    static std::string GetRarityText(int rarity);
    Color GetRarityColor(int rarity) const;
    Color GetRarityTint(int rarity) const;
    /// Throws for a rarity without a picture.
    Asset<Sprite> GetTalentBackgroundLayerSprite(std::string_view category, RarityBackground rarity) const;
    static std::string GetElementText(const std::string& element);
};

}  // namespace vm
