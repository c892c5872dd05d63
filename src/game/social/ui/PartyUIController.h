// The party panel of the menus: it creates a party or joins one by code, shows the members with their marks,
// toggles ready, and runs the party's match flow. When all are ready the leader matchmakes for everyone, and
// the members follow into the match that the leader publishes in the party node.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PartyManager.h"

namespace vm {

class Button;
class InputField;
class Label;
class PlayerMenuRendererUIController;

/// One slot of the panel: the local player's, or another member's.
struct PlayerInfo {
    std::vector<Ref<Label>> names;
    std::vector<Ref<Label>> guildNames;
    Ref<GameObject> playerObject;
    /// Sends the member a friend request; absent on the local player's slot.
    Ref<Button> friendRequestButton;
    std::vector<Ref<GameObject>> objectsToShow;
    Ref<PlayerMenuRendererUIController> playerRender;
    Ref<GameObject> leader;
    BetterEvent isInGuild, isNotInGuild, hasJoined, hasLeft, markedReady, markedNotReady, markedConnected,
        markedNotConnected, markedInMatch, markedNotInMatch, onIsFriend, onFriendRequestSent,
        onFriendRequestAvailable;

    std::string uid;
    bool ready = false;
    bool connected = false;
    bool inMatch = false;
    std::string weaponId, head, body, trail, attachment;
    int tier = -1;
    bool visible = false;
    bool initialized = false;
};

/// The party panel. The shown one is `currentController`, through which invites join parties.
class PartyUIController : public PCGBehaviour {
public:
    static inline Ref<PartyUIController> currentController;

    Ref<Label> currentPartyIdText;
    Ref<InputField> partyIdInput;
    std::vector<Ref<GameObject>> partyViews;
    std::vector<Ref<GameObject>> hiddenPartyViews;
    PlayerInfo localPlayer;
    std::vector<PlayerInfo> otherPlayers;
    BetterEvent OnJoiningEvent, OnJoiningFailed, OnJoinedEvent, OnJoinedWithCodeEvent,
        OnJoinFailedRoomNotFoundEvent, OnJoinFailedRoomVersionMismatchEvent, OnJoinFailedRoomFullEvent,
        OnJoinFailedInitialConnectEvent, OnJoinFailedUnkownEvent, OnCreatedEvent,
        OnCreateFailedInitialConnectEvent, OnReconnectSuccessEvent, OnDisbandEvent, OnLeaderStartingEvent,
        OnLeaderFailedEvent, OnJoiningMatchEvent, OnJoiningMatchFailedEvent, OnLeavePartyEvent,
        OnAllPlayerReady, OnAllPlayerNotReady, OnInParty, OnNotInParty;

    void CreateParty();
    void CreateParty(Action onCreated);
    /// With the code that was typed.
    void JoinParty();
    void JoinParty(const std::string& code, Action onConnectComplete);
    void LeaveParty();
    void SetReady(bool ready);
    void ToggleReady();
    void DebugMarkReady();
    void DebugMarkNotReady();
    void LeaderStartMatchSearch();
    void RefreshPartyState();
    void OnPartyVisible();
    void OnPartyHidden();
    void HandleState(const PartyState& state);
    void HandleDisband();

private:
    void OnEnable() override;
    void OnDisable() override;

    void ListenToFriends(bool listen);
    void HandleFriendsChanged();
    void SendFriendRequest(std::size_t slotIndex);
    void ShowInParty(bool inParty);
    void ShowCode(const std::string& code);
    void clearPartyInfo();
    void DisableSlot(PlayerInfo& slot);
    void FillSlot(PlayerInfo& slot, const PartyPlayerState& member, bool isLocal);
    void Dress(PlayerInfo& slot, const PartyPlayerState& member, bool isLocal);
    static void ShowFriendState(const PlayerInfo& slot);
    void UpdateReadiness(bool allReady, int memberCount, bool isLeader);
    void FollowMatchFlow(const PartyState& state);
    void HandleStartSearch();
    void JoinLeadersMatch(const PartyState& state);
    static void HandleCreateDisconnect(const std::string& reason);
    static void HandleJoinDisconnect(const std::string& reason);

    std::string partyId;
    bool okToSearchForMatch = false;
    bool okToJoinMatch = false;
    bool flagSendJoinEvent = false;
    static inline bool establishedConnection = false;
    std::optional<PartyState> prevState;
    bool partyVisible = true;
    bool joiningMatch = false;
};

/// Turns a member's connected and ready flags into lists to show and hide.
class PartyBubbleUIController : public PCGBehaviour {
public:
    BetterEvent OnConnected, OnDisconnected, OnReady, OnNotReady;

    bool GetConnected() const { return connected; }
    void SetConnected(bool value);
    bool GetReady() const { return ready; }
    void SetReady(bool value);

private:
    void OnEnable() override;

    bool connected = false;
    bool ready = false;
};

}  // namespace vm
