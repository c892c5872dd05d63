/*
 * Draws one quest, either as a row of the quests screen or as an entry that animates the progress
 * just made. The two Initialize overloads select the use, and both store the quest's data and
 * config before Redraw reads them. The screen's row can be swapped, badged and culled. The other
 * starts at the old progress and moves to the new one after a delay, raising the completion event
 * if the goal is met.
 */
#include "game/liveops/season/ui/QuestEntryUIController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/liveops/season/QuestConfigSO.h"
#include "game/liveops/season/ui/QuestsUIController.h"

namespace vm {

VM_DESCRIBE(QuestEntryUIController, PCGBehaviour) {
    VM_FIELDS(SwapButton, CanNotSwapButton, QuestIcon, TitleText, DescriptionTexts, QuestXPAmountText,
              ShowWhenSwapEnabled, ShowWhenSwapDisabled, Badges, QuestProgressBar, ProgressValueText,
              DeltaProgressValueText, ProgressMaxValueText, OnDailyQuestLoadAction,
              OnFreeSeasonQuestLoadAction, OnPremiumSeasonQuestLoadAction, OnVictoryQuestLoadAction,
              OnIsPremiumQuest, OnFetchingQuestAction, OnCompleteQuestAction, OnProgressAnimationStart);
    VM_ACTIONS(HandleSwap, HandleCannotSwap);
}

void QuestEntryUIController::OnCreate() {
    fadeGroup = GetObject()->GetOrAddComponent<CanvasGroup>();
}

// Sets up a row of the quests screen. A daily quest is announced as daily whatever its "pass"
// entry says; just the seasonal ones are divided into free and premium.
void QuestEntryUIController::Initialize(const Ref<QuestsUIController>& screen, const Dict& entry, int index,
                                        bool isDaily, const Asset<QuestConfigSO>& quest) {
    questConfig = quest;
    questsUIController = screen;
    questData = entry;
    questNdx = index;
    if (isDaily) {
        OnDailyQuestLoadAction.Invoke();
    } else if (entry.GetBool("pass")) {
        OnPremiumSeasonQuestLoadAction.Invoke();
        OnIsPremiumQuest.Invoke();
    } else {
        OnFreeSeasonQuestLoadAction.Invoke();
    }
    Redraw();
}

// Sets up the animated entry. It sets no screen, so on a fresh entry Redraw finds no swap
// available. For old 3, progress 7 and required 5, the delta reads 4, the count starts at 3 and
// then goes to 5.
void QuestEntryUIController::Initialize(const Dict& entry, float delay, const Asset<QuestConfigSO>& quest) {
    questConfig = quest;
    questData = entry;
    OnVictoryQuestLoadAction.Invoke();
    // Has to run before the lines below, because it writes the new progress, which they then put
    // back to the old one.
    Redraw();
    const int old = entry.GetInt("old");
    if (DeltaProgressValueText) DeltaProgressValueText->SetNumber(entry.GetInt("progress") - old);
    if (QuestProgressBar) QuestProgressBar->SetValueInstantly(static_cast<float>(old));
    ShowNumber(ProgressValueText, std::min(old, questConfig->requiredProgress()));
    GameOperationsDirector::inst->DelayedAction(GetObject(), delay,
                                                {this, &QuestEntryUIController::AnimateProgress});
    if (entry.GetBool("pass")) OnIsPremiumQuest.Invoke();
}

// Second half of the animated entry, run after the delay. Progress is capped at the requirement
// for display, but completion is judged on the full value.
void QuestEntryUIController::AnimateProgress() {
    OnProgressAnimationStart.Invoke();
    const int progress = questData.GetInt("progress");
    const int required = questConfig->requiredProgress();
    if (QuestProgressBar) QuestProgressBar->SetValue(static_cast<float>(std::min(progress, required)));
    ShowNumber(ProgressValueText, std::min(progress, required));
    if (progress < required) return;
    // Waits for the bar to finish filling before announcing completion. Without a bar the wait is
    // 0.
    GameOperationsDirector::inst->DelayedAction(GetObject(), GetProgressAnimationTime(),
                                                {this, [this] { OnCompleteQuestAction.Invoke(); }});
}

void QuestEntryUIController::Redraw() {
    const int progress = questData.GetInt("progress");
    const int required = questConfig->requiredProgress();
    // False as well when no screen is set, which shows the swap-disabled objects.
    const bool canSwap = questsUIController && questsUIController->IsSwapAvailable();
    for (const Ref<GameObject>& object : ShowWhenSwapDisabled) ShowIf(object, !canSwap);
    for (const Ref<GameObject>& object : ShowWhenSwapEnabled) ShowIf(object, canSwap);
    if (SwapButton) SwapButton->SetInteractable(canSwap);

    ShowSprite(QuestIcon, questConfig->displayIcon);
    ShowText(TitleText, questConfig->displayTitle());
    for (const Ref<Label>& text : DescriptionTexts) ShowText(text, questConfig->displayDescription());
    ShowNumber(QuestXPAmountText, questConfig->tokens);

    if (QuestProgressBar) {
        // The range is set before the value, so that the bar fills against this quest's own
        // requirement.
        QuestProgressBar->SetMax(static_cast<float>(required));
        QuestProgressBar->SetValue(static_cast<float>(std::min(progress, required)));
    }
    ShowNumber(ProgressValueText, std::min(progress, required));
    ShowNumber(ProgressMaxValueText, required);
    UpdateBadging();
}

float QuestEntryUIController::GetProgressAnimationTime() const {
    return QuestProgressBar ? QuestProgressBar->Duration : 0;
}

bool QuestEntryUIController::IsComplete() const {
    return questData.GetInt("progress") >= questConfig->requiredProgress();
}

int QuestEntryUIController::GetTokenAward() const {
    return questConfig->tokens;
}

// A badge stays up until the quest's data has "seen" set to true.
void QuestEntryUIController::UpdateBadging() {
    for (const Ref<GameObject>& badge : Badges) ShowIf(badge, !questData.GetBool("seen"));
}

// Fades the row by its place on the screen. bandTop must be the smaller y, as the tests read the
// band from bandTop up to bandBottom.
void QuestEntryUIController::Cull(float bandTop, float bandBottom) {
    // A row made while the screen was closing has not started, and has no fading yet.
    if (!fadeGroup) return;
    const Rect row = GetObject()->GetComponent<RectTransform>()->ScreenRect();
    const auto within = [&](float y) { return y >= bandTop && y <= bandBottom; };
    // The last test keeps a row that covers the whole band, with neither edge inside it.
    const bool isVisible =
        within(row.Min.y) || within(row.Max.y) || (row.Min.y <= bandTop && row.Max.y >= bandBottom);
    fadeGroup->SetAlpha(isVisible ? 1.f : 0.f);
    fadeGroup->SetInteractable(isVisible);
}

// Uses the index given at Initialize, so it must still match the screen's list. The fetching event
// is raised just when the screen accepts the swap.
void QuestEntryUIController::HandleSwap() {
    if (questsUIController && questsUIController->SwapQuestAtNdx(questNdx)) OnFetchingQuestAction.Invoke();
}

void QuestEntryUIController::HandleCannotSwap() {
    if (questsUIController) questsUIController->CannotSwapQuest();
}

}  // namespace vm
