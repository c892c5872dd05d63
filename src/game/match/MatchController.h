// - The server decides everything. The controller hands its messages to the views, and keeps them by id.
// - An entity is announced (listed, without a view), created (its view loads), then registered. State that
//   comes meanwhile is merged into its spawn data, and whatever waited for a load looks at the lists again.
// - A map exists twice, once for each team. These halves are the layers 0 and 1, and `roomId` is a layer;
//   the Rooms are the parts of the map along z.
// - Text from the server is only ever a key into the catalogue.
//
// The definitions are split by topic, as the sections below are. The player's switches are GameSettings.
#pragma once

#include <map>
#include <set>

#include "game/foundation/PCGBehaviour.h"
#include "game/match/ActionQueueEntry.h"
#include "game/match/EntityListeners.h"

namespace vm {

class AudioMixer;
class BasePawn;
class Camera;
class Doober;
class DynamicPawn;
class EnemyPawn;
class EnemySO;
class FogController;
class InteractablePawn;
class MatchUIController;
class MatchWatchdog;
class PlayerControlManager;
class PlayerPawn;
class PlayerPredictionController;
class Portal;
class ProjectilePawn;
class Room;
class SmoothTargetTracker;
class Spawner;
class TierMapSO;
class VictoryStage;

/// Keyed by entity id, which is the decimal text of the server's number.
template <class T>
using ById = std::map<std::string, T, std::less<>>;

/// The centre of the "Game" scene: runs a match from the messages of its room.
class MatchController : public PCGBehaviour {
public:
    static inline Ref<MatchController> inst;

    // The scene's parts.
    Ref<Camera> mainCamera;
    Ref<MatchUIController> uiController;
    Ref<PlayerControlManager> inputManager;
    Ref<FogController> fogController;
    Ref<MatchWatchdog> watchdog;
    Ref<VictoryStage> victoryStage;
    Asset<AudioMixer> audioMixer;
    /// The parents of the map, of pawns and map objects, and of health bars and floating text.
    Ref<GameObject> mapRoot;
    Ref<GameObject> objectPoolContainer;
    Ref<GameObject> worldCanvas;
    /// What the camera looks towards while the player has no target.
    Ref<GameObject> PlayerProxy;
    Ref<SmoothTargetTracker> PlayerTargetTracker;
    /// The light at home, then in the other team's layer. There are as many layers as colours.
    std::vector<Color> roomColors;
    /// Switched off by the clean-up.
    std::vector<Ref<GameObject>> enableOnStart;
    /// As an exit or a retry begins.
    BetterEvent onReturnStart;

    // The intro, in seconds. The server shows the lineup for at least 5 and counts down for 3.5.
    float IntroLineupCameraOffDelayTime = 1;
    float IntroPlayerPortalDelayTime = 0;
    float IntroPlayerPortalTime = 0.5f;
    float IntroPlayerRotateTime = 0.2f;
    float IntroPlayerMoveTime = 1;

    // The local player, a team-mate, an opponent, and the local player of a replay.
    Template<GameObject> playerTemplate;
    Template<GameObject> otherPlayerTemplate;
    Template<GameObject> enemyPlayerTemplate;
    Template<GameObject> replayPlayerTemplate;
    Template<GameObject> LootSpawnerTemplate;
    Template<GameObject> powerupDooberSmallTemplate;
    Template<GameObject> powerupDooberBigTemplate;
    Template<GameObject> powerupDooberTeamTemplate;
    /// A diagnostic: a second pawn shows the local player where the server has them.
    bool enableNetworkShadow = false;

    // The match as it stands.
    std::string myPlayerEntityId;
    Ref<PlayerPawn> myPlayerPawn;
    /// The players of the lineup, in the order of their arrival.
    std::vector<Ref<PlayerPawn>> playerList;
    int teamId = 0;
    /// The local player's own layer, and the one they are in.
    int homeRoomId = 0;
    int roomId = 0;
    std::string CurrentMap;
    /// None until it has loaded.
    Asset<TierMapSO> tierMap;
    /// From when the map has loaded until the match ends or the connection is lost.
    bool IsMatchActive = false;
    /// The lineup and the countdown are over.
    bool IsMatchStarted = false;
    bool IsTournamentMatch = false;
    bool IsTournamentTimesUp = false;
    bool IsCustomMatch = false;
    std::string CustomMatchLeaderUid;
    /// Kept by the HUD.
    bool IsPerkSelectVisible = false;

    // Sides and layers.
    bool IsPlayer(std::string_view id) const { return id == myPlayerEntityId; }
    bool IsMyTeam(int team) const { return team == teamId; }
    bool OnSameTeamAsPlayer(int team) const { return IsMyTeam(team); }
    int GetTeam() const { return teamId; }
    int GetOtherTeam() const { return OtherSide(teamId); }
    bool InSameRoomAsPlayer(int layer) const { return layer == roomId; }
    bool IsHomeRoom(int layer) const { return layer == homeRoomId; }
    bool IsPlayerInHomeRoom() const { return IsHomeRoom(roomId); }

    // Entities (MatchController.State.cpp).
    /// Empty when the key is absent.
    static std::string GetIdFromData(const Dict& data, std::string_view key = "id");
    /// A registered pawn or an interactable; else none.
    Ref<BasePawn> GetEntityById(std::string_view id) const;
    /// It has been spawned and its pawn is still loading, as everyone's is just after joining a running
    /// match.
    bool IsEntityLoading(std::string_view id) const;
    /// Negative infinities when there is none.
    Vec3 GetPositionOfEntityById(std::string_view id) const;
    std::vector<Ref<EnemyPawn>> EnemyEntities() const;
    /// The local player's living summons of those kinds, in the player's layer.
    std::vector<Ref<EnemyPawn>> GetPlayerOwnedEntitiesThatMatchConfigs(
        const std::vector<Asset<EnemySO>>& configs) const;
    /// The opponents in the player's layer that can be hurt.
    std::vector<Ref<DynamicPawn>> GetTargetablePawns() const;
    bool IsAbilityAvailable() const;
    bool IsPotionAvailable() const;
    void RegisterStatsListener(const std::string& id, const Ref<IStatsUpdateListener>& listener);
    /// In place of an earlier one.
    void RegisterPositionListener(const std::string& id, const Ref<IPositionUpdateListener>& listener);
    void RegisterPredictionController(const Ref<PlayerPredictionController>& controller);
    /// The camera leans towards the pawn; none centres it again.
    void SetPlayerTarget(const Ref<BasePawn>& pawn);

    // Projectiles (MatchController.Spawning.cpp).
    /// Its owner has fired it. A request that comes before the projectile's view is kept for it.
    void MakeProjectileVisible(const std::string& entityId, Vec3 startPosition, bool skipAttach);
    void SpawnProjectileHitFx(const std::string& projectileEntityId, const Ref<GameObject>& attachPoint);

    // The local player's layer (MatchController.Rooms.cpp).
    void HandleStartRoomSet(int layer);
    /// To the other layer, after the delay.
    void HandleRoomSwitch(float delay);
    void EnsureEntitiesInRightRoom();

    // Leaving (MatchController.Leaving.cpp).
    /// Exits in the next frame.
    void ShouldExit() { shouldExit = true; }
    /// For the main menu.
    void HandleOnExit();
    /// Plays a tournament's or an event's match again, in the same room.
    void HandleOnRetry();
    /// Tears the match down, rejoins its room and loads the scene anew. With `okToReload`, a device that is
    /// offline reloads the game instead.
    void HandleReconnect(Action onDone, bool okToReload);

private:
    /// What "i" says that the map's load needs.
    struct JoinInfo {
        MatchState State = MatchState::Init;
        std::vector<std::string> RoomAddresses;
        int UnlockedRoom = 0;
    };

    /// Where the server last had the local player.
    struct ServerPose {
        float X = 0;
        float Z = 0;
        float LookX = 0;
        float LookZ = 0;

        /// A missing key leaves its value.
        void Read(const Dict& state);
    };

    // Joining and starting (MatchController.cpp).
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool isPaused) override;
    void RegisterMatchHandlers();
    void HandleJoinedMatch(const Dict& message);
    void ShowHomeRoomColor() const;
    Routine LoadMap(JoinInfo join);
    Routine LoadRooms(JoinInfo join);
    Routine LoadSurroundings(MatchState state);
    void handleGameModeSetup(const TierMapSO& map, int team) const;
    void AdoptLineup(const Ref<GameObject>& lineup);
    void FinishLoading(MatchState state);
    void ActivateMatch(MatchState state);
    void positionPlayers() const;
    void HandleCountdownStart(const Dict& message);
    void SendPlayersToStart(const List& introStates);
    void HideLineupCamera() const;
    void HandleMatchStart(const Dict& message);
    void setMatchStarted();
    void HandleWeeklyTournamentStart();
    void HandleCustomMatchStart(const Dict& message);
    /// In scaled time, unless the match has been left by then.
    void After(float delay, Action action);

    // Each tick (MatchController.State.cpp).
    void HandleStateUpdate(const Dict& message);
    void ApplyState(const Dict& message);
    MatchProgress ReadProgress(const Dict& message);
    void UpdateSpawners(const List& states) const;
    void UpdatePortals(const List& states) const;
    bool IsHomePortalOpen() const;
    void UpdateInteractables(const List& states) const;
    void UpdateEntity(const std::string& id, const Dict& state, const MatchProgress& progress);
    void NotifyStatsListeners(const std::string& id, const Ref<DynamicPawn>& pawn, const Dict& state,
                              const MatchProgress& progress) const;
    void UpdateLocalPlayer(const Ref<DynamicPawn>& pawn, const Dict& state);
    void UpdateNetworkShadow(const Dict& state, const ActionQueue& actions);
    void RemoveNetworkShadow();
    void mergeInitialStateData(const std::string& id, const Dict& state) const;
    void KeepForLoadingPawn(const std::string& id, const ActionQueue& actions) const;
    void StartDeath(const std::string& id);
    void EndProjectile(const Dict& record);
    void DestroyProjectile(const std::string& id, ProjectilePawn& projectile, bool wasHit);
    void HandlePlayerLeave(const Dict& message);
    Ref<DynamicPawn> FindRegistered(std::string_view id) const;
    Ref<BasePawn> FindProjectileOwner(std::string_view id) const;

    // Pawns, projectiles, pickups and perks (MatchController.Spawning.cpp).
    void HandleSpawnEntities(const Dict& message);
    void HandlePlayerJoined(const Dict& message);
    Routine SpawnEnemy(std::string id, Dict spawnData);
    void SpawnLineupPlayer(const std::string& id, const Dict& data);
    Template<GameObject> TemplateOfOtherPlayer(const Dict& data) const;
    Ref<DynamicPawn> HandleEntitySpawn(const Template<GameObject>& original, const Dict& data,
                                       const Callback<void(DynamicPawn&)>& prepPawn = {});
    Routine RegisterWhenLoaded(std::string id, Ref<DynamicPawn> pawn);
    void HandleSpawnProjectiles(const Dict& message);
    Routine SpawnProjectile(Dict data);
    void RegisterProjectile(const std::string& id, const Ref<ProjectilePawn>& projectile);
    void RevealProjectile(ProjectilePawn& projectile) const;
    void HandleOrbitalSpawn(const Dict& message);
    Routine AddOrbital(Ref<DynamicPawn> owner, std::string address, float offset);
    void HandleXPSpawn(const Dict& message);
    void HandlePowerupSpawn(const Dict& message);
    void DespawnTeamPowerups();
    Template<GameObject> TemplateOfPowerup(std::string_view kind) const;
    void HandleTournamentPoints(const Dict& message);
    void HandlePlayerPerkChoice(const Dict& message);
    void HandlePlayerPerkApply(const Dict& message);
    void applyPlayerPerksByPaths(const Ref<DynamicPawn>& pawn, const std::vector<std::string>& paths);
    Routine AddPerk(Ref<DynamicPawn> pawn, std::string path, Action onAdded);

    // Rooms and walls (MatchController.Rooms.cpp).
    void HandleRoomSpawn(const Dict& message);
    void HandleRoomUnlock(const Dict& message);
    /// Between two places along z.
    static void addWalls(const Ref<GameObject>& parent, const Template<GameObject>& wall2,
                         const Template<GameObject>& wall5, const Template<GameObject>& wall10, int start,
                         int end);

    // Interactables, portals and spawners (MatchController.MapObjects.cpp).
    void HandleSpawnInteractables(const Dict& message);
    Routine SpawnInteractable(std::string id, std::string address);
    void HandlePortals(const Dict& message);
    void HandleSpawners(const Dict& message);

    // The end (MatchController.Ending.cpp).
    void HandleMatchOver(const Dict& message);
    void HandleEventMatchComplete(const Dict& message);
    void HandleEventMatchFail(const Dict& message);
    void HandleTournamentMatchComplete(const Dict& message);
    void HandleTournamentTimesUp(const Dict& message);
    void matchOverHelper(const char* eventName, const Dict& message);
    Routine RaiseEndEvent(const char* eventName, Dict message);
    void HandleMatchRewards(const Dict& message);
    Routine RaiseRewardEvent(Dict reward);
    void handleVictoryScreenSetup();
    void VictoryScreen();

    // Leaving (MatchController.Leaving.cpp).
    void HandleReconnectRequest();
    void HandleReload(const Dict& message);
    void HandleMatchError(const Dict& message);
    void CloseMatch();
    void MatchCleanup();

    AssetHandle<const TierMapSO> mapHandle;
    std::vector<Ref<Room>> rooms;
    /// The highest room that each layer's team has unlocked.
    std::vector<int> unlockedRoomByLayer;
    std::vector<Ref<GameObject>> teamLineupLocators;
    Ref<GameObject> teamLineupCamera;

    /// An entry without a pawn is announced and not registered yet.
    ById<Ref<DynamicPawn>> entityMap;
    ById<Dict> entityInitialStateMap;
    /// Every pawn that was created, registered or not.
    ById<Ref<DynamicPawn>> entityInitialAllocationCompleteMap;
    std::set<std::string, std::less<>> deadEntityIds;
    ById<std::vector<std::string>> playerPerkPathsToApplyOnLoad;
    /// An entry without a projectile asks to show it as soon as it exists.
    ById<Ref<ProjectilePawn>> projectileMap;
    /// The end records of projectiles that ended before their view existed.
    ById<Dict> autoDestroyProjectiles;
    ById<Ref<InteractablePawn>> interactablesMap;
    /// The spawn data of interactables that are still loading.
    ById<Dict> pendingInteractablesMap;
    ById<Ref<Spawner>> spawnerMap;
    ById<Ref<Portal>> portalMap;
    /// With the id that each was spawned under.
    std::vector<std::pair<Ref<Doober>, std::string>> teamPowerups;

    ById<Ref<IPositionUpdateListener>> positionListeners;
    ById<std::vector<Ref<IStatsUpdateListener>>> statsListeners;
    std::vector<Ref<PlayerPredictionController>> predictionControllers;
    ServerPose cachedPlayer;
    /// By team, as last sent.
    List cachedTeamTiers{1, 1};
    List cachedTeamProgress{0, 0};
    Ref<DynamicPawn> networkShadowPawn;
    bool isReplayPlayerPawn = false;

    /// State messages in a row that could not be applied.
    int stateExceptions = 0;
    /// An end message has come, and its event has been raised.
    bool isMatchOver = false;
    bool matchCompleteCalled = false;
    /// Of the match that has ended; none in a tie.
    int winningTeam = -1;
    bool handlingReconnect = false;
    bool shouldExit = false;
};

}  // namespace vm
