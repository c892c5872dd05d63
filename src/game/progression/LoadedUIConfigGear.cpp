/*
 * Loads the configured weapons group by group into one shared result, and tells listeners when it
 * is ready. The dispatcher polls the player's cache for the load's task, then hangs a continuation
 * on it; trackedTask marks the continuation that still counts.
 */
#include "game/progression/LoadedUIConfigGear.h"

#include "game/player/PlayerManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/WeaponSO.h"

namespace vm {

// The groups are awaited together, not one after another. The token is checked once, after the
// loads, so cancelling does not cut them short.
Task<Ptr<LoadedUIConfigGear>> LoadedUIConfigGear::FromConfigAsync(std::vector<GearGroup> gear,
                                                                  CancellationToken token) {
    std::vector<Task<Group>> loads;
    for (const GearGroup& group : gear) loads.push_back(LoadWeaponListAsync(group));
    const auto loaded = New<LoadedUIConfigGear>();
    loaded->Gear = co_await WhenAll(std::move(loads));
    token.ThrowIfCancellationRequested();
    co_return loaded;
}

Task<LoadedUIConfigGear::Group> LoadedUIConfigGear::LoadWeaponListAsync(GearGroup group) {
    co_return Group{group.type, co_await LoadAllAsync(group.weapons)};
}

VM_DESCRIBE(UIConfigGearLoadedDispatcher, PCGBehaviour) {
    VM_FIELDS(onLoaded);
}

void UIConfigGearLoadedDispatcher::OnEnable() {
    StartRoutine(TrackGearTask());
}

// With trackedTask cleared, a continuation that arrives after hiding no longer matches and does
// nothing.
void UIConfigGearLoadedDispatcher::OnDisable() {
    StopAllRoutines();
    trackedTask = {};
}

Routine UIConfigGearLoadedDispatcher::TrackGearTask() {
    const auto currentTask = [] {
        return PlayerManager::inst ? PlayerManager::inst->RuntimeDataCache()->UIConfigGearTask() : GearTask();
    };
    while (!currentTask() || currentTask().IsCanceled()) co_await NextFrame();
    // Set before Then, because the continuation compares its task with this one.
    trackedTask = currentTask();
    trackedTask.Then({this, &UIConfigGearLoadedDispatcher::ContinueUIConfigGearTask});
}

void UIConfigGearLoadedDispatcher::ContinueUIConfigGearTask(GearTask task) {
    if (task != trackedTask) return;
    trackedTask = {};  // Hiding and showing during the load leaves two continuations, of which one counts.
    if (task.IsCanceled()) {
        StartRoutine(TrackGearTask());
    } else if (task.IsFaulted()) {
        // A failed load is not tried again here, and onLoaded stays silent.
        Log::Error("{}", MessageOf(task.Failure()));
    } else {
        onLoaded.Invoke();
    }
}

}  // namespace vm
