/*
 * Opens the gates of one part of the map when the server says so. PrepareForMatch gives the room
 * its index and registers it for "startUnlock" and "unlocked", which begin and finish the opening;
 * OnDisable takes the handlers away. Messages about the layer that the player is not in are
 * ignored. The HandleInitial methods take similar steps from a single room number.
 */
#include "game/match/Room.h"

#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/combat/presentation/dungeon/Markers.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {

VM_DESCRIBE_RECORD(KillCount) {
    VM_FIELDS(name, count);
}

VM_DESCRIBE_RECORD(StatusStackCountCondition) {
    VM_FIELDS(required, status, count);
}

VM_DESCRIBE_RECORD(RoomCondition) {
    VM_FIELDS(clearRoomSpawns, spawnerKillCount, tutorialControlled, enemyKillCounts, statusStackCount,
              elapsedTimeSeconds);
}

VM_DESCRIBE_RECORD(LocationInfo) {
    VM_REQUIRED(name);
    VM_FIELDS(x, y, lookX, lookY, priority);
}

VM_DESCRIBE(Room, PCGSerializedBehaviour) {
    VM_FIELDS(Width, Height, Gates, ClearCondition, OnRoomUnlocked, GuideLines);
    VM_FIELDS(SpawnersRoot, PortalsRoot, PowerupsRoot, WaypointsRoot, ObstaclesRoot);
    VM_FIELDS(SpawnPoints, PvpSpawnPoints, LocationNodes, Enemies, Interactables);
}

namespace {

// A root that is not set gives an empty list.
template <class Marker>
std::vector<Ref<Marker>> MarkersUnder(const Ref<GameObject>& root) {
    return root ? root->GetComponentsInChildren<Marker>() : std::vector<Ref<Marker>>();
}

/// The rooms that a message names; none when it is about the layer that the player is not in.
List RoomsOfPlayersLayer(const Dict& message) {
    const Ref<MatchController>& match = MatchController::inst;
    // The "team" is compared as a layer, so the result depends on where the player is now, not on
    // their home.
    if (!match || !match->InSameRoomAsPlayer(message.At("team").AsInt())) return {};
    return message.At("rooms").AsList();
}

}  // namespace

std::vector<Ref<Spawner>> Room::Spawners() const {
    return MarkersUnder<Spawner>(SpawnersRoot);
}

std::vector<Ref<Portal>> Room::Portals() const {
    return MarkersUnder<Portal>(PortalsRoot);
}

std::vector<Ref<Powerup>> Room::Powerups() const {
    return MarkersUnder<Powerup>(PowerupsRoot);
}

std::vector<Ref<Obstacle>> Room::Obstacles() const {
    return MarkersUnder<Obstacle>(ObstaclesRoot);
}

void Room::PrepareForMatch(int index, bool isUnlocked) {
    // The index comes before the handlers, which compare it with the rooms that a message names.
    roomNdx = index;
    // Markers under these roots must be read before this empties them. ObstaclesRoot is left
    // alone.
    for (const Ref<GameObject>& root : {SpawnersRoot, PortalsRoot, PowerupsRoot, WaypointsRoot}) {
        if (root) root->DestroyChildren();
    }
    LockGates(!isUnlocked);
    // The gates are already unlocked when the listeners hear of it.
    if (isUnlocked) OnRoomUnlocked.Invoke();

    if (const Ref<RaidNetworkController>& connection = RaidNetworkController::inst) {
        connection->RegisterCommandHandler("unlocked", {this, &Room::HandleRoomUnlock});
        connection->RegisterCommandHandler("startUnlock", {this, &Room::HandleRoomUnlockStart});
    }
}

void Room::OnDisable() {
    // The handlers point to this room, so they must not outlast it. Enabling it again does not
    // register them; PrepareForMatch does.
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
}

void Room::SetRoomLocked(bool isLocked) {
    Log::Debug("Room {} - {}", roomNdx, isLocked);
    LockGates(isLocked);
    if (!isLocked) OnRoomUnlocked.Invoke();
}

void Room::HandleRoomUnlockStart(const Dict& message) {
    const List indices = RoomsOfPlayersLayer(message);
    if (indices.Contains(roomNdx)) StartUnlockingGates();
    // When the message names room 3, room 3 acts on its gates and room 2 shows its guide lines.
    if (indices.Contains(roomNdx + 1)) ShowGuideLines();
}

void Room::HandleRoomUnlock(const Dict& message) {
    const List indices = RoomsOfPlayersLayer(message);
    if (indices.Contains(roomNdx)) {
        LockGates(false);
        OnRoomUnlocked.Invoke();
    }
    if (indices.Contains(roomNdx + 1)) ShowGuideLines();
}

void Room::HandleInitialRoomUnlockStart(int currentRoom) {
    // A currentRoom of 3 starts rooms 0, 1 and 2, and shows the guide lines of 0 and 1.
    if (roomNdx < currentRoom) StartUnlockingGates();
    if (roomNdx + 1 < currentRoom) ShowGuideLines();
}

// Unlike HandleRoomUnlock, this opens the gates without raising OnRoomUnlocked.
void Room::HandleInitialRoomUnlock(int currentRoom) {
    if (roomNdx < currentRoom) LockGates(false);
    if (roomNdx + 1 < currentRoom) ShowGuideLines();
}

// The entries of Gates must be set, but the list may be empty.
void Room::LockGates(bool isLocked) const {
    for (const Ref<GateProgress>& gate : Gates) gate->SetLocked(isLocked);
}

void Room::StartUnlockingGates() const {
    for (const Ref<GateProgress>& gate : Gates) gate->SetStartUnlock();
}

void Room::ShowGuideLines() const {
    if (GuideLines) GuideLines->SetActive(true);
}

}  // namespace vm
