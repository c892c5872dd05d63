#pragma once

#include "game/combat/definitions/AbilityFXConfig.h"
#include "game/combat/definitions/CombatItemSO.h"
#include "game/combat/definitions/effects/EffectConfig.h"

namespace vm {

class LoadedAbility;

/// The places of a player's abilities. A monster's are numbered as its definition lists them.
namespace AbilityIndex {

/// In a perk, this stands for the statuses that the player applies.
constexpr int kStatus = -1;
constexpr int kSpecial = 0;
constexpr int kPotion = 1;
/// The further steps of the attack chain follow it.
constexpr int kFirstAttack = 2;

}  // namespace AbilityIndex

/// One thing that a player or a monster can do. Times are seconds.
class AbilitySO : public CombatItemSO, public IRuntimeLoadable<LoadedAbility> {
public:
    /// When the steps of a cast's animation come.
    struct AnimationTimings {
        /// The wait before a lunge, leap or gap close moves the caster.
        float execute = 0;
        float windup = 0;
    };

    AbilitySO() { description.Key = "<description>"; }

    /// For a step of the attack chain, the time until the next attack may start.
    TunableFloat cooldown;
    /// For how long the next step of the chain stays available; at 0 or less, `cooldown` counts.
    TunableFloat autoChainCooldown;
    /// The animation slot, counted from 1; -1 uses the ability's index.
    int visualNdx = -1;
    TunableFloat range;
    /// It always aims at its full range.
    bool lockToMaxRange = false;
    bool canMoveWhileCasting = false;
    AnimationTimings animTimings;
    EffectList effects;

    AssetReference<GameObject> ReticleTemplateRef;
    /// 0 leaves the reticle at the size that it was drawn for.
    TunableFloat reticleSize;
    /// The execute animation plays when the cast starts, however long that takes, and not again.
    bool forcePlayAbilityExecute = false;
    bool skipAbilityExecute = false;
    /// May be none.
    Ptr<AbilityFXConfig> FXConfig;

    // Only the match server reads these.
    TunableFloat idealRangeMin;
    TunableFloat idealRangeMax;
    TunableFloat delayForVfx;
    bool instantCast = false;
    bool unblockable = false;
    bool autoPlaceDirectlyInFront = false;
    bool autoUseTargetWhenNotAimed = true;

    float GetCastTime(float additionalTime) const { return LongestCastTime(effects) + additionalTime; }
    std::string displayType() const override;
    std::string analyticsType() const override { return "Ability"; }
    Task<Ptr<LoadedAbility>> LoadAsync() const override;
};

/// An ability with its icon, rows, reticle and effect templates.
class LoadedAbility : public LoadedCombatItem<AbilitySO> {
public:
    AssetHandle<GameObject> ReticleTemplateHandle;
    /// None for an ability without an FXConfig.
    Ptr<vm::LoadedAbilityFx> LoadedAbilityFx;

    Template<GameObject> ReticleTemplate() const { return ReticleTemplateHandle.Asset(); }
};

}  // namespace vm
