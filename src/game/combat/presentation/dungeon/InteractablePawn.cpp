/*
 * Brings server state to the pawn's animator in two steps: UpdateNetworkState stores the flags and
 * handles the queued actions, and UpdateVisuala later sends the stored flags through SetState.
 * Initialize keeps the definition, then sets up the base pawn, then takes in the first state. The
 * look follows on enable, and again on the frame after the start.
 */
#include "game/combat/presentation/dungeon/InteractablePawn.h"

#include "core/Schedule.h"
#include "engine/animation/Animator.h"
#include "game/combat/definitions/InteractableSO.h"
#include "online/Sinks.h"

namespace vm {

VM_DESCRIBE(InteractablePawn, BasePawn) {
    VM_FIELDS(ProjectileAttachPoint);
}

void InteractablePawn::Initialize(const Dict& state, const Asset<InteractableSO>& definition) {
    interactableSO = definition;
    BasePawn::Initialize(state);
    PostInitialization();
    UpdateNetworkState(state, ActionQueueEntry::ExpandActionQueue(state));
}

void InteractablePawn::OnStart() {
    Timers::NextFrame({this, &InteractablePawn::UpdateVisuala});
}

void InteractablePawn::UpdateNetworkState(const Dict& state, const ActionQueue& actions) {
    state.TryGetBool("a", cachedActive);
    state.TryGetBool("sa", cachedActivating);
    state.TryGetBool("pd", cachedPermDisabled);
    for (const ActionQueueEntry& entry : actions) {
        // Caught for each entry, so that one action that throws does not stop the later ones.
        try {
            TryHandleActionQueueItem(entry);
        } catch (const std::exception& failure) {
            CrashReports::Log(fmt::format("Action queue processing error of type '{}'", entry.Type));
            CrashReports::LogException(failure.what());
            Log::Error("Action queue parse error of type '{}': {}", entry.Type, failure.what());
        }
    }
}

void InteractablePawn::SetState(bool isActive, bool isActivating, bool isPermanentlyDisabled) {
    IsActive = isActive;
    // IsActive is already noted here, so a pawn without an animator still reports its state.
    if (!animator) return;
    animator->SetBool("IsActive", isActive);
    animator->SetBool("IsActivating", isActivating);
    animator->SetBool("IsPermanentlyDisabled", isPermanentlyDisabled);
}

Ref<GameObject> InteractablePawn::GetProjectileAttachPointForAbilityNdx(int) const {
    // One point serves every ability, so the index is ignored.
    return ProjectileAttachPoint ? ProjectileAttachPoint : GetObject();
}

}  // namespace vm
