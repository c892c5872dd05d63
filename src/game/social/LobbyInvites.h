// Lobby invites. Each player has one invite slot for each kind of lobby: a document named by the player's
// uid, which the backend creates free and which holds at most one pending invite. A sender writes an invite
// only into a free slot, in a transaction, so a second inviter is refused while one is pending. The invitee
// sees a popup for a minute; the inviter watches which slots hold its invites.
//
// One kind of lobby is a `Kind`: the slot's collection and keys, the analytics names, and how to ask about
// and join the lobby. Its members are `Manager` (the manager class), `Incoming` (the invite record, whose
// fields are the inviter's uid and name, the lobby's id and the time, in that order), `kLobbyId` (the
// record's lobby id member), `kCollection`, the keys `kInviter`, `kName`, `kLobby`, `kTime`, the analytics
// `kSentEvent`, `kAcceptedEvent` and their parameter `kLobbyParameter`, and static `IsInLobby` (),
// `IsPlayerInLobby` (uid), `Join` (lobby id, completion) → bool, which is false when no screen of the lobby
// is open to join it.
#pragma once

#include "core/Signal.h"
#include "core/Time.h"
#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "online/Documents.h"

namespace vm {

class Label;

/// Sends invites of one kind, frees the local player's slot, and listens to it and to the slots that hold the
/// local player's invites. Kept across scene loads.
template <class Kind>
class LobbyInviteManager : public PCGBehaviour {
public:
    using Incoming = typename Kind::Incoming;

    /// The life of an invite; the popup applies it.
    static constexpr double kInviteLifetimeSeconds = 60;

    Signal<> OnIncomingInvitesRefresh;
    Signal<> OnOutgoingInvitesRefresh;

    /// Exactly one of the two callbacks runs.
    void Invite(const std::string& playerUid, const std::string& lobbyId, Action onComplete,
                Action onErrorPendingInvite);
    /// Not awaited. The time of the last invite stays.
    void ClearMyInvite() const;
    bool IsOkToInvitePlayer(const std::string& playerId) const;
    const std::vector<std::string>& GetOutgoingInvitedPlayerIds() const { return outgoingInvitedPlayers; }
    const std::optional<Incoming>& GetIncomingInvite() const { return incomingInvite; }

    /// Starts the listeners that are missing, once the player is known.
    void startListener();
    void StopListener();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { StopListener(); }
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override { StopListener(); }

private:
    void HandlePlayerInitialized();
    void HandleIncoming(const DocumentSnapshot& slot);
    void HandleOutgoing(const std::vector<DocumentSnapshot>& slots);

    Subscription incomingListener;
    Subscription outgoingListener;
    bool isOkToListen = false;
    std::vector<std::string> outgoingInvitedPlayers;
    std::optional<Incoming> incomingInvite;
};

/// The invitee's popup: the inviter's name, with accept and ignore. An invite a minute old is ignored.
template <class Kind>
class IncomingLobbyInviteUIController : public PCGBehaviour {
public:
    /// Whether ignoring also frees the slot; without it the slot stays taken and refuses other invites.
    bool ShouldClearInviteOnIgnore = true;
    std::vector<Ref<Label>> PlayerNameTexts;
    BetterEvent OnShowInvite;
    BetterEvent OnHideInvite;

    void AcceptInvite();
    void IgnoreInvite();
    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    using Incoming = typename Kind::Incoming;

    bool IsExpired() const;
    void Join();

    std::optional<Incoming> shownInvite;
    float checkCooldown = 0;
};

/// The inviter's notice: an invite that left its slot without the invitee arriving in the lobby was declined.
template <class Kind>
class LobbyInviteDeclinedUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> PlayerNameTexts;
    BetterEvent OnInviteDeclined;

    void Rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The slots that held the local player's invites when last seen.
    std::vector<std::string> outgoingInviteList;
};

}  // namespace vm
