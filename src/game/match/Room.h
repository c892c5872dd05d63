// - A room's origin is its centre. A point (x, y) of a placement is that far right and forward of it.
// - The match server reads the placements from the template; the client removes their markers at load.
// - A gate belongs to the room that it lets a team into. In our maps those are the transitions.
#pragma once

#include <map>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class GateProgress;
class Obstacle;
class Portal;
class Powerup;
class Spawner;
class StatusEffectSO;

/// So many monsters of one kind.
struct KillCount {
    std::string name;
    int count = 1;
};

/// So many stacks of a status.
struct StatusStackCountCondition {
    bool required = false;
    Asset<StatusEffectSO> status;
    int count = 0;

    bool IsDefault() const { return !status; }
};

/// What a team must do to clear a room. A count or time of 0 asks nothing.
struct RoomCondition {
    /// Every monster that the room and its spawners bring is dead.
    bool clearRoomSpawns = true;
    int spawnerKillCount = 0;
    /// A listener's command clears it.
    bool tutorialControlled = false;
    std::vector<KillCount> enemyKillCounts;
    StatusStackCountCondition statusStackCount;
    int elapsedTimeSeconds = 0;
};

/// Where a monster or an interactable stands, and which way it faces.
struct LocationInfo {
    /// Of its definition, under "Design/Enemies/" or "Design/Interactables/".
    std::string name;
    float x = 0;
    float y = 0;
    float lookX = 0;
    float lookY = -1;
    int priority = 0;
};

/// One room of a dungeon. A map stacks its rooms along z, and a team unlocks them one after the other.
class Room : public PCGSerializedBehaviour {
public:
    // Of the floor between the walls, in world units.
    int Width = 0;
    int Height = 0;
    std::vector<Ref<GateProgress>> Gates;
    RoomCondition ClearCondition;
    BetterEvent OnRoomUnlocked;
    /// Lead on to the next room once that opens.
    Ref<GameObject> GuideLines;

    // The parents of markers.
    Ref<GameObject> SpawnersRoot;
    Ref<GameObject> PortalsRoot;
    Ref<GameObject> PowerupsRoot;
    Ref<GameObject> WaypointsRoot;
    /// Its children stay in the match.
    Ref<GameObject> ObstaclesRoot;

    /// Where the members of a team start or come back to life.
    std::vector<Vec2> SpawnPoints;
    /// Where invaders arrive.
    std::vector<Vec2> PvpSpawnPoints;
    /// Groups of points by name; a spawner's `spawnZone` is one of them.
    std::map<std::string, std::vector<Vec2>> LocationNodes;
    std::vector<LocationInfo> Enemies;
    std::vector<LocationInfo> Interactables;

    /// Its place among the rooms of the match.
    int roomNdx = 0;

    // The markers of a template. A spawner's or a portal's is named for the template that shows it.
    std::vector<Ref<Spawner>> Spawners() const;
    std::vector<Ref<Portal>> Portals() const;
    std::vector<Ref<Powerup>> Powerups() const;
    std::vector<Ref<Obstacle>> Obstacles() const;

    /// Once, while the map loads.
    void PrepareForMatch(int index, bool isUnlocked);
    void SetRoomLocked(bool isLocked);
    // The countdown and the start open the gates of the rooms before the current one.
    void HandleInitialRoomUnlockStart(int currentRoom);
    void HandleInitialRoomUnlock(int currentRoom);

private:
    void OnDisable() override;

    void HandleRoomUnlockStart(const Dict& message);
    void HandleRoomUnlock(const Dict& message);
    void LockGates(bool isLocked) const;
    void StartUnlockingGates() const;
    void ShowGuideLines() const;
};

}  // namespace vm
