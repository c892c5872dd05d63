#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;
class QuestEntryUIController;
class ScrollView;

/// The quests screen: the daily quests, the season quests, the slots still to come and the countdowns to
/// the next ones. It asks the backend for new quests once they are due.
class QuestsUIController : public PCGBehaviour {
public:
    using Labels = std::vector<Ref<Label>>;

    Ref<GameObject> DailyQuestsContainer;
    Ref<GameObject> SeasonQuestsContainer;
    Ref<ScrollView> ScrollRect;
    Labels DailyQuestNextTimeTexts;
    Labels SeasonQuestNextTimeTexts;
    Labels SwapAvailableAtTimeTexts;
    Template<QuestEntryUIController> DailyQuestEntryTemplate;
    Template<QuestEntryUIController> SeasonQuestEntryTemplate;
    Template<GameObject> EmptyDailyQuestEntryTemplate;
    Template<GameObject> EmptyFreeSeasonQuestEntryTemplate;
    Template<GameObject> EmptyPremiumSeasonQuestEntryTemplate;
    BetterEvent QuestSwapNotAvailable;

    bool IsSwapAvailable() const;
    /// False, after telling when swapping comes back, when it is not available now.
    bool SwapQuestAtNdx(int index);
    void CannotSwapQuest();

    // Wired to the view.
    void OnDidShow();
    void OnWillHide();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Rebuild();
    Routine BuildRows();
    void BuildDailyRows();
    void CullRows();
    void ShowCountdowns(double now);
    void RetrieveQuests();

    std::vector<Ref<QuestEntryUIController>> questUIControllers;
    RoutineHandle building;
    double nextSwapTime = 0;
    double nextDailyQuestTime = 0;
    double nextSeasonQuestTime = 0;
    std::int64_t lastMinute = -1;
    bool fetchingQuestData = false;
};

}  // namespace vm
