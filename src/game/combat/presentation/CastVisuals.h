#pragma once

#include <map>

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

/// The caster's side of one pawn's abilities: their animations, and the effects that leave the pawn.
class CastVisuals {
public:
    explicit CastVisuals(DynamicPawn& pawn) : pawn(pawn) {}

    /// A short cast plays its execute animation at once; a longer one winds up.
    void PlayCast(int abilityNdx, float castTime);
    /// The end of a windup: the animation, and then its effect.
    void PlayExecute(int abilityNdx);
    /// The effect alone, unless the prediction has shown it.
    void PlayExecuteEffect(int abilityNdx);
    void PredictExecuteEffect(const AbilitySO& ability, int abilityNdx);

    /// The pawn's own object for an ability that names no place.
    Ref<GameObject> AttachPointOf(int abilityNdx) const;
    /// A travelling effect flies there from the ability's attach point; any other flashes there.
    void SpawnFXWithDestination(const Template<GameObject>& effect, int abilityNdx, Vec3 destination,
                                Quat rotation = {}) const;
    /// Sends off the bullets that the current windup has been holding.
    void LaunchPendingBullets(const Ref<GameObject>& origin, const Ref<DynamicPawn>& target, const Hit& hit);

    // All channels of one source (an ability's index, or a status's name) on one target share one effect.
    void startChannelFx(const Template<GameObject>& effect, const std::string& sourceKey,
                        const Ref<GameObject>& attachPoint, const Ref<DynamicPawn>& target);
    void stopChannelEffect(const std::string& sourceKey, const std::string& targetId);
    /// The channels stay counted, since their ends may still come.
    void ReleaseChannelEffects();

private:
    /// A channel's effect, and how many channels keep it.
    struct FXRefCount {
        Ref<GameObject> fxObj;
        int refCount = 0;
    };
    /// The source's key and the target's id.
    using ChannelKey = std::pair<std::string, std::string>;
    using ClipList = std::vector<Ref<AnimationClip>> (AbilityVisualsSO::*)() const;

    Asset<AbilitySO> RequireAbility(int abilityNdx) const;
    void PerformActionOnAbilityAnimationTrigger(ClipList list, const AbilitySO& ability, int abilityNdx,
                                                Action action) const;
    void Leap(const AbilityFXConfig& config) const;
    bool SettleForCast(const AbilitySO& ability) const;
    void FlashCast(const LoadedAbility& ability, int abilityNdx) const;
    void HoldWindup(const AbilitySO& ability, int abilityNdx, float castTime);
    Ref<GameObject> SpawnWindupEffect(const AbilitySO& ability);
    void EndWindup(const std::vector<Ref<GameObject>>& effects);
    void ScheduleExecuteEffect(const AbilitySO& ability, int abilityNdx) const;

    DynamicPawn& pawn;
    /// Execute effects that the prediction has shown and the server has yet to report.
    int predictedAbilityFx = 0;
    std::vector<Ref<BulletFx>> bulletsPendingTarget;
    std::map<ChannelKey, FXRefCount> channels;
};

}  // namespace vm
