// The view of a challenge: one map at rising levels. The player picks a level within reach, plays it, and
// collects the milestone rewards of the levels beaten.
#pragma once

#include <map>

#include "game/events/EventsManager.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ChestInfoUIController;
class DisplayableRewardUIController;
class EventChallengeRewardEntryUIController;
class EventInfoUIController;
class EventLeaderboardUIController;
class EventListEntryUIController;
class Label;
class RectTransform;

class EventChallengeUIController : public PCGBehaviour {
public:
    Ref<RectTransform> rewardEntriesContainer;
    Template<EventChallengeRewardEntryUIController> rewardEntryTemplate;
    std::vector<Ref<Label>> selectedLevelTexts, maxLevelTexts, maxCompletedTexts, maxAllowedTexts,
        levelRequiredToPlayTexts;
    std::vector<Ref<EventListEntryUIController>> entryUIControllers;
    std::vector<Ref<EventInfoUIController>> eventInfoUIControllers;
    Ref<ChestInfoUIController> chestInfoController;
    Ref<EventLeaderboardUIController> eventLeaderboardUIController;
    BetterEvent onNoLevelsCompleted, onSomeLevelsCompleted, onMaxLevelCompleted;
    BetterEvent shouldEnableBothButtons, shouldDisableIncrementButtons, shouldDisableDecrementButtons;
    BetterEvent onSelectedLevelNotCompleted, onSelectedLevelCompleted, onCanPlayLevel, onCantPlayLevel;
    /// An announced challenge has no end yet, so it is neither playable nor over.
    BetterEvent onComingSoon, onExpired, onNotExpired;
    BetterEvent onRequirementsMet, onRequiresOutOfParty, onRequiresPartyMembersReady, onRequiresPartyLeader;

    /// Selects the level after the highest one beaten.
    void Initialize(Ptr<EventsManager::EventData> eventData);
    void AddLevel() { StepLevel(1); }
    void SubtractLevel() { StepLevel(-1); }
    void AddTenLevels();
    void SubtractTenLevels() { StepLevel(-10); }
    void Battle();
    /// Shows the whole event's board.
    void LoadLeaderboard();

    /// The highest level beaten, as the view counts it.
    int MaxCompleted() const;

private:
    /// Party readiness can change at any time.
    void Update() override;
    void Rebuild();
    void StepLevel(int levels);
    void CheckBounds();
    void EvaluatePartyRequirements();
    int Interval() const;
    int MaxLevel() const;

    Ptr<EventsManager::EventData> eventData;
    Ptr<LoadedEventModeChallenge> eventModeChallenge;
    int selectedLevel = 1;
    std::map<int, Ref<EventChallengeRewardEntryUIController>> levelToControllerMap;
};

/// A milestone: the level that earns it and what it pays.
class EventChallengeRewardEntryUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> levelRequirementTexts;
    std::vector<Ref<DisplayableRewardUIController>> rewardUIControllers;
    BetterEvent onHasNotEarnedReward, onHasEarnedReward, onHasCollectedReward, onLevelIsNotSelected,
        onLevelIsSelected;

    void Initialize(const Ref<EventChallengeUIController>& view, const Ref<ChestInfoUIController>& chestInfo,
                    Ptr<EventsManager::EventData> eventData, Ptr<LoadedEventChallengeStage> stage,
                    int rewardNdx);
    void HandleSelected() { onLevelIsSelected.Invoke(); }
    void HandleNotSelected() { onLevelIsNotSelected.Invoke(); }
    void Collect();

private:
    Ptr<LoadedEventChallengeStage> loadedEventChallengeStage;
    Ref<EventChallengeUIController> eventChallengeUIController;
    Ptr<EventsManager::EventData> eventData;
    int rewardNdx = 0;
};

}  // namespace vm
