// An effect is one authored step of combat, nested in an ability, perk, status, orbital or trap. Only the
// match server runs effects. The client takes cast times from them and predicts its own player's moves.
#pragma once

#include <vector>

#include "game/combat/definitions/targeting/Targeting.h"

namespace vm {

class EffectConfig;
class GameObject;

/// Entries may be empty.
using EffectList = std::vector<Ptr<EffectConfig>>;

/// A loaded effect. Those that refer to more than their shape load as a class of LoadedEffects.h.
class LoadedEffect : public Object {
public:
    Asset<EffectConfig> Config;
    Ptr<LoadedTargeting> Targeting;
};

/// The base of every kind of effect.
class EffectConfig : public Object, public IRuntimeLoadable<LoadedEffect> {
public:
    /// May be none.
    Ptr<TargetingConfig> targeting;

    virtual std::string_view Type() const = 0;
    /// The effects nested directly in this one.
    virtual EffectList ChildEffects() const { return {}; }
    /// For how many seconds it holds the caster.
    virtual float GetCastTime() const { return 0; }
    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Never below 0.
float LongestCastTime(const EffectList& effects);
/// The lists one after another, without their empty entries.
EffectList JoinEffects(std::initializer_list<const EffectList*> lists);

}  // namespace vm
