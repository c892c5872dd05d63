/*
 * Puts interactables, portals and spawners into the dungeon from messages and files them by id.
 * Interactables need two loads, a definition and then the template it names, and their state waits
 * in pendingInteractablesMap meanwhile; portals and spawners are created by name through one
 * shared helper and finished in its callback. In each case the object is shown only if it belongs
 * to the room on view.
 */
#include "game/match/MatchController.h"

#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/presentation/dungeon/InteractablePawn.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchSupport.h"
#include "online/Sinks.h"

namespace vm {

namespace {

// A second use of an id throws, and the first entry stays as it was, since try_emplace never
// overwrites.
template <class T>
void Register(ById<T>& registry, const std::string& id, const T& entry) {
    if (!registry.try_emplace(id, entry).second) throw Error("The id {} is in use already", id);
}

/// Creates a portal or a spawner, and hands it over unless that fails.
void CreateMapObject(const MatchController& match, std::string_view kind, const char* folder,
                     const Dict& data, Callback<void(const Ref<GameObject>&)> onCreated) {
    const std::string name = data.GetString("p");
    const Vec3 position{data.At("x").AsFixedNumber(), 0, data.At("z").AsFixedNumber()};
    // The key is set only while the request is made; a callback that runs later finds it cleared.
    CrashReports::SetCustomKey("Location", fmt::format("Instantiate{} {}", kind, name));
    // The callback keeps kind as a view, so callers must pass text that outlives the load, such as
    // a literal.
    GameOperationsDirector::inst->InstantiateAsyncThreadSafe(
        match.GetObject(), folder + name, position, Quat(), match.objectPoolContainer,
        Unowned([kind, name, onCreated](const Ref<GameObject>& object) {
            if (!object) return Log::Error("Unable to create the {} '{}'", kind, name);
            onCreated(object);
        }));
    CrashReports::SetCustomKey("Location", "");
}

template <class View>
void SetUpMapObject(const Ref<GameObject>& object, const Dict& data, int shownLayer,
                    ById<Ref<View>>& registry) {
    const Ref<View> view = object->GetComponent<View>();
    view->SetState(data.At("a").AsBool());
    // The room has to be read before the object is switched on or off: with r at 1 and shownLayer
    // at 0, it starts hidden until EnsureEntitiesInRightRoom shows it.
    view->roomId = data.At("r").AsInt();
    object->SetActive(view->roomId == shownLayer);
    Register(registry, MatchController::GetIdFromData(data), view);
}

}  // namespace

void MatchController::HandleSpawnInteractables(const Dict& message) {
    for (const Value& entry : message.At("i").AsList()) {
        const Dict data = entry.AsDict();
        const std::string id = GetIdFromData(data);
        // Filed before the routine starts, because SpawnInteractable fetches the state from here
        // by id.
        Register(pendingInteractablesMap, id, data);
        StartRoutine(SpawnInteractable(id, data["p"].IsString() ? data["p"].AsString() : ""));
    }
}

Routine MatchController::SpawnInteractable(std::string id, std::string address) {
    const auto definition = co_await LoadOrComplain<const InteractableSO>(
        address, fmt::format("Unable to find/load InteractableSO at {}", address));
    if (!definition) co_return;
    const auto original = co_await LoadOrComplain<GameObject>(
        definition->templatePath, "Unable to find/load interactable template " + definition->templatePath);
    if (!original) co_return;
    try {
        const Ref<GameObject> object = Instantiate(original.Asset(), Vec3(0), Quat(), objectPoolContainer);
        GameOperationsDirector::inst->FixupAudioSource(object);
        const Ref<InteractablePawn> pawn = object->GetComponent<InteractablePawn>();
        // Fetched only after both loads, so the pawn starts from what the entry holds now rather
        // than from the message as it came.
        const Dict latestState = pendingInteractablesMap.at(id);
        pendingInteractablesMap.erase(id);
        pawn->Initialize(latestState, definition.Asset());
        Register(interactablesMap, id, pawn);
        object->SetActive(InSameRoomAsPlayer(pawn->room));
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception creating interactable");
    }
}

void MatchController::HandlePortals(const Dict& message) {
    for (const Value& entry : message.At("p").AsList()) {
        const Dict data = entry.AsDict();
        const float size = data.At("s").AsFloat();
        // roomId is read when the object arrives, not when it is asked for, so a room switch in
        // between is respected.
        const auto setUp = [this, data, size](const Ref<GameObject>& object) {
            // The size stretches only the ground plane: 3 gives a scale of 3, 1, 3.
            object->SetLocalScale({size, 1, size});
            SetUpMapObject(object, data, roomId, portalMap);
        };
        CreateMapObject(*this, "Portal", kPortalTemplateFolder, data, {this, setUp});
    }
}

void MatchController::HandleSpawners(const Dict& message) {
    for (const Value& entry : message.At("s").AsList()) {
        const Dict data = entry.AsDict();
        const auto setUp = [this, data](const Ref<GameObject>& object) {
            SetUpMapObject(object, data, roomId, spawnerMap);
        };
        CreateMapObject(*this, "Spawner", kSpawnerTemplateFolder, data, {this, setUp});
    }
}

}  // namespace vm
