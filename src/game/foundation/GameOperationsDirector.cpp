/*
 * Keeps one director alive across scenes and runs actions after a delay or once an asset has
 * loaded. Delayed work goes through a timer into RunDelayed, which drops it when the calling
 * object is gone. The InstantiateAsyncThreadSafe overloads differ in how they name the asset or
 * place the copy; they meet in LoadAndCopy, whose result comes back by the same delayed path.
 * OnCreate sets inst, so it has to run before other code reaches for the director.
 */
#include "game/foundation/GameOperationsDirector.h"

#include "core/Schedule.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// The object is tested when the wait is over, not when the action was queued. An exception derived
// from std::exception is logged here and goes no further; delay only serves that message.
void RunDelayed(const Ref<GameObject>& callingObject, float delay, const Action& action) {
    if (!callingObject) return;
    try {
        action();
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure,
                                fmt::format("Exception calling delayed function on object {} after time {}",
                                            callingObject->Name(), delay));
    }
}

}  // namespace

VM_DESCRIBE(GameOperationsDirector, PCGBehaviour) {
    VM_REQUIRED(SpawnedObjectRoot, Canvas, ReconnectView, NetworkWaitView);
    VM_FIELDS(LayeredSpawnedObjectRoots, ErrorPopup, UpdateRequiredPopup, BannedPopup, MessagePopup,
              ErrorText, MessageText, ErrorActionButton, AudioMixerGroups, IsMapTest);
    VM_ACTIONS(LaunchAppStore, ReloadGame);
}

void GameOperationsDirector::OnCreate() {
    if (inst) {
        Log::Warning(
            "Cannot have two GameOperationDirectors, destroying the this one and leaving original inst");
        // The canvas moves out before the Destroy, so that it outlives this object even when it
        // sits below it.
        HandCanvasTo(*inst);
        return Destroy(GetObject());
    }
    inst = this;
    DontDestroyOnLoad(GetObject());
    ReconnectView->SetActive(false);
    if (!IsMapTest) Scenes::LoadAsync(SceneNames::kLoad);
}

void GameOperationsDirector::HandCanvasTo(GameOperationsDirector& first) {
    // The parent is read while the old canvas still exists; the new canvas then takes the same
    // place.
    const Ref<GameObject> parent = first.Canvas->Parent();
    Destroy(first.Canvas);
    first.Canvas = Canvas;
    first.ReconnectView = ReconnectView;
    Canvas->SetParent(parent);
    Canvas->SetActive(true);
}

void GameOperationsDirector::DelayedAction(const Ref<GameObject>& callingObject, float delay, Action action) {
    Timers::After(delay,
                  {this, [callingObject, delay, action] { RunDelayed(callingObject, delay, action); }});
}

void GameOperationsDirector::DelaySingleFrame(Action action, const Ref<GameObject>& callingObject) {
    // The director's own object stands in for a missing one, because RunDelayed would take an
    // empty reference for a destroyed object and skip the action.
    DelayedAction(callingObject ? callingObject : GetObject(), 0, std::move(action));
}

// The arguments are taken by value because the coroutine outlives the call that starts it.
Routine GameOperationsDirector::routineDelayedAction(Ref<GameObject> callingObject, float delay,
                                                     Action action) {
    co_await Seconds(delay);
    RunDelayed(callingObject, delay, action);
}

void GameOperationsDirector::RunActionAfterCommands(Action action) {
    StartRoutine(routineActionAfterCommands(std::move(action)));
}

// Pending commands are tested again on each frame, so commands that are sent during the wait
// prolong it.
Routine GameOperationsDirector::routineActionAfterCommands(Action action) {
    while (PlayerManager::inst->AreCommandsPending()) co_await NextFrame();
    action();
}

void GameOperationsDirector::InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject,
                                                        const std::string& address,
                                                        const Ref<GameObject>& parent,
                                                        InstanceCallback onCreated) {
    // The parent is held by value, since the copy is made after this function has returned.
    const auto copy = [parent](const Template<GameObject>& original) {
        return Instantiate(original, parent);
    };
    LoadAndCopy(callingObject, address, Unowned(copy), std::move(onCreated));
}

void GameOperationsDirector::InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject,
                                                        const AssetReference<GameObject>& reference,
                                                        const Ref<GameObject>& parent,
                                                        InstanceCallback onCreated) {
    InstantiateAsyncThreadSafe(callingObject, reference.RuntimeKey(), parent, std::move(onCreated));
}

void GameOperationsDirector::InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject,
                                                        const std::string& address, Vec3 position,
                                                        Quat rotation, const Ref<GameObject>& parent,
                                                        InstanceCallback onCreated) {
    const auto copy = [=](const Template<GameObject>& original) {
        return Instantiate(original, position, rotation, parent);
    };
    LoadAndCopy(callingObject, address, Unowned(copy), std::move(onCreated));
}

// onCreated gets null after a failed load, so callers must test for it. It is not called at all
// when callingObject is empty or has been destroyed by the time the load is handed over.
void GameOperationsDirector::LoadAndCopy(const Ref<GameObject>& callingObject, const std::string& address,
                                         Copier copy, InstanceCallback onCreated) {
    const auto onLoaded = [this, address, copy, onCreated](const Task<AssetHandle<GameObject>>& load) {
        if (!load.IsSucceeded()) {
            Log::Error("Failed to instantiate {}: {}", address, MessageOf(load.Failure()));
            return onCreated(nullptr);
        }
        const Ref<GameObject> instance = copy(load.Result().Asset());
        // Sounds are routed before the callback, so that onCreated can play them at once through
        // the director's mixer groups.
        FixupAudioSource(instance);
        onCreated(instance);
    };
    LoadAssetAsyncThreadSafe<GameObject>(callingObject, address, {this, onLoaded});
}

void GameOperationsDirector::LaunchAppStore() {
    ApplicationManager::inst->LaunchAppStore();
}

void GameOperationsDirector::ReloadGame() {
    ApplicationManager::inst->ReloadGame();
}

}  // namespace vm
