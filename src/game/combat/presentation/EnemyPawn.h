#pragma once

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

class EnemySO;
class LoadedEnemy;

/// A monster, or any other fighter that is made from a monster's definition, such as a pet.
class EnemyPawn : public DynamicPawn {
public:
    /// Set before Initialize.
    Asset<EnemySO> enemyConfig;
    /// The definition's address, as the server gave it.
    std::string configPath;

    void Initialize(const Dict& data) override;
    /// Fails when the pawn is destroyed meanwhile.
    Task<> LoadAssets() override;
    bool IsReady() const override;
    /// The name of its definition.
    std::string GetPawnName() const override;
    Asset<AbilitySO> GetAbilityConfig(int abilityNdx) const override;
    Ptr<LoadedAbility> GetLoadedAbility(int abilityNdx) const override;
    void UpdateAnimationState(const AnimationState& state) override;
    /// Its health bar goes at once.
    void SetupDeath(Action onComplete) override;

private:
    void OnDestroyDerived() override;

    Ptr<LoadedEnemy> loadedEnemy;
};

}  // namespace vm
