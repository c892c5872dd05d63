// The actions that apply to a tapped player. Each condition invokes one of two or more lists, which the scene
// wires to show or hide its buttons; the popover builds none itself. Conditions are read once, on opening.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"

namespace vm {

class GuildKickMessageUIController;
class GuildManager;
class Label;

/// A small card of social actions beside a tapped player.
class PlayerSocialPopoverUIController : public PCGBehaviour {
public:
    Ref<GameObject> ParentView;
    std::vector<Ref<Label>> PlayerNameTexts;
    /// Only the guild roster offers promote, demote and kick.
    bool ShowForGuildRoster = false;
    Ref<GuildKickMessageUIController> guildKickMessageUIController;
    BetterEvent IsOffline, IsOnline, NoFriendsButtons, CanReceiveFriendRequests, AlreadyFriends,
        RequestAlreadySent, CanReceiveInvites, AlreadyInParty, InviteAlreadySent, InAFullParty,
        CanInviteGuild, CanNotInviteGuild, GuildInviteAlreadySent, CanViewGuildDetails,
        CanNotViewGuildDetails, CanPromote, CanNotPromote, CanDemote, CanNotDemote, CanKick, CanNotKick,
        OnInviteSent, OnInviteFailed;

    void Initialize(const PlayerPresenceData& card, Action onNavigation);
    /// For a player known only by name and guild, as on a leaderboard: only the guild's page may be offered.
    void InitializeForLimitedAction(const std::string& playerName, const std::string& playerId,
                                    const std::string& guildId, Action onNavigation);
    void ForceHideView();
    bool IsShowing() const;
    std::string GetPlayerUID() const;

    /// Asks first.
    void RemoveFriend();
    void SendFriendRequest();
    /// Outside a party, the party panel that is shown creates one first; with none shown the invite fails.
    void InviteToParty();

    void GuildInvite();
    void GuildViewDetails();
    void GuildPromotePlayer();
    void GuildDemotePlayer();
    void GuildKickPlayer();

private:
    void ShowFriendState(const PlayerPresenceData& card);
    void ShowPartyState(const PlayerPresenceData& card);
    void SendPartyInvite(const std::string& playerUid, const std::string& partyId);
    void ShowGuildManagement();
    void ConfirmRankChange(const std::string& prefix,
                           void (GuildManager::*change)(const std::string&, Action));

    std::optional<PlayerPresenceData> presenceData;
    std::string playerGuildId;
    Action onNavigationEvent;
};

}  // namespace vm
