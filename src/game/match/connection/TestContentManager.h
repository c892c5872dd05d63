#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilitySO;
class Label;
class PerkSO;
class Room;
class TierMapSO;
class WeaponSO;

/// For content authors: starts a match of one map without matchmaking, on a server that allows development
/// commands. Put it into a scene and wire its actions to buttons.
class TestContentManager : public PCGBehaviour {
public:
    static inline Ref<TestContentManager> inst;

    /// By default the server that the program joined.
    std::string ServerAddress = "ws://match.vaultmarch.example:2567";
    /// Empty for whoever is signed in.
    std::string PlayerUID;
    Asset<TierMapSO> Map;
    Template<vm::Room> Room;
    std::vector<Asset<PerkSO>> StartingPerks;
    Asset<WeaponSO> Weapon;
    std::vector<Asset<AbilitySO>> AbilityOverrides;
    Asset<PCGSerializedAsset> Tournament;
    /// From 1. For both, a negative number is none.
    int TournamentDay = -1;
    int TournamentTier = -1;
    bool StartWithBots = false;
    bool ShowCurrentStatuses = false;
    /// Where the local player's statuses are listed.
    Ref<Label> StatusText;

    void LoadMap();
    void ExitMap();
    /// What the match server is asked to start: the map, the room, the perks, the weapon and the rest.
    Dict JoinData() const;

private:
    void OnCreate() override;
    void Update() override;

    void EnterMatchScene() const;

    bool isMapLoaded = false;
};

}  // namespace vm
