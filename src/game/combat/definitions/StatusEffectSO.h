#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/combat/definitions/CombatItemSO.h"
#include "game/combat/definitions/effects/EffectConfig.h"

namespace vm {

class LoadedStatusEffect;

/// A condition on a pawn that lasts, stacks and ticks. Messages name it by its asset's name.
class StatusEffectSO : public CombatItemSO, public IRuntimeLoadable<LoadedStatusEffect> {
public:
    AssetReference<Sprite> iconLargeRef;
    /// The small mark beside its icon on health bars.
    AssetReference<Sprite> signSymbolRef;
    /// What shows on the pawn, at `attachPoint`.
    AssetReference<GameObject> templateRef;
    AttachPointReferenceLocation attachPoint = AttachPointReferenceLocation::Status;
    bool showIcon = true;
    /// The most stacks that it can have.
    int stackCount = 0;

    // Only the match server reads these.
    bool showStartOverride = false;
    bool showTicksOverride = false;
    bool isPersistent = false;
    bool ignoreDamageFloats = false;
    TunableFloat duration;
    TunableFloat tickIntervalOverride;
    EffectList statusEffects;

    std::string analyticsType() const override { return "Status"; }
    Task<Ptr<LoadedStatusEffect>> LoadAsync() const override;
};

/// A status with its pictures, rows and template. Its effects stay unloaded.
class LoadedStatusEffect : public LoadedCombatItem<StatusEffectSO> {
public:
    Asset<Sprite> displayIconReward() const override { return iconLargeHandle.Asset(); }
    Asset<Sprite> signSymbol() const { return signSymbolHandle.Asset(); }
    Template<GameObject> template_() const { return templateHandle.Asset(); }

private:
    friend class StatusEffectSO;

    AssetHandle<Sprite> iconLargeHandle;
    AssetHandle<Sprite> signSymbolHandle;
    AssetHandle<GameObject> templateHandle;
};

}  // namespace vm
