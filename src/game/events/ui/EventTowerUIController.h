// The view of a tower: its stages as rows, the last at the top, scrolled to the one the player is on.
#pragma once

#include "game/events/EventsManager.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class ChestInfoUIController;
class DisplayableRewardUIController;
class EventInfoUIController;
class EventLeaderboardUIController;
class EventListEntryUIController;
class EventTowerEntryUIController;
class Image;
class Label;
class RectTransform;
class ScrollJump;

class EventTowerUIController : public PCGBehaviour {
public:
    Ref<RectTransform> listEntriesContainer;
    Template<EventTowerEntryUIController> entryTemplate;
    std::vector<Ref<EventListEntryUIController>> entryUIControllers;
    std::vector<Ref<EventInfoUIController>> eventInfoUIControllers;
    Ref<ScrollJump> listScrollJump;
    float listScrollOffset = 400;
    Ref<ChestInfoUIController> chestInfoController;
    Ref<EventLeaderboardUIController> eventLeaderboardUIController;

    void Initialize(Ptr<EventsManager::EventData> eventData);
    void Rebuild();
    /// The whole event's board, or with boards of each stage, that of the last stage beaten.
    void LoadLeaderboard();
    void LoadLeaderboardForStage(int stage);
    /// They go round the stages.
    void NextLeaderboard();
    void PrevLeaderboard();

private:
    Ptr<EventsManager::EventData> eventData;
    int eventStageNdx = -1;
};

/// One stage: what it pays and asks for, and whether it can be played or collected now.
class EventTowerEntryUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> titleTexts, descriptionTexts, requirementsTexts, nextStageUnlocksAtTexts;
    std::vector<Ref<DisplayableRewardUIController>> rewardUIControllers;
    std::vector<Ref<Image>> eventIconImages;
    BetterEvent onCurrent, onLocked, onNotYetAvailable, onComplete, onRequirementsMet, onRequirementsNotMet,
        onRequiresOutOfParty, onHasBattleButton, onNoBattleButton, onHasCollectedReward,
        onHasNotCollectedReward;

    void Initialize(const Ref<EventTowerUIController>& view, const Ref<ChestInfoUIController>& chestInfo,
                    Ptr<EventsManager::EventData> eventData, Ptr<LoadedEventTowerStage> stage, int stageNdx);
    void Battle();
    void Collect();

private:
    void ShowBattleControl();
    void ShowRequirementState();

    Ref<EventTowerUIController> towerUIController;
    Ptr<EventsManager::EventData> eventData;
    Ptr<LoadedEventTowerStage> stage;
    int stageNdx = 0;
};

}  // namespace vm
