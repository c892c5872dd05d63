// The lobby invites, for the files that instantiate them for one kind of lobby.
#pragma once

#include "engine/ui/Label.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/social/LobbyInvites.h"
#include "game/social/SocialPresenceManager.h"
#include "online/DocumentTypes.h"

namespace vm {
namespace LobbyInvitesDetail {

// Empty without a player manager, which startListener and ClearMyInvite treat as a player not yet
// known.
inline std::string LocalUid() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
}

inline double AgeSeconds(DateTime sentAt) {
    return Time::UtcNow().SecondsSince(sentAt);
}

}  // namespace LobbyInvitesDetail

// The manager.

template <class Kind>
void LobbyInviteManager<Kind>::OnCreate() {
    // The cast holds only if Kind::Manager derives from this template for the same Kind.
    ReplaceInstance(Kind::Manager::inst, static_cast<typename Kind::Manager*>(this));
    DontDestroyOnLoad(GetObject());
}

template <class Kind>
void LobbyInviteManager<Kind>::OnEnable() {
    EventManager::StartListening("PlayerInitialized", {this, &LobbyInviteManager::HandlePlayerInitialized});
}

template <class Kind>
void LobbyInviteManager<Kind>::OnDisable() {
    EventManager::StopListening("PlayerInitialized", {this, &LobbyInviteManager::HandlePlayerInitialized});
}

template <class Kind>
void LobbyInviteManager<Kind>::OnApplicationPause(bool isPaused) {
    // After a resume startListener checks the flag and the uid again, so coming back before the
    // player is initialized starts nothing.
    if (isPaused) return StopListener();
    startListener();
}

template <class Kind>
void LobbyInviteManager<Kind>::HandlePlayerInitialized() {
    isOkToListen = true;
    startListener();
}

template <class Kind>
void LobbyInviteManager<Kind>::Invite(const std::string& playerUid, const std::string& lobbyId,
                                      Action onComplete, Action onErrorPendingInvite) {
    // The transaction captures this by value, so it does not depend on the locals of this call.
    const Dict invite{{Kind::kInviter, LobbyInvitesDetail::LocalUid()},
                      {Kind::kName, PlayerManager::inst->GetNickname()},
                      {Kind::kLobby, lobbyId},
                      {Kind::kTime, ServerTimestamp()}};
    const auto writeIntoFreeSlot = [invite](DocumentTransaction& slot) {
        const Dict data = slot.Snapshot.Data;
        // Free means that the document exists and its inviter is an empty string. A missing
        // document, a missing key or a value of another type refuses the invite, just as another
        // inviter's uid does.
        if (!slot.Snapshot.Exists || !data[Kind::kInviter].IsString() ||
            !data.GetString(Kind::kInviter).empty())
            return false;
        slot.Update(invite);
        return true;
    };
    Documents::RunTransaction(Kind::kCollection, playerUid, Unowned(writeIntoFreeSlot))
        .Then(Unowned([lobbyId, onComplete, onErrorPendingInvite](const Task<bool>& written) {
            // A failed transaction and a taken slot end in the same callback. Failure is tested
            // first, as there is a result to read only when the transaction went through.
            if (written.Failure() || !written.Result())
                return onErrorPendingInvite ? onErrorPendingInvite() : void();
            AnalyticsManager::LogEvent(Kind::kSentEvent, Kind::kLobbyParameter, lobbyId);
            if (onComplete) onComplete();
        }));
}

template <class Kind>
void LobbyInviteManager<Kind>::ClearMyInvite() const {
    const std::string uid = LobbyInvitesDetail::LocalUid();
    if (uid.empty()) return;
    // Nobody waits for it, and it may go out as the game starts afresh, before the player is signed in again:
    // it is then refused, and the slot keeps an invite that is old by then.
    Documents::Update(Kind::kCollection, uid, {{Kind::kInviter, ""}, {Kind::kName, ""}, {Kind::kLobby, ""}})
        .Then(Unowned([](const Task<>& write) {
            if (write.IsFaulted())
                Log::Warning("The player's invite slot was not cleared: {}", MessageOf(write.Failure()));
        }));
}

template <class Kind>
bool LobbyInviteManager<Kind>::IsOkToInvitePlayer(const std::string& playerId) const {
    // The list is as old as the last outgoing snapshot. An invite sent since then may be missing
    // from it, but the transaction in Invite still refuses the slot while it is taken.
    return std::ranges::count(outgoingInvitedPlayers, playerId) == 0;
}

template <class Kind>
void LobbyInviteManager<Kind>::startListener() {
    const std::string uid = LobbyInvitesDetail::LocalUid();
    if (!isOkToListen || uid.empty()) return;
    // The incoming side is one document, named by the local uid; the outgoing side is a query over
    // the slots whose inviter is that uid. Each is started only if it is missing, so repeated
    // calls are harmless.
    if (!incomingListener) {
        incomingListener =
            Documents::Listen(Kind::kCollection, uid, {this, &LobbyInviteManager::HandleIncoming});
    }
    if (!outgoingListener) {
        outgoingListener =
            Documents::Listen(DocumentQuery::WhereEqual(Kind::kCollection, Kind::kInviter, uid),
                              {this, &LobbyInviteManager::HandleOutgoing});
    }
}

template <class Kind>
void LobbyInviteManager<Kind>::StopListener() {
    incomingListener.Stop();
    outgoingListener.Stop();
}

template <class Kind>
void LobbyInviteManager<Kind>::HandleIncoming(const DocumentSnapshot& slot) {
    const Dict data = slot.Data;
    // Cleared first, so a slot that is free or does not exist leaves no invite behind. The signal
    // below is raised in that case too, which is how the popup learns to hide.
    incomingInvite.reset();
    if (slot.Exists && !data.GetString(Kind::kInviter).empty()) {
        // A time that the server has yet to fill counts as now.
        const DateTime sentAt =
            data[Kind::kTime].IsTimestamp() ? data[Kind::kTime].AsDateTime() : Time::UtcNow();
        // Filled by position: inviter's uid, name, lobby id, time. A record type with another
        // order of fields would mix them up.
        incomingInvite = Incoming{data.GetString(Kind::kInviter), data.GetString(Kind::kName),
                                  data.GetString(Kind::kLobby), sentAt};
    }
    OnIncomingInvitesRefresh.Invoke();
}

template <class Kind>
void LobbyInviteManager<Kind>::HandleOutgoing(const std::vector<DocumentSnapshot>& slots) {
    outgoingInvitedPlayers.clear();
    // A slot is named by its owner's uid, so its id is the invited player. Once the inviter key is
    // emptied the slot drops out of the query and so out of this list.
    for (const DocumentSnapshot& slot : slots) outgoingInvitedPlayers.push_back(slot.Id);
    OnOutgoingInvitesRefresh.Invoke();
}

// The invitee's popup.

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::OnEnable() {
    if (!Kind::Manager::inst) return;
    Kind::Manager::inst->OnIncomingInvitesRefresh.Add({this, &IncomingLobbyInviteUIController::Rebuild});
    // An invite may have arrived while the popup was disabled, and no signal will repeat it.
    Rebuild();
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::OnDisable() {
    if (Kind::Manager::inst)
        Kind::Manager::inst->OnIncomingInvitesRefresh.Remove(
            {this, &IncomingLobbyInviteUIController::Rebuild});
}

template <class Kind>
bool IncomingLobbyInviteUIController<Kind>::IsExpired() const {
    // At 59 seconds the invite still stands, at 60 it is expired. With nothing shown the answer is
    // false.
    return shownInvite && LobbyInvitesDetail::AgeSeconds(shownInvite->InviteTime) >=
                              LobbyInviteManager<Kind>::kInviteLifetimeSeconds;
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::Rebuild() {
    // A copy, so the popup can drop its invite without touching the manager's.
    shownInvite = Kind::Manager::inst->GetIncomingInvite();
    if (!shownInvite) return OnHideInvite.Invoke();
    // An invite that is already too old, such as one left from an earlier session, is dropped
    // before it is ever shown.
    if (IsExpired()) return IgnoreInvite();
    OnShowInvite.Invoke();
    for (const Ref<Label>& text : PlayerNameTexts) {
        if (text) text->SetPlainText(shownInvite->PlayerName);
    }
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::Update() {
    checkCooldown -= Time::Delta();
    // The cooldown goes on falling while nothing is shown, so a new invite is checked in the next
    // frame and then about once a second.
    if (checkCooldown > 0 || !shownInvite) return;
    checkCooldown = 1;
    if (IsExpired()) IgnoreInvite();
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::IgnoreInvite() {
    if (ShouldClearInviteOnIgnore) Kind::Manager::inst->ClearMyInvite();
    // Keeps Update from ignoring the same invite again each second.
    shownInvite.reset();
    OnHideInvite.Invoke();
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::AcceptInvite() {
    if (!shownInvite) return;
    // Outside a lobby there is nothing to leave, so the join needs no confirmation.
    if (!Kind::IsInLobby()) return Join();
    GameController::inst->ShowSimplePopup(
        LocalizationUtilities::TryGetTranslation("Join_Friend"),
        LocalizationUtilities::TryGetTranslation("Join_Friend_Confirm_Party_Switch"), CommonUILoc::Confirm(),
        CommonUILoc::Cancel(), {this, [this] { Join(); }});
}

template <class Kind>
void IncomingLobbyInviteUIController<Kind>::Join() {
    // Tested again because the invite can expire or be withdrawn while the confirmation is open.
    if (!shownInvite) return;
    // Copied out, because shownInvite is reset below and the completion needs the id later.
    const std::string lobbyId = (*shownInvite).*Kind::kLobbyId;
    const auto onJoined = Unowned([lobbyId] {
        AnalyticsManager::LogEvent(Kind::kAcceptedEvent, Kind::kLobbyParameter, lobbyId);
        // The slot is freed only after the join. Freed earlier, it would leave the inviter's list
        // before the invitee is in the lobby, and the inviter would be told of a refusal.
        if (Kind::Manager::inst) Kind::Manager::inst->ClearMyInvite();
    });
    // With no screen to join through, the invite stays on show and can be accepted again.
    if (!Kind::Join(lobbyId, onJoined)) return;
    shownInvite.reset();
    OnHideInvite.Invoke();
}

// The declined notice.

template <class Kind>
void LobbyInviteDeclinedUIController<Kind>::OnEnable() {
    if (!Kind::Manager::inst) return;
    Kind::Manager::inst->OnOutgoingInvitesRefresh.Add({this, &LobbyInviteDeclinedUIController::Rebuild});
    // The list from before a disable is kept, so an invite declined in the meantime is noticed
    // here.
    Rebuild();
}

template <class Kind>
void LobbyInviteDeclinedUIController<Kind>::OnDisable() {
    if (Kind::Manager::inst)
        Kind::Manager::inst->OnOutgoingInvitesRefresh.Remove(
            {this, &LobbyInviteDeclinedUIController::Rebuild});
}

template <class Kind>
void LobbyInviteDeclinedUIController<Kind>::Rebuild() {
    const std::vector<std::string>& current = Kind::Manager::inst->GetOutgoingInvitedPlayerIds();
    // Outside a lobby no notice is given, but the list is still brought up to date below, so those
    // invites are not reported later.
    if (Kind::IsInLobby()) {
        for (const std::string& uid : outgoingInviteList) {
            // If the list was a, b and is now b, then a's slot has let go of the invite: a is
            // either in the lobby or has declined. An invite that ran out and was cleared counts
            // as declined too.
            if (std::ranges::find(current, uid) != current.end() || Kind::IsPlayerInLobby(uid)) continue;
            const PlayerPresenceData* player =
                SocialPresenceManager::inst ? SocialPresenceManager::inst->GetPlayerInfoById(uid) : nullptr;
            // Without a known name there is no notice, and none follows later, as the list is
            // replaced below.
            if (!player || player->PlayerName.empty()) continue;
            for (const Ref<Label>& text : PlayerNameTexts) {
                if (text) text->SetPlainText(player->PlayerName);
            }
            OnInviteDeclined.Invoke();
        }
    }
    // Must come after the loop, which compares the earlier list with the new one. On the first run
    // the earlier list is empty and nothing is reported.
    outgoingInviteList = current;
}

}  // namespace vm
