/*
 * Builds a scrolling road of reward steps and tier headers, and fills the HUD bars for the current
 * tier. OnCreate waits for the loaded configuration, BuildRoad creates the rows over several
 * frames, and Rebuild reads the player's progress, lets LayOutRoad derive the row states and
 * redraws. A tap runs from the row's Collect through the action given at Initialize to
 * CollectStep. stepRows runs from the top of the road down, so a higher index is an earlier step;
 * the states, scroll anchors and bar minimums rely on that order.
 */
#include "game/events/ui/ChampionsUIController.h"

#include "core/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/ScrollBehaviours.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "game/menu/tutorial/TutorialStateManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/TierWidgets.h"

namespace vm {

namespace {

constexpr double kConfigPollSeconds = 0.1;

/// The reward's definition class, by which the configuration keys its backgrounds.
std::string DefinitionClassOf(const RewardStep& step) {
    // The cast leads from the reward's interface to Object, which carries the type. A step without
    // a reward gives null here and so an empty name.
    const auto* definition = dynamic_cast<const Object*>(step.reward.Get());
    return definition ? definition->GetType().Name : "";
}

/// The step hands out the item for the first time: what it gave is all that the player holds of it.
bool GivesNewItem(const ILoadedDisplayableReward& reward, int count) {
    // With a count of 10, progress 10 at the minimum level means a new item, while 15 means that 5
    // were there before. The level is checked too, because an item already levelled up can happen
    // to show the same progress.
    if (const auto* weapon = dynamic_cast<const LoadedWeapon*>(&reward))
        return weapon->progressCurrent() == count && weapon->displayLevel() == weapon->Config->minLevel();
    if (const auto* talent = dynamic_cast<const LoadedTalent*>(&reward))
        return talent->progressCurrent() == count && talent->displayLevel() == talent->Config->minLevel();
    return false;
}

// Hides through the CanvasGroup and leaves the object active, so the row keeps its place in the
// list and can still be measured at the next scroll. Touches are switched off as well, since a
// transparent row would otherwise still take them.
void SetRendered(const Ref<GameObject>& object, bool isRendered) {
    Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>();
    if (!group) group = object->AddComponent<CanvasGroup>();
    group->Alpha = isRendered ? 1.f : 0.f;
    group->Interactable = isRendered;
    group->BlocksTouches = isRendered;
}

bool IsInBand(const Ref<GameObject>& object, float low, float high) {
    const Rect rect = RectTransform::Of(object)->ScreenRect();
    return IsRowInBand(rect.Min.y, rect.Max.y, low, high);
}

}  // namespace

// Takes the steps from the top of the road down and returns states under the same indexes. With
// five steps of which 2, 3 and 4 are complete and 3 and 4 collected, the result is Locked, Active,
// ReadyToCollect, Collected, Collected, with PreviousRow 2, CurrentRow 1 and ReadyCount 1. With
// nothing complete, every state stays Locked and the optional rows stay empty.
RoadLayout LayOutRoad(const std::vector<RoadStepStatus>& steps, int highestTier) {
    RoadLayout layout;
    layout.States.assign(steps.size(), RewardState::Locked);
    for (int i = 0; i < std::ssize(steps); ++i) {
        const RoadStepStatus& step = steps[i];
        if (!step.Complete) continue;
        if (step.Collected) {
            layout.States[i] = RewardState::Collected;
        } else {
            layout.States[i] = RewardState::ReadyToCollect;
            // Overwritten at each ready row, so it ends on the one lowest on the road, the
            // earliest reward still waiting.
            layout.FirstCollectable = i;
            ++layout.ReadyCount;
        }
        // The first complete row met from the top is the furthest one reached. Complete rows below
        // it only set their own state.
        if (layout.PreviousRow) continue;
        layout.PreviousRow = i;
        // When the topmost step is complete there is no row above it, so both indexes are 0;
        // Rebuild takes equal indexes as a finished road.
        layout.CurrentRow = std::max(i - 1, 0);
        // The row above the furthest complete one is the step being worked on, but it stays Locked
        // while its tier is above the highest the player has reached.
        if (i > 0) layout.States[i - 1] = step.Tier > highestTier ? RewardState::Locked : RewardState::Active;
    }
    return layout;
}

// The last test catches a row taller than the band: with a band from 0 to 100 and a row from -50
// to 150, neither edge is inside although the row fills the view. Edges that just touch the band
// count as inside.
bool IsRowInBand(float bottom, float top, float low, float high) {
    const auto inside = [&](float y) { return y >= low && y <= high; };
    return inside(top) || inside(bottom) || (bottom < low && top > high);
}

VM_DESCRIBE_RECORD(ChampionsItemState) {
    VM_FIELDS(criteriaIcon, rewardIcon, rewardIconBackground, rewardTypeBackground, rewardTitle,
              rewardCountContainer, rewardCountText, objectiveText, objectiveProgressBars, activeObjects,
              onChangedToState);
}

VM_DESCRIBE(ChampionsItemUIController, PCGBehaviour) {
    VM_FIELDS(collectButton, tooltip, current, completed, collected, locked);
    VM_ACTIONS(Collect, PopulateRewardItemController);
}

// Must run before Rebuild, which draws from the step, the list and the configuration stored here.
// The tooltip is optional and gets its chest popup before its view is updated.
void ChampionsItemUIController::Initialize(Ref<ChestInfoUIController> chestPopup, Asset<UIConfigSO> config,
                                           Ptr<LoadedRewardRowList> list, Ptr<LoadedRewardStep> loadedStep,
                                           int tier, Action collectAction) {
    uiConfig = std::move(config);
    rewardList = std::move(list);
    step = std::move(loadedStep);
    tierNumber = tier;
    collect = std::move(collectAction);
    if (tooltip) {
        tooltip->ChestInfoController = std::move(chestPopup);
        tooltip->UpdateView(step->Reward);
    }
}

// Locked and Uninitialized share the locked container.
ChampionsItemState& ChampionsItemUIController::ContainerOf(RewardState shown) {
    switch (shown) {
        case RewardState::Active: return current;
        case RewardState::ReadyToCollect: return completed;
        case RewardState::Collected: return collected;
        default: return locked;
    }
}

void ChampionsItemUIController::Rebuild(RewardState newState, int minimum) {
    if (newState == state) return;
    // Zero keeps the minimum from an earlier call. CollectStep relies on this, as it passes 0 when
    // it marks a row collected.
    if (minimum > 0) minValue = minimum;
    try {
        // The containers may share objects, so everything is hidden first and Draw then shows what
        // the new state needs. Hiding afterwards could switch off an object that the new state
        // also uses.
        for (ChampionsItemState* each : {&current, &completed, &collected, &locked}) {
            for (const Ref<GameObject>& object : each->activeObjects) ShowIf(object, false);
        }
        ChampionsItemState& container = ContainerOf(newState);
        // The state is stored before the event fires, so a handler that reaches Collect already
        // meets the new state. Leaving Uninitialized fires nothing, which keeps the first drawing
        // of the road from playing a change for each row.
        const RewardState before = std::exchange(state, newState);
        if (before != RewardState::Uninitialized) container.onChangedToState.Invoke();
        Draw(container);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "ChampionsItemUIController.Rebuild");
    }
}

void ChampionsItemUIController::Draw(ChampionsItemState& container) const {
    const RewardStep& config = *step->Config;
    const int progress = PlayerManager::inst->GetProgressForStep(*rewardList->Config, config, tierNumber);
    const int target = config.value;
    if (const auto icon = uiConfig->RewardObjectiveIcons.find(config.objective);
        icon != uiConfig->RewardObjectiveIcons.end())
        ShowSprite(container.criteriaIcon, icon->second);
    // The plural wording is chosen by the target and not by the progress: a target of 1 takes the
    // singular. An objective missing from the chosen table leaves the text as it was.
    const auto& terms = target > 1 ? uiConfig->RewardObjectiveDescriptionPlurals
                                   : uiConfig->RewardObjectiveDescriptionSingulars;
    if (const auto term = terms.find(config.objective); term != terms.end())
        ShowText(container.objectiveText, Text::Format(term->second.Translate(), target));

    if (const Ptr<ILoadedDisplayableReward>& reward = step->Reward) {
        ShowSprite(container.rewardIcon, reward->displayIconReward());
        const Asset<Sprite> background = reward->displayIconBackgroundReward();
        ShowSprite(container.rewardIconBackground, background);
        // A reward without a background hides the widget, so that no sprite from an earlier
        // drawing remains behind the icon.
        if (container.rewardIconBackground)
            ShowIf(container.rewardIconBackground->GetObject(), static_cast<bool>(background));
        ShowText(container.rewardTitle, reward->displayTitle());
    }

    for (const Ref<GameObject>& object : container.activeObjects) ShowIf(object, true);
    if (container.criteriaIcon) ShowIf(container.criteriaIcon->GetObject(), true);
    if (container.objectiveText) ShowIf(container.objectiveText->GetObject(), true);
    int shownCount = config.count;
    const auto* chest = dynamic_cast<const LoadedReward*>(step->Reward.Get());
    if (chest && chest->Config->displayQuantityOverride > 0)
        shownCount = chest->Config->displayQuantityOverride;
    // A single item shows no number unless an override changes it: count 1 with override 500 shows
    // 500, while count 1 with no override, or with override 1, hides the container.
    ShowIf(container.rewardCountContainer, config.count > 1 || shownCount != config.count);
    ShowText(container.rewardCountText, Text::Format("x{0:n0}", shownCount));
    for (const Ref<ProgressBar>& bar : container.objectiveProgressBars) {
        bar->SetMin(static_cast<float>(minValue));
        bar->SetMax(static_cast<float>(target));
        bar->SetValueInstantly(static_cast<float>(progress));
    }
    if (const auto background = uiConfig->RewardBackgroundSprites.find(DefinitionClassOf(config));
        background != uiConfig->RewardBackgroundSprites.end())
        ShowSprite(container.rewardTypeBackground, background->second);
}

void ChampionsItemUIController::PopulateRewardItemController(const Ref<RewardUIController>& display) const {
    if (display && step) display->Initialize(step->Reward, step->Config->count);
}

void ChampionsItemUIController::Collect() {
    // A tap counts only while the row is ready. CollectStep turns the row to Collected at once, so
    // a second tap ends here.
    if (state == RewardState::ReadyToCollect && collect) collect();
}

void ChampionsItemUIController::HandleShouldRender(float low, float high) {
    SetRendered(GetObject(), IsInBand(GetObject(), low, high));
}

VM_DESCRIBE_RECORD(ChampionsHeaderState) {
    VM_FIELDS(icon, title, subtitle, activeObjects);
}

VM_DESCRIBE(ChampionsHeaderUIController, PCGBehaviour) {
    VM_FIELDS(current, completed, locked);
}

void ChampionsHeaderUIController::Initialize(Ref<ChestInfoUIController> chestPopup, Asset<UIConfigSO>,
                                             Ptr<LoadedTier> loadedTier, int number) {
    tier = std::move(loadedTier);
    tierNumber = number;
    chestInfoPopup = std::move(chestPopup);
    if (const Ref<TierUIController> widget = GetComponent<TierUIController>())
        widget->Initialize(tier, chestInfoPopup);
}

// Headers compare with the player's current tier, whereas the rows are locked by the highest tier
// reached. With current tier 4 and highest 5, the header of tier 5 is locked while a step in that
// tier can be Active.
void ChampionsHeaderUIController::Rebuild() {
    if (!tier) return;
    for (ChampionsHeaderState* each : {&current, &completed, &locked}) {
        for (const Ref<GameObject>& object : each->activeObjects) ShowIf(object, false);
    }
    const int playerTier = PlayerManager::inst->GetCurrentTier();
    ChampionsHeaderState& shown = tierNumber == playerTier  ? current
                                  : tierNumber < playerTier ? completed
                                                            : locked;
    for (const Ref<GameObject>& object : shown.activeObjects) ShowIf(object, true);
    ShowSprite(shown.icon, tier->Icon());
    ShowText(shown.title, tier->Config->displayTitle());
    ShowText(shown.subtitle, tier->Config->displaySubtitle());
}

void ChampionsHeaderUIController::HandleShouldRender(float low, float high) {
    SetRendered(GetObject(), IsInBand(GetObject(), low, high));
}

VM_DESCRIBE(ChampionsUIController, PCGBehaviour) {
    VM_FIELDS(ViewController, EntryDefaultObject, EntryReadyToCollectObject, EntryBadgeNumberText,
              LoadingIndicator, ChestInfoController, ViewRoot, HeaderTemplate, LeagueHeaderTemplate,
              ItemTemplate, LeagueItemTemplate, StepListRootTransform, StepListTotalProgressBar,
              StepListScrollJump, StepListScrollView, OnCollectOfItem, OnCollectOfNewItem,
              CollectedRewardController);
    VM_ACTIONS(Show, PlayerDataUpdated, Rebuild);
}

void ChampionsUIController::OnCreate() {
    ShowIf(LoadingIndicator, true);
    StartRoutine(WaitForConfig());
}

Routine ChampionsUIController::WaitForConfig() {
    // Both the player manager and its configuration task may appear later than this screen, so it
    // polls for them and only then waits for the task frame by frame.
    while (!PlayerManager::inst || !PlayerManager::inst->RuntimeDataCache()->GlobalConfigTask())
        co_await Seconds(kConfigPollSeconds);
    const Task<Ptr<LoadedGlobalConfig>> load = PlayerManager::inst->RuntimeDataCache()->GlobalConfigTask();
    while (!load.IsCompleted()) co_await NextFrame();
    if (load.IsSucceeded()) {
        Initialize(load.Result());
        co_return;
    }
    // Completed but neither succeeded nor faulted: there is no exception to rethrow, so it is
    // logged apart.
    if (!load.IsFaulted()) {
        Log::Error("Unknown failure initializing ChampionsUIController");
        co_return;
    }
    try {
        // Rethrowing is how the stored exception pointer is turned back into an exception whose
        // details can be logged.
        std::rethrow_exception(load.Failure());
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "ChampionsUIController");
    }
}

void ChampionsUIController::Initialize(const Ptr<LoadedGlobalConfig>& config) {
    if (!HeaderTemplate || !ItemTemplate) return Log::Error("The champions road has no templates");
    uiConfig = PlayerManager::inst->GetUIConfig();
    StartRoutine(BuildRoad(config));
}

// The configuration is taken by value so that the routine's own frame holds the pointer while it
// is suspended between frames.
Routine ChampionsUIController::BuildRoad(Ptr<LoadedGlobalConfig> config) {
    co_await NextFrame();
    for (const auto& row : stepRows) Destroy(row->GetObject());
    for (const auto& header : headerRows) Destroy(header->GetObject());
    headerRows.clear();
    stepRows.clear();
    scrollStartTier = {};
    const Ref<GameObject> root = StepListRootTransform->GetObject();
    const PlayerManager& player = *PlayerManager::inst;
    bool askedToOpen = false;
    // Tier numbers count from 1 at the bottom. The number falls in step with the reversed walk
    // over Tiers, so Tiers and tierSOOrder must have the same length: with 10 tiers the walk gives
    // 10 down to 1.
    int tierNumber = static_cast<int>(config->Config->tierSOOrder.size());
    for (auto tier = config->Tiers.rbegin(); tier != config->Tiers.rend(); ++tier, --tierNumber) {
        const Ptr<LoadedTier> loaded = *tier;
        const TierSO& definition = *loaded->Config;
        // A tier's steps are created before its header, last step first, which puts the header
        // below its steps in the list. A tier without a road adds no step rows but can still have
        // a header.
        if (const Ptr<LoadedRewardRowList>& road = loaded->RewardRowList) {
            for (auto step = road->Steps.rbegin(); step != road->Steps.rend(); ++step) {
                const auto& rowTemplate =
                    definition.isLeague && LeagueItemTemplate ? LeagueItemTemplate : ItemTemplate;
                const Ref<ChampionsItemUIController> row = Instantiate(rowTemplate, root);
                const Ptr<LoadedRewardStep> loadedStep = *step;
                const int number = tierNumber;
                row->Initialize(
                    ChestInfoController, uiConfig, road, loadedStep, number,
                    {this, [this, loaded, loadedStep, row] { CollectStep(loaded, loadedStep, row); }});
                stepRows.push_back(row);
                const RewardStep& stepConfig = *loadedStep->Config;
                // Only steps that are complete and not yet collected may open the screen or
                // collect themselves.
                if (!player.IsStepComplete(*road->Config, stepConfig, number) ||
                    player.HasCollectedStepReward(*road->Config, stepConfig))
                    continue;
                askedToOpen = askedToOpen || stepConfig.autoLoad;
                // A later match replaces an earlier one, so of several such steps the one lowest
                // on the road is collected.
                if (stepConfig.autoCollect)
                    autoCollectStep = {
                        this, [this, loaded, loadedStep, row] { CollectStep(loaded, loadedStep, row); }};
            }
        }
        if (definition.showHeader) {
            const auto& headerTemplate =
                definition.isLeague && LeagueHeaderTemplate ? LeagueHeaderTemplate : HeaderTemplate;
            const Ref<ChampionsHeaderUIController> header = Instantiate(headerTemplate, root);
            header->Initialize(ChestInfoController, uiConfig, loaded, tierNumber);
            headerRows.push_back(header);
            // The walk goes downwards, so this is the highest tier with a header that unlocks
            // items. PrepareShownRoad uses it as a scroll position.
            if (!scrollStartTier && !definition.unlockedItems.empty()) scrollStartTier = header;
            // Spreads the creation of the road over frames, one header at a time. The lists are
            // only partly filled in between, and finishedLoading stays false until the end to hold
            // back the scroll positioning.
            co_await NextFrame();
        }
    }
    Rebuild();
    finishedLoading = true;
    ShowIf(LoadingIndicator, false);
    const bool isTutorialActive =
        TutorialStateManager::inst && TutorialStateManager::inst->IsTutorialActive();
    // An active tutorial keeps the screen from opening by itself. In that case, or when no step
    // asks for it, the road is only positioned if the view is already shown.
    if (!askedToOpen || isTutorialActive) {
        PrepareWhenVisible();
    } else {
        GameOperationsDirector::inst->DelayedAction(GetObject(), kOpenDelaySeconds,
                                                    {this, [this] {
                                                         // Asked again after the delay, because the player
                                                         // may have opened the view in the meantime.
                                                         if (ViewController && !ViewController->IsShown())
                                                             Show();
                                                     }});
    }
    if (autoCollectStep) {
        // The action is emptied as it is run. BuildRoad does not reset it at its start, so a
        // leftover would fire again after the next build.
        GameOperationsDirector::inst->DelayedAction(GetObject(), kOpenDelaySeconds,
                                                    {this, [this] { std::exchange(autoCollectStep, {})(); }});
    }
}

void ChampionsUIController::CollectStep(const Ptr<LoadedTier>& tier, const Ptr<LoadedRewardStep>& step,
                                        const Ref<ChampionsItemUIController>& row) {
    const RewardStep& config = *step->Config;
    PlayerManager& player = *PlayerManager::inst;
    // Guards against a second collect, since the row's tap and the delayed automatic collect can
    // both lead here for the same step.
    if (player.HasCollectedStepReward(*tier->RewardRowList->Config, config)) return;
    player.CollectStep(tier->Config->rewardRowListSO, config, {this, [this] { Rebuild(); }});
    // Marks the row without waiting for the callback, whose Rebuild later brings the whole road up
    // to date.
    if (row) row->Rebuild(RewardState::Collected, 0);
    const Ptr<ILoadedDisplayableReward>& reward = step->Reward;
    if (!reward) return;
    if (CollectedRewardController) CollectedRewardController->Initialize(reward, config.count);
    // A LoadedReward, the kind that Draw treats as a chest, ends here: it gets neither the reward
    // listener nor the item events, only the controller above.
    if (dynamic_cast<const LoadedReward*>(reward.Get())) return;
    RewardUIListenerController::ShowReward(reward, config.count);
    (GivesNewItem(*reward, config.count) ? OnCollectOfNewItem : OnCollectOfItem).Invoke();
}

void ChampionsUIController::PlayerDataUpdated() {
    Rebuild();
}

// Derives everything shown from the player's present data, so it can be called at any time; before
// the first row exists it does nothing.
void ChampionsUIController::Rebuild() {
    if (stepRows.empty() && headerRows.empty()) return;
    for (const Ref<ChampionsHeaderUIController>& header : headerRows) header->Rebuild();
    const PlayerManager& player = *PlayerManager::inst;
    // Filled in the order of stepRows, so the indexes that LayOutRoad returns can be used on
    // stepRows directly.
    std::vector<RoadStepStatus> statuses;
    for (const Ref<ChampionsItemUIController>& row : stepRows) {
        const RewardRowListSO& road = *row->RewardList()->Config;
        const RewardStep& step = *row->Step()->Config;
        statuses.push_back({player.IsStepComplete(road, step, row->TierNumber()),
                            player.HasCollectedStepReward(road, step), row->TierNumber()});
    }
    const RoadLayout layout = LayOutRoad(statuses, player.GetCurrentTierHighest());
    firstCollectable =
        layout.FirstCollectable ? stepRows[*layout.FirstCollectable] : Ref<ChampionsItemUIController>();
    // Starting anchors for a player who has completed nothing: the lowest header and the lowest
    // step, with progress 0 between them. They are replaced below once a step is complete.
    previousStep =
        headerRows.empty() ? Ref<RectTransform>() : RectTransform::Of(headerRows.back()->GetObject());
    currentStep = stepRows.empty() ? Ref<RectTransform>() : RectTransform::Of(stepRows.back()->GetObject());
    stepProgress = 0;
    if (layout.PreviousRow) {
        const int lower = *layout.PreviousRow, upper = *layout.CurrentRow;
        previousStep = RectTransform::Of(stepRows[lower]->GetObject());
        currentStep = RectTransform::Of(stepRows[upper]->GetObject());
        const auto& below = stepRows[lower];
        const auto& above = stepRows[upper];
        // Equal indexes mean that the top step is complete. There is no step above to measure
        // against, so the progress counts as full.
        stepProgress = lower == upper ? 1.f
                                      : player.GetProgressPercentBetweenSteps(
                                            *below->Step()->Config, *above->RewardList()->Config,
                                            *above->Step()->Config, above->TierNumber());
    }
    for (int i = 0; i < std::ssize(stepRows); ++i) {
        const RewardStep& step = *stepRows[i]->Step()->Config;
        const bool hasBelow = i + 1 < std::ssize(stepRows);
        // A bar starts at the value of the step below if both count the same objective. With
        // values 100 and 200 the upper bar runs from 100 to 200, so a progress of 150 fills half.
        // A different objective, or the lowest row, gives 0.
        const int minimum = hasBelow && stepRows[i + 1]->Step()->Config->objective == step.objective
                                ? stepRows[i + 1]->Step()->Config->value
                                : 0;
        stepRows[i]->Rebuild(layout.States[i], minimum);
    }
    ShowIf(EntryDefaultObject, layout.ReadyCount == 0);
    ShowIf(EntryReadyToCollectObject, layout.ReadyCount > 0);
    ShowNumber(EntryBadgeNumberText, layout.ReadyCount);
}

void ChampionsUIController::Show() {
    // The view has to be shown first, because PrepareWhenVisible returns without doing anything
    // while it is hidden.
    if (ViewController) ViewController->Show();
    PrepareWhenVisible();
    AnalyticsManager::SetCurrentScreen("Main Scene", "RewardRow");
}

void ChampionsUIController::PrepareWhenVisible() {
    if (!finishedLoading || !ViewController || !ViewController->IsShown()) return;
    StartRoutine(PrepareShownRoad());
}

// Gives the height above the bottom edge of the list, the scale that the total progress bar uses.
// With the rectangle's lower edge at -1000 and a row at -400 the result is 600.
float ChampionsUIController::PositionOf(const Ref<RectTransform>& row) const {
    const Ref<GameObject> root = StepListRootTransform->GetObject();
    return root->InverseTransformPoint(row->GetObject()->Position()).y -
           StepListRootTransform->GetRect().Min.y;
}

Routine ChampionsUIController::PrepareShownRoad() {
    co_await NextFrame();
    // Row positions are read below, so the layout has to be brought up to date first; otherwise
    // the bar and the scroll targets would use old places.
    StepListRootTransform->RebuildLayout();
    Ui::UpdateLayout();
    const bool anyReady = static_cast<bool>(firstCollectable);
    if (currentStep && previousStep && StepListTotalProgressBar) {
        StepListTotalProgressBar->SetMax(StepListRootTransform->Height());
        const float from = PositionOf(previousStep), to = PositionOf(currentStep);
        // Fills the bar to a point between the two rows: from 300 to 500 with progress 0.25 gives
        // 350.
        StepListTotalProgressBar->SetValueInstantly(from + (to - from) * stepProgress);
        // A reward waiting to be collected takes precedence as the scroll target, so the current
        // step is centred only when there is none.
        if (!anyReady && StepListScrollJump) StepListScrollJump->SnapToCenter(currentStep, false);
    }
    if (anyReady && StepListScrollJump) {
        const Ref<RectTransform> target = RectTransform::Of(firstCollectable->GetObject());
        const PlayerManager& player = *PlayerManager::inst;
        // For a player in the first tier with a match count of 2, the list goes to the unlocking
        // tier first and then on to the reward. The order matters, as the last call decides where
        // it ends.
        if (player.GetCurrentTierHighest() == 1 && player.GetTierMatchCount() == 2 && scrollStartTier) {
            StepListScrollJump->SnapToCenter(RectTransform::Of(scrollStartTier->GetObject()), false);
            StepListScrollJump->SnapToCenter(target, firstOpen);
        } else {
            StepListScrollJump->SnapToCenter(target, false);
        }
    }
    // Rebuild sets currentStep whenever there are step rows, so this serves a road made of headers
    // alone.
    if (!currentStep && !anyReady && firstOpen && StepListScrollJump) {
        if (scrollStartTier)
            StepListScrollJump->SnapToCenter(RectTransform::Of(scrollStartTier->GetObject()), false);
        StepListScrollJump->SnapToBottom(true);
    }
    // Cleared only after the scroll choices above have read it, so they apply to the first showing
    // alone.
    firstOpen = false;
    HandleScroll();
}

// Each enabling adds a listener and OnDisable removes it; without that pairing, repeated enabling
// would stack up calls. The direct call brings the rows in line with the scroll position before
// any new scroll event.
void ChampionsUIController::OnEnable() {
    if (StepListScrollView) StepListScrollView->OnValueChanged.Add({this, [this](Vec2) { HandleScroll(); }});
    HandleScroll();
}

void ChampionsUIController::OnDisable() {
    if (StepListScrollView) StepListScrollView->OnValueChanged.RemoveAllOf(this);
}

void ChampionsUIController::HandleScroll() {
    if (!StepListScrollView) return;
    // Rows and band are both measured in screen space, so they compare directly wherever the list
    // has been scrolled to.
    const Rect band = RectTransform::Of(StepListScrollView->GetObject())->ScreenRect();
    for (const auto& row : stepRows) row->HandleShouldRender(band.Min.y, band.Max.y);
    for (const auto& header : headerRows) header->HandleShouldRender(band.Min.y, band.Max.y);
}

VM_DESCRIBE(PlayerDataUpdatedListener, ClientEventListener) {}

VM_DESCRIBE(ChampionsHUDUIController, PCGBehaviour) {
    VM_FIELDS(CurrentProgress, SeasonHighest, ProgressTicks, OnCountsTrophies, OnCountsSteps);
    VM_ACTIONS(Rebuild);
}

void ChampionsHUDUIController::Rebuild() {
    if (!PlayerManager::IsInitialized()) return;
    const PlayerManager& player = *PlayerManager::inst;
    const Asset<TierSO> tier = player.GetCurrentTierSO();
    const Asset<RewardRowListSO> road = tier->rewardRowListSO;
    const int steps = road ? static_cast<int>(road->steps.size()) : 0;
    // By default one tick more than the tier has steps; a tier without a road has 0 steps and so 1
    // tick.
    int current = 0, highest = 0, target = 0, ticks = steps + 1;
    if (tier->ignoreTrophies) {
        if (steps > 0) {
            const RewardStep& last = *road->steps.back();
            // The last step's progress stands for the whole tier, and current and highest are the
            // same here. With no steps, all three values stay 0.
            current = highest = player.GetProgressForStep(*road, last, player.GetCurrentTier());
            target = last.value;
        }
        if (player.GetCurrentTier() == 2) ticks = steps;
    } else {
        const int base = tier->trophyRequirementForTier;
        // Trophies are counted from the tier's own requirement. With requirements of 400 here and
        // 700 for the next tier, 550 trophies and a highest of 620 give 150 and 220 out of 300.
        current = player.GetTrophies() - base;
        highest = player.GetTrophiesHighest() - base;
        // The top tier has no next tier to take a requirement from, so the trophy maximum is its
        // end.
        target = (player.IsMaxTier()
                      ? player.GetMaxTrophies()
                      : player.GetTierSOFromTier(player.GetCurrentTier() + 1)->trophyRequirementForTier) -
                 base;
    }
    for (const Ref<ProgressBar>& bar : CurrentProgress) {
        bar->SetMax(static_cast<float>(target));
        bar->SetValue(static_cast<float>(current));
    }
    for (const Ref<ProgressBar>& bar : SeasonHighest) {
        bar->SetMax(static_cast<float>(target));
        bar->SetValue(static_cast<float>(highest));
    }
    // Ticks past the count are hidden, so the number of tick objects in the list is the most that
    // can be shown.
    for (int i = 0; i < std::ssize(ProgressTicks); ++i) ShowIf(ProgressTicks[i], i + 1 <= ticks);
    (tier->ignoreTrophies ? OnCountsSteps : OnCountsTrophies).Invoke();
}

}  // namespace vm
