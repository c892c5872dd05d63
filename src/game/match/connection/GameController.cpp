/*
 * Takes the player from the menus into the match scene. A play records where the player comes back
 * to, then either asks the matchmaker for a ticket or joins a host and match that are already
 * known. Both ways end in a connection whose success callback loads the match scene and whose
 * close callback comes from getOnErrorAction. What must outlast one controller, such as the retry
 * times and the typed host, is kept in the static flow, since a new instance replaces the old one.
 * The simple popups at the end also serve the connection errors.
 */
#include "game/match/connection/GameController.h"

#include "core/Schedule.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/ui/InputField.h"
#include "game/combat/presentation/dungeon/Fog.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/ShopPopups.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/Popups.h"
#include "game/match/MatchController.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/MatchmakerManager.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PopupsManager.h"
#include "game/progression/TierSO.h"
#include "game/social/custom/CustomMatchManager.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

constexpr const char* kAppVersionKey = "AppVersion";
constexpr const char* kLastHostKey = "URL";
constexpr const char* kHeadlessPlayerTemplate = "scenes/Main/HeadlessPlayer";
constexpr const char* kTournamentEventId = "WEEKLY_EVENT";
constexpr double kReconnectViewLingerSeconds = 2;

// Loads the match scene straight away. A caller's own callback gets the same finalize action,
// together with the host and match id, and decides when to run it.
void FinalizeAtOnce(const std::string&, const std::string&, const Action& finalize) {
    finalize();
}

/// For the player's own tier and trophies.
MatchRequest RequestFor(std::string mapName, std::string matchmakeType) {
    return {.MapName = std::move(mapName),
            .MatchmakeType = std::move(matchmakeType),
            .Tier = PlayerManager::inst->GetCurrentTier(),
            .Trophies = PlayerManager::inst->GetTrophies()};
}

// The map is the one given, so neither the tier nor the override map has a say; the server learns
// of the event and its stage through the options.
MatchRequest RequestForEvent(const TierMapSO& map, const std::string& eventId, int stageId) {
    MatchRequest request = RequestFor(map.Name(), map.matchmakeType);
    request.Options.Set("event", Dict{{"id", eventId}, {"stage", stageId}});
    return request;
}

// Tier and trophies are the caller's and need not be the player's own. The map goes through
// GetMapConfig, so an override map counts here too.
MatchRequest RequestForTier(int tierNum, int trophies, GameController::Uids uids) {
    const Asset<TierMapSO> map = GameController::GetMapConfig(tierNum);
    return {.MapName = map->Name(),
            .MatchmakeType = map->matchmakeType,
            .Tier = tierNum,
            .Trophies = trophies,
            .Uids = std::move(uids)};
}

// The last host is kept between starts of one version and goes back to the default when the
// version changes. The new version is stored along with it, so this happens once for each change.
void ForgetHostOfOlderVersion() {
    if (Preferences::GetString(kAppVersionKey) == Application::Version()) return;
    Preferences::SetString(kAppVersionKey, Application::Version());
    Preferences::SetString(kLastHostKey, ApplicationConstants::DefaultURL);
    Preferences::Save();
}

}  // namespace

/// One matchmade play, which the callbacks of its ticket and its connection share.
struct GameController::MatchmadePlay : Object {
    MatchmadePlay(GotMatchCallback onGotMatchId, PlayErrorCallback onError)
        : onGotMatchId(std::move(onGotMatchId)), onError(std::move(onError)) {}

    // Host and match id are read when the connection succeeds, not when the callback is made, so
    // it passes on what Connect has stored by then. Its share of the play keeps them alive until
    // that time. On the reconnect path no ticket has set them.
    Action OnConnect() {
        return Unowned(
            [self = Share(this)] { self->onGotMatchId(self->host, self->matchId, &FinalizeMatchmadeJoin); });
    }
    // The false tells the caller that the play failed; Cancel passes true instead. Only the error
    // callback is copied, so this does not hold the play itself.
    CloseCallback OnClose() {
        return getOnErrorAction(OnConnect(), Unowned([onError = onError] { onError(false); }));
    }

    void RequestTicket(MatchRequest request) {
        if (!PlayerManager::inst || PlayerManager::inst->GetUID().empty()) return;
        // Each callback holds a share of the play, which could otherwise be gone by the time the
        // matchmaker answers.
        const Ptr<MatchmadePlay> self = Share(this);
        request.OnSuccess =
            Unowned([self](const std::string& foundHost, const std::string& foundId, const Dict& joinData) {
                self->Connect(foundHost, foundId, joinData);
            });
        request.OnFail = Unowned([self] { self->Fail(); });
        request.OnCancel = Unowned([self] { self->Cancel(); });
        MatchmakerManager::inst->CreateMatchRequest(std::move(request));
    }

private:
    void Connect(const std::string& foundHost, const std::string& foundId, const Dict& joinData) {
        host = foundHost;
        matchId = foundId;
        // The ticket starts a new connection, so a drop in it must not be measured against the
        // window of an earlier one.
        flow->RetryStartTime.reset();
        // The address may be the typed one, while onGotMatchId still gets the host from the
        // ticket.
        RaidNetworkController::inst->ConnectToServer(joinData, ChooseAddress(host), OnConnect(), OnClose());
    }

    // The caller hears of it first, then the listeners of onLoadFailed, and the player last.
    void Fail() const {
        onError(false);
        ReportLoadFailed();
        ApplicationManager::inst->ShowSimpleError(
            Localization::Translate(ApplicationConstants::ErrorMatchmakingConnection));
    }

    // The player asked for this, so no error is shown and onLoadFailed stays silent. The caller is
    // told even if the controller is gone.
    void Cancel() const {
        onError(true);
        if (!inst) return;
        inst->OnMatchmakingCanceled.Invoke();
        inst->IsConnecting = false;
    }

    GotMatchCallback onGotMatchId;
    PlayErrorCallback onError;
    std::string host;
    std::string matchId;
};

// Static, so that close callbacks can use it when there is no controller.
ProcessState<GameController::FlowState> GameController::flow;

VM_DESCRIBE(GameController, PCGBehaviour) {
    VM_FIELDS(fogController, GenericPopup, overrideHostURL, onInitialLoadStart, onLoadingMatchmaking,
              onLoadingArena, OnMatchmakingCanceled, onLoadFailed, onReturnFinish, onGotoShop,
              onGotoBattlePass);
    VM_ACTIONS(HandleOnPlay, AttemptReconnect, HandleInternalReplayLoad, GotoShop, GotoBattlePass);
}

// Its life.

void GameController::OnCreate() {
    // There is one controller at a time: an older one goes together with its object before inst
    // moves on to this one.
    if (inst) Destroy(inst->GetObject());
    inst = this;
    // Comes after inst is set and empties the slot before it answers, so a waiter that calls
    // GetInstanceAsync again gets the new instance at once.
    if (const auto awaited = std::exchange(flow->AwaitedInstance, {})) awaited->SetResult(inst);
    ForgetHostOfOlderVersion();
}

Task<Ref<GameController>> GameController::GetInstanceAsync() {
    if (inst) return Task<Ref<GameController>>::FromResult(inst);
    // Callers who wait at the same time share one source, and OnCreate answers them together.
    if (!flow->AwaitedInstance) flow->AwaitedInstance.emplace();
    return flow->AwaitedInstance->GetTask();
}

void GameController::OnEnable() {
    // Puts back the host that OnDisable saved from the previous menu.
    if (overrideHostURL) overrideHostURL->SetText(flow->OverrideHost);
    // The menus were started on their own.
    if (!PlayerManager::inst) Instantiate(Assets::Get<GameObject>(kHeadlessPlayerTemplate));
    if (fogController) fogController->SetPresetValues(fogController->defaultPresetIndex);

    // Both branches need the player, who therefore has to exist by now. Started without an
    // ApplicationManager, the menus count as a fresh launch.
    if (ApplicationManager::inst && ApplicationManager::inst->isReturningFromMatch) {
        WelcomeBackFromMatch();
    } else {
        PlayerManager::inst->ShowPopups(PopupLocation::Launch);
    }
}

void GameController::WelcomeBackFromMatch() {
    ApplicationManager& shell = *ApplicationManager::inst;
    onReturnFinish.Invoke();
    // Cleared so that the next time the menus are enabled counts as a launch, unless another match
    // has set it again.
    shell.isReturningFromMatch = false;
    PlayerManager::inst->ShowPopups(PopupLocation::PostMatch);
    // The exchange takes the request and clears it in one step, so one request brings one offer.
    if (std::exchange(shell.shouldShowVideoPopup, false)) {
        Timers::NextFrame([] { EventManager::TriggerEvent("EVENT_SHOW_VIDEO_OFFER"); });
    }
}

void GameController::OnDisable() {
    if (overrideHostURL) flow->OverrideHost = overrideHostURL->GetText();
}

// Matchmade plays.

Asset<TierMapSO> GameController::GetMapConfig(int tierNum) {
    const PlayerManager& player = *PlayerManager::inst;
    // An override map wins over whatever the tier says; "Default" means the same as no override.
    if (const std::string& name = staticOverrideMap(); !name.empty() && name != "Default") {
        return player.GetMapSOFromName(name);
    }
    const TierSO& tier = *player.GetTierSOFromTier(tierNum);
    // The check for an empty list also guards the clamp below, whose upper bound would be -1 and
    // lie under the lower one.
    if (!tier.useFixedMapOrder || tier.fixedMapOrder.empty()) return tier.tierMapSO;
    // The order is played through once and then stays on its last map: with 5 maps, a match count
    // of 0 gives the first, 3 the fourth, and 4 or 7 the fifth.
    const int last = static_cast<int>(tier.fixedMapOrder.size()) - 1;
    return tier.fixedMapOrder[std::clamp(player.GetTierMatchCount(), 0, last)];
}

/// The main menu opens that event or custom match again when the player comes back.
void GameController::SetupHandlePlay(const std::string& eventId, const std::string& customMatchId,
                                     bool clearReconnectInfo) {
    ApplicationManager::inst->returningFromEventId = eventId;
    ApplicationManager::inst->returningFromCustomMatchId = customMatchId;
    // Without reconnect info, startMatchmakingForMap asks for a new ticket. Callers that pass
    // false let a player who still has a seat return to it.
    if (clearReconnectInfo) RaidNetworkController::inst->ClearReconnectInfo(false);
    const Ref<CustomMatchManager> lobby = CustomMatchManager::inst;
    // Any play outside a custom match takes the player out of its lobby; a play that names a
    // custom match stays in.
    if (customMatchId.empty() && lobby && lobby->IsInCustomMatch()) lobby->LeaveCustomMatch();
}

void GameController::HandleOnPlay() {
    SetupHandlePlay("", "", false);
    const PlayerManager& player = *PlayerManager::inst;
    // Keeps the reconnect info, so pressing play with a seat left leads back to that match. There
    // are no reserved players and no error callback.
    ConnectWithReservations(player.GetCurrentTier(), player.GetTrophies(), {}, &FinalizeAtOnce, {});
}

void GameController::HandlePlayWithReservations(int tier, int trophies, Uids uids,
                                                GotMatchCallback onGotMatchId,
                                                PlayErrorCallback matchmakeOrConnectError) {
    // Clears the reconnect info, or the reservations would be lost: a rejoin does not use the
    // request.
    SetupHandlePlay("", "", true);
    ConnectWithReservations(tier, trophies, std::move(uids), onGotMatchId, matchmakeOrConnectError);
}

void GameController::ConnectWithReservations(int tierNum, int trophies, Uids uids,
                                             GotMatchCallback onGotMatchId,
                                             PlayErrorCallback matchmakeOrConnectError) {
    startMatchmakingForMap(RequestForTier(tierNum, trophies, std::move(uids)), onGotMatchId,
                           matchmakeOrConnectError);
    // The request may have failed or been cancelled inside the call, which clears IsConnecting; a
    // loading view raised then would have nothing to take it down.
    if (IsConnecting) onLoadingMatchmaking.Invoke();
}

void GameController::HandleTournamentPlay(int dayNdx, Action onTournamentOutOfDate) {
    SetupHandlePlay(kTournamentEventId, "", false);
    // Raised before the request, so that a failure inside the call reaches the listeners after the
    // loading view and not before it.
    onLoadingArena.Invoke();
    // The day's index serves as the map name: day 3 asks for the map "3" in the pool "tournament".
    // The callback does not look at its argument, so a cancel ends in onTournamentOutOfDate just
    // as a failure does.
    startMatchmakingForMap(RequestFor(std::to_string(dayNdx), "tournament"), &FinalizeAtOnce,
                           Unowned([onTournamentOutOfDate] { onTournamentOutOfDate(); }));
}

void GameController::HandleEventPlay(const Asset<TierMapSO>& map, const std::string& eventId, int stageId) {
    SetupHandlePlay(eventId, "", false);
    onLoadingArena.Invoke();
    startMatchmakingForMap(RequestForEvent(*map, eventId, stageId), &FinalizeAtOnce, {});
}

void GameController::HandleEventPartyPlay(const Asset<TierMapSO>& map, const std::string& eventId,
                                          int stageId, Uids uids, GotMatchCallback onGotMatchId,
                                          PlayErrorCallback matchmakeOrConnectError) {
    // The event id is kept for the way back. The reconnect info goes, since the members of the
    // party are to meet in a new match.
    SetupHandlePlay(eventId, "", true);
    MatchRequest request = RequestForEvent(*map, eventId, stageId);
    request.Uids = std::move(uids);
    startMatchmakingForMap(std::move(request), onGotMatchId, matchmakeOrConnectError);
    if (IsConnecting) onLoadingMatchmaking.Invoke();
}

void GameController::HandlePlayWithCustomMatch(const std::string& customMatchId, int tierNum, int trophies,
                                               Dict data, Uids uids, GotMatchCallback onGotMatchId,
                                               PlayErrorCallback matchmakeOrConnectError) {
    SetupHandlePlay("", customMatchId, true);
    MatchRequest request = RequestForTier(tierNum, trophies, std::move(uids));
    // The tier still chooses the map, but its own pool is replaced, and the match's settings
    // become the whole of the options.
    request.MatchmakeType = "custom";
    request.Options = std::move(data);
    startMatchmakingForMap(std::move(request), onGotMatchId, matchmakeOrConnectError);
    if (IsConnecting) onLoadingArena.Invoke();
}

/// A player who still has a seat in a match goes back there instead.
void GameController::startMatchmakingForMap(MatchRequest request, const GotMatchCallback& onGotMatchId,
                                            const PlayErrorCallback& matchmakeOrConnectError) {
    IsConnecting = true;
    // Left up from an earlier error, this flag would make the new handler ignore its failures.
    flow->IsHandlingError = false;
    const Ptr<MatchmadePlay> play = New<MatchmadePlay>(onGotMatchId, matchmakeOrConnectError);
    // The request is dropped on this path; the callbacks are the same ones that a new match would
    // get.
    if (RaidNetworkController::inst->DoWeHaveReconnectInfo()) {
        return RaidNetworkController::inst->Reconnect(play->OnConnect(), play->OnClose());
    }
    // The action holds its own copies of the play and the request, because it may run after this
    // call has returned.
    GameOperationsDirector::inst->RunActionAfterCommands(
        {this, [play, request] { play->RequestTicket(request); }});
}

// Joins that need no ticket.

void GameController::HandlePartyPlay(const std::string& host, const std::string& matchId,
                                     Action initialConnectError) {
    SetupHandlePlay("", "", false);
    JoinAsMember(host, matchId, std::move(initialConnectError));
}

void GameController::HandleCustomMatchPlay(const std::string& customMatchId, const std::string& host,
                                           const std::string& matchId, Action initialConnectError) {
    // Naming the custom match keeps its lobby, which HandlePartyPlay leaves.
    SetupHandlePlay("", customMatchId, false);
    JoinAsMember(host, matchId, std::move(initialConnectError));
}

// The match is already known, so neither a ticket nor old reconnect info plays a part: this
// connects to the given match even if the player has a seat elsewhere.
void GameController::JoinAsMember(const std::string& host, const std::string& matchId,
                                  Action initialConnectError) {
    IsConnecting = true;
    flow->IsHandlingError = false;
    const Dict joinData = MatchmakerManager::JoinDataFor(matchId);
    joinData.Set("name", PlayerManager::inst->GetNickname());
    const std::string address = ChooseAddress(host);
    onLoadingArena.Invoke();
    // Set here as well as in getOnErrorAction, because that is called only when connect runs,
    // possibly later. Until then the load must already count as unfinished.
    flow->LoadFailed = true;
    flow->RetryStartTime.reset();

    // Captures by value, since the host, the join data and the callback have to last until the
    // queued commands are done.
    const auto connect = [=] {
        RaidNetworkController::inst->ConnectToServer(
            joinData, address, &FinalizeMemberJoin,
            getOnErrorAction(&FinalizeMemberJoin, initialConnectError));
    };
    GameOperationsDirector::inst->RunActionAfterCommands({this, connect});
}

void GameController::AttemptReconnect() {
    if (!RaidNetworkController::inst->DoWeHaveReconnectInfo()) return;
    IsConnecting = true;
    // No callback for a failed load is given, so a failure that cannot be retried silently brings
    // the player back to the menu with a message.
    RaidNetworkController::inst->Reconnect(&FinalizeMemberJoin, getOnErrorAction(&FinalizeMemberJoin));
}

void GameController::HandleInternalReplayLoad(int index) {
    if (!ApplicationConstants::DevelopmentBuild) return;
    // The error callback does nothing, yet it has to be there: with an empty one the handler would
    // go to the menu and might offer a retry, which makes no sense for a replay.
    InternalReplayNetworkController::inst->LoadReplay(index, &FinalizeMatchmadeJoin,
                                                      getOnErrorAction(&FinalizeMatchmadeJoin, [] {}));
}

// From the room to the match scene.

std::string GameController::ChooseAddress(const std::string& host) {
    // A typed host of two characters or more wins over the given one; shorter input counts as
    // none. The choice is stored without the scheme, which is added on return.
    const std::string typed = inst && inst->overrideHostURL ? inst->overrideHostURL->GetText() : "";
    const std::string chosen = Text::Length(typed) > 1 ? typed : host;
    Preferences::SetString(kLastHostKey, chosen);
    Preferences::Save();
    return "ws://" + chosen;
}

/// False while a load of the scene is running already.
bool GameController::EnterMatchScene() {
    Log::Info("Successful connect");
    // Cleared before the load begins, because the error handler takes a missing controller to mean
    // that the scene is still on its way, and then loads it again after a rejoin.
    MatchController::inst = nullptr;
    return ApplicationManager::inst->LoadGameScene([] {
        NoteMatchSceneLoaded();
        Timers::After(kReconnectViewLingerSeconds, [] {
            // A drop in the meantime has put the view up anew.
            if (!flow->IsHandlingError) GameOperationsDirector::inst->ReconnectView->SetActive(false);
        });
    });
}

// A second load is only logged here, and the one under way goes on. FinalizeMemberJoin throws in
// the same case.
void GameController::FinalizeMatchmadeJoin() {
    if (!EnterMatchScene()) Log::Error("Scene already being loaded - Ignoring for now");
}

void GameController::FinalizeMemberJoin() {
    if (!EnterMatchScene()) throw Error("Scene already being loaded");
}

void GameController::ReportLoadFailed() {
    if (!inst) return;
    // Listeners run while IsConnecting is still true; it falls only after them.
    inst->onLoadFailed.Invoke();
    inst->IsConnecting = false;
}

// The simple popups.

void GameController::ShowSimplePopup(const std::string& title, const std::string& message,
                                     const std::string& primaryLabel, const std::string& secondaryLabel,
                                     Action primary, Action secondary) {
    ApplicationManager::ReportPopup(title, message);
    // With no popup to show, the question counts as declined. That also lets ShowSimplePopupAsync
    // finish instead of waiting for an answer that cannot come.
    if (!GenericPopup) return secondary();
    // Each controller under the popup gets the same contents, inactive ones too, so whichever of
    // them is shown is up to date.
    for (const auto& controller :
         GenericPopup->GetComponentsInChildren<GenericPopupUIController>(Search::IncludeInactive)) {
        controller->Initialize(title, message, primaryLabel, secondaryLabel, primary, secondary);
    }
    GenericPopup->Show();
}

void GameController::OfferAddress(const std::string& address, const std::string& titleTerm,
                                  const std::string& messageTerm) {
    // Copied before the popup opens, so the address is on the clipboard whatever the player does
    // next.
    Device::SetClipboard(address);
    ShowSimplePopup(Localization::Translate(titleTerm),
                    Text::Format(Localization::Translate(messageTerm), address),
                    Localization::Translate("Common_OK"), "", {});
}

void GameController::ShowSimpleConfirmation(const std::string& title, const std::string& message,
                                            Action onConfirm) {
    // Only confirming has an effect for the caller, who gets no word of a cancel.
    ShowSimplePopup(TryGetTranslation(title), TryGetTranslation(message), CommonUILoc::Confirm(),
                    CommonUILoc::Cancel(), std::move(onConfirm));
}

Task<SimplePopupResult> GameController::ShowSimplePopupAsync(const std::string& title,
                                                             const std::string& message,
                                                             const std::string& primaryLabel,
                                                             const std::string& secondaryLabel) {
    // Copies of the source share one result, so the button that is pressed completes the task
    // returned here.
    const TaskSource<SimplePopupResult> choice;
    ShowSimplePopup(title, message, primaryLabel, secondaryLabel,
                    Unowned([choice] { choice.SetResult(SimplePopupResult::SelectedPrimary); }),
                    Unowned([choice] { choice.SetResult(SimplePopupResult::SelectedSecondary); }));
    return choice.GetTask();
}

void GameController::ShowNotEnoughCurrency(const Asset<CurrencySO>& currency, int amount,
                                           Action onPurchasePerformed, Action onGoingToTheShop) {
    // Gems have a popup of their own, which also reports a purchase made in it. Other currencies,
    // or gems while that popup is missing, get the generic one, which knows nothing of
    // onPurchasePerformed.
    if (currency && currency->Name() == CurrencySO::Type_Gem && NotEnoughCurrencyPopupUIController::inst) {
        try {
            // The shop action is copied, not moved, because the generic popup below still needs it
            // if this call throws.
            return NotEnoughCurrencyPopupUIController::inst->ShowWithData(
                currency, amount, std::move(onPurchasePerformed), onGoingToTheShop);
        } catch (const std::exception& failure) {
            Log::Error("{}", failure.what());
        }
    }
    ShowGenericNotEnoughCurrency(std::move(onGoingToTheShop));
}

void GameController::ShowGenericNotEnoughCurrency(Action onGoingToTheShop) {
    const auto goToShop = [this, onGoingToTheShop] {
        // The caller's action runs before the shop opens, and neither happens if the player
        // cancels.
        onGoingToTheShop();
        GotoShop();
    };
    ShowSimplePopup(CommonUILoc::NotEnoughCurrencyTitle(), Localization::Translate("Not_Enough_Gems"),
                    CommonUILoc::Shop(), CommonUILoc::Cancel(), {this, goToShop});
}

}  // namespace vm
