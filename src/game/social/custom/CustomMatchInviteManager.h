// The custom match's member of the lobby invites: slots in "custommatch_invites". No screen sends them.
#pragma once

#include "game/social/LobbyInvites.h"

namespace vm {

class CustomMatchInviteManager;

/// An invite into a custom match, as the invitee's slot holds it.
struct IncomingCustomMatchInviteData {
    std::string PlayerUid;
    std::string PlayerName;
    std::string CustomMatchId;
    /// UTC.
    DateTime InviteTime;
};

/// What makes the invites the custom match's.
struct CustomMatchInvites {
    using Manager = CustomMatchInviteManager;
    using Incoming = IncomingCustomMatchInviteData;
    static constexpr auto kLobbyId = &IncomingCustomMatchInviteData::CustomMatchId;
    static constexpr const char* kCollection = "custommatch_invites";
    static constexpr const char* kInviter = "cp";
    static constexpr const char* kName = "cn";
    static constexpr const char* kLobby = "ci";
    static constexpr const char* kTime = "ct";
    static constexpr const char* kSentEvent = "friend_invite_custommatch";
    static constexpr const char* kAcceptedEvent = "friend_invite_custommatch_accept";
    static constexpr const char* kLobbyParameter = "custommatch_id";

    static bool IsInLobby();
    static bool IsPlayerInLobby(const std::string& uid);
    /// Through the custom-match screen that is shown; false without one.
    static bool Join(const std::string& customMatchId, Action onJoined);
};

class CustomMatchInviteManager : public LobbyInviteManager<CustomMatchInvites> {
public:
    static inline Ref<CustomMatchInviteManager> inst;

    void InvitePlayerToCustomMatch(const std::string& playerUid, const std::string& customMatchId,
                                   Action onComplete, Action onErrorPendingInvite) {
        Invite(playerUid, customMatchId, std::move(onComplete), std::move(onErrorPendingInvite));
    }
};

/// The popup that offers to join a friend's custom match.
class IncomingCustomMatchInviteUIController : public IncomingLobbyInviteUIController<CustomMatchInvites> {};

/// Tells the inviter that an invite was declined.
class CustomMatchInviteDeclinedUIController : public LobbyInviteDeclinedUIController<CustomMatchInvites> {};

}  // namespace vm
