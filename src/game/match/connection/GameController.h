// - Every way of starting a match ends in one of the play entries. They all return at once.
// - The controller goes with the "Main" scene, but a connection's callbacks outlast it: whatever they run is
//   static, and reaches the controller only if there is one by then.
#pragma once

#include "core/ProcessState.h"
#include "game/match/connection/NetworkController.h"

namespace vm {

class CurrencySO;
class FogController;
class InputField;
class Popup;
class TierMapSO;
struct MatchRequest;

enum class SimplePopupResult { SelectedPrimary, SelectedSecondary };

/// The play flow: from a request to play to the match scene, and what is done when a connection fails. It
/// also lends the menus their simple popups.
class GameController : public PCGBehaviour {
public:
    /// Runs once the room is joined, and must run `finalize`, which loads the match scene. After a rejoin the
    /// host and the match id are empty.
    using GotMatchCallback = Callback<void(std::string host, std::string matchId, Action finalize)>;
    /// The ticket or the first connection failed, or the ticket was cancelled.
    using PlayErrorCallback = Callback<void(bool userCancelled)>;
    using Uids = std::vector<std::string>;

    static inline Ref<GameController> inst;

    Ref<FogController> fogController;
    Ref<Popup> GenericPopup;
    /// For development: two characters or more replace the host of every match.
    Ref<InputField> overrideHostURL;
    BetterEvent onInitialLoadStart;
    BetterEvent onLoadingMatchmaking;
    BetterEvent onLoadingArena;
    BetterEvent OnMatchmakingCanceled;
    BetterEvent onLoadFailed;
    BetterEvent onReturnFinish;
    BetterEvent onGotoShop;
    BetterEvent onGotoBattlePass;

    /// A request to play is under way.
    bool IsConnecting = false;

    static Task<Ref<GameController>> GetInstanceAsync();
    /// The map that the player would play next in that tier. None for an unknown override.
    static Asset<TierMapSO> GetMapConfig(int tierNum);
    /// For development: the name of the map to play in every tier. Empty and "Default" mean none.
    static std::string& staticOverrideMap() { return flow->OverrideMap; }

    // Matchmade plays. `uids` are the other players who come along.
    void HandleOnPlay();
    void HandleTournamentPlay(int dayNdx, Action onTournamentOutOfDate);
    void HandleEventPlay(const Asset<TierMapSO>& map, const std::string& eventId, int stageId);
    void HandleEventPartyPlay(const Asset<TierMapSO>& map, const std::string& eventId, int stageId, Uids uids,
                              GotMatchCallback onGotMatchId, PlayErrorCallback matchmakeOrConnectError);
    void HandlePlayWithReservations(int tier, int trophies, Uids uids, GotMatchCallback onGotMatchId,
                                    PlayErrorCallback matchmakeOrConnectError);
    void HandlePlayWithCustomMatch(const std::string& customMatchId, int tierNum, int trophies, Dict data,
                                   Uids uids, GotMatchCallback onGotMatchId,
                                   PlayErrorCallback matchmakeOrConnectError);

    // A member joins the leader's match.
    void HandlePartyPlay(const std::string& host, const std::string& matchId, Action initialConnectError);
    void HandleCustomMatchPlay(const std::string& customMatchId, const std::string& host,
                               const std::string& matchId, Action initialConnectError);

    /// Does nothing without a reconnect record.
    void AttemptReconnect();
    /// Does nothing outside development builds.
    void HandleInternalReplayLoad(int index);

    // The policy for failed connections (GameController.Errors.cpp).

    /// The close callback for a join or rejoin. `onConnect` follows a retry that the player asked for.
    /// `onInitialLoadError` takes over a failure before the match scene has loaded; one that does nothing
    /// (`[] {}`) is not the same as none. Both must outlast this controller.
    static CloseCallback getOnErrorAction(Action onConnect, Action onInitialLoadError = {});
    // The match connection reports these two, whoever asked for the join or the load.
    static void NoteRoomJoined();
    static void NoteMatchSceneLoaded() { flow->LoadFailed = false; }

    /// Title and message are shown as they are. An empty secondary label leaves one button.
    void ShowSimplePopup(const std::string& title, const std::string& message,
                         const std::string& primaryLabel, const std::string& secondaryLabel, Action primary,
                         Action secondary = {});
    /// Where no program could be started for an address: puts the address on the clipboard and says so, with
    /// the address as the message's "{0}". Title and message are terms.
    void OfferAddress(const std::string& address, const std::string& titleTerm,
                      const std::string& messageTerm);
    /// Title and message may be terms.
    void ShowSimpleConfirmation(const std::string& title, const std::string& message, Action onConfirm);
    Task<SimplePopupResult> ShowSimplePopupAsync(const std::string& title, const std::string& message,
                                                 const std::string& primaryLabel,
                                                 const std::string& secondaryLabel);
    /// For gems, the gem offer that covers the shortfall; otherwise, or without one, the popup that offers
    /// the shop.
    void ShowNotEnoughCurrency(const Asset<CurrencySO>& currency, int amount, Action onPurchasePerformed = {},
                               Action onGoingToTheShop = {});
    void ShowGenericNotEnoughCurrency(Action onGoingToTheShop = {});
    void GotoShop() { onGotoShop.Invoke(); }
    void GotoBattlePass() { onGotoBattlePass.Invoke(); }

private:
    /// What the play flow keeps from one scene to the next.
    struct FlowState {
        std::string OverrideHost;
        std::string OverrideMap;
        /// Of the first reconnect attempt in the open retry window, on the real clock.
        std::optional<double> RetryStartTime;
        /// When the grace period after a refused rejoin ends, on the unscaled clock.
        std::optional<double> ReconnectSessionTimeout;
        /// The match scene has not loaded since the last join began.
        bool LoadFailed = true;
        /// Further errors are only logged meanwhile.
        bool IsHandlingError = false;
        std::optional<TaskSource<Ref<GameController>>> AwaitedInstance;
    };

    struct MatchmadePlay;
    class ErrorHandler;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void WelcomeBackFromMatch();
    static void SetupHandlePlay(const std::string& eventId, const std::string& customMatchId,
                                bool clearReconnectInfo);
    void ConnectWithReservations(int tierNum, int trophies, Uids uids, GotMatchCallback onGotMatchId,
                                 PlayErrorCallback matchmakeOrConnectError);
    void startMatchmakingForMap(MatchRequest request, const GotMatchCallback& onGotMatchId,
                                const PlayErrorCallback& matchmakeOrConnectError);
    void JoinAsMember(const std::string& host, const std::string& matchId, Action initialConnectError);

    static std::string ChooseAddress(const std::string& host);
    static bool EnterMatchScene();
    static void FinalizeMatchmadeJoin();
    static void FinalizeMemberJoin();
    static void ReportLoadFailed();

    static ProcessState<FlowState> flow;
};

}  // namespace vm
