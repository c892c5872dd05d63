// A guild's page: its header, its members ranked by trophies with who is online, and the buttons to join, ask
// to join or leave. Only the player's own guild has presence cards, so only its page shows who is online.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"

namespace vm {

class Button;
class GuildPlayerPresenceProvider;
class GuildSummaryData;
class Image;
class Label;
class LoadedGuildSummaryData;
class ObjectPool;
class PlayerSocialPopoverPresenterUIController;
class RectTransform;
struct GuildPlayerSummaryData;

/// What a guild's page and the player's own guild header both show of a guild.
class GuildHeaderUIController : public PCGBehaviour {
public:
    Ref<Label> nameText;
    Ref<Label> descriptionText;
    Ref<Label> trophiesText;
    Ref<Label> guildIDText;
    Ref<Label> requiredTrophiesText;
    Ref<Label> visibilityTypeText;
    Ref<Label> locationText;
    Ref<Image> badgeImage;
    std::vector<Ref<Label>> currentOnlineMemberCountTexts;
    std::vector<Ref<Label>> currentMemberCountTexts;
    std::vector<Ref<Label>> maxMemberCountTexts;

    Ref<GuildPlayerPresenceProvider> guildPresenceProvider;

protected:
    void Fill(const LoadedGuildSummaryData& loaded) const;
    /// The viewer counts, so it is at least 1.
    void ShowOnlineCount() const;
};

/// One member's row.
class GuildPlayerSummaryItemUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> playerNameTexts;
    Ref<Label> rankText;
    Ref<Label> placeText;
    Ref<Label> trophiesText;
    Ref<Label> lastPlayedAtText;
    Ref<GameObject> onlineBadge;
    Ref<Button> cellButton;
    BetterEvent noPresenceKnown, isOffline, isOnline, isPlayer;
    BetterEvent inFirst, inSecond, inThird, inOther;
    BetterEvent isLeader, isCoLeader, isOfficer, isMember;

    void Initialize(int place, const GuildPlayerSummaryData& member,
                    Callback<void(const PlayerPresenceData&)> onTappedWithPresence);
    void UpdatePresenceData(const PlayerPresenceData& card);

private:
    void OnCreate() override;
    void Tapped();

    std::string playerUid;
    Callback<void(const PlayerPresenceData&)> onTappedWithPresence;
    std::optional<PlayerPresenceData> latestPresenceData;
};

/// The page of any guild.
class GuildRosterUIController : public GuildHeaderUIController {
public:
    static constexpr int kRowsAhead = 50;
    static constexpr int kRowsPerFrame = 25;

    Template<GameObject> playerTemplate;
    Ref<GameObject> contentRoot;
    /// Opens the member popover beside a tapped row of the list.
    Ref<PlayerSocialPopoverPresenterUIController> playerPopoverPresenter;
    BetterEvent onShowForMyGuildNonLeader, onShowForMyGuildLeader, onShowForJoin, onShowForRequest,
        onShowForInviteOnly, onCloseForSearch, onCloseForOther, onJoinOrRequestEnabled,
        onTrophyRequirementNotMet, onGuildFull, onInGuild, onGuildJoinFailure, onGuildJoinSuccess,
        onGuildRequestFailure, onGuildRequestSuccess, onGuildLeaveSuccess;

    void InitializeWithMyData();
    void InitializeWithGuildData(const Ptr<LoadedGuildSummaryData>& loaded, bool fromSearch);
    void CloseRoster();
    void JoinGuild();
    void RequestToJoinGuild();
    void LeaveGuild();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChooseMyGuildLayout();
    Routine ShowMyGuild();
    void BuildView(const LoadedGuildSummaryData& loaded);
    Routine BuildMembers(Ptr<const GuildSummaryData> guild);
    void ReturnRows();
    void RefreshPresence();
    void HandleMyGuildUpdated();

    Ptr<ObjectPool> playerItemPool;
    std::map<std::string, Ref<GuildPlayerSummaryItemUIController>> playerControllerMap;
    RoutineHandle buildRoutine;
    Ptr<const GuildSummaryData> guildSummaryData;
    bool lastShownFromSearch = false;
};

/// The header of the player's own guild.
class GuildMyInfoHUDUIController : public GuildHeaderUIController {
private:
    void OnEnable() override;
    void OnDisable() override;
    Routine Refill();
    void HandleUpdated();
    void HandlePresence();
};

}  // namespace vm
