/*
 * Shows the party on screen and turns taps into calls on PartyManager, which holds the actual
 * party state. Changes come back through HandleState, which fills the member slots, works out
 * whether everyone is ready, and then follows the step from lobby to searching to match. When the
 * party becomes ready, the leader's panel starts the search, and the other members join the match
 * it publishes. Disconnect and search callbacks are not tied to a panel, so they look up the
 * enabled one through currentController. Leaving or disbanding clears prevState, so that a new
 * party's first state is not read as a change.
 */
#include "game/social/ui/PartyUIController.h"

#include <array>

#include "core/Schedule.h"
#include "core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/ui/MenuModels.h"
#include "game/social/FriendRequestManager.h"
#include "game/social/SocialPresenceManager.h"

namespace vm {
namespace {

// Stands in when the remote setting is zero or negative.
constexpr int kDefaultTrophySafetyNet = 50;
/// What the local member's record follows while the panel is shown.
constexpr std::array<std::pair<const char*, void (PartyManager::*)()>, 5> kPlayerChanges{{
    {"NameChanged", &PartyManager::UpdateName},
    {"JoinedOrLeftGuild", &PartyManager::UpdateGuildChanged},
    {"WeaponChanged", &PartyManager::UpdateWeapon},
    {"OutfitChanged", &PartyManager::UpdateOutfit},
    {"PlayerInitialized", &PartyManager::UpdateTrophies},
}};

// Does not test for null. Callers that may run without a manager, such as OnDisable, test
// PartyManager::inst first.
PartyManager& Party() {
    return *PartyManager::inst;
}

void ForgetMatchReconnect() {
    if (RaidNetworkController::inst) RaidNetworkController::inst->ClearReconnectInfo(false);
}

void ShowTexts(const std::vector<Ref<Label>>& texts, const std::string& text) {
    for (const Ref<Label>& label : texts) {
        if (label) label->SetPlainText(text);
    }
}

void ShowAll(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& object : objects) {
        if (object) object->SetActive(shown);
    }
}

void LogPartyEvent(const std::string& name, const std::string& partyId) {
    AnalyticsManager::LogEvent(name, "party_id", partyId);
}

/// Invokes one of the two by the flag, and gives the flag.
bool Mark(bool flag, const BetterEvent& whenSet, const BetterEvent& whenClear) {
    (flag ? whenSet : whenClear).Invoke();
    return flag;
}

}  // namespace

VM_DESCRIBE_RECORD(PlayerInfo) {
    VM_FIELDS(names, guildNames, playerObject, friendRequestButton, objectsToShow, playerRender, leader,
              isInGuild, isNotInGuild, hasJoined, hasLeft, markedReady, markedNotReady, markedConnected,
              markedNotConnected, markedInMatch, markedNotInMatch, onIsFriend, onFriendRequestSent,
              onFriendRequestAvailable);
}

VM_DESCRIBE(PartyUIController, PCGBehaviour) {
    VM_FIELDS(currentPartyIdText, partyIdInput, partyViews, hiddenPartyViews, localPlayer, otherPlayers,
              OnJoiningEvent, OnJoiningFailed, OnJoinedEvent, OnJoinedWithCodeEvent,
              OnJoinFailedRoomNotFoundEvent, OnJoinFailedRoomVersionMismatchEvent, OnJoinFailedRoomFullEvent,
              OnJoinFailedInitialConnectEvent, OnJoinFailedUnkownEvent, OnCreatedEvent,
              OnCreateFailedInitialConnectEvent, OnReconnectSuccessEvent, OnDisbandEvent,
              OnLeaderStartingEvent, OnLeaderFailedEvent, OnJoiningMatchEvent, OnJoiningMatchFailedEvent,
              OnLeavePartyEvent, OnAllPlayerReady, OnAllPlayerNotReady, OnInParty, OnNotInParty);
    // Both names are overloaded, so the signature is given to pick the form without arguments.
    VM_ACTION_OVERLOAD(CreateParty, void());
    VM_ACTION_OVERLOAD(JoinParty, void());
    VM_ACTIONS(LeaveParty, SetReady, ToggleReady, DebugMarkReady, DebugMarkNotReady, LeaderStartMatchSearch,
               RefreshPartyState, OnPartyVisible, OnPartyHidden);
}

// Showing and hiding.

void PartyUIController::OnEnable() {
    // Lets the disconnect and search callbacks reach whichever panel is enabled when they run,
    // rather than the one that started the call.
    currentController = this;
    for (const auto& [name, update] : kPlayerChanges)
        EventManager::StartListening(name, {PartyManager::inst, update});
    ListenToFriends(true);
    // OnEnable runs each time the panel is shown, but the click listener is never removed, so
    // initialized lets it be added only once; otherwise one tap would send several requests. The
    // listener keeps the slot's index, not a uid, so it uses whoever is in the slot when tapped.
    for (std::size_t i = 0; i < otherPlayers.size(); ++i) {
        PlayerInfo& slot = otherPlayers[i];
        if (slot.friendRequestButton && !std::exchange(slot.initialized, true))
            slot.friendRequestButton->OnClick.Add({this, [this, i] { SendFriendRequest(i); }});
    }
    if (!PartyManager::inst || !Party().IsInParty()) {
        partyId.clear();
        return ShowInParty(false);
    }
    // The party outlived the hidden panel, so it is taken up again. Callbacks and flags must be
    // set before ForceUpdate, because the state that follows consumes flagSendJoinEvent to raise
    // the join events. Clearing okToSearchForMatch lets a party that is already ready be announced
    // anew.
    Party().SetUpdateCallback({this, &PartyUIController::HandleState},
                              {this, &PartyUIController::HandleDisband});
    ShowCode(Party().GetPartyId());
    ShowInParty(true);
    flagSendJoinEvent = true;
    okToSearchForMatch = false;
    Party().SetStateLobby();
    Party().ForceUpdate();
}

void PartyUIController::ListenToFriends(bool listen) {
    // The same listener value serves to add and to remove, which is how Remove finds the entry. A
    // manager that does not exist is skipped.
    const Signal<>::Listener refresh{this, &PartyUIController::HandleFriendsChanged};
    for (Signal<>* signal :
         {FriendRequestManager::inst ? &FriendRequestManager::inst->OnIncomingRequestsRefresh : nullptr,
          SocialPresenceManager::inst ? &SocialPresenceManager::inst->OnDataRefresh : nullptr}) {
        if (!signal) continue;
        if (listen) {
            signal->Add(refresh);
        } else {
            signal->Remove(refresh);
        }
    }
}

// Friend status is worked out while the slots are filled, so a fresh party update is what redraws
// it.
void PartyUIController::HandleFriendsChanged() {
    if (PartyManager::inst && Party().IsInParty()) Party().ForceUpdate();
}

void PartyUIController::SendFriendRequest(std::size_t slotIndex) {
    if (!FriendRequestManager::inst) return;
    FriendRequestManager::inst->SendFriendRequest(
        otherPlayers[slotIndex].uid,
        {this, [this, slotIndex] {
             // The event comes one frame after the manager's callback, and thus after anything
             // else that callback's frame does to the slot.
             Timers::NextFrame(
                 {this, [this, slotIndex] { otherPlayers[slotIndex].onFriendRequestSent.Invoke(); }});
         }});
}

// Hiding the panel does not leave the party; it only stops listening, and OnEnable takes the party
// up again.
void PartyUIController::OnDisable() {
    if (PartyManager::inst) Party().SetUpdateCallback({}, {});
    ListenToFriends(false);
    for (const auto& [name, update] : kPlayerChanges)
        EventManager::StopListening(name, {PartyManager::inst, update});
    // Another panel may have been enabled before this one was disabled. Its registration must then
    // stay.
    if (currentController == this) currentController = nullptr;
}

// The events are raised while the party views are still as they were on the way out, and already
// active on the way in, so handlers living in those views can respond.
void PartyUIController::ShowInParty(bool inParty) {
    if (!inParty) OnNotInParty.Invoke();
    ShowAll(partyViews, inParty);
    ShowAll(hiddenPartyViews, !inParty);
    if (inParty) OnInParty.Invoke();
}

void PartyUIController::ShowCode(const std::string& code) {
    partyId = code;
    if (partyIdInput) partyIdInput->SetText(code);
    if (currentPartyIdText) currentPartyIdText->SetPlainText(code);
}

// Clears the display only. The caller sees to the party itself, as LeaveParty does before calling
// this.
void PartyUIController::clearPartyInfo() {
    ShowCode("");
    ShowInParty(false);
    DisableSlot(localPlayer);
    for (PlayerInfo& slot : otherPlayers) DisableSlot(slot);
}

// hasLeft is raised before the objects are switched off, so that its handlers still run on active
// objects. It is also raised for slots that were empty already, so handlers must bear repeats.
void PartyUIController::DisableSlot(PlayerInfo& slot) {
    slot.ready = false;
    slot.visible = false;
    if (slot.playerRender) slot.playerRender->ResetState();
    slot.hasLeft.Invoke();
    ShowAll(slot.objectsToShow, false);
    if (slot.playerObject) slot.playerObject->SetActive(false);
}

// Creating and joining.

void PartyUIController::CreateParty() {
    CreateParty({});
}

void PartyUIController::CreateParty(Action onCreated) {
    ForgetMatchReconnect();
    ShowCode("");
    OnJoiningEvent.Invoke();
    // Reset for each attempt: the disconnect handler uses it to tell a failed attempt from the
    // loss of a working party.
    establishedConnection = false;
    const auto connected = [this, onCreated] {
        if (onCreated) onCreated();
        establishedConnection = true;
        ShowInParty(true);
        OnJoinedEvent.Invoke();
        OnCreatedEvent.Invoke();
        // ShowCode also stores the id in partyId, which the analytics line below reads, so the
        // order matters.
        ShowCode(Party().GetPartyId());
        LogPartyEvent("party_create", partyId);
    };
    // The disconnect handler has no owner, so it can run after this panel is gone. The other
    // callbacks belong to the panel.
    Party().CreateParty({this, connected}, {this, &PartyUIController::HandleState},
                        Unowned([](std::string reason) { HandleCreateDisconnect(reason); }),
                        {this, &PartyUIController::HandleDisband});
}

void PartyUIController::HandleCreateDisconnect(const std::string& reason) {
    const Ref<PartyUIController> panel = currentController;
    if (panel) panel->OnJoiningFailed.Invoke();
    // A party that had been connected is only logged as closed here, and its stored reconnect data
    // is dropped. Only an attempt that never connected raises the create failure and clears the
    // panel.
    if (establishedConnection) {
        ForgetMatchReconnect();
        return Log::Info("Party Closed: {}", reason);
    }
    if (!panel) return;
    panel->OnCreateFailedInitialConnectEvent.Invoke();
    panel->clearPartyInfo();
}

void PartyUIController::JoinParty() {
    // Without an input field the code is empty. Only this form trims; callers of the other one
    // pass the code as it should be sent.
    JoinParty(partyIdInput ? Text::Trim(partyIdInput->GetText()) : "", {});
}

// A current party is left first, which raises its leave event and clears the panel before the new
// attempt is announced.
void PartyUIController::JoinParty(const std::string& code, Action onConnectComplete) {
    if (Party().IsInParty()) LeaveParty();
    ForgetMatchReconnect();
    partyId = code;
    establishedConnection = false;
    OnJoiningEvent.Invoke();
    const auto connected = [this, onConnectComplete] {
        establishedConnection = true;
        ShowInParty(true);
        OnJoinedEvent.Invoke();
        OnJoinedWithCodeEvent.Invoke();
        if (onConnectComplete) onConnectComplete();
        ShowCode(Party().GetPartyId());
        LogPartyEvent("party_join", partyId);
    };
    // The code is upper-cased only for the request: typed as " ab12 ", it is trimmed to "ab12" and
    // sent as "AB12". On connecting, ShowCode replaces it with the id the manager gives.
    Party().JoinParty(Text::ToUpper(code), {this, connected}, {this, &PartyUIController::HandleState},
                      Unowned([](std::string reason) { HandleJoinDisconnect(reason); }),
                      {this, &PartyUIController::HandleDisband});
}

void PartyUIController::HandleJoinDisconnect(const std::string& reason) {
    ForgetMatchReconnect();
    const Ref<PartyUIController> panel = currentController;
    if (panel) panel->OnJoiningFailed.Invoke();
    Log::Info("Party Closed: {}", reason);
    if (!panel) return;
    // The cause is picked by searching the reason text, case-sensitively, and the first match
    // wins: a reason with both "not found" and "version" counts as not found. If nothing matches,
    // establishedConnection decides between an unknown failure and a failed first connection.
    const auto has = [&](std::string_view part) { return reason.find(part) != std::string::npos; };
    if (has("not found") || has(PartyManager::kInvalidCode)) {
        panel->OnJoinFailedRoomNotFoundEvent.Invoke();
    } else if (has("version")) {
        panel->OnJoinFailedRoomVersionMismatchEvent.Invoke();
    } else if (has("full")) {
        panel->OnJoinFailedRoomFullEvent.Invoke();
    } else {
        (establishedConnection ? panel->OnJoinFailedUnkownEvent : panel->OnJoinFailedInitialConnectEvent)
            .Invoke();
    }
    panel->clearPartyInfo();
}

void PartyUIController::LeaveParty() {
    // Logged before leaving, while the manager can still tell the role and the party id.
    LogPartyEvent(Party().IsPlayerLeader() ? "party_disband" : "party_leave", Party().GetPartyId());
    Party().LeaveParty();
    // HandleState compares against prevState to see a step in the match flow. Left in place, the
    // old party's state would make the next party's first update look like such a step.
    prevState.reset();
    OnLeavePartyEvent.Invoke();
    clearPartyInfo();
}

// The party has ended from outside, so unlike LeaveParty this does not call the manager; it only
// resets the panel.
void PartyUIController::HandleDisband() {
    prevState.reset();
    OnDisbandEvent.Invoke();
    clearPartyInfo();
}

// Ready.

void PartyUIController::SetReady(bool ready) {
    // A leader alone is offered a solo game instead of being marked ready, as the party search
    // needs two members. Confirming starts ordinary play. Taking ready back, or being ready in a
    // larger party, goes straight to the manager.
    if (ready && Party().IsPlayerLeader() && Party().GetPartySize() == 1) {
        using LocalizationUtilities::TryGetTranslation;
        GameController::inst->ShowSimplePopup(
            TryGetTranslation("Party_Start_Solo_Title"), TryGetTranslation("Party_Start_Solo_Message"),
            TryGetTranslation("Party_Start_Solo_Confirm"), TryGetTranslation("Party_Start_Solo_Cancel"),
            [] { GameController::inst->HandleOnPlay(); });
        return;
    }
    Party().SetReady(ready);
}

void PartyUIController::ToggleReady() {
    // Flips the value from the last party state shown, not the last one sent. Two taps before an
    // update arrives send the same value twice.
    SetReady(!localPlayer.ready);
}

void PartyUIController::DebugMarkReady() {
    // Goes to the manager directly, without the solo question that SetReady may ask.
    if (ApplicationConstants::DevelopmentBuild) Party().SetReady(true);
}

void PartyUIController::DebugMarkNotReady() {
    if (ApplicationConstants::DevelopmentBuild) Party().SetReady(false);
}

void PartyUIController::LeaderStartMatchSearch() {
    if (okToSearchForMatch && Party().IsPlayerLeader()) Party().SetStateSearching();
}

void PartyUIController::RefreshPartyState() {
    Party().ForceUpdate();
}

// Slots raise hasJoined only while the party is visible, so an update is forced to raise it for
// the members already there.
void PartyUIController::OnPartyVisible() {
    partyVisible = true;
    Party().ForceUpdate();
}

void PartyUIController::OnPartyHidden() {
    partyVisible = false;
}

// Following the node.

void PartyUIController::HandleState(const PartyState& state) {
    // Set only when the panel takes up an existing party. The exchange clears it, so later states
    // do not repeat the events.
    if (std::exchange(flagSendJoinEvent, false)) {
        OnJoinedEvent.Invoke();
        if (Party().IsPlayerLeader()) OnCreatedEvent.Invoke();
        OnReconnectSuccessEvent.Invoke();
    }
    const std::string localId = PlayerManager::inst->GetUID();
    bool allReady = true;
    std::size_t slotIndex = 0;
    // Others fill the slots in the order of the player list, so a slot is not bound to a person:
    // if A, B and C are shown and A leaves, B moves to the first slot. Members beyond the last
    // slot are not shown, but they still count towards readiness.
    for (const auto& [uid, member] : state.players) {
        allReady = allReady && member.isReady;
        if (uid == localId) {
            Log::Info("Player isReady: {}", member.isReady);
            FillSlot(localPlayer, member, true);
        } else if (slotIndex < otherPlayers.size()) {
            FillSlot(otherPlayers[slotIndex++], member, false);
        }
    }
    for (; slotIndex < otherPlayers.size(); ++slotIndex) {
        PlayerInfo& slot = otherPlayers[slotIndex];
        if (partyVisible) {
            slot.hasLeft.Invoke();
            slot.visible = false;
        }
        DisableSlot(slot);
        slot.ready = false;
        // Forgets the look of the last occupant. DisableSlot has reset the render, so the next
        // member must differ from the stored values for Dress to draw them, even when it is the
        // same person returning.
        slot.tier = -1;
        slot.weaponId = slot.head = slot.body = slot.trail = slot.attachment = "";
    }
    UpdateReadiness(allReady, static_cast<int>(state.players.size()), state.leaderUid == localId);
    // The first state only sets the baseline; match steps are followed from the second on.
    // prevState is replaced after the comparison.
    if (prevState && prevState->state != state.state) FollowMatchFlow(state);
    prevState = state;
}

// Runs for each member on each state, and raises its events whether or not anything changed.
// Handlers must therefore stand being called again with the same result.
void PartyUIController::FillSlot(PlayerInfo& slot, const PartyPlayerState& member, bool isLocal) {
    slot.uid = member.uid;
    ShowTexts(slot.names, member.name);
    ShowTexts(slot.guildNames, member.guildName);
    (member.guildId.empty() ? slot.isNotInGuild : slot.isInGuild).Invoke();
    if (slot.leader) slot.leader->SetActive(member.uid == Party().GetLeaderUid());
    if (slot.playerObject) slot.playerObject->SetActive(true);
    ShowAll(slot.objectsToShow, true);
    Mark(member.inMatch, slot.markedInMatch, slot.markedNotInMatch);
    if (partyVisible) {
        slot.visible = true;
        slot.hasJoined.Invoke();
    }
    slot.ready = Mark(member.isReady, slot.markedReady, slot.markedNotReady);
    slot.connected = Mark(member.isConnected, slot.markedConnected, slot.markedNotConnected);
    // A record that names no weapon yet is dressed once it does, rather than looked up by an empty name.
    if (!member.weaponId.empty()) Dress(slot, member, isLocal);
    slot.tier = member.tier;
    slot.inMatch = member.inMatch;
    if (!isLocal) ShowFriendState(slot);
}

void PartyUIController::Dress(PlayerInfo& slot, const PartyPlayerState& member, bool isLocal) {
    // Compared with the look stored last time, before it is overwritten below, so an update that
    // only changes readiness does not call SetWeapon again. The local player's look is stored but
    // not rendered here.
    const bool looksOther = member.weaponId != slot.weaponId || member.head != slot.head ||
                            member.body != slot.body || member.trail != slot.trail ||
                            member.attachment != slot.attachment;
    if (!isLocal && slot.playerRender && looksOther) {
        slot.playerRender->SetWeapon(member.weaponId, member.head, member.body, member.trail,
                                     member.attachment);
    }
    slot.weaponId = member.weaponId;
    slot.head = member.head;
    slot.body = member.body;
    slot.trail = member.trail;
    slot.attachment = member.attachment;
}

// Friendship is tested first. The last case covers everyone to whom no request can be sent,
// including when there is no request manager, so the button is then shown as already used.
void PartyUIController::ShowFriendState(const PlayerInfo& slot) {
    if (SocialPresenceManager::inst && SocialPresenceManager::inst->IsPlayerAFriend(slot.uid)) {
        slot.onIsFriend.Invoke();
    } else if (FriendRequestManager::inst && FriendRequestManager::inst->CanSendFriendRequest(slot.uid)) {
        slot.onFriendRequestAvailable.Invoke();
    } else {
        slot.onFriendRequestSent.Invoke();
    }
}

// Raises events only when okToSearchForMatch changes. One ready member raises nothing; a second
// ready one raises OnAllPlayerReady and starts the leader's search once; a third who joins unready
// raises OnAllPlayerNotReady. If one of two ready members leaves, the count falls to 1 and the
// not-ready event follows too.
void PartyUIController::UpdateReadiness(bool allReady, int memberCount, bool isLeader) {
    const bool wasOk = okToSearchForMatch;
    if (!allReady) {
        okToSearchForMatch = false;
        if (wasOk) OnAllPlayerNotReady.Invoke();
        return;
    }
    okToSearchForMatch = memberCount >= 2;
    if (!wasOk && okToSearchForMatch) {
        OnAllPlayerReady.Invoke();
        if (isLeader) HandleStartSearch();
    } else if (wasOk && memberCount < 2) {
        OnAllPlayerNotReady.Invoke();
    }
}

// okToJoinMatch carries the decision made on Searching to the later steps: on Match it permits
// joining, and on Lobby it means that a search the player was part of came to nothing.
void PartyUIController::FollowMatchFlow(const PartyState& state) {
    switch (state.state) {
        case PartySearchState::Lobby:
            if (okToJoinMatch) OnLeaderFailedEvent.Invoke();
            okToJoinMatch = false;
            joiningMatch = false;
            Party().SetInMatch(false);
            break;
        case PartySearchState::Searching:
            okToJoinMatch = Party().IsPlayerInMatchList(PlayerManager::inst->GetUID());
            // A member left out of the match list does not follow this search, so the later Match
            // step passes them by as well.
            if (!okToJoinMatch) break;
            Party().SetInMatch(true);
            OnLeaderStartingEvent.Invoke();
            break;
        case PartySearchState::Match:
            // The leader gets into the match through the search itself. joiningMatch keeps a
            // member from joining twice, and stays set after success until the party returns to
            // the lobby.
            if (!Party().IsPlayerLeader() && okToJoinMatch && !joiningMatch) JoinLeadersMatch(state);
            break;
    }
}

void PartyUIController::JoinLeadersMatch(const PartyState& state) {
    Party().SetInMatch(true);
    OnJoiningMatchEvent.Invoke();
    joiningMatch = true;
    GameController::inst->HandlePartyPlay(state.matchHost, state.matchId,
                                          {this, [this] {
                                               // A member who cannot get into the match leaves the
                                               // party altogether.
                                               joiningMatch = false;
                                               OnJoiningMatchFailedEvent.Invoke();
                                               LeaveParty();
                                           }});
}

// The leader's search.

void PartyUIController::HandleStartSearch() {
    LogPartyEvent("party_match_start", Party().GetMatchMatchId());
    OnLeaderStartingEvent.Invoke();
    const PlayerManager& player = *PlayerManager::inst;
    const PartyState& state = Party().GetState();
    int tier = player.GetCurrentTier();
    int trophySum = 0;
    int mostTrophies = 0;
    // At least 1, so that the division below holds for an empty player list.
    const int members = std::max<int>(1, static_cast<int>(state.players.size()));
    for (const auto& [uid, member] : state.players) {
        // The party searches at the highest tier of its members, starting from the player's own.
        tier = std::max(tier, member.tier);
        trophySum += member.trophies / members;
        mostTrophies = std::max(mostTrophies, member.trophies);
    }
    int safetyNet = player.GetRemoteConfigManager()->GetInt("MATCHMAKE_TROPHY_SAFETY_NET");
    if (safetyNet <= 0) safetyNet = kDefaultTrophySafetyNet;
    // Takes the average or the best member's trophies less the safety net, whichever is higher, so
    // weak members cannot pull a strong one far down. With 1000, 400 and 101 trophies the sum is
    // 333 + 133 + 33 = 499, each share rounded down; with a net of 50 the result is 950. With 520
    // and 500 it is the average, 510, as 520 - 50 is only 470.
    const int trophies = std::max(trophySum, mostTrophies - safetyNet);

    Party().SetStateSearching();
    // The match is published to the party before the leader's own connection is finalized. Nothing
    // is captured, so this works without the panel, and the connection is finalized even if the
    // party manager is gone.
    const auto gotMatch = [](std::string host, std::string matchId, Action finalizeConnection) {
        if (PartyManager::inst) Party().SetMatchInfo(host, matchId);
        finalizeConnection();
    };
    // A search the user cancelled raises no failure event, but either way the party goes back to
    // the lobby, which is what tells the members that the search ended.
    const auto failed = [](bool userCancelled) {
        const Ref<PartyUIController> panel = currentController;
        if (!userCancelled && panel) panel->OnCreateFailedInitialConnectEvent.Invoke();
        if (PartyManager::inst) Party().SetStateLobby();
    };
    GameController::inst->HandlePlayWithReservations(tier, trophies, Party().GetOtherPartyMembersUIDs(),
                                                     gotMatch, failed);
}

// The bubble.

VM_DESCRIBE(PartyBubbleUIController, PCGBehaviour) {
    VM_FIELDS(OnConnected, OnDisconnected, OnReady, OnNotReady);
    VM_ACTIONS(SetConnected, SetReady);
}

// Raises the events for the stored values without waiting for a change, so what they drive matches
// the flags each time the bubble is shown.
void PartyBubbleUIController::OnEnable() {
    Mark(connected, OnConnected, OnDisconnected);
    Mark(ready, OnReady, OnNotReady);
}

void PartyBubbleUIController::SetConnected(bool value) {
    // The exchange stores the new value and gives the old one, so setting the same value twice
    // raises only one event.
    if (std::exchange(connected, value) != value) Mark(value, OnConnected, OnDisconnected);
}

void PartyBubbleUIController::SetReady(bool value) {
    if (std::exchange(ready, value) != value) Mark(value, OnReady, OnNotReady);
}

}  // namespace vm
