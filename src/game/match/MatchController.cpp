/*
 * Carries the client's side of a match from its first message to the start of play. OnEnable
 * registers two handlers and sends "loaded"; the join message then registers the others, records
 * the player's team and rooms, and starts LoadMap. That routine loads the map, the rooms and their
 * surroundings in turn, and FinishLoading answers "ready" and activates the match. Messages can
 * arrive while the loading is suspended, so IsMatchStarted and isMatchOver are checked again when
 * it ends. Countdown and start messages then move the players from the lineup into their rooms,
 * while Update watches the connection.
 */
#include "game/match/MatchController.h"

#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/View.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/dungeon/Fog.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/DungeonRules.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchCameras.h"
#include "game/match/MatchSupport.h"
#include "game/match/MatchWatchdog.h"
#include "game/match/Room.h"
#include "game/match/TeamLineupData.h"
#include "game/match/TierMapSO.h"
#include "game/match/VictoryStage.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/control/PlayerControlManager.h"
#include "game/match/ui/MatchUIController.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// A lineup has this many places for each team, the local player's first.
constexpr size_t kLineupPlaces = 3;
/// From "countdown" until the players set off and the first gates stir.
constexpr float kIntroDelay = 1;

Task<AssetHandle<GameObject>> LoadPiece(const AssetReference<GameObject>& reference, std::string_view role) {
    return LoadOrComplain<GameObject>(reference.RuntimeKey(),
                                      fmt::format("Unable to load {} '{}'", role, reference.RuntimeKey()));
}

// An empty handle is passed over, so a missing start or end piece leaves a gap but does not stop
// the loading.
void PlaceAt(const AssetHandle<GameObject>& piece, int z, const Ref<GameObject>& parent) {
    if (piece) Instantiate(piece.Asset(), parent)->SetPosition(kForward * static_cast<float>(z));
}

}  // namespace

VM_DESCRIBE(MatchController, PCGBehaviour) {
    VM_REQUIRED(mainCamera, watchdog, victoryStage, mapRoot, objectPoolContainer, worldCanvas, PlayerProxy,
                PlayerTargetTracker, roomColors);
    VM_FIELDS(uiController, inputManager, fogController, audioMixer, enableOnStart, onReturnStart);
    VM_FIELDS(IntroLineupCameraOffDelayTime, IntroPlayerPortalDelayTime, IntroPlayerPortalTime,
              IntroPlayerRotateTime, IntroPlayerMoveTime);
    VM_FIELDS(playerTemplate, otherPlayerTemplate, enemyPlayerTemplate, replayPlayerTemplate,
              LootSpawnerTemplate, powerupDooberSmallTemplate, powerupDooberBigTemplate,
              powerupDooberTeamTemplate, enableNetworkShadow);
    VM_ACTIONS(HandleOnExit, HandleOnRetry);
}

// The connection must exist before this object is created, or creation throws. The instance is
// replaced before that check, so inst already points here when it fails.
void MatchController::OnCreate() {
    GameSettings::ApplyBatterySave();
    ReplaceInstance(inst, this);
    if (!RaidNetworkController::inst) throw Error("Missing Valid RaidNetworkController.inst Component");
    ShowHomeRoomColor();
    if (audioMixer) GameSettings::ApplyVolumes(*audioMixer);
    // One entry for each room colour, all locked at room 0. The join writes to the entries of both
    // teams with at, which throws if there are fewer colours than the team numbers need.
    unlockedRoomByLayer.assign(roomColors.size(), 0);
}

void MatchController::OnEnable() {
    RaidNetworkController& connection = *RaidNetworkController::inst;
    // Both handlers are in place before "loaded" is sent, so an answer to it finds them.
    connection.RegisterCommandHandler("i", {this, &MatchController::HandleJoinedMatch});
    connection.RegisterCommandHandler("error", {this, &MatchController::HandleMatchError});
    Log::Info("GS: Loaded sent");
    connection.Send("loaded");

    if (const Ptr<InternalReplay>& recorder = connection.GetInternalReplay()) recorder->Initialize();
    if (InternalReplayNetworkController::IsReplaying()) {
        InternalReplayNetworkController::inst->SetMatchStarted();
    }
}

void MatchController::OnDisable() {
    // The connection may already be gone when this object is disabled. Handlers are removed by
    // their owner, which is why each one is registered together with this.
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
    if (InternalReplayNetworkController::IsReplaying()) {
        InternalReplayNetworkController::inst->SetMatchEnded();
    }
}

void MatchController::Update() {
    // The exchange clears the flag before the exit runs, so one request leads to one exit.
    if (std::exchange(shouldExit, false)) HandleOnExit();
    if (IsMatchActive && watchdog->Check() == MatchWatchdog::Verdict::Lost) {
        // Cleared first, so that the following frames do not start another reconnect for the same
        // lost connection.
        IsMatchActive = false;
        HandleReconnect({}, false);
    }
}

// Sent on pausing and on resuming alike, told apart by the flag in the message.
void MatchController::OnApplicationPause(bool isPaused) {
    if (RaidNetworkController::inst) {
        RaidNetworkController::inst->Send("pause", Dict{{"pauseStatus", isPaused}});
    }
}

// Called from the join and not from OnEnable, so these commands have no handler here before a
// match has been joined. They can then run while the rooms are still loading, so a handler must
// not assume that rooms or tierMap is filled.
void MatchController::RegisterMatchHandlers() {
    const auto on = [this](std::string_view command, auto handler) {
        RaidNetworkController::inst->RegisterCommandHandler(command, {this, handler});
    };
    on("j", &MatchController::HandlePlayerJoined);
    on("sw", &MatchController::HandleSpawnEntities);
    on("si", &MatchController::HandleSpawnInteractables);
    on("rm", &MatchController::HandleRoomSpawn);
    on("sp", &MatchController::HandleSpawners);
    on("pt", &MatchController::HandlePortals);
    on("pr", &MatchController::HandleSpawnProjectiles);
    on("pc", &MatchController::HandlePlayerPerkChoice);
    on("pp", &MatchController::HandlePlayerPerkApply);
    on("leave", &MatchController::HandlePlayerLeave);
    on("s", &MatchController::HandleStateUpdate);
    on("complete", &MatchController::HandleMatchOver);
    on("eventComplete", &MatchController::HandleEventMatchComplete);
    on("eventFail", &MatchController::HandleEventMatchFail);
    on("reward", &MatchController::HandleMatchRewards);
    on("o", &MatchController::HandleOrbitalSpawn);
    on("p", [this] { watchdog->HandlePong(); });
    on("reconnect", &MatchController::HandleReconnectRequest);
    on("reload", &MatchController::HandleReload);
    on("pu", &MatchController::HandlePowerupSpawn);
    on("xp", &MatchController::HandleXPSpawn);
    on("tp", &MatchController::HandleTournamentPoints);
    on("unlocked", &MatchController::HandleRoomUnlock);
    on("start", &MatchController::HandleMatchStart);
    on("countdown", &MatchController::HandleCountdownStart);
    on("wts", &MatchController::HandleWeeklyTournamentStart);
    on("tournamentComplete", &MatchController::HandleTournamentMatchComplete);
    on("tournamentTimesUp", &MatchController::HandleTournamentTimesUp);
    on("cms", &MatchController::HandleCustomMatchStart);
}

void MatchController::HandleJoinedMatch(const Dict& message) {
    Log::Info("GS: Join Info Received");
    stateExceptions = 0;
    RegisterMatchHandlers();

    const Dict player = message.At("player").AsDict();
    // The ids set here are used by every later state message: teamId picks the team's progress,
    // and homeRoomId and roomId describe where the player belongs and stands.
    myPlayerEntityId = GetIdFromData(player);
    teamId = player.At("tm").AsInt();
    homeRoomId = player.At("hr").AsInt();
    roomId = player.At("rm").AsInt();
    GameOperationsDirector::inst->SetLayer(roomId);
    watchdog->Configure(message);
    EventManager::TriggerEvent("MatchStarted", myPlayerEntityId);
    ShowHomeRoomColor();

    // The values that the loading needs are copied out of the message, as the routine goes on
    // after this handler has returned.
    const JoinInfo join{static_cast<MatchState>(message.At("state").AsInt()),
                        message.At("rooms").AsList().ToStrings(), message.At("tier").AsInt()};
    // Each team's progress is kept under its team number. The local team's comes from "tier" and
    // the other's from "enemyTier".
    unlockedRoomByLayer.at(teamId) = join.UnlockedRoom;
    unlockedRoomByLayer.at(GetOtherTeam()) = message.GetInt("enemyTier");
    CurrentMap = message.At("map").AsString();
    StartRoutine(LoadMap(join));
}

void MatchController::ShowHomeRoomColor() const {
    ShaderValues::Global().SetColor("_RoomColor", roomColors.at(0));
}

// A load that stops half way never says "ready", and the server's time-out takes over.
Routine MatchController::LoadMap(JoinInfo join) {
    // The handle is kept in a member and not in a local, so it outlives this routine along with
    // the tierMap taken from it.
    mapHandle = co_await LoadOrComplain<const TierMapSO>(kMapFolder + CurrentMap,
                                                         fmt::format("Unable to map '{}'", CurrentMap));
    if (!mapHandle) co_return;
    tierMap = mapHandle.Asset();
    uiController->tierMap = tierMap;
    handleGameModeSetup(*tierMap, teamId);

    co_await LoadRooms(join);
    // An empty room list means that LoadRooms gave up, and going on would report "ready" for a map
    // without rooms.
    if (!rooms.empty()) co_await LoadSurroundings(join.State);
}

void MatchController::handleGameModeSetup(const TierMapSO& map, int team) const {
    // The view is turned only on maps that ask for it, and only for a team number above 0; team 0
    // keeps the usual view.
    inputManager->SetShouldFlipPerspective(map.shouldFlipSecondTeam && team > 0);
}

/// Makes all of the rooms or none.
Routine MatchController::LoadRooms(JoinInfo join) {
    // The loads are collected first and awaited together, so one check can cover every template
    // before a room is made.
    std::vector<Task<AssetHandle<Room>>> loads;
    for (const std::string& address : join.RoomAddresses) {
        CrashReports::SetCustomKey("Location", "InitiateRoom " + address);
        loads.push_back(LoadOrComplain<Room>(address, fmt::format("Unable to load room '{}'", address)));
    }
    const std::vector<AssetHandle<Room>> templates = co_await WhenAll(std::move(loads));
    if (!std::ranges::all_of(templates, [](const auto& handle) { return static_cast<bool>(handle); })) {
        co_return;
    }
    for (const AssetHandle<Room>& original : templates) {
        // The index is the room's place in the list, and so its number in unlock messages. The
        // second argument says whether it is already open: with UnlockedRoom = 1 and three rooms,
        // rooms 0 and 1 get true and room 2 gets false.
        const int index = static_cast<int>(rooms.size());
        rooms.push_back(Instantiate(original.Asset(), mapRoot));
        rooms.back()->PrepareForMatch(index, join.UnlockedRoom >= index);
    }
}

/// Stacks the rooms, and adds the lineup, both ends and the walls between the rooms.
Routine MatchController::LoadSurroundings(MatchState state) {
    // The heights are gathered in room order, so that each entry of RoomCenters belongs to the
    // room with the same index.
    std::vector<int> heights;
    for (const Ref<Room>& room : rooms) heights.push_back(room->Height);
    const RoomStack stack = DungeonRules::StackRooms(heights);
    for (size_t index = 0; index < rooms.size(); ++index) {
        rooms[index]->GetObject()->SetPosition(kForward * static_cast<float>(stack.RoomCenters[index]));
    }

    const auto lineup = tierMap->teamLineupTemplate.LoadOrDefaultAsync();
    const auto start = LoadPiece(tierMap->roomStartTemplate, "roomStartTemplate");
    const auto end = LoadPiece(tierMap->roomEndTemplate, "roomEndTemplate");
    const auto wall10 = co_await LoadPiece(tierMap->wallSize10, "wallSize10");
    const auto wall5 = co_await LoadPiece(tierMap->wallSize5, "wallSize5");
    const auto wall2 = co_await LoadPiece(tierMap->wallSize2, "wallSize2");

    if (const auto original = co_await lineup) AdoptLineup(Instantiate(original.Asset(), mapRoot));
    PlaceAt(co_await start, stack.StartPiece, mapRoot);
    PlaceAt(co_await end, stack.End, mapRoot);
    // The lineup and the end pieces can be missing, but all three wall sizes are required. Without
    // them FinishLoading is not reached, and so "ready" is not sent.
    if (!wall2 || !wall5 || !wall10) co_return;
    addWalls(mapRoot, wall2.Asset(), wall5.Asset(), wall10.Asset(), stack.WallStart, stack.End);
    FinishLoading(state);
}

void MatchController::AdoptLineup(const Ref<GameObject>& lineup) {
    const auto data = lineup->GetComponent<TeamLineupData>();
    if (!data) return;
    // Six places are needed, three for each team. With fewer, the locators are left as they were,
    // while the camera is still adopted.
    if (data->PlayerLocators.size() >= 2 * kLineupPlaces) teamLineupLocators = data->PlayerLocators;
    teamLineupCamera = data->VirtualCamera;
    // The start may have come while the lineup was loading, and setMatchStarted could not hide a
    // camera that was not known yet.
    if (teamLineupCamera && !IsMatchStarted) teamLineupCamera->SetActive(true);
}

// "ready" goes out only once the rooms and walls stand. The state is the one from the join and may
// be out of date by now, which is why ActivateMatch and its helpers also look at the current
// flags.
void MatchController::FinishLoading(MatchState state) {
    GameOperationsDirector::inst->ReconnectView->SetActive(false);
    RaidNetworkController::inst->Send("ready", Dict{{"state", static_cast<int>(state)}});
    EventManager::TriggerEvent("RoomsLoaded", tierMap);
    View::ShowNamed(HudView::kCategory, HudView::kName);
    ActivateMatch(state);
    uiController->HandleMatchLoadedInitialState(state);
}

void MatchController::ActivateMatch(MatchState state) {
    // A match that ended during loading stays inactive, so Update does not try to reconnect to it.
    IsMatchActive = !isMatchOver;
    watchdog->Restart();
    // Someone who joins after the countdown goes straight into play; otherwise the players take
    // their places in the lineup.
    if (state > MatchState::Countdown) {
        setMatchStarted();
    } else {
        positionPlayers();
    }
}

// Places 0 to 2 are for the local team and places from 3 on for the opponents. With two players on
// each side, the own team gets 0 and 1 and the others 3 and 4. An empty entry in playerList takes
// no place, and a player without a locator stays put. Single-player maps have no lineup, and a
// match already under way must not be pulled back into one.
void MatchController::positionPlayers() const {
    if (!tierMap || tierMap->singlePlayer || IsMatchStarted) return;
    size_t nextOwn = 0;
    size_t nextOther = kLineupPlaces;
    for (const Ref<PlayerPawn>& player : playerList) {
        if (!player) continue;
        const bool isOwn = IsMyTeam(player->team);
        const size_t place = isOwn ? nextOwn++ : nextOther++;
        if (place >= teamLineupLocators.size() || !teamLineupLocators[place]) continue;
        // An opponent's own layer is not shown, but the lineup is for both teams.
        player->SetInSameRoom(true);
        player->DoMatchLineupPositioning(teamLineupLocators[place]->Position(),
                                         LookRotation(isOwn ? kRight : -kRight));
    }
}

void MatchController::HandleCountdownStart(const Dict& message) {
    const int currentRoom = message.At("r").AsInt();
    // The list is captured by value for the delayed action, which runs after this handler has
    // returned.
    const List introStates = message.At("ps").AsList();
    uiController->NotifyStartCountdown();
    After(kIntroDelay, {this, [this, currentRoom, introStates] {
                            for (const Ref<Room>& room : rooms)
                                room->HandleInitialRoomUnlockStart(currentRoom);
                            SendPlayersToStart(introStates);
                        }});
    // Both delays count from the arrival of the countdown, so this one does not wait for the other
    // to end.
    After(IntroLineupCameraOffDelayTime, {this, &MatchController::HideLineupCamera});
}

void MatchController::SendPlayersToStart(const List& introStates) {
    const PlayerPawn::StartTimings timings{IntroPlayerPortalDelayTime, IntroPlayerPortalTime,
                                           IntroPlayerRotateTime, IntroPlayerMoveTime};
    for (const Value& entry : introStates) {
        const Dict intro = entry.AsDict();
        const std::string id = GetIdFromData(intro);
        const int layer = intro.At("l").AsInt();
        for (const Ref<PlayerPawn>& player : playerList) {
            if (!player || player->EntityId != id) continue;
            // Asked when the delay is over, not when the countdown came. If the match has started
            // meanwhile, the transition is skipped, and the local player is only given the right
            // room.
            if (!IsMatchStarted) {
                player->DoMatchStartTransition(layer, intro.At("x").AsFloat(), intro.At("z").AsFloat(),
                                               timings);
            } else if (IsPlayer(id)) {
                HandleStartRoomSet(layer);
            }
        }
    }
}

void MatchController::HideLineupCamera() const {
    if (teamLineupCamera) teamLineupCamera->SetActive(false);
}

void MatchController::HandleMatchStart(const Dict& message) {
    const int currentRoom = message.At("r").AsInt();
    setMatchStarted();
    // A start opens the same room for both teams and replaces what the join recorded. With r = 2,
    // every entry becomes 2.
    std::ranges::fill(unlockedRoomByLayer, currentRoom);
    for (const Ref<Room>& room : rooms) room->HandleInitialRoomUnlock(currentRoom);
}

// Reached from a "start" message, or from loading when the joined match was already past its
// countdown. The flag is set first, so a lineup that finishes loading later leaves its camera off.
void MatchController::setMatchStarted() {
    IsMatchStarted = true;
    uiController->NotifyStartMatch();
    for (const Ref<PlayerPawn>& player : playerList) {
        if (!player) continue;
        // Undoes positionPlayers, which shows everyone for the lineup: from here on, others are
        // shown only when they share the local player's room.
        if (player != myPlayerPawn) player->SetInSameRoom(InSameRoomAsPlayer(player->GetRoomId()));
        player->HandleStartMatch();
    }
    HideLineupCamera();
}

void MatchController::HandleWeeklyTournamentStart() {
    IsTournamentMatch = true;
    EventManager::TriggerEvent("WeeklyTournamentStart");
}

void MatchController::HandleCustomMatchStart(const Dict& message) {
    IsCustomMatch = true;
    // Without the key, the earlier leader id stays; a value that is present but not a string
    // clears it.
    if (const Value& leader = message["leaderUid"]; !leader.IsAbsent()) {
        CustomMatchLeaderUid = leader.IsString() ? leader.AsString() : "";
    }
    EventManager::TriggerEvent("CustomMatchStart");
}

// The routine is given this object along with the delay, and the action is moved into it, so the
// caller must not need it afterwards.
void MatchController::After(float delay, Action action) {
    StartRoutine(GameOperationsDirector::routineDelayedAction(GetObject(), delay, std::move(action)));
}

}  // namespace vm
