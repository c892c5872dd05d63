/*
 * Turns state flags into objects that are shown or hidden, for portals, spawners and gates. A
 * spawner swaps its looks at once, while a portal that closes keeps its open look until
 * FinishClosing, with delayActivated guarding the wait. A gate compares its animator with the lock
 * in Update, since either may be ready first.
 */
#include "game/combat/presentation/dungeon/MapObjects.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"

namespace vm {

VM_DESCRIBE(Portal, PCGBehaviour) {
    VM_FIELDS(activeState, disabledState, DisableFX);
    VM_FIELDS(maxEntities, activeTime, recallTime, invervalActivation, validIfLast, x, y, size);
}

VM_DESCRIBE_RECORD(Spawner::Spawn) {
    VM_REQUIRED(enemyName);
    VM_FIELDS(spawnCount, random);
}

VM_DESCRIBE_RECORD(Spawner::Wave) {
    VM_FIELDS(spawns);
}

VM_DESCRIBE(Spawner, PCGBehaviour) {
    VM_FIELDS(activeState, destroyedState, spawnZone, walkZone, tier, x, y, size, waves);
}

VM_DESCRIBE(GateProgress, PCGBehaviour) {
    VM_FIELDS(locked);
}

namespace {

constexpr float kPortalCloseSeconds = 0.5f;

}  // namespace

void Portal::SetState(bool isActive) {
    // Both are written, so that a later UpdateVisuala, as on enable, repeats this state and not an
    // older one.
    cachedActive = IsActive = isActive;
    // Every state message shows the flag again, and must not start the closing anew.
    if (delayActivated) return;
    // Only an open look that is really on screen has a closing to play. Otherwise, as for an
    // invader, the looks just go off below.
    if (!isActive && activeState && activeState->IsActiveInHierarchy()) return StartClosing();

    // Without a match the player counts as at home. At most one of the two looks is shown.
    const bool isAtHome = !MatchController::inst || MatchController::inst->IsPlayerInHomeRoom();
    ShowLooks(isActive && isAtHome, isActive && !isAtHome);
}

void Portal::StartClosing() {
    if (const Ref<Animator> animator = activeState->GetComponent<Animator>())
        animator->SetTrigger("PortalClose");
    // Until FinishClosing clears this, SetState leaves the looks alone, so the animation gets its
    // half second before activeState is hidden.
    delayActivated = true;
    GameOperationsDirector::inst->DelayedAction(GetObject(), kPortalCloseSeconds,
                                                {this, &Portal::FinishClosing});
}

void Portal::FinishClosing() {
    delayActivated = false;
    GameOperationsDirector::inst->SpawnFlashFx(DisableFX, GetObject()->Position(), Quat(), kWhite, roomId);
    ShowLooks(false, false);
}

void Portal::ShowLooks(bool isOpenShown, bool isClosedShown) const {
    if (activeState) activeState->SetActive(isOpenShown);
    if (disabledState) disabledState->SetActive(isClosedShown);
}

void Spawner::SetState(bool isActive) {
    IsActive = isActive;
    if (activeState) activeState->SetActive(isActive);
    if (destroyedState) destroyedState->SetActive(!isActive);
}

void GateProgress::OnEnable() {
    anim = GetComponent<Animator>();
    SetLocked(locked);
}

// IsOpen is the opposite of locked, so equal values mean that the animator is behind: if both are
// true, ShowLock sets IsOpen to false.
void GateProgress::Update() {
    // The lock may have changed before the animator was ready.
    if (IsAnimatorReady() && anim->GetBool("IsOpen") == locked) ShowLock();
}

void GateProgress::SetLocked(bool isLocked) {
    locked = isLocked;
    if (IsAnimatorReady()) anim->SetBool("IsUnlocking", false);
    ShowLock();
}

void GateProgress::SetStartUnlock() {
    if (IsAnimatorReady()) anim->SetBool("IsUnlocking", true);
}

// Before OnEnable anim is null. A lock set that early is kept in the field, and OnEnable applies
// it.
bool GateProgress::IsAnimatorReady() const {
    return anim && anim->IsInitialized();
}

void GateProgress::ShowLock() {
    if (IsAnimatorReady()) anim->SetBool("IsOpen", !locked);
    // Inactive objects are searched too: unlocking switched them off, and locking again has to
    // find them.
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(Search::IncludeInactive)) {
        collider->GetObject()->SetActive(locked);
    }
}

}  // namespace vm
