// The party's member of the lobby invites: slots in "invites", sent from the player popover.
#pragma once

#include "game/social/LobbyInvites.h"

namespace vm {

class PartyInviteManager;

/// An invite into a party, as the invitee's slot holds it.
struct IncomingPartyInviteData {
    std::string PlayerUid;
    std::string PlayerName;
    std::string PartyId;
    /// UTC.
    DateTime InviteTime;
};

/// What makes the invites the party's.
struct PartyInvites {
    using Manager = PartyInviteManager;
    using Incoming = IncomingPartyInviteData;
    static constexpr auto kLobbyId = &IncomingPartyInviteData::PartyId;
    static constexpr const char* kCollection = "invites";
    static constexpr const char* kInviter = "pp";
    static constexpr const char* kName = "pn";
    static constexpr const char* kLobby = "pi";
    static constexpr const char* kTime = "pt";
    static constexpr const char* kSentEvent = "friend_invite_party";
    static constexpr const char* kAcceptedEvent = "friend_invite_party_accept";
    static constexpr const char* kLobbyParameter = "party_id";

    static bool IsInLobby();
    static bool IsPlayerInLobby(const std::string& uid);
    /// Through the party panel that is shown; false without one.
    static bool Join(const std::string& partyId, Action onJoined);
};

class PartyInviteManager : public LobbyInviteManager<PartyInvites> {
public:
    static inline Ref<PartyInviteManager> inst;

    void InviteFriendToParty(const std::string& friendUid, const std::string& partyId, Action onComplete,
                             Action onErrorPendingInvite) {
        Invite(friendUid, partyId, std::move(onComplete), std::move(onErrorPendingInvite));
    }
};

/// The popup that offers to join a friend's party.
class IncomingPartyInviteUIController : public IncomingLobbyInviteUIController<PartyInvites> {};

/// Tells the inviter that an invite was declined.
class PartyInviteDeclinedUIController : public LobbyInviteDeclinedUIController<PartyInvites> {};

}  // namespace vm
