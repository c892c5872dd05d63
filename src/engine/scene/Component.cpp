/*
 * Moves a component through its life by asking, at each change, which step is due. The IfDue
 * methods check the flags themselves, so callers may call them freely and in passing. Each sets
 * its flag before it runs the hook, because a hook may switch things and come back here. Routines
 * hang on the object's activity, not on the component's own switch.
 */
#include "engine/scene/Component.h"

#include "core/Describe.h"
#include "core/Log.h"
#include "engine/scene/Stage.h"

namespace vm {

VM_DESCRIBE(Component, Object) {
    VM_FIELDS(enabled);
    VM_ACTIONS(SetEnabled);
}

void Component::SetEnabled(bool isEnabled) {
    enabled = isEnabled;
    DisableIfDue();
    EnableIfDue();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive()) return {};
    DropEndedRoutinesIfMany();
    return std::move(routine).Start(routines);
}

// A host that starts a routine for every effect would look at all of them at every start: the ended ones
// are dropped only once the list has doubled since it was last swept.
void Component::DropEndedRoutinesIfMany() {
    constexpr std::size_t kFewestSwept = 8;
    // With 10 left after a sweep, the next comes at 20; a list shorter than 8 is never swept.
    if (routines.size() < std::max<std::size_t>(kFewestSwept, 2 * std::size_t{routinesAfterSweep})) return;
    std::erase_if(routines, [](const RoutineHandle& handle) { return !handle; });
    routinesAfterSweep = static_cast<std::uint32_t>(routines.size());
}

void Component::StopAllRoutines() {
    routinesAfterSweep = 0;
    // The list is emptied before the first routine is stopped, so nothing that happens during a
    // stop can disturb the loop.
    for (const RoutineHandle& routine : std::exchange(routines, {})) routine.Stop();
}

void Component::RunHook(const char* hookName, void (Component::*hook)()) {
    try {
        (this->*hook)();
    } catch (const std::exception& failure) {
        Log::Error("{}.{} failed on {}: {}", TypeInfo::NameOf(typeid(*this)), hookName, object->Path(),
                   failure.what());
    }
}

void Component::CreateIfDue() {
    if (isCreated || isDoomed || !object || !object->IsActiveInHierarchy() || object->isDoomed) return;
    // Set first, so that OnCreate is not run twice if it switches its object, nor tried again if
    // it throws.
    isCreated = true;
    RunHook("OnCreate", &Component::OnCreate);
}

void Component::EnableIfDue() {
    if (isRunning || !isCreated || !enabled || isDoomed) return;
    if (!object || !object->IsActiveInHierarchy() || object->isDoomed) return;
    isRunning = true;
    Stage::Current().Schedule(*this);
    RunHook("OnEnable", &Component::OnEnable);
}

void Component::DisableIfDue() {
    if (!object) return;
    const bool isObjectOff = isDoomed || !object->IsActiveInHierarchy();
    // This comes before the check of isRunning, since a disabled component on an active object can
    // have routines too. Disabling the component alone leaves them running.
    if (isObjectOff) StopAllRoutines();
    if (!isRunning || (enabled && !isObjectOff)) return;
    isRunning = false;
    RunHook("OnDisable", &Component::OnDisable);
}

void Component::RunDestroyHooks() {
    // The exchange makes OnDestroy run once at most, and never for a component that was not
    // created.
    if (object && std::exchange(isCreated, false)) RunHook("OnDestroy", &Component::OnDestroy);
    StopAllRoutines();
}

void Destroy(const Ref<Component>& component) {
    if (component) Stage::Current().Doom(*component);
}

}  // namespace vm
