#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilitySO;
class AbilityVisualsSO;
class CosmeticSO;

/// Dresses a character: its weapon, its cosmetics and the colour of its side.
class PlayerAppearanceConfig : public PCGSerializedBehaviour {
public:
    /// That of the last dressing. May be none.
    Asset<AbilityVisualsSO> currentSkin;

    /// Each cosmetic may be none.
    void Initialize(int team, const Asset<CosmeticSO>& head, const Asset<CosmeticSO>& body,
                    const Asset<CosmeticSO>& trail, const Asset<CosmeticSO>& attachment,
                    const std::string& weaponSkinId, const std::vector<Asset<AbilitySO>>& abilityConfigs,
                    AttachPointMap& attachRefs);
    /// Shows the body again after a death.
    void Spawn();
    // The dust under its feet.
    void Step();
    void Slide();
};

}  // namespace vm
