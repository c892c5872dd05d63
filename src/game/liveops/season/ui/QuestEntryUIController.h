#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class CanvasGroup;
class Image;
class Label;
class ProgressBar;
class QuestConfigSO;
class QuestsUIController;

/// One quest row: on the quests screen, or on the match rewards screen, where it animates the progress that
/// the match made.
class QuestEntryUIController : public PCGBehaviour {
public:
    Ref<Button> SwapButton;
    Ref<Button> CanNotSwapButton;
    Ref<Image> QuestIcon;
    Ref<Label> TitleText;
    std::vector<Ref<Label>> DescriptionTexts;
    Ref<Label> QuestXPAmountText;
    std::vector<Ref<GameObject>> ShowWhenSwapEnabled;
    std::vector<Ref<GameObject>> ShowWhenSwapDisabled;
    /// Shown while the quest is new.
    std::vector<Ref<GameObject>> Badges;
    Ref<ProgressBar> QuestProgressBar;
    Ref<Label> ProgressValueText;
    Ref<Label> DeltaProgressValueText;
    Ref<Label> ProgressMaxValueText;
    BetterEvent OnDailyQuestLoadAction;
    BetterEvent OnFreeSeasonQuestLoadAction;
    BetterEvent OnPremiumSeasonQuestLoadAction;
    BetterEvent OnVictoryQuestLoadAction;
    BetterEvent OnIsPremiumQuest;
    BetterEvent OnFetchingQuestAction;
    BetterEvent OnCompleteQuestAction;
    BetterEvent OnProgressAnimationStart;

    /// For the quests screen. The quest must be known.
    void Initialize(const Ref<QuestsUIController>& screen, const Dict& entry, int index, bool isDaily,
                    const Asset<QuestConfigSO>& quest);
    /// For the match rewards: the entry has "old" and "progress", and the bar moves after the delay.
    void Initialize(const Dict& entry, float delay, const Asset<QuestConfigSO>& quest);

    /// In seconds; 0 without a bar.
    float GetProgressAnimationTime() const;
    bool IsComplete() const;
    int GetTokenAward() const;
    void UpdateBadging();
    /// Shows the row only while part of it lies in the band, given in screen pixels.
    void Cull(float bandTop, float bandBottom);

    // The row's buttons.
    void HandleSwap();
    void HandleCannotSwap();

private:
    void OnCreate() override;
    void Redraw();
    void AnimateProgress();

    Ref<QuestsUIController> questsUIController;
    Dict questData;
    int questNdx = 0;
    Asset<QuestConfigSO> questConfig;
    Ref<CanvasGroup> fadeGroup;
};

}  // namespace vm
