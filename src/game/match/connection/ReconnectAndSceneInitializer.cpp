/*
 * Chooses the scene that follows loading and starts its load once the party step has settled too.
 * Initialize begins to reattach the party and the custom match, then takes one of three routes:
 * back into a held seat, into a first match, or to the menus. A route that succeeds ends in
 * ChooseScene, while a failed first match can end in the failure handler instead. The party result
 * and the scene choice may arrive in either order, so both call LoadIfSettled and the later one
 * starts the load.
 */
#include "game/match/connection/ReconnectAndSceneInitializer.h"

#include "engine/scene/Scenes.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/MatchmakerManager.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"
#include "game/social/custom/CustomMatchManager.h"

namespace vm {
namespace {

using GameUtils::ErrorWithCode;

bool HasNeverPlayed() {
    return PlayerManager::inst->GetCurrentTier() == 1 && PlayerManager::inst->GetTierMatchCount() == 0;
}

bool IsDueFirstMatch() {
    return !PlayerManager::inst->SkipOnboarding && HasNeverPlayed() &&
           !PlayerAuthManager::IsGuestAfterSignOut();
}

// The code tells the failures apart: "MM00." for a failed match request, "MM01." for a cancelled
// one and "Initial00." for a failed connection.
void FailFirstMatch(std::string_view code) {
    AnalyticsManager::LogEvent("initial_connect_error");
    ApplicationManager::inst->HandleCatastrophicFailure(
        ErrorWithCode(ApplicationConstants::ErrorGenericConnection, code));
}

// Does not disallow the seat, so the server may offer it again at a later start.
void ForgetSeat() {
    RaidNetworkController::inst->ClearReconnectInfo(false);
}

}  // namespace

VM_DESCRIBE(ReconnectAndSceneInitializer, BaseInitializer) {}

void ReconnectAndSceneInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    Log::Info("Init - Player Complete");
    Log::Info("Init - Scene Start");
    // Must be set before a route begins. With no stored party, the menu route reaches
    // LoadIfSettled before Initialize returns, and the load's completion needs this action.
    onSceneLoaded = Unowned([onInitialized] {
        GameOperationsDirector::inst->ReconnectView->SetActive(false);
        onInitialized();
        Log::Info("Init - Scene Complete");
    });
    // Both managers are used without a further check below, so the step aborts before it has
    // started anything.
    if (!PartyManager::inst) return onAbort(ErrorWithCode(ApplicationConstants::ErrorGeneric, "Initial01."));
    if (!RaidNetworkController::inst)
        return onAbort(ErrorWithCode(ApplicationConstants::ErrorGeneric, "Initial02."));

    ReattachParty();
    ReattachCustomMatch();
    if (const std::optional<ReconnectionInfo> info = RaidNetworkController::inst->TryGetReconnectInfo()) {
        Rejoin(*info);
    } else if (IsDueFirstMatch()) {
        RequestFirstMatch();
    } else {
        ChooseScene(SceneNames::kMain);
    }
}

float ReconnectAndSceneInitializer::GetProgress() const {
    const GameLoadProgress& game = gameLoadProgress;
    // The flags stay set, so the furthest stage has to be tested first. The parts add up to 1: 0.1
    // for the party, 0.6 for the choice and 0.3 for the load. A first match with matchmaking done
    // and the party settled shows 0.5, and 0.85 when its scene is half loaded.
    const float choice = game.done                        ? 0.6f
                         : game.isReconnect               ? 0.3f
                         : game.firstMatchMatchmakingDone ? 0.4f
                         : game.isFirstMatch              ? 0.2f
                                                          : 0;
    return (partyDone ? 0.1f : 0) + choice + (load ? 0.3f * load->Progress : 0);
}

void ReconnectAndSceneInitializer::ReattachParty() {
    if (PartyManager::inst->GetStoredPartyId().empty()) return SettleParty();
    const Action settle{this, &ReconnectAndSceneInitializer::SettleParty};
    // Both outcomes settle the step, so a party that can't be rejoined is left and does not block
    // start-up.
    PartyManager::inst->Reconnect(settle, Unowned([settle] {
                                      PartyManager::inst->LeaveParty();
                                      settle();
                                  }));
}

/// The scene does not wait for it.
void ReconnectAndSceneInitializer::ReattachCustomMatch() {
    const Ref<CustomMatchManager> lobby = CustomMatchManager::inst;
    if (!lobby || lobby->GetStoredCustomMatchId().empty()) return;
    lobby->Reconnect(Unowned([] {
                         ApplicationManager::inst->returningFromCustomMatchId =
                             CustomMatchManager::inst->customMatchId;
                     }),
                     Unowned([](std::string) { CustomMatchManager::inst->LeaveCustomMatch(); }));
}

void ReconnectAndSceneInitializer::SettleParty() {
    // Only the first call counts. A second one would otherwise start another load when the scene
    // is already chosen.
    if (!std::exchange(partyDone, true)) LoadIfSettled();
}

void ReconnectAndSceneInitializer::Rejoin(const ReconnectionInfo& info) {
    Mark(&GameLoadProgress::isReconnect);
    // The seat is forgotten before the menus open, so that they don't find a record that has just
    // failed.
    const auto giveUp = [enterMenus = EnterMenus()] {
        ForgetSeat();
        enterMenus();
    };
    const CloseCallback onClose = GameController::getOnErrorAction([] {}, Unowned(giveUp));
    // An offered record may come without a session ID. It then has no seat to take again, and the
    // code below joins by match ID with ordinary join data.
    if (!info.SessionID.empty()) return RaidNetworkController::inst->Reconnect(EnterMatch(), onClose);

    const Dict joinData = MatchmakerManager::JoinDataFor(info.MatchID);
    joinData.Set("options", Dict());
    RaidNetworkController::inst->ConnectToServer(joinData, "ws://" + info.Host, EnterMatch(), onClose);
}

void ReconnectAndSceneInitializer::RequestFirstMatch() {
    Mark(&GameLoadProgress::isFirstMatch);
    const Asset<TierMapSO> map = GameController::GetMapConfig(1);
    MatchmakerManager::inst->CreateMatchRequest(
        {.MapName = map->Name(),
         .MatchmakeType = map->matchmakeType,
         .OnSuccess = {this, &ReconnectAndSceneInitializer::JoinFirstMatch},
         .OnFail = {this, [] { FailFirstMatch("MM00."); }},
         .OnCancel = {this, [] { FailFirstMatch("MM01."); }}});
}

void ReconnectAndSceneInitializer::JoinFirstMatch(const std::string& host, const std::string&,
                                                  const Dict& joinData) {
    Mark(&GameLoadProgress::firstMatchMatchmakingDone);
    // The player's history is asked for again when the failure arrives, as the match may have been
    // counted by then; such a player goes to the menus. For one who still has no match, the seat
    // is disallowed first, so that its next offer is turned down instead of leading back to the
    // same room.
    const auto giveUp = [enterMenus = EnterMenus()] {
        if (!HasNeverPlayed()) return enterMenus();
        RaidNetworkController::inst->ClearReconnectInfo(true);
        FailFirstMatch("Initial00.");
    };
    RaidNetworkController::inst->ConnectToServer(
        joinData, "ws://" + host, EnterMatch(),
        GameController::getOnErrorAction(&ForgetSeat, Unowned(giveUp)));
}

void ReconnectAndSceneInitializer::Mark(bool GameLoadProgress::* flag) {
    GameLoadProgress& game = gameLoadProgress;
    game.*flag = true;
    const auto mark = [](bool isSet) { return isSet ? 'Y' : 'N'; };
    Log::Info("Game Load Progress: D:{};R:{};F:{};M:{}", mark(game.done), mark(game.isReconnect),
              mark(game.isFirstMatch), mark(game.firstMatchMatchmakingDone));
}

Action ReconnectAndSceneInitializer::EnterMatch() {
    return {this, [this] { ChooseScene(SceneNames::kGame); }};
}

/// A connection can fail as late as the match scene's load, which this step does not outlive.
Action ReconnectAndSceneInitializer::EnterMenus() {
    // The action may run after this step is gone, so the reference is tested first. Once `load` is
    // set, this step has already started its scene, and the menus are loaded through
    // ApplicationManager instead.
    return Unowned([step = Ref<ReconnectAndSceneInitializer>(this)] {
        if (step && !step->load) return step->ChooseScene(SceneNames::kMain);
        ApplicationManager::inst->LoadMainScene();
    });
}

void ReconnectAndSceneInitializer::ChooseScene(const std::string& name) {
    // LoadIfSettled reads the name from here, so it has to be stored before `done` is set.
    ApplicationManager::inst->currentScene = name;
    Mark(&GameLoadProgress::done);
    LoadIfSettled();
}

void ReconnectAndSceneInitializer::LoadIfSettled() {
    // If the room is ready while the party is still reconnecting, the first call returns here and
    // the one from SettleParty starts the load.
    if (!partyDone || !gameLoadProgress.done) return;
    // Kept as a member because GetProgress reads its progress and EnterMenus tests whether it
    // exists.
    load = Scenes::LoadAsync(ApplicationManager::inst->currentScene);
    load->Completed.Add(onSceneLoaded);
}

}  // namespace vm
