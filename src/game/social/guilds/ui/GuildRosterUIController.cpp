/*
 * Fills guild headers and builds the member list, for the player's own guild or another. Both ways
 * in choose a layout and clear the rows, then reach BuildView, which fills the header and starts
 * BuildMembers to spawn sorted rows from a pool over several frames. For the player's own guild,
 * BuildMembers then starts the presence provider, whose refreshes find their rows through
 * playerControllerMap. A separate header for the player's guild refills itself on the same update
 * event.
 */
#include "game/social/guilds/ui/GuildRosterUIController.h"

#include "core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/GuildPlayerPresenceProvider.h"
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

std::string Number(int number) {
    return Text::FormatNumber(number, "n0");
}

// A layout may show one number in several labels; empty slots in the list are skipped.
void SetTexts(const std::vector<Ref<Label>>& labels, const std::string& text) {
    for (const Ref<Label>& label : labels) {
        if (label) label->SetText(text);
    }
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetPlainText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetPlainText(text);
}

GuildManager& Guilds() {
    return *PlayerManager::inst->GetGuildManager();
}

}  // namespace

// These parts are all optional, so Fill and ShowOnlineCount have to test each one before use.
VM_DESCRIBE(GuildHeaderUIController, PCGBehaviour) {
    VM_FIELDS(nameText, descriptionText, trophiesText, guildIDText, requiredTrophiesText, visibilityTypeText,
              locationText, badgeImage, currentOnlineMemberCountTexts, currentMemberCountTexts,
              maxMemberCountTexts, guildPresenceProvider);
}

VM_DESCRIBE(GuildPlayerSummaryItemUIController, PCGBehaviour) {
    VM_FIELDS(playerNameTexts, rankText, placeText, trophiesText, lastPlayedAtText, onlineBadge, cellButton,
              noPresenceKnown, isOffline, isOnline, isPlayer, inFirst, inSecond, inThird, inOther, isLeader,
              isCoLeader, isOfficer, isMember);
}

VM_DESCRIBE(GuildRosterUIController, GuildHeaderUIController) {
    VM_REQUIRED(playerTemplate, contentRoot);
    VM_FIELDS(playerPopoverPresenter, onShowForMyGuildNonLeader, onShowForMyGuildLeader, onShowForJoin,
              onShowForRequest, onShowForInviteOnly, onCloseForSearch, onCloseForOther,
              onJoinOrRequestEnabled, onTrophyRequirementNotMet, onGuildFull, onInGuild, onGuildJoinFailure,
              onGuildJoinSuccess, onGuildRequestFailure, onGuildRequestSuccess, onGuildLeaveSuccess);
    VM_ACTIONS(InitializeWithMyData, CloseRoster, JoinGuild, RequestToJoinGuild, LeaveGuild);
}

VM_DESCRIBE(GuildMyInfoHUDUIController, GuildHeaderUIController) {}

// The header.

void GuildHeaderUIController::Fill(const LoadedGuildSummaryData& loaded) const {
    // Text taken as it stands from the guild's data goes in through SetPlainText, while numbers
    // and display strings go through SetText. A new field should keep to that split.
    const GuildSummaryData& guild = *loaded.Data;
    if (badgeImage) badgeImage->SetSprite(loaded.BadgeIcon());
    SetPlainText(nameText, guild.Name);
    SetPlainText(descriptionText, guild.Description);
    SetPlainText(guildIDText, guild.ShortID);
    SetText(trophiesText, Number(guild.Trophies()));
    SetText(requiredTrophiesText, Number(guild.RequiredTrophies));
    SetTexts(currentMemberCountTexts, Number(guild.MemberCount()));
    SetTexts(maxMemberCountTexts, Number(Guilds().MaxMembers));
    SetText(visibilityTypeText, GuildManager::GetVisibilityDisplayStringFromVisibility(guild.VisibilityType));
    SetText(locationText, GuildManager::GetLocationDisplayStringFromLocation(guild.Location));
    ShowOnlineCount();
}

void GuildHeaderUIController::ShowOnlineCount() const {
    int online = 0;
    if (guildPresenceProvider) {
        online = static_cast<int>(
            std::ranges::count_if(guildPresenceProvider->GetPlayers(),
                                  [](const PlayerPresenceData& card) { return card.IsOnline; }));
    }
    // Never shows less than 1, even with no provider or before any presence has arrived: counts of
    // 0, 1 and 4 appear as 1, 1 and 4.
    SetTexts(currentOnlineMemberCountTexts, Number(std::max(online, 1)));
}

// A member's row.

void GuildPlayerSummaryItemUIController::OnCreate() {
    if (cellButton) cellButton->OnClick.Add({this, &GuildPlayerSummaryItemUIController::Tapped});
}

// Rows are pooled, so what an earlier member left behind must be reset here: the presence card,
// the online badge and the button. The button stays off until a card arrives, because Tapped has
// nothing to pass on without one.
void GuildPlayerSummaryItemUIController::Initialize(int place, const GuildPlayerSummaryData& member,
                                                    Callback<void(const PlayerPresenceData&)> onTapped) {
    playerUid = member.UID;
    onTappedWithPresence = std::move(onTapped);
    latestPresenceData.reset();
    if (cellButton) cellButton->SetInteractable(false);
    for (const Ref<Label>& label : playerNameTexts) SetPlainText(label, member.Name);
    SetText(rankText, TryGetTranslation("guild_rank_" + member.Rank));
    SetText(placeText, Number(place));
    SetText(trophiesText, Number(member.Trophies));
    if (onlineBadge) onlineBadge->SetActive(false);
    noPresenceKnown.Invoke();
    (place == 1 ? inFirst : place == 2 ? inSecond : place == 3 ? inThird : inOther).Invoke();
    if (member.UID == PlayerManager::inst->GetUID()) isPlayer.Invoke();
    // The rank events exclude one another through the early returns, and a rank that matches none
    // of the three counts as an ordinary member. The place event, and isPlayer on the player's own
    // row, have been raised by then.
    if (member.Rank == GuildManager::kGuildRankType_Leader) return isLeader.Invoke();
    if (member.Rank == GuildManager::kGuildRankType_CoLeader) return isCoLeader.Invoke();
    if (member.Rank == GuildManager::kGuildRankType_Officer) return isOfficer.Invoke();
    isMember.Invoke();
}

void GuildPlayerSummaryItemUIController::UpdatePresenceData(const PlayerPresenceData& card) {
    const bool isMine = playerUid == PlayerManager::inst->GetUID();
    // The player's own row can't be tapped, nor can a row without a callback. A member for whom no
    // card comes keeps the disabled button from Initialize.
    if (cellButton) cellButton->SetInteractable(!isMine && onTappedWithPresence);
    latestPresenceData = card;
    if (onlineBadge) onlineBadge->SetActive(card.IsOnline);
    SetText(lastPlayedAtText, card.LastPlayedAt());
    (card.IsOnline ? isOnline : isOffline).Invoke();
}

void GuildPlayerSummaryItemUIController::Tapped() {
    if (latestPresenceData && onTappedWithPresence) onTappedWithPresence(*latestPresenceData);
}

// The page.

void GuildRosterUIController::OnCreate() {
    SetTexts(currentOnlineMemberCountTexts, "1");
    // Lasts until OnDestroy, so guild updates are heard while the page is hidden too; presence is
    // followed only between OnEnable and OnDisable.
    EventManager::StartListening(GuildManager::Event_MyGuildDataUpdated,
                                 {this, &GuildRosterUIController::HandleMyGuildUpdated});
}

void GuildRosterUIController::OnDestroy() {
    // During shutdown the event manager may be gone before this object, and then there is nothing
    // to detach from.
    if (EventManager::instance())
        EventManager::StopListening(GuildManager::Event_MyGuildDataUpdated,
                                    {this, &GuildRosterUIController::HandleMyGuildUpdated});
}

void GuildRosterUIController::OnEnable() {
    if (guildPresenceProvider)
        guildPresenceProvider->OnDataRefresh.Add({this, &GuildRosterUIController::RefreshPresence});
}

void GuildRosterUIController::OnDisable() {
    if (guildPresenceProvider) {
        guildPresenceProvider->OnDataRefresh.Remove({this, &GuildRosterUIController::RefreshPresence});
        guildPresenceProvider->StopAndClearGuildID();
    }
    // BuildMembers runs on GameOperationsDirector, so disabling this page wouldn't end it. Left
    // running, it would go on spawning rows and could start presence listening again for a hidden
    // page.
    buildRoutine.Stop();
}

void GuildRosterUIController::InitializeWithGuildData(const Ptr<LoadedGuildSummaryData>& loaded,
                                                      bool fromSearch) {
    lastShownFromSearch = fromSearch;
    ReturnRows();
    const GuildSummaryData& guild = *loaded->Data;
    if (guild.VisibilityType == GuildManager::kVisibilityType_Open) {
        onShowForJoin.Invoke();
    } else if (guild.VisibilityType == GuildManager::kVisibilityType_Private) {
        onShowForRequest.Invoke();
    } else {
        onShowForInviteOnly.Invoke();
    }
    // One of these four events is raised, and the order decides which. A player with 900 trophies
    // looking at a full guild that requires 1000 gets onGuildFull; once a place is free, the same
    // player gets onTrophyRequirementNotMet. Being in a guild already is reported only when
    // neither applies.
    if (guild.MemberCount() >= Guilds().MaxMembers) {
        onGuildFull.Invoke();
    } else if (PlayerManager::inst->GetTrophies() < guild.RequiredTrophies) {
        onTrophyRequirementNotMet.Invoke();
    } else if (Guilds().isInGuild) {
        onInGuild.Invoke();
    } else {
        onJoinOrRequestEnabled.Invoke();
    }
    BuildView(*loaded);
}

void GuildRosterUIController::ChooseMyGuildLayout() {
    (Guilds().IsLeader() || Guilds().IsCoLeader() ? onShowForMyGuildLeader : onShowForMyGuildNonLeader)
        .Invoke();
}

// The layout is chosen and the old rows go at once; the header and the new rows follow when
// ShowMyGuild has loaded the data.
void GuildRosterUIController::InitializeWithMyData() {
    lastShownFromSearch = false;
    ChooseMyGuildLayout();
    ReturnRows();
    StartRoutine(ShowMyGuild());
}

Routine GuildRosterUIController::ShowMyGuild() {
    try {
        const Ptr<LoadedGuildSummaryData> loaded = co_await Guilds().GetMyGuildSummaryData()->LoadAsync();
        BuildView(*loaded);
    } catch (const std::exception& failure) {
        // A failed load is logged and ends here, leaving the page as it stands.
        Log::Error("The guild could not be loaded: {}", failure.what());
    }
}

void GuildRosterUIController::BuildView(const LoadedGuildSummaryData& loaded) {
    guildSummaryData = loaded.Data;
    // The earlier build must stop before the next begins: both would use the same pool and map,
    // and the members of two guilds could end up in one list.
    buildRoutine.Stop();
    buildRoutine = GameOperationsDirector::inst->StartRoutine(BuildMembers(guildSummaryData));
    Fill(loaded);
}

// Rows and map are cleared together. An entry that outlived its row could point to one that the
// pool has since given to another member, and presence would land on the wrong name.
void GuildRosterUIController::ReturnRows() {
    if (playerItemPool) playerItemPool->DespawnAllActiveObjects();
    playerControllerMap.clear();
}

Routine GuildRosterUIController::BuildMembers(Ptr<const GuildSummaryData> guild) {
    if (!playerItemPool) {
        playerItemPool = New<ObjectPool>(playerTemplate, contentRoot, kRowsAhead);
        // Making the pool gets a frame to itself before the first rows are spawned.
        co_await NextFrame();
    } else {
        playerItemPool->DespawnAllActiveObjects();
    }
    playerControllerMap.clear();
    std::vector<GuildPlayerSummaryData> members = guild->Members;
    // Sorts a copy, as the guild's data is shared and const. The sort is stable, so equal members
    // keep their order in the data, but they don't share a place: trophies of 500, 900 and 500
    // give 900 in place 1, then the two 500s in places 2 and 3.
    std::ranges::stable_sort(members, std::greater<>(), &GuildPlayerSummaryData::Trophies);
    int place = 1;
    for (const GuildPlayerSummaryData& member : members) {
        const Ref<GameObject> row = playerItemPool->Spawn();
        // A reused row may sit anywhere among its siblings; moving it to the end makes the order
        // on screen follow the sort.
        row->SetAsLastSibling();
        const Ref<GuildPlayerSummaryItemUIController> item =
            row->GetComponent<GuildPlayerSummaryItemUIController>();
        item->Initialize(place, member, {this, [this, item](const PlayerPresenceData& card) {
                                             if (playerPopoverPresenter)
                                                 playerPopoverPresenter->ShowPlayerPopover(
                                                     RectTransform::Of(item->GetObject()), &card, {});
                                         }});
        playerControllerMap[member.UID] = item;
        // By now place is that of the next row, so with a kRowsPerFrame of 10 the pauses would
        // come after rows 9, 19 and 29.
        if (++place % kRowsPerFrame == 0) co_await NextFrame();
    }
    // Left until the rows exist, so that the direct RefreshPresence can give them the cards the
    // provider already holds.
    if (guildPresenceProvider && Guilds().IsMyGuild(guild->UID)) {
        guildPresenceProvider->StartListening(guild->UID);
        RefreshPresence();
    }
}

void GuildRosterUIController::RefreshPresence() {
    if (!guildPresenceProvider) return;
    for (const PlayerPresenceData& card : guildPresenceProvider->GetPlayers()) {
        // A refresh during a build reaches just the rows spawned so far, and cards without a row
        // are passed over. The refresh at the end of BuildMembers catches the rest.
        const auto row = playerControllerMap.find(card.PlayerUid);
        if (row != playerControllerMap.end() && row->second) row->second->UpdatePresenceData(card);
    }
    ShowOnlineCount();
}

void GuildRosterUIController::HandleMyGuildUpdated() {
    // Another guild's page must not be replaced by the player's own, so the event counts only
    // while the player's guild is the one last built.
    if (!PlayerManager::inst || !PlayerManager::inst->GetGuildManager() || !guildSummaryData ||
        !Guilds().IsMyGuild(guildSummaryData->UID)) {
        return;
    }
    // The player's rank may have changed with the data, so the layout is chosen anew. The old rows
    // stay up until BuildMembers replaces them.
    ChooseMyGuildLayout();
    StartRoutine(ShowMyGuild());
}

void GuildRosterUIController::CloseRoster() {
    (lastShownFromSearch ? onCloseForSearch : onCloseForOther).Invoke();
}

void GuildRosterUIController::JoinGuild() {
    // The guild acted on is the one BuildView stored last, so before any build a tap does nothing.
    if (!guildSummaryData) return;
    Guilds().JoinGuild(guildSummaryData->UID, {this, [this] { onGuildJoinSuccess.Invoke(); }},
                       {this, [this] { onGuildJoinFailure.Invoke(); }});
}

void GuildRosterUIController::RequestToJoinGuild() {
    if (!guildSummaryData) return;
    Guilds().RequestToJoinGuild(guildSummaryData, guildSummaryData->UID,
                                {this, [this] { onGuildRequestSuccess.Invoke(); }},
                                {this, [this] { onGuildRequestFailure.Invoke(); }});
}

void GuildRosterUIController::LeaveGuild() {
    GuildManager& guilds = Guilds();
    if (guilds.IsLeader() && guilds.GetMemberCount() > 1) {
        return ApplicationManager::inst->ShowSimpleMessage("guild_leave_leader_simple_error");
    }
    // After the check above, a leader who gets here has no other members, so the role alone picks
    // the text. A leader among 5 is stopped by the message, a leader alone gets the solo wording,
    // and anyone else gets the usual one.
    const bool isAlone = guilds.IsLeader();
    GameController::inst->ShowSimplePopup(
        TryGetTranslation(isAlone ? "guild_leave_solo_leader" : "guild_leave"),
        TryGetTranslation(isAlone ? "guild_leave_solo_leader_confirm" : "guild_leave_confirm"),
        TryGetTranslation("Common_Confirm"), TryGetTranslation("Common_Cancel"),
        {this, [this] { Guilds().LeaveGuild({this, [this] { onGuildLeaveSuccess.Invoke(); }}); }});
}

// The player's own guild's header.

void GuildMyInfoHUDUIController::OnEnable() {
    EventManager::StartListening(GuildManager::Event_MyGuildDataUpdated,
                                 {this, &GuildMyInfoHUDUIController::HandleUpdated});
    if (guildPresenceProvider)
        guildPresenceProvider->OnDataRefresh.Add({this, &GuildMyInfoHUDUIController::HandlePresence});
    // Updates raised while this was disabled went unheard, so enabling refills the header at once.
    HandleUpdated();
}

void GuildMyInfoHUDUIController::OnDisable() {
    EventManager::StopListening(GuildManager::Event_MyGuildDataUpdated,
                                {this, &GuildMyInfoHUDUIController::HandleUpdated});
    if (guildPresenceProvider)
        guildPresenceProvider->OnDataRefresh.Remove({this, &GuildMyInfoHUDUIController::HandlePresence});
}

void GuildMyInfoHUDUIController::HandlePresence() {
    ShowOnlineCount();
}

void GuildMyInfoHUDUIController::HandleUpdated() {
    // Refill goes through Guilds(), which dereferences the manager, so a missing one has to be
    // caught before the routine starts.
    if (!PlayerManager::inst || !PlayerManager::inst->GetGuildManager()) return;
    StartRoutine(Refill());
}

Routine GuildMyInfoHUDUIController::Refill() {
    const Ptr<LoadedGuildSummaryData> loaded = co_await Guilds().GetMyGuildSummaryData()->LoadAsync();
    Fill(*loaded);
}

}  // namespace vm
