// Portals and spawners appear twice: as markers in a room's template, whose rules and places the match server
// reads, and as the views that the server then asks for by the marker's name.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Animator;

/// A way into the other team's layer, which the server opens and closes.
class Portal : public PCGBehaviour {
public:
    /// How an open portal looks from the player's own side; its animator has the trigger "PortalClose".
    Ref<GameObject> activeState;
    /// How it looks to an invader, who cannot use it.
    Ref<GameObject> disabledState;
    Template<GameObject> DisableFX;

    // As a marker. Times are seconds, and -1 entities is no limit.
    int maxEntities = -1;
    float activeTime = 60;
    float recallTime = 15;
    bool invervalActivation = false;
    bool validIfLast = true;
    float x = 0;
    float y = 0;
    float size = 1;

    /// As last shown.
    bool IsActive = false;
    /// Its layer.
    int roomId = 0;

    void SetState(bool isActive);
    /// Only notes the flag; UpdateVisuala shows it.
    void UpdateNetworkState(const Dict& state) { state.TryGetBool("a", cachedActive); }
    void UpdateVisuala() { SetState(cachedActive); }

private:
    void OnEnable() override { UpdateVisuala(); }
    void StartClosing();
    void FinishClosing();
    void ShowLooks(bool isOpenShown, bool isClosedShown) const;

    bool cachedActive = false;
    /// The closing animation is running.
    bool delayActivated = false;
};

/// Where waves of monsters come from, until it is destroyed.
class Spawner : public PCGBehaviour {
public:
    /// The monsters of one kind in a wave.
    struct Spawn {
        /// Of its definition, under "Design/Enemies/".
        std::string enemyName;
        int spawnCount = 1;
        /// Takes the points of the spawn zone by chance, not in turn.
        bool random = true;
    };

    /// The monsters that come together.
    struct Wave {
        std::vector<Spawn> spawns;
    };

    Ref<GameObject> activeState;
    Ref<GameObject> destroyedState;

    // As a marker. The zones are among the room's LocationNodes.
    std::string spawnZone = "SpawnBees";
    std::string walkZone = "SpawnBees";
    int tier = 0;
    float x = 0;
    float y = 0;
    float size = 1;
    std::vector<Wave> waves;

    bool IsActive = false;
    /// Its layer.
    int roomId = 0;

    void SetState(bool isActive);
    void UpdateNetworkState(const Dict& state) { SetState(state.GetBool("a", IsActive)); }
};

/// A room's gate. The colliders on the objects below it block exactly while it is locked.
class GateProgress : public PCGBehaviour {
public:
    bool locked = true;

    void SetLocked(bool isLocked);
    void SetStartUnlock();

private:
    void OnEnable() override;
    void Update() override;
    bool IsAnimatorReady() const;
    void ShowLock();

    Ref<Animator> anim;
};

}  // namespace vm
