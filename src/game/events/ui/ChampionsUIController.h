// The champions road: every trophy tier's reward steps in one vertical road, the highest at the top, with
// each tier's header below its steps. The player data service answers whether a step is complete or
// collected; collecting is its command. The rows show and hide through their containers' callback lists,
// and the scene calls PlayerDataUpdated on the road when the player's data changes.
#pragma once

#include "game/combat/presentation/dungeon/MatchEventListeners.h"
#include "game/economy/RewardRowListSO.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CanvasGroup;
class ChestInfoUIController;
class Image;
class Label;
class LoadedGlobalConfig;
class LoadedTier;
class ProgressBar;
class RectTransform;
class RewardUIController;
class ScrollJump;
class ScrollView;
class TierSO;
class TierUIController;
class TooltipUIController;
class UIConfigSO;
class View;

/// How a step stands on the road.
enum class RewardState { Active = 0, Locked = 1, Collected = 2, ReadyToCollect = 3, Uninitialized = 4 };

/// What the road needs to know of one step to give it its state.
struct RoadStepStatus {
    bool Complete = false;
    bool Collected = false;
    int Tier = 0;
};

/// The states of a road's steps, from the top, and where its bar runs.
struct RoadLayout {
    std::vector<RewardState> States;
    /// The lowest step that is ready to collect.
    std::optional<int> FirstCollectable;
    int ReadyCount = 0;
    /// The rows that the bar runs between, the lower first: the first complete step from the top and the
    /// row above it. None when no step is complete.
    std::optional<int> PreviousRow, CurrentRow;
};

/// Walks the steps from the top. The row above the first complete step is the one to reach next, unless its
/// tier was never reached.
RoadLayout LayOutRoad(const std::vector<RoadStepStatus>& steps, int highestTier);

/// Whether a row spanning [bottom, top] shows in the band [low, high].
bool IsRowInBand(float bottom, float top, float low, float high);

/// The parts of a step row that show in one of its states.
struct ChampionsItemState {
    Ref<Image> criteriaIcon, rewardIcon, rewardIconBackground, rewardTypeBackground;
    Ref<Label> rewardTitle;
    Ref<GameObject> rewardCountContainer;
    Ref<Label> rewardCountText, objectiveText;
    std::vector<Ref<ProgressBar>> objectiveProgressBars;
    std::vector<Ref<GameObject>> activeObjects;
    BetterEvent onChangedToState;
};

/// One step of the road.
class ChampionsItemUIController : public PCGBehaviour {
public:
    Ref<GameObject> collectButton;
    Ref<TooltipUIController> tooltip;
    ChampionsItemState current, completed, collected, locked;

    void Initialize(Ref<ChestInfoUIController> chestPopup, Asset<UIConfigSO> config,
                    Ptr<LoadedRewardRowList> rewardList, Ptr<LoadedRewardStep> step, int tierNumber,
                    Action collectAction);
    void Rebuild(RewardState state, int minimum);
    void PopulateRewardItemController(const Ref<RewardUIController>& display) const;
    RewardState CurrentRewardState() const { return state; }
    void HandleShouldRender(float low, float high);
    /// The collect button's action.
    void Collect();

    const Ptr<LoadedRewardRowList>& RewardList() const { return rewardList; }
    const Ptr<LoadedRewardStep>& Step() const { return step; }
    int TierNumber() const { return tierNumber; }

private:
    ChampionsItemState& ContainerOf(RewardState shown);
    void Draw(ChampionsItemState& container) const;

    Asset<UIConfigSO> uiConfig;
    int tierNumber = 0;
    int minValue = 0;
    Action collect;
    RewardState state = RewardState::Uninitialized;
    Ptr<LoadedRewardRowList> rewardList;
    Ptr<LoadedRewardStep> step;
};

/// The parts of a tier header that show in one of its states.
struct ChampionsHeaderState {
    Ref<Image> icon;
    Ref<Label> title, subtitle;
    std::vector<Ref<GameObject>> activeObjects;
};

/// A tier's header on the road.
class ChampionsHeaderUIController : public PCGBehaviour {
public:
    ChampionsHeaderState current, completed, locked;

    void Initialize(Ref<ChestInfoUIController> chestPopup, Asset<UIConfigSO> config, Ptr<LoadedTier> tier,
                    int tierNumber);
    void Rebuild();
    void HandleShouldRender(float low, float high);

private:
    Ptr<LoadedTier> tier;
    int tierNumber = 0;
    Ref<ChestInfoUIController> chestInfoPopup;
};

/// The road, and its entry button on the menu.
class ChampionsUIController : public PCGBehaviour {
public:
    Ref<View> ViewController;
    Ref<GameObject> EntryDefaultObject, EntryReadyToCollectObject;
    Ref<Label> EntryBadgeNumberText;
    Ref<GameObject> LoadingIndicator;
    Ref<ChestInfoUIController> ChestInfoController;
    Ref<GameObject> ViewRoot;
    Template<ChampionsHeaderUIController> HeaderTemplate, LeagueHeaderTemplate;
    Template<ChampionsItemUIController> ItemTemplate, LeagueItemTemplate;
    Ref<RectTransform> StepListRootTransform;
    Ref<ProgressBar> StepListTotalProgressBar;
    Ref<ScrollJump> StepListScrollJump;
    Ref<ScrollView> StepListScrollView;
    BetterEvent OnCollectOfItem, OnCollectOfNewItem;
    Ref<RewardUIController> CollectedRewardController;

    void Show();
    /// The scene calls it on "PlayerDataUpdated".
    void PlayerDataUpdated();
    void Rebuild();
    bool IsFinishedLoading() const { return finishedLoading; }
    const std::vector<Ref<ChampionsItemUIController>>& StepRows() const { return stepRows; }

private:
    static constexpr float kOpenDelaySeconds = 0.01f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine WaitForConfig();
    void Initialize(const Ptr<LoadedGlobalConfig>& config);
    Routine BuildRoad(Ptr<LoadedGlobalConfig> config);
    void CollectStep(const Ptr<LoadedTier>& tier, const Ptr<LoadedRewardStep>& step,
                     const Ref<ChampionsItemUIController>& row);
    void PrepareWhenVisible();
    Routine PrepareShownRoad();
    float PositionOf(const Ref<RectTransform>& row) const;
    void HandleScroll();

    Asset<UIConfigSO> uiConfig;
    std::vector<Ref<ChampionsHeaderUIController>> headerRows;
    std::vector<Ref<ChampionsItemUIController>> stepRows;
    Ref<ChampionsItemUIController> firstCollectable;
    Ref<ChampionsHeaderUIController> scrollStartTier;
    Ref<RectTransform> previousStep, currentStep;
    float stepProgress = 0;
    Action autoCollectStep;
    bool finishedLoading = false;
    bool firstOpen = true;
};

/// Hears "PlayerDataUpdated", for the road's templates to rebuild what they show.
class PlayerDataUpdatedListener : public ClientEventListener {
public:
    PlayerDataUpdatedListener() : ClientEventListener("PlayerDataUpdated") { FireOnce = false; }
};

/// The menu's small view of the player's way through the current tier.
class ChampionsHUDUIController : public PCGBehaviour {
public:
    std::vector<Ref<ProgressBar>> CurrentProgress, SeasonHighest;
    std::vector<Ref<GameObject>> ProgressTicks;
    /// Which the bars count: the tier's trophies, or the steps of a tier that ignores trophies, so that a bar
    /// beside a count of trophies does not read as trophies when it is not.
    BetterEvent OnCountsTrophies, OnCountsSteps;

    void Rebuild();

private:
    void OnEnable() override { Rebuild(); }
};

}  // namespace vm
