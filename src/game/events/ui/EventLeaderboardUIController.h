// The leaderboard of a timed event, shown in a popup from the tower and challenge views: the whole event's
// board, or one tower stage's. A board is kept for 15 minutes for the same event, stage and expiry, and
// showing the view again fetches anew.
#pragma once

#include "game/events/EventsManager.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AsyncSpriteAssigner;
class Image;
class Label;
class PlayerSocialPopoverPresenterUIController;
class RectTransform;
class ScrollView;
class View;

/// One row of an event's leaderboard.
class EventLeaderboardCellUIController : public PCGBehaviour {
public:
    using TapAction = Callback<void(std::string name, std::string id, std::string guildId)>;

    Ref<Label> RankText, PlayerNameText, PlayerGuildNameText, PlayerLevelText, WeaponStarsText,
        WeaponLevelText, StageText, TimeText;
    Ref<Image> WeaponIcon, WeaponTierIcon;
    Ref<GameObject> OddBackground, EvenBackground, PlayerBackground;
    Ref<GameObject> FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground;
    Ref<GameObject> FirstRankLabel, OtherRankLabel;

    void Initialize(bool isPlayer, int rank, const Dict& data, TapAction onTap);
    void HandleTap();

private:
    TapAction onTap;
    std::string playerName, playerId, guildId;
    Ptr<AsyncSpriteAssigner> spriteAssigner;
};

/// The view.
class EventLeaderboardUIController : public PCGBehaviour {
public:
    static constexpr double kRefreshSeconds = 15 * 60;

    Ref<View> ParentPopup;
    Template<EventLeaderboardCellUIController> CellTemplate;
    Ref<EventLeaderboardCellUIController> PlayersCellController;
    Ref<ScrollView> ContentScrollRect;
    Ref<RectTransform> ContentRoot;
    /// Opens the popover of a tapped player, whose guild's page hides this screen.
    Ref<PlayerSocialPopoverPresenterUIController> PlayerSocialPopoverPresenter;
    Ref<Label> EventNameText, EventStageNameText, TimeOrScoreText;
    Term EventWideLeaderboardTitleLocKey;
    BetterEvent OnLoadingStart, OnLoadingFinished, OnShouldShowPlayersData, OnShouldHidePlayersData,
        OnShowGlobalOnlyLeaderboard, OnShowGlobalAndStageLeaderoard;

    /// The whole event's board.
    void Initialize(Ptr<EventsManager::EventData> eventData);
    /// A tower stage's board, from 0.
    void Initialize(Ptr<EventsManager::EventData> eventData, int eventStage);

private:
    void OnEnable() override;
    void Request(Ptr<EventsManager::EventData> eventData, int stage);
    void RebuildRows();
    /// Opens the popover beside the row.
    EventLeaderboardCellUIController::TapAction TapOn(const Ref<EventLeaderboardCellUIController>& row);

    std::optional<Dict> leaderboardData;
    DateTime RefreshTime;
    std::string lastEventId;
    int lastEventExpires = 0;
    int lastEventStageNdx = -1;
    std::optional<Term> defaultTimeOrScoreTextTerm;
};

}  // namespace vm
