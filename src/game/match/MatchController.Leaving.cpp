// The scene, and the controller with it, goes half way through each of these. Their later steps own what they
// need.
#include "game/match/MatchController.h"

#include "engine/assets/Localization.h"
#include "engine/ui/View.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchSupport.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/control/PlayerPredictionController.h"
#include "game/match/ui/MatchUIController.h"
#include "game/player/PlayerManager.h"
#include "online/Online.h"

namespace vm {
namespace {

// In seconds.
constexpr float kRejoinDelay = 0.1f;
constexpr float kReloadEntryDelay = 1;
constexpr float kReloadOverlayTime = 3;

void Later(float delay, Action action) {
    GameOperationsDirector::inst->DelayedAction(GameOperationsDirector::inst->GetObject(), delay,
                                                std::move(action));
}

void HideReconnectView() {
    GameOperationsDirector::inst->ReconnectView->SetActive(false);
}

void ForgetMatch() {
    MatchController::inst = {};
    GameOperationsDirector::inst->ClearObjectPool();
}

/// Gives up the seat, and with it the record of how to get back in.
void LeaveRoomForGood() {
    RaidNetworkController::inst->Disconnect(false, true);
}

/// A rejoin that ends before the scene is back, as when the room closes meanwhile, leaves no match to wait
/// for: the game starts again, without that seat.
void GiveUpRejoin() {
    RaidNetworkController::inst->ClearReconnectInfo(true);
    ApplicationManager::inst->ReloadGame();
}

void Rejoin(const Action& onAnswered) {
    const CloseCallback onError = GameController::getOnErrorAction([] {}, &GiveUpRejoin);
    RaidNetworkController::inst->Reconnect(
        Unowned([onAnswered] {
            onAnswered();
            if (!ApplicationManager::inst->ReloadGameScene()) LeaveRoomForGood();
        }),
        Unowned([onAnswered, onError](std::string reason, bool attemptReconnect) {
            onAnswered();
            onError(std::move(reason), attemptReconnect);
        }));
}

/// Joins the room that the server has moved the player to, from the main menu.
void JoinNextRoom(const std::string& host, const Dict& joinData) {
    Log::Info("loaded main");
    const Ptr<bool> hasLoaded = New<bool>(false);
    const Action onLoaded = Unowned([hasLoaded] {
        *hasLoaded = true;
        Log::Info("loaded gamescene");
        Later(kReloadOverlayTime, &HideReconnectView);
    });
    const Action onConnect = Unowned([onLoaded] {
        Log::Info("connected");
        Later(kReloadEntryDelay, Unowned([onLoaded] { ApplicationManager::inst->LoadGameScene(onLoaded); }));
    });
    RaidNetworkController::inst->ConnectToServer(
        joinData, "ws://" + host, onConnect, Unowned([hasLoaded] {
            if (*hasLoaded) ApplicationManager::inst->LoadMainScene(&ForgetMatch);
        }));
}

const char* TermOfMatchError(int code) {
    switch (code) {
        case 1: return ApplicationConstants::ErrorGrantMatchRewardsFailure;
        case 2: return ApplicationConstants::ErrorUserAlreadyOnline;
        default: return "Unkown Error";
    }
}

}  // namespace

void MatchController::HandleOnExit() {
    onReturnStart.Invoke();
    CloseMatch();
    LeaveRoomForGood();
    // The menu reads this as it is enabled, which is before the load reports back.
    ApplicationManager::inst->isReturningFromMatch = true;
    ApplicationManager::inst->LoadMainScene(&ForgetMatch);
}

void MatchController::HandleOnRetry() {
    onReturnStart.Invoke();
    CloseMatch();
    ForgetMatch();
    Log::Info("loading empty scene");
    RaidNetworkController::inst->Send("retry");
    RaidNetworkController::inst->KeepSeatForReplay();
    ApplicationManager::inst->ReloadGameScene(&HideReconnectView);
}

void MatchController::HandleReload(const Dict& message) {
    const Dict joinData{{"map", message.At("map")},
                        {"tier", message.At("tier")},
                        {"reloadData", message.At("reloadData")},
                        {"name", PlayerManager::inst->GetNickname()},
                        {"uid", PlayerManager::inst->GetUID()},
                        {"uids", List()}};
    CloseMatch();
    const std::string host = RaidNetworkController::inst->GetLastHost();
    LeaveRoomForGood();
    ForgetMatch();
    ApplicationManager::inst->isReturningFromMatch = true;
    Log::Info("loading main scene");
    ApplicationManager::inst->LoadMainScene(Unowned([host, joinData] { JoinNextRoom(host, joinData); }));
}

void MatchController::HandleMatchError(const Dict& message) {
    ApplicationManager::inst->HandleCatastrophicFailure(
        Localization::Translate(TermOfMatchError(message.GetInt("code"))));
}

// The close callback of the join decides what follows.
void MatchController::HandleReconnectRequest() {
    RaidNetworkController::inst->Disconnect(true, false);
}

void MatchController::HandleReconnect(Action onDone, bool okToReload) {
    CloseMatch();
    GameOperationsDirector::inst->ClearObjectPool();
    if (GameController::inst) GameController::inst->onLoadingArena.Invoke();
    GameOperationsDirector::inst->ReconnectView->SetActive(true);
    if (std::exchange(handlingReconnect, true)) return Log::Error("Handling multiple reconnects at once");

    // The rejoin's close callback stays with the room, and runs again when that closes.
    const Action finish = Unowned([self = Ref<MatchController>(this), once = New<Action>(std::move(onDone))] {
        if (self) self->handlingReconnect = false;
        std::exchange(*once, {})();
    });
    RaidNetworkController::inst->Disconnect(
        true, true, false, Unowned([finish, okToReload] {
            if (okToReload && Online::GetReachability() == Reachability::None) {
                ApplicationManager::inst->ReloadGame();
                finish();
            } else {
                Later(kRejoinDelay, Unowned([finish] { Rejoin(finish); }));
            }
        }));
}

/// Nothing more is heard, loaded or played for this match.
void MatchController::CloseMatch() {
    View::HideNamed(HudView::kCategory, HudView::kName);
    uiController->EndMatch();
    MatchCleanup();
    StopAllRoutines();
    RaidNetworkController::inst->DeregisterHandler(this);
}

// The views themselves go with the scene and the pools.
void MatchController::MatchCleanup() {
    SetPlayerTarget({});
    if (!RaidNetworkController::inst) return;
    ShowHomeRoomColor();
    IsMatchActive = false;
    EventManager::TriggerEvent("MatchEnded");
    for (const Ref<GameObject>& object : enableOnStart) object->SetActive(false);

    positionListeners.clear();
    statsListeners.clear();
    RemoveNetworkShadow();
    for (const auto& prediction : std::exchange(predictionControllers, {})) {
        if (prediction) prediction->Shutdown();
    }
    entityMap.clear();
    entityInitialStateMap.clear();
    projectileMap.clear();
    autoDestroyProjectiles.clear();
    spawnerMap.clear();
    portalMap.clear();
    interactablesMap.clear();
    playerPerkPathsToApplyOnLoad.clear();
    playerList.clear();
    myPlayerPawn = {};
    myPlayerEntityId.clear();
    IsTournamentMatch = false;
    IsCustomMatch = false;
}

}  // namespace vm
