/*
 * Opens on one player and turns what is known of them into events, in groups for friendship, the
 * party and the guild. Initialize keeps a copy of the card, and the friend, invite, rank and kick
 * actions work from that copy, doing nothing or reporting failure while there is none. The limited
 * variant takes a name and a guild and offers no more than the guild's page. Removing a friend or
 * changing a rank asks through a popup and a kick through the message panel; their callbacks hold
 * a copied id and not this object.
 */
#include "game/social/PlayerSocialPopoverUIController.h"

#include "core/Text.h"
#include "engine/ui/Label.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/menu/MenuUIController.h"
#include "game/player/PlayerManager.h"
#include "game/social/FriendRequestManager.h"
#include "game/social/PartyInviteManager.h"
#include "game/social/PartyManager.h"
#include "game/social/SocialPresenceManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildKickMessageUIController.h"
#include "game/social/ui/PartyUIController.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

// Dereferences the player service and its guild manager unchecked, so both must exist before
// anything here touches guilds.
GuildManager& Guilds() {
    return *PlayerManager::inst->GetGuildManager();
}

}  // namespace

VM_DESCRIBE(PlayerSocialPopoverUIController, PCGBehaviour) {
    VM_REQUIRED(ParentView);
    VM_FIELDS(PlayerNameTexts, ShowForGuildRoster, guildKickMessageUIController, IsOffline, IsOnline,
              NoFriendsButtons, CanReceiveFriendRequests, AlreadyFriends, RequestAlreadySent,
              CanReceiveInvites, AlreadyInParty, InviteAlreadySent, InAFullParty, CanInviteGuild,
              CanNotInviteGuild, GuildInviteAlreadySent, CanViewGuildDetails, CanNotViewGuildDetails,
              CanPromote, CanNotPromote, CanDemote, CanNotDemote, CanKick, CanNotKick, OnInviteSent,
              OnInviteFailed);
    VM_ACTIONS(ForceHideView, RemoveFriend, SendFriendRequest, InviteToParty, GuildInvite, GuildViewDetails,
               GuildPromotePlayer, GuildDemotePlayer, GuildKickPlayer);
}

void PlayerSocialPopoverUIController::Initialize(const PlayerPresenceData& card, Action onNavigation) {
    presenceData = card;
    playerGuildId = card.PlayerGuildID;
    onNavigationEvent = std::move(onNavigation);
    ShowPlainText(PlayerNameTexts, card.PlayerName);
    ShowFriendState(card);
    ShowPartyState(card);
    if (!card.IsInGuild()) {
        // Off the roster, ShowGuildManagement invokes the first three of these again for a
        // guildless player, so whatever is wired to them must bear being run twice.
        CanNotDemote.Invoke();
        CanNotPromote.Invoke();
        CanNotKick.Invoke();
        CanNotViewGuildDetails.Invoke();
    } else {
        (Guilds().IsMyGuild(playerGuildId) ? CanNotViewGuildDetails : CanViewGuildDetails).Invoke();
    }
    ShowGuildManagement();
    // A guild invite needs a player without a guild and the guild manager's consent. An invite
    // already sent then replaces the button with its own state; all other cases end in
    // CanNotInviteGuild.
    if (!card.IsInGuild() && Guilds().CanInviteGuild(card.PlayerUid, playerGuildId)) {
        (Guilds().HasInvitedToGuild(card.PlayerUid) ? GuildInviteAlreadySent : CanInviteGuild).Invoke();
    } else {
        CanNotInviteGuild.Invoke();
    }
}

void PlayerSocialPopoverUIController::InitializeForLimitedAction(const std::string& playerName,
                                                                 const std::string& playerId,
                                                                 const std::string& guildId,
                                                                 Action onNavigation) {
    playerGuildId = guildId;
    onNavigationEvent = std::move(onNavigation);
    // No card is at hand, so the refusing side of each group is invoked outright. The guild's page
    // is offered when the id is not empty and is not the player's own guild.
    IsOffline.Invoke();
    NoFriendsButtons.Invoke();
    CanNotDemote.Invoke();
    CanNotPromote.Invoke();
    CanNotKick.Invoke();
    CanNotInviteGuild.Invoke();
    (guildId.empty() || Guilds().IsMyGuild(guildId) ? CanNotViewGuildDetails : CanViewGuildDetails).Invoke();
    ShowPlainText(PlayerNameTexts, playerName);
}

void PlayerSocialPopoverUIController::ShowFriendState(const PlayerPresenceData& card) {
    // The player's own row offers nothing of the kind.
    if (card.PlayerUid == PlayerManager::inst->GetUID()) return NoFriendsButtons.Invoke();
    // Friendship is tested before requests, so a friend is shown as one whatever the request
    // manager would say. What remains after both tests, a missing request manager included, is
    // shown as already sent.
    if (SocialPresenceManager::inst && SocialPresenceManager::inst->IsPlayerAFriend(card.PlayerUid)) {
        AlreadyFriends.Invoke();
    } else if (FriendRequestManager::inst &&
               FriendRequestManager::inst->CanSendFriendRequest(card.PlayerUid)) {
        CanReceiveFriendRequests.Invoke();
    } else {
        RequestAlreadySent.Invoke();
    }
}

void PlayerSocialPopoverUIController::ShowPartyState(const PlayerPresenceData& card) {
    // An offline player gets this one event and none of the party states below, so the wiring of
    // IsOffline has to hide the invite buttons itself.
    if (!card.IsOnline) return IsOffline.Invoke();
    IsOnline.Invoke();
    const PartyManager* party = PartyManager::inst.Get();
    // The size is tested before membership: in a party of three, even a fellow member is shown as
    // InAFullParty, while in a party of two the member reaches AlreadyInParty.
    if (party && party->GetPartySize() > 2) {
        InAFullParty.Invoke();
    } else if (party && party->IsPlayerInParty(card.PlayerUid)) {
        AlreadyInParty.Invoke();
    } else if (!PartyInviteManager::inst || PartyInviteManager::inst->IsOkToInvitePlayer(card.PlayerUid)) {
        CanReceiveInvites.Invoke();
    } else {
        InviteAlreadySent.Invoke();
    }
}

void PlayerSocialPopoverUIController::ShowGuildManagement() {
    // Outside the roster the three refusals are the whole answer. On the roster the guild manager
    // decides on kick, demote and promote separately, so a player may be open to one and closed to
    // another.
    if (!ShowForGuildRoster) {
        CanNotDemote.Invoke();
        CanNotPromote.Invoke();
        return CanNotKick.Invoke();
    }
    if (!Guilds().IsMyGuild(playerGuildId)) return;
    const std::string& uid = presenceData->PlayerUid;
    (Guilds().CanKickPlayer(uid) ? CanKick : CanNotKick).Invoke();
    (Guilds().CanDemotePlayer(uid) ? CanDemote : CanNotDemote).Invoke();
    (Guilds().CanPromotePlayer(uid) ? CanPromote : CanNotPromote).Invoke();
}

void PlayerSocialPopoverUIController::ForceHideView() {
    ParentView->SetActive(false);
}

bool PlayerSocialPopoverUIController::IsShowing() const {
    return ParentView->IsActiveInHierarchy();
}

void PlayerSocialPopoverUIController::RemoveFriend() {
    if (!presenceData) return;
    // Copied because the popup is answered later, when presenceData may already hold another
    // player's card.
    const std::string uid = presenceData->PlayerUid;
    GameController::inst->ShowSimplePopup(
        TryGetTranslation("friends_remove_friend"),
        Text::Format(TryGetTranslation("friends_remove_friend_confirm"), presenceData->PlayerName),
        TryGetTranslation("Common_Confirm"), TryGetTranslation("Common_Cancel"),
        Unowned([uid] { PlayerManager::inst->RemoveFriend(uid, {}); }));
}

void PlayerSocialPopoverUIController::SendFriendRequest() {
    if (presenceData && FriendRequestManager::inst)
        FriendRequestManager::inst->SendFriendRequest(presenceData->PlayerUid);
}

void PlayerSocialPopoverUIController::InviteToParty() {
    // Inviting needs a card and both managers. The failure event is the sole feedback on this
    // path, so it must run before returning.
    if (!presenceData || !PartyManager::inst || !PartyInviteManager::inst) return OnInviteFailed.Invoke();
    const std::string uid = presenceData->PlayerUid;
    // With a party at hand its id is known and the invite goes out directly; the panel is needed
    // just for creating one.
    if (PartyManager::inst->IsInParty()) return SendPartyInvite(uid, PartyManager::inst->GetPartyId());
    const Ref<PartyUIController> panel = PartyUIController::currentController;
    if (!panel) return OnInviteFailed.Invoke();
    // The party id is read inside the callback because it does not exist until the party has been
    // created. The uid is captured by value, so the invite reaches the player who was tapped even
    // if the popover has since been opened on another.
    panel->CreateParty({this, [this, uid] { SendPartyInvite(uid, PartyManager::inst->GetPartyId()); }});
}

void PlayerSocialPopoverUIController::SendPartyInvite(const std::string& playerUid,
                                                      const std::string& partyId) {
    PartyInviteManager::inst->InviteFriendToParty(playerUid, partyId,
                                                  {this, [this] { OnInviteSent.Invoke(); }},
                                                  {this, [this] { OnInviteFailed.Invoke(); }});
}

std::string PlayerSocialPopoverUIController::GetPlayerUID() const {
    return presenceData ? presenceData->PlayerUid : "";
}

void PlayerSocialPopoverUIController::GuildInvite() {
    if (presenceData) Guilds().InvitePlayerToGuild(presenceData->PlayerUid, {});
}

void PlayerSocialPopoverUIController::GuildViewDetails() {
    // The opener's callback runs before the guild page is asked for, so that it can make way
    // first. It may be empty, hence the test.
    if (onNavigationEvent) onNavigationEvent();
    EventManager::TriggerEvent(MenuUIController::Event_ShowGuildInfo, playerGuildId);
}

// Shared by promotion and demotion, which differ in their text prefix and in the guild manager's
// method, passed as a member pointer.
void PlayerSocialPopoverUIController::ConfirmRankChange(const std::string& prefix,
                                                        void (GuildManager::*change)(const std::string&,
                                                                                     Action)) {
    if (!presenceData) return;
    const std::string uid = presenceData->PlayerUid;
    // The player's present rank is part of the text key: a rank "x" with the prefix
    // "guild_promote_" gives "guild_promote_x" as title and "guild_promote_x_confirm" as body. A
    // new rank therefore needs both texts for each direction.
    const std::string key = prefix + Guilds().GetGuildPlayerRank(uid);
    GameController::inst->ShowSimplePopup(
        TryGetTranslation(key), Text::Format(TryGetTranslation(key + "_confirm"), presenceData->PlayerName),
        TryGetTranslation("Common_Confirm"), TryGetTranslation("Common_Cancel"),
        Unowned([uid, change] { (Guilds().*change)(uid, {}); }));
}

void PlayerSocialPopoverUIController::GuildPromotePlayer() {
    ConfirmRankChange("guild_promote_", &GuildManager::PromotePlayer);
}

void PlayerSocialPopoverUIController::GuildDemotePlayer() {
    ConfirmRankChange("guild_demote_", &GuildManager::DemotePlayer);
}

void PlayerSocialPopoverUIController::GuildKickPlayer() {
    if (!presenceData || !guildKickMessageUIController) return;
    // The panel supplies the reason some time later, so the callback carries its own copy of the
    // uid and leaves the popover's state alone.
    const std::string uid = presenceData->PlayerUid;
    guildKickMessageUIController->Show(presenceData->PlayerName, Unowned([uid](std::string reason) {
                                           Guilds().KickPlayer(uid, reason, {});
                                       }));
}

}  // namespace vm
