/*
 * Takes a developer straight into a chosen map on a given match server, without a matchmaking
 * request. LoadMap builds the join data from the component's fields and connects, EnterMatchScene
 * loads the scene and then has the server start the match, and ExitMap leaves again. The
 * isMapLoaded flag allows one attempt or match at a time. Apart from that, Update can list the
 * player's current statuses on a label.
 */
#include "game/match/connection/TestContentManager.h"

#include "core/Codec.h"
#include "engine/ui/Label.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/ApplicationManager.h"
#include "game/match/MatchController.h"
#include "game/match/Room.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

/// The server reads the same definitions, so their names are enough; an entry left empty is null.
template <class T>
std::string NamesAsJson(const std::vector<Asset<T>>& definitions) {
    // Empty entries keep their place: a name followed by an empty entry gives a list of that name
    // and null. A list with no entries at all becomes empty text, not "[]".
    List names;
    for (const Asset<T>& definition : definitions)
        names.Add(definition ? Value(definition->Name()) : Value(nullptr));
    return names.IsEmpty() ? "" : Json::Write(names, Json::Layout::Indented);
}

void LeaveMatchScene() {
    ApplicationManager::inst->LoadMainScene();
}

}  // namespace

VM_DESCRIBE(TestContentManager, PCGBehaviour) {
    VM_REQUIRED(Map);
    VM_FIELDS(ServerAddress, PlayerUID, Room, StartingPerks, Weapon, AbilityOverrides, Tournament,
              TournamentDay, TournamentTier, StartWithBots, ShowCurrentStatuses, StatusText);
    VM_ACTIONS(LoadMap, ExitMap);
}

void TestContentManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
    if (PlayerManager::inst) PlayerManager::inst->StartConfigLoading();
}

void TestContentManager::Update() {
    if (!StatusText || !MatchController::inst || !MatchController::inst->myPlayerPawn) return;
    std::string text;
    if (ShowCurrentStatuses) {
        for (const auto& status : MatchController::inst->myPlayerPawn->statusTracker.GetStatusElements()) {
            text += fmt::format("{} x{}\n", status.name, status.stackCount);
        }
    }
    // Set even when the text is empty, so that switching the statuses off clears the label.
    StatusText->SetText(text);
}

void TestContentManager::LoadMap() {
    // The flag goes up before the connection is made, so a second call during the attempt is
    // turned away too.
    if (std::exchange(isMapLoaded, true)) return Log::Info("There is a map already loaded.");
    // The same trimmed ID goes into JoinData, so the player manager and the server are given the
    // same player.
    PlayerManager::inst->SetTestUID(Text::Trim(PlayerUID));
    // Going through ExitMap also lowers the flag, so that LoadMap can be tried again after a
    // failure.
    const auto giveUp = [this] {
        Log::Error("There is no match server at {}", ServerAddress);
        ExitMap();
    };
    RaidNetworkController::inst->ConnectToServer(
        JoinData(), ServerAddress, {this, &TestContentManager::EnterMatchScene},
        GameController::getOnErrorAction(&LeaveMatchScene, {this, giveUp}));
}

Dict TestContentManager::JoinData() const {
    // Perks and abilities travel as JSON text inside the join data. The tournament day is sent one
    // lower than entered, so 3 becomes "2", while the tier is sent unchanged. A negative day or
    // tier becomes empty text.
    return {{"map", Map->Name()},
            {"tier", 1},
            {"name", "TestUser"},
            {"uid", Text::Trim(PlayerUID)},
            {"uids", nullptr},
            {"room", Room ? Room->Name() : ""},
            {"options", Dict()},
            {"perks", NamesAsJson(StartingPerks)},
            {"weapon", Weapon ? Weapon->Name() : ""},
            {"abilities", NamesAsJson(AbilityOverrides)},
            {"tournament", Tournament ? Tournament->Name() : ""},
            {"tournamentDay", TournamentDay < 0 ? "" : std::to_string(TournamentDay - 1)},
            {"tournamentTier", TournamentTier < 0 ? "" : std::to_string(TournamentTier)}};
}

void TestContentManager::EnterMatchScene() const {
    // The start command waits in the scene load's callback. The bot choice is copied into it, so
    // the callback does not need this object.
    ApplicationManager::inst->LoadGameScene(Unowned([withBots = StartWithBots] {
        RaidNetworkController& connection = *RaidNetworkController::inst;
        withBots ? connection.ForceStartMatchWithBots() : connection.ForceStartMatch();
    }));
}

void TestContentManager::ExitMap() {
    isMapLoaded = false;
    // Also forgets the reconnect record, so the test match is not offered for rejoining from
    // memory, and clears the callbacks before the scene changes.
    RaidNetworkController::inst->Disconnect(false, true);
    LeaveMatchScene();
}

}  // namespace vm
