/*
 * Shows an item's details while a finger holds its widget. A press on the target opens one of
 * three things: a panel shared with other widgets, the chest information, or this object's own
 * panel through its show event. The finger's id is kept while it is open; this both blocks a
 * second opening and tells the hiding code that there is something to close. The item must be set
 * by UpdateView or in the asset field before a press can describe it.
 */
#include "game/foundation/ui/TooltipUIController.h"

#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "game/economy/RewardContracts.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"

namespace vm {

VM_DESCRIBE(TooltipUIController, PCGBehaviour) {
    VM_FIELDS(ItemToUseForTooltip, targetTransform, TitleText, TypeText, DescriptionText, Icon,
              IconBackground, DisplayableUIController, ChestInfoController, UseLongPress, UseMultiTouch,
              OnShowEvent, OnHideEvent);
}

void TooltipUIController::OnCreate() {
    if (ItemToUseForTooltip) UpdateView(ItemToUseForTooltip.Share());
}

void TooltipUIController::OnEnable() {
    TouchDetector& touches = TouchDetector::Get();
    (UseLongPress ? touches.OnLongTap : touches.OnPointerDown).Add({this, &TooltipUIController::HandlePress});
    touches.OnPointerUp.Add({this, &TooltipUIController::HandlePointerUp});
    // A move counts as a lift, so dragging or scrolling closes the tooltip.
    touches.OnPointerMove.Add({this, &TooltipUIController::HandlePointerUp});
}

void TooltipUIController::OnDisable() {
    // Once the handlers are removed no lift arrives, and a touchId left behind would block the
    // next press.
    HideTooltip();
    TouchDetector::Get().RemoveAllOf(this);
}

void TooltipUIController::UpdateView(Ptr<const IDisplayableItem> item) {
    displayableItem = item;
    if (DisplayableUIController) DisplayableUIController->Initialize(displayableItem);
    // Without an item the texts and images keep their last content, and this flag stops presses
    // from showing it.
    isDisabled = !item;
    if (!item) return;
    UpdateView(item->displayTitle(), item->displayType(), item->displayDescription(),
               item->displayIconReward(), item->displayIconBackgroundReward());
}

void TooltipUIController::UpdateView(Ptr<const IDisplayableItem> item,
                                     const Ref<TooltipUIController>& sharedPanel) {
    UpdateView(std::move(item));
    // The overload without a panel leaves this as it is, so a shared panel stays in use when only
    // the item changes.
    tooltipOverride = sharedPanel;
}

void TooltipUIController::UpdateView(const std::string& title, const std::string& type,
                                     const std::string& description, const Asset<Sprite>& icon,
                                     const Asset<Sprite>& iconBackground) {
    if (TitleText) TitleText->SetText(title);
    if (TypeText) TypeText->SetText(type);
    if (DescriptionText) DescriptionText->SetText(description);
    if (Icon) Icon->SetSprite(icon);
    if (IconBackground) IconBackground->SetSprite(iconBackground);
}

void TooltipUIController::HandlePress(const PointerEvent& pointer) {
    if (!UseMultiTouch && !TouchDetector::Get().IsPrimary(pointer)) return;
    if (touchId || isDisabled || !targetTransform) return;
    if (!pointer.Target || !pointer.Target->IsUnder(targetTransform)) return;
    ShowTooltip();
    touchId = pointer.Id;
}

void TooltipUIController::HandlePointerUp(const PointerEvent& pointer) {
    // With multi-touch, another finger's lift or move is ignored while more than one touch is
    // down. Without it, whichever finger lifts or moves closes the tooltip.
    if (UseMultiTouch && pointer.Id != touchId && TouchDetector::Get().TouchCount() > 1) return;
    HideTooltip();
}

void TooltipUIController::ShowTooltip() {
    if (tooltipOverride) {
        // Filled at the press, since another widget may have used the panel in between.
        tooltipOverride->UpdateView(displayableItem);
        tooltipOverride->OnShowEvent.Invoke();
    } else if (const Ptr<const LoadedReward> chest = ShownChest()) {
        ChestInfoController->ShowForInfo(chest, -1);
    } else {
        OnShowEvent.Invoke();
    }
}

void TooltipUIController::HideTooltip() {
    // Testing and clearing in one step makes the hide event run once per opening, although moves
    // and lifts keep arriving.
    if (!std::exchange(touchId, std::nullopt)) return;
    if (tooltipOverride) return tooltipOverride->OnHideEvent.Invoke();
    if (!ShownChest()) OnHideEvent.Invoke();
}

Ptr<const LoadedReward> TooltipUIController::ShownChest() const {
    if (!ChestInfoController) return nullptr;
    return displayableItem.As<const LoadedReward>();
}

}  // namespace vm
