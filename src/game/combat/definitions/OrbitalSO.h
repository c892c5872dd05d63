#pragma once

#include "game/combat/definitions/effects/EffectConfig.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class LoadedOrbital;

/// Something that circles a pawn and acts on what it touches.
class OrbitalSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedOrbital> {
public:
    /// Turns a second.
    TunableFloat speed{0.5f};
    /// Its own size.
    TunableFloat radius{0.2f};
    TunableFloat orbitRadius{2};
    bool radialClockwise = true;
    AssetReference<GameObject> templateRef;
    AssetReference<GameObject> hitTemplateRef;

    // Only the match server acts on these.
    bool teamTarget = false;
    bool isBubbleShield = false;
    bool isReflectShield = false;
    float reflectChance = 0;
    TunableFloat tickInterval{0.5f};
    EffectList effects;
    /// For its owner's allies.
    EffectList teamEffects;

    /// Without waiting for a load. May be none.
    Template<GameObject> hitTemplate() const { return hitTemplateRef.Peek(); }
    Task<Ptr<LoadedOrbital>> LoadAsync() const override;
};

/// An orbital with its templates and effects.
class LoadedOrbital : public Object {
public:
    Asset<OrbitalSO> Config;
    AssetHandle<GameObject> Template;
    AssetHandle<GameObject> HitTemplate;
    std::vector<Ptr<LoadedEffect>> Effects;
    std::vector<Ptr<LoadedEffect>> TeamEffects;
};

}  // namespace vm
