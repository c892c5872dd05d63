/*
 * Adds to a DynamicPawn the data of a monster's definition. enemyConfig answers questions of name
 * and ability configuration from the start, while loadedEnemy is filled by LoadAssets and dropped
 * on destruction. GetLoadedAbility therefore throws until a load has succeeded.
 */
#include "game/combat/presentation/EnemyPawn.h"

#include "engine/animation/Animator.h"
#include "game/combat/definitions/EnemySO.h"

namespace vm {

VM_DESCRIBE(EnemyPawn, DynamicPawn) {}

void EnemyPawn::Initialize(const Dict& data) {
    DynamicPawn::Initialize(data);
    if (const Value& address = data["p"]; address.IsString()) configPath = address.AsString();
}

Task<> EnemyPawn::LoadAssets() {
    // Taken before the wait, so that the messages below need nothing from a pawn that may be gone
    // by then.
    const std::string name = GetPawnName();
    Ptr<LoadedEnemy> loaded;
    try {
        loaded = co_await enemyConfig->LoadAsync();
    } catch (const std::exception& failure) {
        Log::Error("Enemy {} failed to load assets: {}", name, failure.what());
    }
    // The pawn can be destroyed during the wait, so this comes before its members are touched.
    // Being outside the try block, the exception reaches the caller.
    if (!IsValid()) throw Error("Enemy destroyed before assets loaded: {}", name);
    loadedEnemy = std::move(loaded);
    PostInitialization();
}

void EnemyPawn::OnDestroyDerived() {
    loadedEnemy = nullptr;
    DynamicPawn::OnDestroyDerived();
}

bool EnemyPawn::IsReady() const {
    return static_cast<bool>(enemyConfig);
}

std::string EnemyPawn::GetPawnName() const {
    return enemyConfig ? enemyConfig->Name() : std::string();
}

Asset<AbilitySO> EnemyPawn::GetAbilityConfig(int abilityNdx) const {
    return enemyConfig ? enemyConfig->GetAbilityConfig(abilityNdx) : nullptr;
}

Ptr<LoadedAbility> EnemyPawn::GetLoadedAbility(int abilityNdx) const {
    if (!loadedEnemy) throw RuntimeDataNotLoadedException::For<LoadedEnemy>(enemyConfig, GetPawnName());
    return loadedEnemy->GetAbility(GetAbilityConfig(abilityNdx));
}

void EnemyPawn::UpdateAnimationState(const AnimationState& state) {
    if (!RequireAnimator()) return;
    // Only a change of IsDead sets a trigger, so repeating the same state does not restart the
    // animation.
    if (state.IsDead != animStateIsDead && IsAnimatorUsable()) {
        if (!state.IsDead) animator->SetFloat("Scale", GetObject()->LocalScale().x);
        animator->SetTrigger(state.IsDead ? "Die" : "Spawn");
    }
    DynamicPawn::UpdateAnimationState(state);
}

void EnemyPawn::SetupDeath(Action onComplete) {
    RemoveHealthBars();
    DynamicPawn::SetupDeath(std::move(onComplete));
}

}  // namespace vm
