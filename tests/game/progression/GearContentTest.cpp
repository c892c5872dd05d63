/*
 * Checks the shipped content for agreement between three assets: the weapon list in the root
 * config, the armory groups in the UI config and the hero's weapon skin map.
 */
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/PlayerAppearanceConfig.h"
#include "game/progression/WeaponSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

class GearContentTest : public GameTest {};

TEST_F(GearContentTest, EveryWeaponIsInTheArmoryAndHasAHeroSkin) {
    const auto& root = *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
    const auto& ui = *Assets::Get<const UIConfigSO>(UIConfigSO::kAddress);
    const auto& skins = Assets::Get<PlayerAppearanceConfig>("world/characters/Hero")->weaponSkinMap;
    std::vector<Asset<WeaponSO>> listed;
    for (const GearGroup& group : ui.Gear) {
        for (const Asset<WeaponSO>& weapon : group.weapons) {
            listed.push_back(weapon);
            EXPECT_EQ(weapon->category, group.type) << weapon->Name();
        }
    }
    // The loop below visits only the root list, so the sizes are compared to notice an armory
    // entry that the root list lacks.
    EXPECT_EQ(listed.size(), root.weapons.size());
    for (const Asset<WeaponSO>& weapon : root.weapons) {
        // A count of 0 means the weapon is missing from the armory, and 2 that it is listed twice.
        EXPECT_EQ(std::ranges::count(listed, weapon), 1) << weapon->Name();
        EXPECT_TRUE(skins.contains(weapon->Name())) << weapon->Name();
    }
}

}  // namespace
}  // namespace vm
