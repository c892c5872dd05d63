// The standings of the player's tournament group, cut into rank bands. Each band opens with a header that
// shows its ranks and its chest; the player's own row and band are marked.
#pragma once

#include "core/Routine.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class PlayerSocialPopoverPresenterUIController;

class AsyncSpriteAssigner;
class ChestInfoUIController;
class Image;
class Label;
class LoadedReward;
class PlayerPresenceData;
class RewardSO;
class WeeklyTournamentData;

/// The header of a rank band: its ranks and its chest, whose details a tap shows.
class WeeklyTournamentLeaderboardHeaderUIController : public PCGBehaviour {
public:
    Ref<Label> rangeStartLabel;
    Ref<Label> rangeEndLabel;
    Ref<Image> rewardIcon;
    /// A band of one rank names that rank alone, where a range would read "1 to 1".
    BetterEvent onOneRank;
    BetterEvent onSeveralRanks;

    void Initialize(int rangeStart, int rangeEnd, const Asset<RewardSO>& reward,
                    const Ref<ChestInfoUIController>& chestInfo, int tier);
    /// Does nothing until the chest has loaded.
    void ShowChestInfo();

private:
    Ptr<const LoadedReward> loadedReward;
    Ref<ChestInfoUIController> chestInfoUIController;
    int tournamentTier = 0;
};

/// One participant's row.
class WeeklyTournamentLeaderboardCellUIController : public PCGBehaviour {
public:
    Ref<Label> playerNameLabel;
    Ref<Label> guildNameLabel;
    Ref<Label> rankLabel;
    Ref<Label> pointsLabel;
    std::vector<Ref<GameObject>> completeDayObjects;
    std::vector<Ref<GameObject>> currentDayObjects;
    Ref<GameObject> firstBackgroundObject;
    Ref<GameObject> secondBackgroundObject;
    Ref<GameObject> thirdBackgroundObject;
    Ref<GameObject> defaultBackgroundObject;
    std::vector<Ref<GameObject>> playerPlaceBackgroundObjects;
    std::vector<Ref<GameObject>> playerBackgroundObjects;
    /// Taps another player's card; the player's own row has none.
    Ref<Button> cellButton;

    void Initialize(bool isLocalPlayer, const PlayerPresenceData* card, int rank, int currentDay,
                    const std::vector<bool>& daysComplete, int points, Action onTap = {});

private:
    void OnCreate() override;

    Action onTapped;
};

/// The standings screen, of the running tournament or of the last one.
class WeeklyTournamentLeaderboardUIController : public PCGBehaviour {
public:
    static constexpr int kRowsPerFrame = 5;

    Ref<Label> tournamentTierLabel;
    Ref<Image> tournamentTierIcon;
    Ref<Label> tournamentIdLabel;
    Ref<Label> currentDayLabel;
    Ref<Label> tournamentTimeRemainingLabel;
    Ref<GameObject> listContainer;
    Ref<ChestInfoUIController> chestInfoUIController;
    /// Opens the player popover for a tapped row.
    Ref<PlayerSocialPopoverPresenterUIController> playerPopoverPresenter;
    BetterEvent onShowingPrevious, onShowingCurrent, onLoadingStart, onLoadingFinished;
    float fetchTTLSeconds = 60;
    Ref<GameObject> headerSpacer, playerPlaceSubHeader, playerPlaceCell, firstPlaceHeader, firstPlaceCell,
        secondPlaceHeader, secondPlaceCell, thirdPlaceHeader, thirdPlaceCell, otherPlaceHeader,
        otherPlaceCell, promotionPlaceSubHeader, maintainRankPlaceSubHeader, demotionPlaceSubHeader;

    void OnWillShowCurrent();
    void OnWillShowPrevious();

private:
    void OnCreate() override;
    void Update() override;

    void Build(const Ptr<WeeklyTournamentData>& instance, double remainingSeconds, int day);
    Routine BuildRows(Ptr<WeeklyTournamentData> instance, int day);
    /// The headers of every band whose first rank the row has reached.
    void PlaceHeaders(const WeeklyTournamentData& instance, std::vector<int>& thresholds, int rank, int rows);
    void PlaceHeader(const WeeklyTournamentData& instance, const Ref<GameObject>& header, int start, int end,
                     const Asset<RewardSO>& reward);
    Ref<GameObject> Place(const Ref<GameObject>& original);

    Ptr<AsyncSpriteAssigner> icons;
    RoutineHandle rowBuild;
    std::string lastBuiltTournamentId;
    double lastFetchAt = 0;
    bool isShowingCurrent = false;
    std::int64_t lastMinute = -1;
};

}  // namespace vm
