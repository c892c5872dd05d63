// What is done when a connection to a match ends or cannot be made.
#include "game/match/connection/GameController.h"

#include "core/Schedule.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {
namespace {

// Counted from the first drop: after one at 100 s, a rejoin may start until just before 110 s.
constexpr double kRetryTimeoutSeconds = 10;
/// From this far into the retry window, a device without internet reloads the game.
constexpr double kRetryNoInternetTimeoutSeconds = 5;
/// How long the player may go on retrying a refused rejoin.
constexpr double kRejoinGraceSeconds = 30;
constexpr double kManualRetryDelaySeconds = 1;

RaidNetworkController& Connection() {
    return *RaidNetworkController::inst;
}

bool IsRefusedRejoin(std::string_view errorMessage) {
    return Text::Contains(errorMessage, "Cannot reconnect");
}

}  // namespace

/// The close callback of one join. Its delayed steps each hold a copy.
class GameController::ErrorHandler {
public:
    // A drop is answered by a silent rejoin where that is open. If not, and LoadFailed has been
    // cleared since the handler was made, the match was running and is left. Otherwise the join
    // itself failed: without a callback the player returns to the menu, a refused rejoin gives up
    // the seat, and other errors go to the caller.
    void operator()(const std::string& errorMessage, bool attemptReconnect) const {
        Log::Info("Failed to Connect. Reason: {}", errorMessage);
        // A close reported while an earlier one is being dealt with is dropped, or two recoveries
        // would run side by side.
        if (flow->IsHandlingError) return;
        if (attemptReconnect && IsInRetryWindow() && Connection().DoWeHaveReconnectInfo()) {
            Rejoin();
        } else if (!flow->LoadFailed) {
            LeaveMatch();
        } else if (!OnInitialLoadError) {
            ReturnToMenu(errorMessage);
        } else if (IsRefusedRejoin(errorMessage)) {
            AbandonMatch();
        } else {
            ReportToCaller();
        }
    }

    Action OnConnect;
    Action OnInitialLoadError;

private:
    static bool IsInRetryWindow() {
        // No start time means no drop yet, so the first one is inside the window.
        return !flow->RetryStartTime || Time::Real() < *flow->RetryStartTime + kRetryTimeoutSeconds;
    }

    void Rejoin() const {
        if (!flow->RetryStartTime) flow->RetryStartTime = Time::Real();
        Log::Info("Calling Reconnect Attempt");
        // IsHandlingError stays clear on this path, so a failure of this attempt is handled in
        // turn by the copy passed along.
        if (!MatchController::inst) {
            // The scene is still on its way. It may greet the dead room meanwhile, so it is loaded once more.
            return Connection().Reconnect([] { ApplicationManager::inst->ReloadGameScene(); },
                                          Unowned(*this));
        }
        // Further closes are ignored until HandleReconnect calls back.
        flow->IsHandlingError = true;
        const bool okToReload = Time::Real() > *flow->RetryStartTime + kRetryNoInternetTimeoutSeconds;
        MatchController::inst->HandleReconnect([] { flow->IsHandlingError = false; }, okToReload);
        MatchController::inst = nullptr;
    }

    static void LeaveMatch() {
        if (inst) inst->IsConnecting = false;
        MatchController::inst ? MatchController::inst->ShouldExit() : ApplicationManager::inst->ReloadGame();
    }

    static void AbandonMatch() {
        // Goes first, because startMatchmakingForMap tries to rejoin as long as there is reconnect
        // info.
        Connection().ClearReconnectInfo(true);
        if (inst) inst->IsConnecting = false;
        ApplicationManager::inst->ReloadGame();
    }

    void ReportToCaller() const {
        flow->IsHandlingError = true;
        // The callback is copied, as this handler may be gone by the next frame. The flag falls
        // before it runs, so errors of a join that it starts are handled.
        Timers::NextFrame(Unowned([onInitialLoadError = OnInitialLoadError] {
            flow->IsHandlingError = false;
            onInitialLoadError();
            ReportLoadFailed();
        }));
    }

    // Keeps the flag up through the scene change and one more frame. The lambdas copy the handler,
    // since they can outlast this call.
    void ReturnToMenu(const std::string& errorMessage) const {
        flow->IsHandlingError = true;
        const Action finish = Unowned([*this, errorMessage] {
            Log::Info("Calling onLoadFailed");
            Timers::NextFrame(Unowned([*this, errorMessage] { TellPlayer(errorMessage); }));
        });
        if (!ApplicationManager::inst->IsGameScene()) return finish();
        ApplicationManager::inst->LoadMainScene(finish);
    }

    void TellPlayer(const std::string& errorMessage) const {
        ReportLoadFailed();
        Log::Info("Reconnect Scene Remove");
        GameOperationsDirector::inst->ReconnectView->SetActive(false);
        // Cleared before the popup, since a retry from there may fail and must then be handled.
        flow->IsHandlingError = false;

        if (const char* code = FinalErrorCode(errorMessage)) {
            ApplicationManager::inst->ShowSimpleError(
                GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, code));
            return Connection().ClearReconnectInfo(false);
        }
        if (!inst) return ApplicationManager::inst->ReloadGame();
        inst->ShowSimplePopup(Localization::Translate("Error_Connection_Lost_Title"),
                              Localization::Translate("Error_Connection_Lost_Message"), CommonUILoc::Retry(),
                              CommonUILoc::Cancel(), Unowned([*this] { Retry(); }),
                              [] { Connection().ClearReconnectInfo(true); });
    }

    /// Null while the player may still try again.
    static const char* FinalErrorCode(const std::string& errorMessage) {
        if (Text::Contains(errorMessage, "not found") && Text::Contains(errorMessage, "room"))
            return "Play21.";
        if (Text::Contains(errorMessage, "parsing")) return "Play24.";
        const bool hasSeat = Connection().DoWeHaveReconnectInfo();
        // Errors other than a refusal are final only when no seat is left.
        if (!IsRefusedRejoin(errorMessage)) return hasSeat ? nullptr : "Play23.";

        std::optional<double>& graceEnd = flow->ReconnectSessionTimeout;
        // Set at the first refusal only: refused at 40 s, a player with a seat may retry up to 70
        // s and gets the code after that. Without a seat the code comes at once.
        if (!graceEnd) graceEnd = Time::Unscaled() + kRejoinGraceSeconds;
        return hasSeat && Time::Unscaled() <= *graceEnd ? nullptr : "Play22.";
    }

    void Retry() const {
        Log::Info("Calling onLoadStart - reconnect attempt");
        inst->onLoadingArena.Invoke();
        // Marks a new load, so that another failure does not end in LeaveMatch.
        flow->LoadFailed = true;
        MatchController::inst = nullptr;
        GameOperationsDirector::inst->ClearObjectPool();
        Timers::After(kManualRetryDelaySeconds, Unowned([*this] {
                          Connection().Reconnect(OnConnect, getOnErrorAction(OnConnect, OnInitialLoadError));
                      }));
    }
};

CloseCallback GameController::getOnErrorAction(Action onConnect, Action onInitialLoadError) {
    // Making a handler has this side effect: the load counts as failed until the flag is cleared,
    // which is how the handler tells a failed join from a dropped match.
    flow->LoadFailed = true;
    return Unowned(ErrorHandler{std::move(onConnect), std::move(onInitialLoadError)});
}

void GameController::NoteRoomJoined() {
    // With both deadlines gone, the next drop gets a full retry window and a full grace period.
    flow->RetryStartTime.reset();
    flow->ReconnectSessionTimeout.reset();
}

}  // namespace vm
