/*
 * Fills the icons for perks, abilities and statuses and opens the info popup when one is tapped.
 * Each Initialize goes through the shared Show, which stores the item, and OnTap later hands that
 * item to OpenInfo with the type it expects. An icon must therefore be initialized before a tap
 * can open anything.
 */
#include "game/match/ui/PerkIcons.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/Popups.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/match/ui/PerkInfoUIController.h"

namespace vm {

VM_DESCRIBE(CombatIconUIController, PCGBehaviour) {
    VM_FIELDS(Icon, NameText, DescriptionText, Tooltip, PerkInfoPopup);
}

// The item must not be null, as its texts are read at once. The parameter has been moved from
// after the first line, so the rest reads the member.
void CombatIconUIController::Show(Item newItem, const Ref<TooltipUIController>& tooltipOverride) {
    item = std::move(newItem);
    ShowText(NameText, item->displayTitle());
    ShowText(DescriptionText, item->displayDescription());
    ShowSprite(Icon, item->displayIcon());
    if (Tooltip) Tooltip->UpdateView(item, tooltipOverride);
}

// The cast doubles as the check: an item of another type, or none, gives null and the tap does
// nothing.
template <class Loaded, class... Details>
void CombatIconUIController::OpenInfo(const Details&... details) const {
    const Ptr<const Loaded> loaded = item.As<const Loaded>();
    if (!loaded || !PerkInfoPopup) return;
    // The panel is filled before the popup shows. A popup without that panel still opens.
    if (const auto panel = PerkInfoPopup->GetComponent<PerkInfoUIController>())
        panel->Initialize(loaded, details...);
    PerkInfoPopup->Show();
}

VM_DESCRIBE(PerkIconUIController, CombatIconUIController) {
    VM_FIELDS(RarityBackgroundRoot, RarityBackground, UnlockLevelText);
    VM_ACTIONS(OnTap);
}

void PerkIconUIController::Initialize(const Asset<UIConfigSO>& uiConfig, Item perk, PerkRarities rarity,
                                      int unlockLevel, const Ref<TooltipUIController>& tooltipOverride) {
    Show(std::move(perk), tooltipOverride);
    ShowIf(RarityBackgroundRoot, rarity != PerkRarities::None);
    // The cast relies on both enums using the same numbers for the same rarity. A rarity without
    // an entry leaves the previous sprite in place.
    const auto background = uiConfig->PerkBackgroundSprites.find(static_cast<vm::RarityBackground>(rarity));
    if (background != uiConfig->PerkBackgroundSprites.end()) ShowSprite(RarityBackground, background->second);
    ShowNumber(UnlockLevelText, unlockLevel);
    UnlockLevel = unlockLevel;
    Rarity = rarity;
}

void PerkIconUIController::OnTap() {
    OpenInfo<LoadedPerk>();
}

VM_DESCRIBE(AbilityIconUIController, CombatIconUIController) {
    VM_ACTIONS(OnTap);
}

void AbilityIconUIController::Initialize(Item ability, const Ref<TooltipUIController>& tooltipOverride) {
    Show(std::move(ability), tooltipOverride);
}

void AbilityIconUIController::OnTap() {
    OpenInfo<LoadedAbility>();
}

VM_DESCRIBE(StatusEffectIconUIController, CombatIconUIController) {
    VM_ACTIONS(OnTap);
}

void StatusEffectIconUIController::Initialize(const Asset<UIConfigSO>& uiConfig, Item status,
                                              std::string newElement) {
    Show(std::move(status), {});
    SetElement(*uiConfig, std::move(newElement));
}

// Passing a fourth argument, even an empty one, selects this form and with it the reward picture.
void StatusEffectIconUIController::Initialize(const Asset<UIConfigSO>& uiConfig, Item status,
                                              std::string newElement,
                                              const Ref<TooltipUIController>& tooltipOverride) {
    // The status is copied, not moved, because the next line still reads it. That line must follow
    // Show, which sets the ordinary icon.
    Show(status, tooltipOverride);
    ShowSprite(Icon, status->displayIconReward());
    SetElement(*uiConfig, std::move(newElement));
}

// The element is kept even if it has no colour, since OnTap passes it to the panel. The name then
// keeps its current colour.
void StatusEffectIconUIController::SetElement(const UIConfigSO& uiConfig, std::string newElement) {
    element = std::move(newElement);
    const auto color = uiConfig.ElementColors.find(element);
    if (NameText && color != uiConfig.ElementColors.end()) NameText->SetColor(color->second);
}

void StatusEffectIconUIController::OnTap() {
    OpenInfo<LoadedStatusEffect>(element);
}

}  // namespace vm
