// The loaded forms of the effects that refer to statuses, monsters, templates or further effects. They are
// there to keep those assets loaded; any member may be none.
#pragma once

#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/effects/EffectConfig.h"
#include "game/combat/definitions/filters/TargetFilters.h"

namespace vm {

/// The first step of every effect's load: a new loaded form with its definition and its shape.
template <class Loaded>
Task<Ptr<Loaded>> LoadTargetingInto(Asset<EffectConfig> config) {
    const auto loaded = New<Loaded>();
    loaded->Config = config;
    loaded->Targeting = co_await LoadOrDefaultAsync(config->targeting);
    co_return loaded;
}

/// A list or a trigger, with an entry for each of its effects.
class LoadedEffectListEffect : public LoadedEffect {
public:
    std::vector<Ptr<LoadedEffect>> Effects;
};

/// A trigger on a status.
class LoadedStatusEffectListEffect : public LoadedEffectListEffect {
public:
    Ptr<LoadedStatusEffect> StatusEffect;
};

/// An effect on the stacks of a status.
class LoadedStatusStackEffect : public LoadedEffect {
public:
    Ptr<LoadedStatusEffect> Status;
};

/// An effect that applies a status.
class LoadedApplyStatusEffectEffect : public LoadedEffect {
public:
    Ptr<LoadedStatusEffect> Status;
};

/// An effect that applies one status where it finds another.
class LoadedTargetHasStatusEffectApplyStatusEffectEffect : public LoadedEffect {
public:
    Ptr<LoadedTargeting> TargetFilterRule;
    Ptr<LoadedStatusEffect> TargetRequiredStatus;
    Ptr<LoadedStatusEffect> Status;
};

/// A buff to the damage of a status.
class LoadedHasStatusEffectDamageBuffEffect : public LoadedEffect {
public:
    Ptr<LoadedStatusEffect> StatusEffect;
};

/// A forecast with its marker; its list stays unloaded.
class LoadedForecastEffect : public LoadedEffect {
public:
    AssetHandle<GameObject> Template;
};

/// A lunge with its trail; its list stays unloaded.
class LoadedLungeEffect : public LoadedEffect {
public:
    AssetHandle<GameObject> Template;
};

/// A projectile with its look and its hits; its other two lists stay unloaded.
class LoadedProjectileEffect : public LoadedEffect {
public:
    std::vector<Ptr<LoadedEffect>> ProjectileEffects;
    AssetHandle<GameObject> Template;
};

/// A summoning with its monster.
class LoadedSpawnAtPointEffect : public LoadedEffect {
public:
    Ptr<LoadedEnemy> Enemy;
};

/// A visual effect with its template.
class LoadedVisualFxEffect : public LoadedEffect {
public:
    AssetHandle<GameObject> Template;
};

}  // namespace vm
