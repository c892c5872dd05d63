/*
 * Shows a pawn's health, statuses, buff time and debug lines, and fires authored events when they
 * change. The public calls that carry health end in the private SetHealth, which moves the bars
 * and then lets UpdateVisibility decide whether they are shown. UpdateStatusViews gives each
 * status with an icon the next place, and fills the pips and the detailed view there. Last shown
 * values are kept, so that repeated reports cause little work and changes can be told apart.
 */
#include "game/match/ui/HPBarUIController.h"

#include "engine/ui/ProgressBar.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

using StatusElement = StatusEffectTracker::StatusElement;

// Gives null while the status has not loaded. ShowPips compares icons as well as counts, so the
// pips are redrawn once the icon is there.
Asset<Sprite> IconOf(const StatusElement& element) {
    return element.loadedStatus ? element.loadedStatus->displayIcon() : nullptr;
}

}  // namespace

VM_DESCRIBE_RECORD(HPBarUIController::StatusViewList) {
    VM_FIELDS(statusViews);
}

VM_DESCRIBE_RECORD(HPBarUIController::StatusEffectHookup) {
    VM_REQUIRED(Root);
    VM_FIELDS(Icon, SignSymbol, Name, Count, OnIncreaseCount, OnIncreaseAboveOneCount, OnDecreaseCount,
              OnDecreaseToOneCount);
}

VM_DESCRIBE(HPBarUIController, PCGBehaviour) {
    VM_FIELDS(nameText, HideOnFullHealth, hideGroup, hpBarFills, hpBarLagFills, lagTime, buffBars,
              statusStacks, statusEffectHookups, botDebugGroup, botDebugTexts, onDeathActions,
              onRespawnActions, onDamageActions, onHealActions, onActiveTargetActions,
              onInactiveTargetActions, onEnterMatchLineupAction, onExitMatchLineupAction, onBuffBarShow,
              onBuffBarHide);
}

void HPBarUIController::SetName(const std::string& name) {
    ShowPlainText(nameText, name);
}

void HPBarUIController::SetHealth(int newHealth, int newMaxHealth) {
    // The new maximum reaches the bars before the value does, so the value is set against the
    // right range.
    if (std::exchange(maxHealth, newMaxHealth) != newMaxHealth) {
        for (const Ref<ProgressBar>& bar : hpBarFills) bar->SetMax(maxHealth);
        for (const Ref<ProgressBar>& bar : hpBarLagFills) bar->SetMax(maxHealth);
    }
    SetHealth(newHealth);
}

void HPBarUIController::SetHealth(int newHealth) {
    // Every pawn reports its health in every tick, and mostly the same.
    if (std::exchange(health, newHealth) != newHealth) {
        for (const Ref<ProgressBar>& bar : hpBarFills) bar->SetValue(health);
        // Each change brings its own health along. After quick hits from 100 to 80 to 60, the
        // lagging bars go to 80 and then to 60, each lagTime after its hit.
        GameOperationsDirector::inst->DelayedAction(GetObject(), lagTime,
                                                    {this, [this, newHealth] {
                                                         for (const Ref<ProgressBar>& bar : hpBarLagFills)
                                                             bar->SetValue(newHealth);
                                                     }});
    }
    // Runs even if the health is the same, because a new maximum alone can make the pawn hurt or
    // whole.
    UpdateVisibility();
}

void HPBarUIController::UpdateVisibility() const {
    // With HideOnFullHealth, 50 of 100 is shown and 100 of 100 is not. At 0 the group is hidden
    // either way.
    const bool isShown = health > 0 && (health < maxHealth || !HideOnFullHealth);
    for (const Ref<GameObject>& object : hideGroup) object->SetActive(isShown);
}

void HPBarUIController::SetVisible(bool isVisible) {
    GetObject()->SetActive(isVisible);
    UpdateVisibility();
    if (health > 0) onRespawnActions.Invoke();
}

void HPBarUIController::OnHit(int healthDelta, int newHealth, int newMaxHealth,
                              const StatusEffectTracker& tracker) {
    SetHealth(newHealth, newMaxHealth);
    UpdateStatusViews(tracker);
    // A delta of 0 refreshes the bar and the statuses but fires neither event.
    if (healthDelta != 0) (healthDelta < 0 ? onHealActions : onDamageActions).Invoke();
}

void HPBarUIController::OnDeath() {
    if (nameText) GameUtils::LogDev("Death Actions Fired - " + nameText->GetText());
    onDeathActions.Invoke();
    // This hides the group but leaves maxHealth alone, which OnRespawn needs to fill the bar
    // again.
    SetHealth(0);
}

void HPBarUIController::OnRespawn() {
    if (nameText) GameUtils::LogDev("Respawn Actions Fired - " + nameText->GetText());
    onRespawnActions.Invoke();
    SetHealth(maxHealth);
}

void HPBarUIController::SetInLineupMode(bool isInLineup) {
    (isInLineup ? onEnterMatchLineupAction : onExitMatchLineupAction).Invoke();
}

void HPBarUIController::SetIsPlayerActiveTarget(bool isActiveTarget) {
    (isActiveTarget ? onActiveTargetActions : onInactiveTargetActions).Invoke();
}

void HPBarUIController::SetBuffTimeRemaining(float seconds) {
    // The events fire just when the time crosses 0, not on each update: 0, 3, 2, 0 gives one show
    // and one hide.
    if (buffBarVisible != (seconds > 0)) {
        buffBarVisible = !buffBarVisible;
        (buffBarVisible ? onBuffBarShow : onBuffBarHide).Invoke();
    }
    for (const Ref<ProgressBar>& bar : buffBars) bar->SetValue(seconds);
}

void HPBarUIController::UpdateStatusViews(const StatusEffectTracker& tracker) {
    size_t place = 0;
    for (const StatusElement& element : tracker.GetStatusElements()) {
        // A skipped status takes no place. If the second of three has no icon, the third is shown
        // in the second place.
        if (!element.status || !element.status->showIcon) continue;
        ShowPips(place, &element);
        if (place < statusEffectHookups.size()) statusEffectHookups[place].Show(element);
        ++place;
    }
    // Places left over from an earlier, longer list are cleared. The two lists can differ in
    // length, so each is finished separately.
    for (size_t row = place; row < statusStacks.size(); ++row) ShowPips(row, nullptr);
    for (; place < statusEffectHookups.size(); ++place) statusEffectHookups[place].Hide();

    if (botDebugGroup && botDebugGroup->IsActiveSelf()) ExpireBotDebugTexts();
}

void HPBarUIController::ShowPips(size_t row, const StatusElement* element) {
    if (row >= statusStacks.size()) return;
    StatusViewList& pips = statusStacks[row];
    const int count = element ? element->stackCount : 0;
    // No stacks means no icon, so a status with a count of 0 looks the same as an empty row to the
    // check below.
    Asset<Sprite> icon = count > 0 ? IconOf(*element) : nullptr;
    // The initial count of -1 never matches, so the first call gets past this even for an empty
    // row and hides pips that were authored as visible.
    if (count == pips.shownCount && icon.Get() == pips.shownIcon.Get()) return;
    pips.shownCount = count;
    pips.shownIcon = icon;

    int stacksLeft = count;
    for (const Ref<Image>& pip : pips.statusViews) {
        // With 3 pips, 2 stacks light the first two, and 5 stacks light all three.
        const bool isShown = stacksLeft-- > 0;
        if (isShown) pip->SetSprite(icon);
        pip->GetObject()->SetActive(isShown);
    }
}

void HPBarUIController::StatusEffectHookup::Show(const StatusElement& element) {
    Root->SetActive(true);
    ShowSprite(Icon, IconOf(element));
    ShowSprite(SignSymbol, element.loadedStatus ? element.loadedStatus->signSymbol() : nullptr);
    if (Name) Name->SetText(element.status->displayTitle());
    ShowNumber(Count, element.stackCount);

    // From 1 to 2 both increase events fire, and from 3 to 1 both decrease events. A first show
    // with 2 stacks goes from 0 to 2 and fires OnIncreaseCount alone.
    const int before = std::exchange(currentCount, element.stackCount);
    if (currentCount < before) {
        OnDecreaseCount.Invoke();
        if (currentCount == 1) OnDecreaseToOneCount.Invoke();
    } else if (currentCount > before) {
        OnIncreaseCount.Invoke();
        if (before == 1) OnIncreaseAboveOneCount.Invoke();
    }
}

void HPBarUIController::StatusEffectHookup::Hide() {
    Root->SetActive(false);
    // The next status shown here then counts up from 0 instead of being compared with the one that
    // left.
    currentCount = 0;
}

void HPBarUIController::SetBotDebugText(int index, const std::string& text, double duration) {
    // This check also covers ExpireBotDebugTexts, which uses the stored indices without one of its
    // own.
    if (index < 0 || index >= std::ssize(botDebugTexts)) return;
    ShowIf(botDebugGroup, true);
    ShowPlainText(botDebugTexts[index], text);
    // The old expiry goes first, or a new text with a duration of 0 would be blanked when the
    // earlier one ran out.
    botDebugTextExpiries.erase(index);
    if (duration > 0) botDebugTextExpiries[index] = PlayerManager::inst->ServerTimeInSeconds() + duration;
}

// Runs from UpdateStatusViews, so a line is blanked at the first status update after its expiry.
// The entry stays in the map until SetBotDebugText replaces or removes it.
void HPBarUIController::ExpireBotDebugTexts() const {
    for (const auto& [index, expiry] : botDebugTextExpiries) {
        if (expiry < PlayerManager::inst->ServerTimeInSeconds()) ShowText(botDebugTexts[index], "");
    }
}

}  // namespace vm
