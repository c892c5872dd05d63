/*
 * Draws a talent cell and the popover that opens over a tapped one. Initialize stores the talent,
 * tap action, slot and lock, and Rebuild derives the look from them by hiding the objects of every
 * state and then showing the list that fits. Enabling the cell rebuilds it, so changes made while
 * it was off appear. The popover shows its talent in a cell of its own, and closes before it runs
 * the chosen action.
 */
#include "game/progression/ui/TalentItemUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentSO.h"

namespace vm {
namespace {

constexpr float kPopoverLayoutDelay = 0.01f;

}  // namespace

VM_DESCRIBE(TalentItemUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableRewardController, Icons, Buttons, OnPlacementStart, OnPlacementStop,
              OnRecentlyEquipped, DisableOnLoad, EnableOnOffenseEquipped, EnableOnOffenseUnlocked,
              EnableOnOffenseLocked, EnableOnOffenseSlotLocked, EnableOnEmptyOffenseSlot,
              OffenseSlotUnlockLevel, EnableOnDefenseEquipped, EnableOnDefenseUnlocked, EnableOnDefenseLocked,
              EnableOnDefenseSlotLocked, EnableOnEmptyDefenseSlot, DefenseSlotUnlockLevel,
              ActivePerkWarningRoot, CanLevelRoot, IsNewRoot);
    VM_ACTIONS(Rebuild, StartPlacement, StopPlacement, NotifyEquipped);
}

void TalentItemUIController::OnCreate() {
    group = GetComponent<CanvasGroup>();
    // The listeners are added once and look up onClick at the tap, so Initialize can swap the
    // action without adding them again.
    for (const Ref<Button>& button : Buttons) {
        button->OnClick.Add({this, [this] {
                                 if (onClick) onClick(this);
                             }});
    }
}

void TalentItemUIController::OnEnable() {
    // The cell may be enabled before Initialize has given it a talent.
    if (talent) Rebuild();
}

void TalentItemUIController::Initialize(Ptr<LoadedTalent> newTalent, TapAction newOnClick, int slot,
                                        bool isLocked) {
    talent = std::move(newTalent);
    onClick = std::move(newOnClick);
    slotIndex = slot;
    locked = isLocked;
    // A reused cell may have been turned transparent by HandleShouldRender; this brings it back
    // until the next band check.
    SetRendered(true);
    Rebuild();
}

bool TalentItemUIController::IsOwned() const {
    return talent && talent->Config->isOwned();
}

bool TalentItemUIController::IsNewItem() const {
    return talent && talent->Config->isNew();
}

bool TalentItemUIController::CanLevelItem() const {
    return talent && talent->Config->canLevelItem();
}

bool TalentItemUIController::IsEmpty() const {
    return talent && talent->Config->isEmpty;
}

// False without a talent, so callers that choose between the two categories then take the defense
// side.
bool TalentItemUIController::IsOffense() const {
    return talent && talent->Config->category == TalentSO::OFFENSE;
}

void TalentItemUIController::Rebuild() {
    if (!talent) return;
    ShowAll(DisableOnLoad, false);
    // Hiding comes before showing because the talent, slot or lock may have changed since the last
    // build, and because an object listed under several states must end up on if the current one
    // has it.
    ShowAll(AllStateObjects(), false);
    if (DisplayableRewardController) DisplayableRewardController->Initialize(talent);
    const Color tint = PlayerManager::inst->GetUIConfig()->GetRarityTint(talent->Config->rarity);
    for (const Ref<Image>& icon : Icons) {
        icon->SetSprite(talent->displayIcon());
        icon->SetColor(tint);
    }
    ShowAll(StateObjects(), true);
    // A grid cell for a talent that isn't owned gets no marks, nor does a locked or empty slot.
    ShowMarks(!locked && !IsEmpty() && (IsSlot() || IsOwned()));
}

/// Those of the cell's category for its state.
const std::vector<Ref<GameObject>>& TalentItemUIController::StateObjects() const {
    const bool offense = IsOffense();
    // The order of the checks decides: a locked slot shows as locked even when it holds the
    // empty-slot talent, and a filled slot shows as equipped before ownership is asked. An
    // unlocked offense talent in slot 2 gives EnableOnOffenseEquipped; the same talent at slot -1,
    // if owned, gives EnableOnOffenseUnlocked.
    if (locked) return offense ? EnableOnOffenseSlotLocked : EnableOnDefenseSlotLocked;
    if (IsEmpty()) return offense ? EnableOnEmptyOffenseSlot : EnableOnEmptyDefenseSlot;
    if (IsSlot()) return offense ? EnableOnOffenseEquipped : EnableOnDefenseEquipped;
    if (IsOwned()) return offense ? EnableOnOffenseUnlocked : EnableOnDefenseUnlocked;
    return offense ? EnableOnOffenseLocked : EnableOnDefenseLocked;
}

std::vector<Ref<GameObject>> TalentItemUIController::AllStateObjects() const {
    std::vector<Ref<GameObject>> all;
    // A list that StateObjects can return must be here too, or its objects would stay on after the
    // state changes.
    for (const auto* list : {&EnableOnOffenseEquipped, &EnableOnOffenseUnlocked, &EnableOnOffenseLocked,
                             &EnableOnOffenseSlotLocked, &EnableOnEmptyOffenseSlot, &EnableOnDefenseEquipped,
                             &EnableOnDefenseUnlocked, &EnableOnDefenseLocked, &EnableOnDefenseSlotLocked,
                             &EnableOnEmptyDefenseSlot}) {
        all.insert(all.end(), list->begin(), list->end());
    }
    return all;
}

// Needs a talent, which Rebuild has checked. A false isShown still has work to do: it hides marks
// left from the previous build.
void TalentItemUIController::ShowMarks(bool isShown) const {
    const TalentSO& config = *talent->Config;
    ShowIf(ActivePerkWarningRoot, isShown && IsSlot() && !config.isActivePerkEnabled());
    ShowIf(CanLevelRoot, isShown && config.canLevelItem());
    ShowIf(IsNewRoot, isShown && config.isNew());
}

// The label depends on the talent's category, so the talent has to be set first.
void TalentItemUIController::SetUnlockLevel(int level) {
    ShowNumber(IsOffense() ? OffenseSlotUnlockLevel : DefenseSlotUnlockLevel, level);
}

void TalentItemUIController::HandleShouldRender(float bandBottom, float bandTop) {
    const Rect cell = GetObject()->GetComponent<RectTransform>()->ScreenRect();
    // Visible when the top edge or the bottom edge lies in the band, or when the cell spans it.
    // For a band from 0 to 100, a cell from 90 to 130 passes by its bottom edge and one from -20
    // to 150 by the last test, while one from 120 to 160 is hidden.
    const bool visible = (cell.Max.y <= bandTop && cell.Max.y >= bandBottom) ||
                         (cell.Min.y <= bandTop && cell.Min.y >= bandBottom) ||
                         (cell.Max.y > bandTop && cell.Min.y < bandBottom);
    SetRendered(visible);
}

// The object stays active, so scrolling a cell back into the band doesn't run OnEnable and its
// rebuild.
void TalentItemUIController::SetRendered(bool isRendered) {
    if (!group) return;
    group->SetAlpha(isRendered ? 1.f : 0.f);
    group->SetInteractable(isRendered);
    group->BlocksTouches = isRendered;
}

VM_DESCRIBE(TalentItemPopoverUIController, PCGBehaviour) {
    VM_REQUIRED(parentView);
    VM_FIELDS(infoButton, levelButton, equipButton, infoButtonRoot, levelButtonRoot, equipButtonRoot,
              itemController);
    VM_ACTIONS(ForceHideView);
}

void TalentItemPopoverUIController::OnCreate() {
    if (infoButton) infoButton->OnClick.Add({this, [this] { Run(onInfoClick); }});
    // Levelling shares the info action; Initialize shows only one of these two buttons, depending
    // on whether the talent can be levelled.
    if (levelButton) levelButton->OnClick.Add({this, [this] { Run(onInfoClick); }});
    if (equipButton) equipButton->OnClick.Add({this, [this] { Run(onEquipClick); }});
}

void TalentItemPopoverUIController::Initialize(const Ref<TalentItemUIController>& tapped,
                                               Ptr<LoadedTalent> newTalent, TalentAction equipAction,
                                               TalentAction infoAction, bool slotsAvailable) {
    talent = std::move(newTalent);
    onEquipClick = std::move(equipAction);
    onInfoClick = std::move(infoAction);
    // Reads the member because newTalent has been moved from. The preview is set up as an unlocked
    // grid cell without a tap action, so tapping it does nothing.
    if (itemController) itemController->Initialize(talent, {}, -1, false);
    const bool canLevel = talent->Config->canLevelItem();
    ShowIf(equipButtonRoot, slotsAvailable && !tapped->IsSlot());
    ShowIf(levelButtonRoot, canLevel);
    ShowIf(infoButtonRoot, !canLevel);
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), kPopoverLayoutDelay,
        {this, [this] { RectTransform::Of(parentView)->InvalidateLayout(); }});
}

// Also false when the view itself is on but a parent is off.
bool TalentItemPopoverUIController::IsShowing() const {
    return parentView->IsActiveInHierarchy();
}

void TalentItemPopoverUIController::ForceHideView() {
    parentView->SetActive(false);
}

void TalentItemPopoverUIController::Run(const TalentAction& action) {
    // Hiding first lets the action open a view, even this one, without it being closed again
    // afterwards.
    ForceHideView();
    if (action && talent) action(talent);
}

}  // namespace vm
