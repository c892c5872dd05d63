/*
 * Moves the screen between its two modes, outside a lobby and inside one, and passes the player's
 * choices on to CustomMatchManager. Creating, joining or showing the screen in a lobby hands the
 * manager a set of callbacks. HandleState then redraws the settings and seats from the state it
 * gets and compares it with what it kept from the last one, to notice people leaving, the lobby
 * becoming startable and the search moving on. The leader's client begins matchmaking on such a
 * change, and the others follow through the search state. Disconnects are handled a frame later
 * through the static currentController, which WillShow and WillHide keep current.
 */
#include "game/social/custom/ui/CustomMatchUIController.h"

#include "core/Schedule.h"
#include "core/Text.h"
#include "engine/assets/Localization.h"
#include "engine/device/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/social/custom/CustomMatchManager.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "game/social/custom/ui/CustomMatchCells.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/ui/TournamentWidgets.h"

namespace vm {
namespace {

// Dereferences the singleton without a test, so code that can run while no manager exists, such as
// OnCreate, WillHide and Update, checks CustomMatchManager::inst first.
CustomMatchManager& Lobby() {
    return *CustomMatchManager::inst;
}

// Needs both the manager and its config to exist; OnCreate and WillShow test the config before
// they let BuildPickers read it.
const CustomMatchesSO& Config() {
    return *Lobby().Config();
}

std::string LocalUid() {
    return PlayerManager::inst->GetUID();
}

// Used when an attempt the player has just made fails, so the message is not held back behind
// other popups as QueueError's is.
void ShowError(std::string_view term) {
    ApplicationManager::inst->ShowSimpleError(Localization::Translate(term));
}

/// What happens to the lobby by itself waits for the popups that came before it.
void QueueError(std::string_view term) {
    ApplicationManager::inst->QueueSimpleError(Localization::Translate(term));
}

/// Raises the first list when the condition holds, else the second.
void Raise(bool condition, const BetterEvent& yes, const BetterEvent& no) {
    (condition ? yes : no).Invoke();
}

// Maps the text of a disconnect reason to a message term by case-sensitive substring. The first
// match wins, so a reason holding both "version" and "full" gives the version message. Null means
// that nothing matched, and HandleDisconnect then picks a fallback according to whether the
// connection had been made.
const char* MessageFor(const std::string& reason) {
    const auto contains = [&](std::string_view part) { return reason.find(part) != std::string::npos; };
    if (contains("not found")) return "friendly_battle_error_exists_label";
    if (contains("version")) return "friendly_battle_error_version_label";
    if (contains("invalid code")) return "friendly_battle_error_exists_label";
    if (contains("full")) return "friendly_battle_error_full_label";
    return nullptr;
}

}  // namespace

VM_DESCRIBE(CustomMatchUIController, PCGBehaviour) {
    VM_FIELDS(currentCustomMatchIdText, tierText, tierIcon, playerLevelMaxText, weaponLevelMaxText,
              talentLevelMaxText, bonusModifierNameText, bonusModifierDescriptionText,
              challengeModifierNameText, challengeModifierDescriptionText, playersBattleText,
              currentPlayersText, customMatchIdInput, customMatchViews, hiddenCustomMatchViews,
              bonusModifierControllers, challengeModifierControllers, playerCells, tierCellTemplate,
              tierSelectionLayout, modifierCellTemplate, bonusModifierSelectionLayout,
              challengeModifierSelectionLayout, playerPopoverController);
    VM_FIELDS(onCanIncrementPlayerLevelMax, onCanNotIncrementPlayerLevelMax, onCanDecrementPlayerLevelMax,
              onCanNotDecrementPlayerLevelMax, onCanIncrementWeaponLevelMax, onCanNotIncrementWeaponLevelMax,
              onCanDecrementWeaponLevelMax, onCanNotDecrementWeaponLevelMax, onCanIncrementTalentLevelMax,
              onCanNotIncrementTalentLevelMax, onCanDecrementTalentLevelMax, onCanNotDecrementTalentLevelMax,
              onBonusModifierSelected, onNoBonusModifierSelected, onChallengeModifierSelected,
              onNoChallengeModifierSelected, onNoModifiersSelected);
    VM_FIELDS(OnTierSelectionClick, OnBonusModifierSelectionClick, OnChallengeModifierSelectionClick,
              OnJoiningEvent, OnJoiningFailed, OnJoinedEvent, OnJoinedWithCodeEvent, OnCreatedEvent,
              OnCreateFailedInitialConnectEvent, OnReconnectSuccessEvent, OnDisbandEvent, OnKickedEvent,
              OnLeaderStartingEvent, OnLeaderFailedEvent, OnJoiningMatchEvent, OnJoiningMatchFailedEvent,
              OnLeaveCustomMatchEvent, OnAllPlayersReady, OnAllPlayersNotReady, OnIsReady, OnIsNotReady,
              OnInCustomMatch, OnNotInCustomMatch, OnIsLeader, OnIsNotLeader, OnIsSetupValid,
              OnIsSetupNotValid, OnNotEnoughPlayersOnTeam, OnTooManyPlayersOnTeam);
    VM_ACTIONS(WillShow, WillHide, LeaveCustomMatch, CopyCustomMatchIdToClipboard, IncrementPlayerLevelMax,
               DecrementPlayerLevelMax, IncrementWeaponLevelMax, DecrementWeaponLevelMax,
               IncrementTalentLevelMax, DecrementTalentLevelMax, SetReady, ToggleReady,
               LeaderStartMatchSearch, RefreshCustomMatchState);
    // Create and join are overloaded, so the signature is spelled out to pick the form without
    // parameters, the one a control can call.
    VM_ACTION_OVERLOAD(CreateCustomMatch, void());
    VM_ACTION_OVERLOAD(JoinCustomMatch, void());
}

void CustomMatchUIController::OnCreate() {
    // Without a manager or config nothing is built here, and WillShow tries again when the screen
    // opens.
    if (CustomMatchManager::inst && CustomMatchManager::inst->Config()) BuildPickers();
}

// Fills the tier and modifier pickers from the config. Cells are appended to the lists and nothing
// is cleared first, so this is meant to run once; WillShow calls it only while the tier list is
// empty.
void CustomMatchUIController::BuildPickers() {
    if (tierCellTemplate && tierSelectionLayout) {
        // Counts down so that the highest tier comes first: with a range of 1 to 3 the cells are
        // made for 3, 2 and 1.
        for (int tier = Config().tierNumMax; tier >= Config().tierNumMin; --tier) {
            const auto cell = Instantiate(tierCellTemplate, tierSelectionLayout->GetObject());
            // The choice is applied before the click event is raised, so listeners run after the
            // tier has been shown and sent.
            cell->Initialize(tier, {this, [this](int chosen) {
                                        SetTierNum(chosen);
                                        OnTierSelectionClick.Invoke();
                                    }});
            tierSelectionCells.push_back(cell);
        }
    }
    if (!modifierCellTemplate) return;
    // Shared by both modifier pickers; isBonus decides which setter and which click event a cell
    // ends up calling. A picker whose layout is not set is skipped without affecting the other.
    const auto build = [this](const Ref<RectTransform>& layout,
                              const std::vector<Asset<TournamentModifierSO>>& offered, bool isBonus,
                              std::vector<Ref<CustomMatchModifierUIController>>& cells) {
        if (!layout) return;
        // The list starts with one null modifier, which gives the player a cell for choosing none.
        // Two offered modifiers therefore make three cells, the null one first.
        std::vector<Asset<TournamentModifierSO>> choices{{}};
        choices.insert(choices.end(), offered.begin(), offered.end());
        for (const Asset<TournamentModifierSO>& modifier : choices) {
            const auto cell = Instantiate(modifierCellTemplate, layout->GetObject());
            // isBonus is captured by value because the callback runs long after build has
            // returned.
            cell->Initialize(modifier, isBonus, {this, [this, isBonus](std::string name) {
                                                     if (isBonus) {
                                                         SetBonusModifier(name);
                                                         OnBonusModifierSelectionClick.Invoke();
                                                     } else {
                                                         SetChallengeModifier(name);
                                                         OnChallengeModifierSelectionClick.Invoke();
                                                     }
                                                 }});
            cells.push_back(cell);
        }
    };
    build(bonusModifierSelectionLayout, Config().bonusModifiers, true, bonusSelectionCells);
    build(challengeModifierSelectionLayout, Config().challengeModifiers, false, challengeSelectionCells);
}

// Showing and hiding.

void CustomMatchUIController::WillShow() {
    // Set before anything else, since the deferred disconnect handlers look the screen up here and
    // do nothing to it when the pointer is null.
    currentController = this;
    // Second chance for the pickers, for when the config was not there yet in OnCreate.
    if (tierSelectionCells.empty() && CustomMatchManager::inst->Config()) BuildPickers();
    if (!Lobby().IsInCustomMatch()) {
        ClearLobbyInfo();
        ShowOutside();
        // Both flags are dropped so that nothing left from an earlier lobby raises join events or
        // counts as already startable in the next one.
        flagSendJoinEvent = okToSearchForMatch = false;
        return;
    }
    // WillHide empties these callbacks, so they are put back each time the screen opens inside a
    // lobby. They are installed before the calls below so that a state those calls bring about
    // reaches HandleState.
    Lobby().SetUpdateCallback(
        {this, &CustomMatchUIController::HandleState}, {this, &CustomMatchUIController::HandleDisconnect},
        {this, &CustomMatchUIController::HandleDisband}, {this, &CustomMatchUIController::HandleKicked});
    customMatchId = Lobby().GetCustomMatchId();
    ShowCode(customMatchId);
    ShowInLobby();
    // Makes the next HandleState raise the joined and reconnected events, as the screen opened on
    // a lobby that already existed and no connect callback will do it.
    flagSendJoinEvent = true;
    // Starting from false lets a lobby that is already complete count as a fresh change in
    // HandleState, which acts on the step from false to true.
    okToSearchForMatch = false;
    Lobby().UpdateName();
    Lobby().UpdateGuildName();
    Lobby().UpdateWeapon();
    Lobby().SetStateLobby();
    // Comes last, after the name, guild, weapon and search state have been handed over and the
    // join flag is set.
    Lobby().ForceUpdate();
}

// Detaches the screen from the manager. The manager is tested first because hiding may happen once
// it is gone.
void CustomMatchUIController::WillHide() {
    if (CustomMatchManager::inst) {
        Lobby().SetUpdateCallback({}, {}, {}, {});
        // Ready is withdrawn only while the lobby is idle. During a search or a match the screen
        // may hide as part of moving on, and the player's ready mark has to stay.
        if (Lobby().IsInCustomMatch() && Lobby().GetSearchState() == CustomMatchSearchState::Lobby) {
            Lobby().SetReady(false);
        }
    }
    // Clears the pointer only if it still names this screen, so that hiding an old screen after a
    // new one has shown does not unregister the new one.
    if (currentController.Get() == this) currentController = nullptr;
    if (playerPopoverController) playerPopoverController->ForceHideView();
}

// Relies on the manager already knowing who leads, as the leader events are chosen here and
// HandleState does not raise them again.
void CustomMatchUIController::ShowInLobby() {
    for (const Ref<GameObject>& view : customMatchViews) view->SetActive(true);
    for (const Ref<GameObject>& view : hiddenCustomMatchViews) view->SetActive(false);
    OnInCustomMatch.Invoke();
    Raise(Lobby().IsPlayerLeader(), OnIsLeader, OnIsNotLeader);
}

void CustomMatchUIController::ShowOutside() {
    OnNotInCustomMatch.Invoke();
    HideLobbyViews();
}

// Kept apart from ShowOutside because HandleDisconnect switches the views without raising
// OnNotInCustomMatch; it raises OnJoiningFailed instead.
void CustomMatchUIController::HideLobbyViews() {
    for (const Ref<GameObject>& view : customMatchViews) view->SetActive(false);
    for (const Ref<GameObject>& view : hiddenCustomMatchViews) view->SetActive(true);
}

// Wipes the remembered code, its label and the typed code together. It leaves the views alone, so
// callers that leave the lobby also call ShowOutside or HideLobbyViews.
void CustomMatchUIController::ClearLobbyInfo() {
    customMatchId.clear();
    ShowCode("");
    if (customMatchIdInput) customMatchIdInput->Clear();
}

void CustomMatchUIController::ShowCode(const std::string& code) {
    if (currentCustomMatchIdText) currentCustomMatchIdText->SetPlainText(code);
}

// Entering and leaving.

void CustomMatchUIController::CreateCustomMatch(Action onConnectComplete) {
    // Details for returning to an earlier match are dropped before a new lobby is opened;
    // JoinCustomMatch does the same.
    RaidNetworkController::inst->ClearReconnectInfo(false);
    ShowCode("");
    customMatchId.clear();
    OnJoiningEvent.Invoke();
    // Must be false before the manager is called, because the disconnect handler reads it to tell
    // a failed attempt from a lobby that closed later.
    establishedConnection = false;
    const Action connected{this, [this, onConnectComplete] {
                               // Here the caller's callback runs before the screen switches to its
                               // lobby views, whereas in JoinCustomMatch it runs after the views
                               // and events.
                               if (onConnectComplete) onConnectComplete();
                               establishedConnection = true;
                               ShowInLobby();
                               OnJoinedEvent.Invoke();
                               OnCreatedEvent.Invoke();
                               // The code is known only once the manager has connected, and it has
                               // to be stored before it is shown and logged.
                               customMatchId = Lobby().GetCustomMatchId();
                               ShowCode(customMatchId);
                               AnalyticsManager::LogEvent("custom_match_create", "custom_match_id",
                                                          customMatchId);
                           }};
    // Holds no pointer to this screen, as the connection can drop after the screen is hidden. It
    // differs from HandleDisconnect in showing no popup: a failed creation is reported through
    // events, and a later closing is only logged besides OnJoiningFailed.
    const auto disconnected = Unowned([](std::string reason) {
        // The reason is copied into the inner callback, which runs after the outer one has
        // returned.
        Timers::NextFrame(Unowned([reason] {
            // Looked up when the frame comes, not when the connection dropped, so a screen hidden
            // in between is left alone.
            const Ref<CustomMatchUIController> screen = currentController;
            if (screen) screen->OnJoiningFailed.Invoke();
            // Once connected, the creator's lobby has simply closed. Before that, the attempt
            // itself failed, so the screen raises its creation event and clears the code.
            if (establishedConnection) {
                RaidNetworkController::inst->ClearReconnectInfo(false);
                return Log::Info("Custom Match Closed: {}", reason);
            }
            if (!screen) return;
            screen->OnCreateFailedInitialConnectEvent.Invoke();
            screen->ClearLobbyInfo();
        }));
    });
    Lobby().CreateCustomMatch(connected, {this, &CustomMatchUIController::HandleState}, disconnected,
                              {this, &CustomMatchUIController::HandleDisband},
                              {this, &CustomMatchUIController::HandleKicked});
}

void CustomMatchUIController::JoinCustomMatch() {
    // Spaces around a typed or pasted code are cut, so " AB12 " is looked up as "AB12". Without an
    // input field nothing happens.
    if (customMatchIdInput) JoinCustomMatch(Text::Trim(customMatchIdInput->GetText()), [] {});
}

void CustomMatchUIController::JoinCustomMatch(const std::string& code, Action onConnectComplete) {
    // Leaving has to come before customMatchId is set below, because LeaveCustomMatch clears that
    // field through ClearLobbyInfo.
    if (Lobby().IsInCustomMatch()) LeaveCustomMatch();
    RaidNetworkController::inst->ClearReconnectInfo(false);
    customMatchId = code;
    // Reset for each attempt, so that HandleDisconnect reports a failure to join as such even if
    // an earlier lobby had connected.
    establishedConnection = false;
    OnJoiningEvent.Invoke();
    const Action connected{this, [this, onConnectComplete] {
                               establishedConnection = true;
                               ShowInLobby();
                               OnJoinedEvent.Invoke();
                               OnJoinedWithCodeEvent.Invoke();
                               if (onConnectComplete) onConnectComplete();
                               // The label shows the manager's form of the code, which may differ
                               // in case from what the player typed.
                               ShowCode(Lobby().GetCustomMatchId());
                               AnalyticsManager::LogEvent("custom_match_join", "custom_match_id",
                                                          customMatchId);
                           }};
    // The code is sent in upper case, so typing "ab12" asks for "AB12".
    Lobby().JoinCustomMatch(Text::ToUpper(code), connected, {this, &CustomMatchUIController::HandleState},
                            {this, &CustomMatchUIController::HandleDisconnect},
                            {this, &CustomMatchUIController::HandleDisband},
                            {this, &CustomMatchUIController::HandleKicked});
}

void CustomMatchUIController::LeaveCustomMatch() {
    // The role and the code are read before leaving, while the manager still holds the lobby. A
    // leader's departure is logged as a disband, a member's as a leave.
    const char* event = Lobby().IsPlayerLeader() ? "custom_match_disband" : "custom_match_leave";
    AnalyticsManager::LogEvent(event, "custom_match_id", Lobby().GetCustomMatchId());
    Lobby().LeaveCustomMatch();
    OnLeaveCustomMatchEvent.Invoke();
    ClearLobbyInfo();
    ShowOutside();
}

// Takes the stored code and not the label's text, so it works without a label and copies an empty
// string after ClearLobbyInfo.
void CustomMatchUIController::CopyCustomMatchIdToClipboard() {
    Device::SetClipboard(customMatchId);
}

// What the manager tells.

void CustomMatchUIController::HandleState(const CustomMatchState& state) {
    // Reads the flag and clears it in one step, so the events are raised for the first state after
    // the screen opens and not for the ones that follow.
    if (std::exchange(flagSendJoinEvent, false)) {
        OnJoinedEvent.Invoke();
        if (Lobby().IsPlayerLeader()) OnCreatedEvent.Invoke();
        OnReconnectSuccessEvent.Invoke();
    }
    UpdateTierNum(state.tierNum);
    UpdatePlayerLevelMax(state.playerLevelMax);
    UpdateWeaponLevelMax(state.weaponLevelMax);
    UpdateTalentLevelMax(state.talentLevelMax);
    UpdateBonusModifier(state);
    UpdateChallengeModifier(state);

    if (playersBattleText) {
        // The leader's record can be missing from the state; the title is then formatted with an
        // empty name.
        const CustomMatchPlayerState* leader = state.FindPlayer(state.leaderUid);
        playersBattleText->SetPlainText(
            Lobby().IsPlayerLeader()
                ? Localization::Translate("friendly_battle_your_battle_label")
                : Localization::Format("friendly_battle_players_battle_label", leader ? leader->name : ""));
    }
    if (currentPlayersText) currentPlayersText->SetNumber(state.size);
    // If the local player has no record in this state, neither ready event is raised and the
    // control keeps its last look.
    if (const CustomMatchPlayerState* mine = state.FindPlayer(LocalUid()))
        Raise(mine->isReady, OnIsReady, OnIsNotReady);

    const SetupValidation verdict = CustomMatchManager::IsSetupValid(state);
    if (verdict == SetupValidation::Valid) {
        OnIsSetupValid.Invoke();
    } else {
        OnIsSetupNotValid.Invoke();
        // Any verdict other than valid or too many players raises the event for too few.
        Raise(verdict == SetupValidation::TooManyPlayersOnTeam, OnTooManyPlayersOnTeam,
              OnNotEnoughPlayersOnTeam);
    }
    ShowSeats(state);

    const CustomMatchPlayerState* mine = state.FindPlayer(LocalUid());
    // When someone leaves, say from four people to three, a leader who was ready is made unready,
    // so the match does not go ahead with a line-up the leader has not confirmed.
    if (prevState && prevState->size > state.size && Lobby().IsPlayerLeader() && mine && mine->isReady) {
        Lobby().SetReady(false);
    }
    // Stores the new answer and keeps the old one, so that only a change is acted on. States that
    // stay startable do not begin a second search. The flag must be set before HandleStartSearch,
    // because LeaderStartMatchSearch tests it.
    const bool couldStart = std::exchange(okToSearchForMatch, CustomMatchManager::CanMatchStart(state));
    if (okToSearchForMatch && !couldStart) {
        OnAllPlayersReady.Invoke();
        if (Lobby().IsPlayerLeader()) HandleStartSearch(state);
    } else if (!okToSearchForMatch && couldStart) {
        OnAllPlayersNotReady.Invoke();
    }
    // The first state has nothing to be compared with, so it does not count as a search state
    // change.
    if (prevState && prevState->state != state.state) HandleSearchStateChange(state);
    // Stored last, as the checks above need the earlier state. This copy is also what Update scans
    // for members to remove.
    prevState = state;
}

// Fills the cells with the people in playerOrder first and the slots after them. With four people
// and two slots, cells 0 to 3 show people and cells 4 and 5 show slots 0 and 1. The loop ends at
// whichever runs out first, cells or seats.
void CustomMatchUIController::ShowSeats(const CustomMatchState& state) {
    const int people = static_cast<int>(std::ssize(state.playerOrder));
    for (int i = 0; i < std::ssize(playerCells) && i < people + std::ssize(state.slots); ++i) {
        const Ref<CustomMatchPlayerUIController>& cell = playerCells[i];
        const CustomMatchPlayerState* record = nullptr;
        if (i < people) {
            // A member may be gone while the order still names it.
            record = state.FindPlayer(state.playerOrder[i]);
            // Skipping leaves the cell as it was and keeps the later seats at their own indexes.
            if (!record) continue;
            // A person's cell can change team or open the popover, while a slot's cell can only be
            // toggled; the callbacks that do not apply are passed empty.
            cell->Initialize(*record, {this, &CustomMatchUIController::ToggleTeam}, {},
                             {this, &CustomMatchUIController::OpenPopover});
        } else {
            record = &state.slots[i - people];
            cell->Initialize(*record, {}, {this, &CustomMatchUIController::ToggleSlot}, {});
        }
        cell->SetReady(record->isReady);
        // Empty is tested before bot, so a record with both marks shows as an empty seat.
        if (record->isEmpty) {
            cell->SetEmpty();
        } else if (record->isBot) {
            cell->SetBotTeam(record->team);
        } else {
            cell->SetTeam(record->team);
        }
    }
}

// Follows the search as it moves through lobby, searching and match. okToJoinMatch carries over
// from searching to match, so a client that was not named in the search does not follow the leader
// into the match.
void CustomMatchUIController::HandleSearchStateChange(const CustomMatchState& state) {
    switch (state.state) {
        case CustomMatchSearchState::Lobby:
            // Still being set here means that a search which included this player went back to the
            // lobby, so the loading begun under Searching is reported as failed.
            if (okToJoinMatch) {
                OnLeaderFailedEvent.Invoke();
                GameController::inst->onLoadFailed.Invoke();
            }
            okToJoinMatch = joiningMatch = false;
            Lobby().SetInMatch(false);
            break;
        case CustomMatchSearchState::Searching:
            // Only players listed in matchUIDs are taken along; the others see no loading.
            okToJoinMatch = std::ranges::count(state.matchUIDs, LocalUid()) > 0;
            if (okToJoinMatch) {
                OnLeaderStartingEvent.Invoke();
                GameController::inst->onLoadingArena.Invoke();
            }
            break;
        case CustomMatchSearchState::Match:
            // The leader enters through its own matchmaking call in HandleStartSearch.
            // joiningMatch stops a second join while one is under way.
            if (Lobby().IsPlayerLeader() || !okToJoinMatch || joiningMatch) break;
            Lobby().SetInMatch(true);
            OnJoiningMatchEvent.Invoke();
            // Set before the call, so that a failure reported at once is not overwritten by a
            // later true.
            joiningMatch = true;
            GameController::inst->HandleCustomMatchPlay(Lobby().GetCustomMatchId(), state.matchHost,
                                                        state.matchId,
                                                        {this, [this] {
                                                             // A member who cannot get into the match leaves the
                                                             // lobby as well.
                                                             joiningMatch = false;
                                                             OnJoiningMatchFailedEvent.Invoke();
                                                             LeaveCustomMatch();
                                                         }});
            break;
    }
}

// Runs on the leader's client when the lobby becomes startable. The rules turn the state into
// match options, the lobby is marked as searching, and the game controller is given callbacks for
// both outcomes.
void CustomMatchUIController::HandleStartSearch(const CustomMatchState& state) {
    const Dict options = CustomMatchRules::MatchOptions(state);
    LeaderStartMatchSearch();
    // The lobby is told the host and match id before finalize continues. The callback does not
    // capture the screen, which may be hidden by then.
    const auto found = Unowned([](std::string host, std::string matchId, Action finalize) {
        CustomMatchManager::inst->SetInMatch(true);
        CustomMatchManager::inst->SetMatchInfo(host, matchId);
        finalize();
    });
    // A cancel by the user skips the failure event, but the rest runs either way: loading is
    // ended, the leader's ready mark is withdrawn and the lobby leaves the searching state.
    // Another search needs the lobby to stop being startable and become so again, since
    // HandleState acts on that change.
    const auto failed = Unowned([](bool userCancelled) {
        const Ref<CustomMatchUIController> screen = currentController;
        if (!userCancelled && screen) screen->OnCreateFailedInitialConnectEvent.Invoke();
        if (GameController::inst) GameController::inst->onLoadFailed.Invoke();
        CustomMatchManager::inst->SetReady(false);
        CustomMatchManager::inst->SetStateLobby();
    });
    GameController::inst->HandlePlayWithCustomMatch(Lobby().GetCustomMatchId(), state.tierNum,
                                                    PlayerManager::inst->GetTrophies(), options,
                                                    Lobby().GetOtherCustomMatchMembersUIDs(), found, failed);
}

// Ends a joined or reopened lobby. The work waits a frame and copies the reason, which is only a
// reference here. The popup is shown even if no screen is up by then; only the parts that touch
// the screen need one.
void CustomMatchUIController::HandleDisconnect(const std::string& reason) {
    Timers::NextFrame(Unowned([reason] {
        RaidNetworkController::inst->ClearReconnectInfo(false);
        const Ref<CustomMatchUIController> screen = currentController;
        if (screen) {
            screen->OnJoiningFailed.Invoke();
            screen->HideLobbyViews();
        }
        Log::Info("Custom Match Closed: {}", reason);
        const char* message = MessageFor(reason);
        // "full" during a join shows the full-lobby message at once. An unrecognised reason after
        // connecting queues the generic message, while the same reason before connecting shows the
        // connect message.
        if (!establishedConnection) {
            ShowError(message ? message : "friendly_battle_error_connect_label");
        } else {
            QueueError(message ? message : "friendly_battle_error_generic_label");
        }
        if (screen) screen->ClearLobbyInfo();
    }));
}

// The code is cleared and the outside view shown without calling LeaveCustomMatch, as it is the
// manager that reports the lobby gone.
void CustomMatchUIController::HandleDisband() {
    OnDisbandEvent.Invoke();
    QueueError("friendly_battle_error_disbanded_label");
    ClearLobbyInfo();
    ShowOutside();
}

// Ends the same way as HandleDisband, with its own event and message.
void CustomMatchUIController::HandleKicked() {
    OnKickedEvent.Invoke();
    QueueError("friendly_battle_error_kicked_label");
    ClearLobbyInfo();
    ShowOutside();
}

// The leader's settings.

void CustomMatchUIController::SetTierNum(int tierNum) {
    // The clamped value is both shown and sent, so the screen and the manager agree even for a
    // number outside the config's range.
    const int clamped = Config().ClampTier(tierNum);
    UpdateTierNum(clamped);
    Lobby().SetTierNum(clamped);
}

// Two values share a name here: the state's playerLevelMax is the cap now chosen for the lobby,
// and the config's is the highest cap allowed. The step starts from the manager's state, not from
// the label, and the result is shown before it is sent.
void CustomMatchUIController::IncrementPlayerLevelMax() {
    const int value = CapRules::Raise(Lobby().GetState().playerLevelMax, Config().playerLevelIncrement,
                                      Config().playerLevelMax);
    UpdatePlayerLevelMax(value);
    Lobby().SetPlayerLevelMax(value);
}

// Mirrors the increment, with the config's playerLevelMin as the floor for the cap.
void CustomMatchUIController::DecrementPlayerLevelMax() {
    const int value = CapRules::Lower(Lobby().GetState().playerLevelMax, Config().playerLevelIncrement,
                                      Config().playerLevelMin);
    UpdatePlayerLevelMax(value);
    Lobby().SetPlayerLevelMax(value);
}

// Same pattern as the player level cap, with the weapon's own step and ceiling.
void CustomMatchUIController::IncrementWeaponLevelMax() {
    const int value = CapRules::Raise(Lobby().GetState().weaponLevelMax, Config().weaponLevelIncrement,
                                      Config().weaponLevelMax);
    UpdateWeaponLevelMax(value);
    Lobby().SetWeaponLevelMax(value);
}

// The floor is the config's weaponLevelMin.
void CustomMatchUIController::DecrementWeaponLevelMax() {
    const int value = CapRules::Lower(Lobby().GetState().weaponLevelMax, Config().weaponLevelIncrement,
                                      Config().weaponLevelMin);
    UpdateWeaponLevelMax(value);
    Lobby().SetWeaponLevelMax(value);
}

// The talent cap has its own step and ceiling too, so the three caps can move by different
// amounts.
void CustomMatchUIController::IncrementTalentLevelMax() {
    const int value = CapRules::Raise(Lobby().GetState().talentLevelMax, Config().talentLevelIncrement,
                                      Config().talentLevelMax);
    UpdateTalentLevelMax(value);
    Lobby().SetTalentLevelMax(value);
}

// The floor is the config's talentLevelMin.
void CustomMatchUIController::DecrementTalentLevelMax() {
    const int value = CapRules::Lower(Lobby().GetState().talentLevelMax, Config().talentLevelIncrement,
                                      Config().talentLevelMin);
    UpdateTalentLevelMax(value);
    Lobby().SetTalentLevelMax(value);
}

void CustomMatchUIController::SetBonusModifier(const std::string& name) {
    Lobby().SetBonusModifier(name);
    // Before the first state arrives there is nothing to redraw; the manager has been told, and
    // HandleState will show the result.
    if (!prevState) return;
    // Written into the kept state so that the choice shows at once, and so that a later change of
    // the challenge modifier sees the new bonus when it decides whether none is selected.
    prevState->bonusModifier = name;
    UpdateBonusModifier(*prevState);
}

// Works as SetBonusModifier does, with the roles of the two fields swapped.
void CustomMatchUIController::SetChallengeModifier(const std::string& name) {
    Lobby().SetChallengeModifier(name);
    if (!prevState) return;
    prevState->challengeModifier = name;
    UpdateChallengeModifier(*prevState);
}

// The number has to resolve to a tier asset, which supplies the title and icon. SetTierNum clamps
// before calling; HandleState passes the state's number as it is.
void CustomMatchUIController::UpdateTierNum(int tierNum) {
    const Asset<TierSO> tier = PlayerManager::inst->GetTierSOFromTier(tierNum);
    if (tierText) tierText->SetPlainText(tier->displayTitle());
    if (tierIcon) tierIcon->SetSprite(tier->icon());
}

namespace {

// Raises one event for each direction and writes the number. With limits 1 and 10, a value of 10
// gives cannotRaise and canLower, 5 allows both, and equal limits allow neither at that value.
void ShowCap(int value, int minimum, int maximum, const Ref<Label>& label, const BetterEvent& canRaise,
             const BetterEvent& cannotRaise, const BetterEvent& canLower, const BetterEvent& cannotLower) {
    Raise(value < maximum, canRaise, cannotRaise);
    Raise(value > minimum, canLower, cannotLower);
    if (label) label->SetNumber(value);
}

}  // namespace

// Called both for the player's own clicks and for incoming states, so the buttons are enabled or
// disabled by the same rule in either case.
void CustomMatchUIController::UpdatePlayerLevelMax(int value) {
    ShowCap(value, Config().playerLevelMin, Config().playerLevelMax, playerLevelMaxText,
            onCanIncrementPlayerLevelMax, onCanNotIncrementPlayerLevelMax, onCanDecrementPlayerLevelMax,
            onCanNotDecrementPlayerLevelMax);
}

void CustomMatchUIController::UpdateWeaponLevelMax(int value) {
    ShowCap(value, Config().weaponLevelMin, Config().weaponLevelMax, weaponLevelMaxText,
            onCanIncrementWeaponLevelMax, onCanNotIncrementWeaponLevelMax, onCanDecrementWeaponLevelMax,
            onCanNotDecrementWeaponLevelMax);
}

void CustomMatchUIController::UpdateTalentLevelMax(int value) {
    ShowCap(value, Config().talentLevelMin, Config().talentLevelMax, talentLevelMaxText,
            onCanIncrementTalentLevelMax, onCanNotIncrementTalentLevelMax, onCanDecrementTalentLevelMax,
            onCanNotDecrementTalentLevelMax);
}

namespace {

/// A stored name that no modifier of the list has shows as none.
void ShowModifier(const Asset<TournamentModifierSO>& modifier,
                  const std::vector<Ref<TournamentModifiersUIController>>& widgets, const Ref<Label>& name,
                  const Ref<Label>& description) {
    // The widgets are given a null modifier too, so that they can drop what they showed before.
    for (const Ref<TournamentModifiersUIController>& widget : widgets) widget->Initialize(modifier);
    if (name) name->SetPlainText(modifier ? modifier->displayTitle() : "");
    if (description) description->SetPlainText(modifier ? modifier->displayDescription() : "");
}

}  // namespace

// Looks the stored name up in the config's bonus list; an empty name skips the lookup.
void CustomMatchUIController::UpdateBonusModifier(const CustomMatchState& state) {
    const Asset<TournamentModifierSO> modifier =
        state.bonusModifier.empty() ? nullptr : Config().GetBonusModifierSOByName(state.bonusModifier);
    ShowModifier(modifier, bonusModifierControllers, bonusModifierNameText, bonusModifierDescriptionText);
    if (modifier) return onBonusModifierSelected.Invoke();
    onNoBonusModifierSelected.Invoke();
    // Needs the other modifier to be empty as well. With both empty, HandleState raises
    // onNoModifiersSelected twice, once here and once from UpdateChallengeModifier, so listeners
    // must bear repeats.
    if (state.challengeModifier.empty()) onNoModifiersSelected.Invoke();
}

// Looks in the challenge list, separate from the bonus one, and tests the bonus name for the
// shared event.
void CustomMatchUIController::UpdateChallengeModifier(const CustomMatchState& state) {
    const Asset<TournamentModifierSO> modifier =
        state.challengeModifier.empty() ? nullptr
                                        : Config().GetChallengeModifierSOByName(state.challengeModifier);
    ShowModifier(modifier, challengeModifierControllers, challengeModifierNameText,
                 challengeModifierDescriptionText);
    if (modifier) return onChallengeModifierSelected.Invoke();
    onNoChallengeModifierSelected.Invoke();
    if (state.bonusModifier.empty()) onNoModifiersSelected.Invoke();
}

// Ready and seats.

void CustomMatchUIController::SetReady(bool ready) {
    Lobby().SetReady(ready);
}

void CustomMatchUIController::ToggleReady() {
    const CustomMatchPlayerState* mine = Lobby().GetState().FindPlayer(LocalUid());
    // Without a record the player counts as not ready, so the toggle asks for ready.
    SetReady(!(mine && mine->isReady));
}

void CustomMatchUIController::SetTeam(const std::string& id, int team) {
    // The status tells why until the lobby next changes.
    if (!Lobby().KeepsTeamLimitWithTeam(id, team)) return OnTooManyPlayersOnTeam.Invoke();
    // The cell changes at once, and the next state from the manager redraws it.
    if (const Ref<CustomMatchPlayerUIController> cell = GetPlayerCell(id)) cell->SetTeam(team);
    Lobby().SetTeam(id, team);
}

// Moves to the next team and wraps round: from NUM_TEAMS - 1 it goes back to 0. SetTeam may still
// refuse the move for the team limit.
void CustomMatchUIController::ToggleTeam(const std::string& id, int team) {
    SetTeam(id, (team + 1) % CustomMatchManager::NUM_TEAMS);
}

// Shows and sends the seat exactly as given; the team limit is applied by ToggleSlot before it
// calls this.
void CustomMatchUIController::SetSlot(const std::string& id, bool isBot, bool isEmpty, int team) {
    if (const Ref<CustomMatchPlayerUIController> cell = GetPlayerCell(id)) {
        isEmpty ? cell->SetEmpty() : cell->SetBotTeam(team);
    }
    Lobby().SetSlot(id, isBot, isEmpty, team);
}

void CustomMatchUIController::ToggleSlot(const std::string& id, bool isBot, bool isEmpty, int team) {
    // The seat is rebuilt from what the clicked cell showed, and the rules choose the next one
    // against the manager's current state, so the click moves on from what the player saw.
    const CustomMatchPlayerState seat = CustomMatchPlayerState::Seat(id, isBot, isEmpty, team);
    const CustomMatchPlayerState next = CustomMatchRules::NextSeatWithinLimit(Lobby().GetState(), seat);
    SetSlot(id, next.isBot, next.isEmpty, next.team);
}

// Does nothing unless the lobby is startable and this player leads, so a control can call it at
// any time in a lobby, and HandleStartSearch relies on the same test.
void CustomMatchUIController::LeaderStartMatchSearch() {
    if (okToSearchForMatch && Lobby().IsPlayerLeader()) Lobby().SetStateSearching();
}

void CustomMatchUIController::RefreshCustomMatchState() {
    Lobby().ForceUpdate();
}

// Returns the first cell that shows the id, or null if there is none; unset entries are passed
// over. Callers then skip the drawing and still send the change.
Ref<CustomMatchPlayerUIController> CustomMatchUIController::GetPlayerCell(const std::string& id) const {
    for (const Ref<CustomMatchPlayerUIController>& cell : playerCells) {
        if (cell && cell->Uid() == id) return cell;
    }
    return nullptr;
}

void CustomMatchUIController::OpenPopover(const Ref<CustomMatchPlayerUIController>& cell) {
    // Cells without an id and the player's own cell open nothing.
    if (cell->Uid().empty() || cell->Uid() == LocalUid()) return;
    if (!playerPopoverController) return Log::Error("No CustomMatchPlayerPopoverUIController hooked up");
    // Closed first, so that a popover open for one player is not switched to another while still
    // showing.
    playerPopoverController->ForceHideView();
    playerPopoverController->Initialize(cell->Uid());
    if (playerPopoverController->ParentView) playerPopoverController->ParentView->SetActive(true);
}

// The leader takes out those whose removal mark has run out, one a frame.

void CustomMatchUIController::Update() {
    // Runs on the leader's client alone, so several clients do not ask for the same removal.
    if (prevState && CustomMatchManager::inst && Lobby().IsPlayerLeader()) RemoveMarkedMember();
}

// A mark is a server time in seconds, and zero or less means no mark. A member marked at 100 is
// kept at 105.9 and removed from 106 on. The local player is passed over, so the leader does not
// remove itself.
void CustomMatchUIController::RemoveMarkedMember() {
    const double now = PlayerManager::inst->ServerTimeInSeconds();
    for (const auto& [uid, record] : prevState->players) {
        if (uid == LocalUid() || record.isMarkedForRemoveAt <= 0) continue;
        if (now - record.isMarkedForRemoveAt < MARKED_FOR_REMOVE_SECONDS) continue;
        // uid refers to the key inside the entry about to be erased, so it is copied before the
        // erase and the copy is used afterwards.
        const std::string removed = uid;
        // Taking the member out of the kept state stops the next frame from asking again. The
        // state's size is left alone, so HandleState can still see the drop. The erase ends the
        // loop's use of the map, which is why the method returns at once.
        prevState->players.erase(removed);
        return Lobby().RemovePlayerFromCustomMatch(removed);
    }
}

}  // namespace vm
