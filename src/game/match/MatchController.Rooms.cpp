/*
 * Keeps what is on view in step with the room the player is in. A switch changes roomId first;
 * colour, fog, visibility and room locks are then all derived from it, while unlock messages only
 * update the per-layer record that the locks are read from. Objects of other rooms stay alive but
 * hidden.
 */
#include "game/match/MatchController.h"

#include "engine/render/Material.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/combat/presentation/ProjectilePawn.h"
#include "game/combat/presentation/dungeon/Fog.h"
#include "game/combat/presentation/dungeon/InteractablePawn.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/DungeonRules.h"
#include "game/match/Room.h"
#include "game/match/ui/MatchUIController.h"

namespace vm {

namespace {

// std::invoke lets layerOf be a getter, as for projectiles, or a plain data member, as for
// portals.
template <class View, class LayerOf>
void ShowOnlyLayer(const ById<Ref<View>>& views, int layer, LayerOf layerOf) {
    for (const auto& [id, view] : views) {
        if (view) view->GetObject()->SetActive(std::invoke(layerOf, *view) == layer);
    }
}

}  // namespace

void MatchController::HandleRoomSpawn(const Dict& message) {
    HandleSpawnEntities(message);
    HandleSpawnInteractables(message);
}

void MatchController::HandleRoomUnlock(const Dict& message) {
    try {
        const int layer = message.At("team").AsInt();
        // A layer with no record is ignored; a negative one gets past this test, makes at() throw
        // and ends in the log.
        if (layer >= std::ssize(unlockedRoomByLayer)) return;
        int& unlocked = unlockedRoomByLayer.at(layer);
        // Progress only goes up: with 2 stored, rooms 1 and 3 give 3, and a late message with 1
        // changes nothing.
        for (const Value& index : message.At("rooms").AsList()) unlocked = std::max(unlocked, index.AsInt());
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception handling room unlock");
    }
}

void MatchController::HandleStartRoomSet(int layer) {
    roomId = layer;
    // With home at 0 and the player in 1 the distance is 1, which picks colour 1 and fog preset 1;
    // at home it is 0, and the fog uses its default preset instead.
    const int distanceFromHome = std::abs(homeRoomId - roomId);
    ShaderValues::Global().SetColor("_RoomColor", roomColors.at(distanceFromHome));
    fogController->SetPresetValues(distanceFromHome == 0 ? fogController->defaultPresetIndex
                                                         : distanceFromHome);
    EnsureEntitiesInRightRoom();
}

void MatchController::HandleRoomSwitch(float delay) {
    // The HUD hears of the switch once the room has changed, so that its banners and trip timer tell where
    // the hero now is, not where it has just left.
    After(delay, {this, [this] {
                      HandleStartRoomSet(OtherSide(roomId));
                      uiController->HandleRoomSwitch();
                  }});
}

void MatchController::EnsureEntitiesInRightRoom() {
    GameOperationsDirector::inst->SetLayer(roomId);
    for (const auto& [id, pawn] : entityMap) {
        // The player's own pawn is left alone, and so are ids whose pawn is still loading.
        if (pawn && !IsPlayer(id)) pawn->SetInSameRoom(InSameRoomAsPlayer(pawn->room));
    }
    ShowOnlyLayer(projectileMap, roomId, &ProjectilePawn::GetRoomId);
    ShowOnlyLayer(spawnerMap, roomId, &Spawner::roomId);
    ShowOnlyLayer(portalMap, roomId, &Portal::roomId);
    ShowOnlyLayer(interactablesMap, roomId, &InteractablePawn::room);

    if (roomId >= std::ssize(unlockedRoomByLayer)) return;
    for (const Ref<Room>& room : rooms) {
        // With 2 unlocked, rooms 0 to 2 are open and 3 onwards are locked.
        if (room) room->SetRoomLocked(room->roomNdx > unlockedRoomByLayer.at(roomId));
    }
}

void MatchController::addWalls(const Ref<GameObject>& parent, const Template<GameObject>& wall2,
                               const Template<GameObject>& wall5, const Template<GameObject>& wall10,
                               int start, int end) {
    // LayOutWalls decides the cuts and centres; Choose picks one of the three templates for each
    // segment.
    for (const WallSegment& segment : DungeonRules::LayOutWalls(start, end)) {
        Instantiate(segment.Choose(wall2, wall5, wall10), kForward * segment.center, Quat(), parent);
    }
}

}  // namespace vm
