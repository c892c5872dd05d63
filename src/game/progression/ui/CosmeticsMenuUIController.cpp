/*
 * Fills the cosmetics screen from PlayerManager and sends the player's choices back to it. The
 * tabs show what is worn, and the submenus list the unlocked pieces in grids built anew by each
 * Rebuild. For an outfit or emote grid, Initialize only stores the category or the slot, so
 * Rebuild has to follow it before anything changes on screen. A tap on an emote slot passes the
 * slot number to the emote grid, where a tap previews and equips the emote. While enabled, the
 * tabs, the slot row and the menu redraw themselves on events from EventManager.
 */
#include "game/progression/ui/CosmeticsMenuUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"

namespace vm {
namespace {

constexpr float kDefaultEmoteSeconds = 5;

/// None when there is none.
DisplayableUIController::Item Shown(const Asset<CosmeticSO>& cosmetic) {
    return cosmetic ? cosmetic.Share() : nullptr;
}

// Categories and CategoryTerms are parallel: the term at an index names the category at the same
// index, so both need the same order. A category that is not in the list is shown as its raw name.
std::string CategoryHeader(std::string_view category) {
    for (size_t index = 0; index < CosmeticSO::Categories.size(); ++index) {
        if (CosmeticSO::Categories[index] == category)
            return LocalizationUtilities::TryGetTranslation(CosmeticSO::CategoryTerms[index]);
    }
    return std::string(category);
}

// The list can be shorter than the number of slots on screen. With two emotes equipped, slot 1
// gives the second and slot 2 gives none.
Asset<CosmeticSO> EquippedEmote(int slot) {
    const std::vector<Asset<CosmeticSO>> emotes = PlayerManager::inst->GetCurrentEmotes();
    return slot < std::ssize(emotes) ? emotes[slot] : nullptr;
}

void ClearGrid(const Ref<GameObject>& grid, const Ref<ScrollView>& scroll) {
    grid->DestroyChildren();
    if (scroll) scroll->ScrollToStart();
}

}  // namespace

// Finds the last cell of the same rarity or, failing that, of the nearest higher one, and puts the
// new cell right behind it; with neither it goes to the front. For rarities 3, 5, 3 the first cell
// goes to 0, the 5 goes to 0 and pushes it to 1, and the second 3 goes to 2, which gives 5, 3, 3.
void CosmeticsGridPlacement::Place(const Ref<GameObject>& cell, int rarity) {
    // Entry 0 stands for rarity 6 and entry 5 for rarity 1. The clamp keeps the index inside the
    // array of six: rarity 0 counts as 1, and rarity 9 as 6.
    const int entry = 6 - std::clamp(rarity, 1, 6);
    int after = -1;
    for (int index = entry; index >= 0; --index) {
        if (lastOfRarity[index]) {
            // The index is asked of the cell each time and not remembered, since a rarer cell
            // placed later shifts the ones behind it.
            after = lastOfRarity[index]->SiblingIndex();
            break;
        }
    }
    cell->SetSiblingIndex(after + 1);
    lastOfRarity[entry] = cell;
}

// Call it once, after the last Place. If the cell were moved to the front earlier, lastOfRarity
// would still point to it, and later pieces of its rarity would follow it there, ahead of rarer
// ones.
void CosmeticsGridPlacement::Finish(
    const std::vector<std::pair<Ref<GameObject>, Asset<CosmeticSO>>>& cells) const {
    for (const auto& [cell, cosmetic] : cells) {
        if (!cosmetic->cosmeticTemplate) {
            cell->SetAsFirstSibling();
            break;
        }
    }
    RectTransform::Of(grid)->RebuildLayout();
}

VM_DESCRIBE(CosmeticsOutfitTabUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableController, cosmeticType);
    VM_ACTIONS(Rebuild);
}

// Enabling only subscribes and draws nothing. CosmeticsMenuUIController::Rebuild sets the category
// and fills the tab, and the event redraws it after a change of outfit.
void CosmeticsOutfitTabUIController::OnEnable() {
    EventManager::StartListening("OutfitChanged", {this, &CosmeticsOutfitTabUIController::Rebuild});
}

// Names the same event, object and method as OnEnable, so the two have to be changed together.
void CosmeticsOutfitTabUIController::OnDisable() {
    EventManager::StopListening("OutfitChanged", {this, &CosmeticsOutfitTabUIController::Rebuild});
}

void CosmeticsOutfitTabUIController::Initialize(const std::string& category) {
    cosmeticType = category;
}

void CosmeticsOutfitTabUIController::Rebuild() {
    if (DisplayableController)
        DisplayableController->Initialize(
            Shown(PlayerManager::inst->GetCurrentCosmeticForType(cosmeticType)));
}

VM_DESCRIBE(CosmeticsEmoteTabUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableController, PipDisplayableControllers, SlotDisplayableControllers);
    VM_ACTIONS(Rebuild);
}

void CosmeticsEmoteTabUIController::OnEnable() {
    EventManager::StartListening("EmotesChanged", {this, &CosmeticsEmoteTabUIController::Rebuild});
}

void CosmeticsEmoteTabUIController::OnDisable() {
    EventManager::StopListening("EmotesChanged", {this, &CosmeticsEmoteTabUIController::Rebuild});
}

// Pips and slots are two views of the same emotes, matched by index. A cell past the end of the
// equipped list is still initialized, with none, so that an emote taken off is not simply left
// standing there.
void CosmeticsEmoteTabUIController::Rebuild() {
    if (DisplayableController)
        DisplayableController->Initialize(
            Shown(PlayerManager::inst->GetCurrentCosmeticForType(CosmeticSO::kEmote)));
    for (const auto* cells : {&SlotDisplayableControllers, &PipDisplayableControllers}) {
        for (int slot = 0; slot < std::ssize(*cells); ++slot) {
            if ((*cells)[slot]) (*cells)[slot]->Initialize(Shown(EquippedEmote(slot)));
        }
    }
}

VM_DESCRIBE(CosmeticsOutfitSubmenuUIController, PCGBehaviour) {
    VM_REQUIRED(OutfitItemTemplate, GridRoot);
    VM_FIELDS(GridScrollRect, HeaderText, cosmeticType);
    VM_ACTIONS(Rebuild);
}

void CosmeticsOutfitSubmenuUIController::Initialize(const std::string& category) {
    cosmeticType = category;
}

void CosmeticsOutfitSubmenuUIController::Rebuild() {
    ShowText(HeaderText, CategoryHeader(cosmeticType));
    ClearGrid(GridRoot, GridScrollRect);
    // The old selection was one of the cells just cleared. It stays none if no unlocked piece
    // matches the worn one, which is why the tap handler tests it.
    selectedController = nullptr;
    const Asset<CosmeticSO> worn = PlayerManager::inst->GetCurrentCosmeticForType(cosmeticType);
    CosmeticsGridPlacement placement(GridRoot);
    std::vector<std::pair<Ref<GameObject>, Asset<CosmeticSO>>> cells;
    for (const Asset<CosmeticSO>& cosmetic : PlayerManager::inst->GetUnlockedCosmetics(cosmeticType)) {
        const auto cell = Instantiate(OutfitItemTemplate, GridRoot);
        cell->Initialize(cosmetic.Share(), {this, &CosmeticsOutfitSubmenuUIController::HandleTap});
        placement.Place(cell->GetObject(), cosmetic->rarity);
        // Pieces are matched by name, not by asset. With nothing worn, no cell is marked.
        const bool selected = worn && worn->Name() == cosmetic->Name();
        cell->SetSelected(selected);
        if (selected) selectedController = cell;
        cells.emplace_back(cell->GetObject(), cosmetic);
    }
    placement.Finish(cells);
}

// Equips the tapped piece and moves the mark by hand, without rebuilding the grid, so the scroll
// position stays. The cell holds a general reward item, hence the cast; an item that is not a
// cosmetic is ignored. The asset to equip is looked up again by its name.
void CosmeticsOutfitSubmenuUIController::HandleTap(Ref<DisplayableButtonUIController> cell) {
    const auto* cosmetic = dynamic_cast<const CosmeticSO*>(cell->GetItem().Get());
    if (!cosmetic) return;
    PlayerManager::inst->EquipOutfit(PlayerManager::inst->GetCosmeticByName(cosmetic->Name()), {});
    // The old mark is cleared before the new one is set. In the other order, a tap on the cell
    // already selected would leave it unmarked.
    if (selectedController) selectedController->SetSelected(false);
    selectedController = cell;
    cell->SetSelected(true);
}

VM_DESCRIBE(CosmeticsEmoteSubmenuUIController, PCGBehaviour) {
    VM_REQUIRED(EmoteItemTemplate, GridRoot);
    VM_FIELDS(GridScrollRect, HeaderText, AttachPointRefs);
    VM_ACTIONS(Rebuild);
}

void CosmeticsEmoteSubmenuUIController::Initialize(int slot, Action onSelected) {
    slotNdx = slot;
    onSelect = std::move(onSelected);
}

void CosmeticsEmoteSubmenuUIController::Rebuild() {
    ShowText(HeaderText, "Emote");
    ClearGrid(GridRoot, GridScrollRect);
    selectedController = nullptr;
    const Asset<CosmeticSO> equipped = EquippedEmote(slotNdx);
    CosmeticsGridPlacement placement(GridRoot);
    std::vector<std::pair<Ref<GameObject>, Asset<CosmeticSO>>> cells;
    for (const Asset<CosmeticSO>& emote : PlayerManager::inst->GetUnlockedCosmetics(CosmeticSO::kEmote)) {
        const auto cell = Instantiate(EmoteItemTemplate, GridRoot);
        // The slot and the emote are captured by value, so a cell keeps filling the slot its grid
        // was built for, even if Initialize changes slotNdx before the next Rebuild. The callback
        // equips first and moves the mark afterwards.
        cell->Initialize(emote.Share(),
                         {this, [this, slot = slotNdx, emote](Ref<DisplayableButtonUIController> tapped) {
                              HandleEmoteSelect(slot, emote);
                              if (selectedController) selectedController->SetSelected(false);
                              selectedController = tapped;
                              tapped->SetSelected(true);
                          }});
        placement.Place(cell->GetObject(), emote->rarity);
        const bool selected = equipped && equipped->Name() == emote->Name();
        cell->SetSelected(selected);
        if (selected) selectedController = cell;
        cells.emplace_back(cell->GetObject(), emote);
    }
    placement.Finish(cells);
}

// The preview is optional, the equipping is not: an emote that cannot be previewed is still put
// into the slot. onSelect runs last, right after the request to equip.
void CosmeticsEmoteSubmenuUIController::HandleEmoteSelect(int slot, const Asset<CosmeticSO>& emote) {
    PreviewEmote(emote);
    PlayerManager::inst->EquipEmote(slot, emote, {});
    if (onSelect) onSelect();
}

/// Previews are not pooled, and may overlap.
void CosmeticsEmoteSubmenuUIController::PreviewEmote(const Asset<CosmeticSO>& emote) {
    // The choice of no emote has no template, and the menu's character may lack the emote's attach
    // point. Both cases end without a preview.
    if (!emote || !emote->cosmeticTemplate) return;
    const auto point = AttachPointRefs.find(emote->emoteAttachPoint);
    if (point == AttachPointRefs.end() || !point->second) return;
    const Ref<GameObject> preview = Instantiate(emote->cosmeticTemplate, point->second);
    // A lifetime of 2 shows the preview for 2 seconds; 0 or less falls back to 5.
    const float lifetime = emote->emoteLifetime > 0 ? emote->emoteLifetime : kDefaultEmoteSeconds;
    // The preview can be gone before the delay ends, for example together with its attach point,
    // so the callback tests the reference before it destroys the object.
    GameOperationsDirector::inst->DelayedAction(preview, lifetime, Unowned([preview] {
                                                    if (preview) Destroy(preview);
                                                }));
}

VM_DESCRIBE(CosmeticsEmoteSlotsSubmenuUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableButtonControllers, EmoteSubmenuUIController, OnEmoteSelect, HeaderText);
    VM_ACTIONS(Rebuild);
}

// Changes made while the row was disabled were not heard, so it redraws at once besides
// subscribing.
void CosmeticsEmoteSlotsSubmenuUIController::OnEnable() {
    EventManager::StartListening("EmotesChanged", {this, &CosmeticsEmoteSlotsSubmenuUIController::Rebuild});
    Rebuild();
}

void CosmeticsEmoteSlotsSubmenuUIController::OnDisable() {
    EventManager::StopListening("EmotesChanged", {this, &CosmeticsEmoteSlotsSubmenuUIController::Rebuild});
}

// Each button is given its emote and its tap action together. The slot is captured by value
// because the loop variable has moved on by the time of a tap.
void CosmeticsEmoteSlotsSubmenuUIController::Rebuild() {
    ShowText(HeaderText, CategoryHeader(CosmeticSO::kEmote));
    for (int slot = 0; slot < std::ssize(DisplayableButtonControllers); ++slot) {
        DisplayableButtonControllers[slot]->Initialize(
            Shown(EquippedEmote(slot)),
            {this, [this, slot](Ref<DisplayableButtonUIController>) { OpenSlot(slot); }});
    }
}

// Initialize comes first because the grid's Rebuild reads the slot to mark the emote equipped
// there. The choice made in the grid is passed on through OnEmoteSelect.
void CosmeticsEmoteSlotsSubmenuUIController::OpenSlot(int slot) {
    if (!EmoteSubmenuUIController) return;
    EmoteSubmenuUIController->Initialize(slot, {this, [this] { OnEmoteSelect.Invoke(); }});
    EmoteSubmenuUIController->Rebuild();
}

VM_DESCRIBE(CosmeticsMenuUIController, PCGBehaviour) {
    VM_FIELDS(HeadTabController, BodyTabController, TrailTabController, EmoteTabController,
              OutfitSubmenuController, EmoteSlotsSubmenuController, OnTournamentCrownOwned,
              OnTournamentCrownNotOwned, OnTournamentCrownShow, OnTournamentCrownHide,
              OnTournamentCrownToggleBeginOn, OnTournamentCrownToggleBeginOff, TournamentCrownShowToggle);
    VM_ACTIONS(Rebuild, SetupHeadSubmenu, SetupBodySubmenu, SetupTrailSubmenu, SetupEmoteSubmenu,
               SetTournamentCrownShowEnabled);
}

void CosmeticsMenuUIController::OnEnable() {
    EventManager::StartListening("CosmeticsUpdated", {this, &CosmeticsMenuUIController::Rebuild});
    Rebuild();
}

void CosmeticsMenuUIController::OnDisable() {
    EventManager::StopListening("CosmeticsUpdated", {this, &CosmeticsMenuUIController::Rebuild});
}

void CosmeticsMenuUIController::Rebuild() {
    const std::pair<Ref<CosmeticsOutfitTabUIController>, const char*> tabs[] = {
        {HeadTabController, CosmeticSO::kHead},
        {BodyTabController, CosmeticSO::kBody},
        {TrailTabController, CosmeticSO::kTrail}};
    for (const auto& [tab, category] : tabs) {
        if (!tab) continue;
        // The category has to be set before Rebuild, which uses it to look up the worn piece.
        tab->Initialize(category);
        tab->Rebuild();
    }
    if (EmoteTabController) EmoteTabController->Rebuild();

    const PlayerManager& player = *PlayerManager::inst;
    const Asset<TimedCosmeticSO> crown = player.GetCurrentCrownOwnership();
    // Without a crown only the not-owned event is raised, and the toggle is left untouched.
    if (!crown) return OnTournamentCrownNotOwned.Invoke();
    OnTournamentCrownOwned.Invoke();
    const bool disabled = player.IsTimedCosmeticDisabled(crown->Name());
    // The toggle is set silently, since showing the stored state must not count as a change by the
    // player and be written back.
    if (TournamentCrownShowToggle) TournamentCrownShowToggle->SetOnWithoutNotify(!disabled);
    (disabled ? OnTournamentCrownToggleBeginOff : OnTournamentCrownToggleBeginOn).Invoke();
}

void CosmeticsMenuUIController::SetupOutfitSubmenu(const std::string& category) {
    if (!OutfitSubmenuController) return;
    OutfitSubmenuController->Initialize(category);
    OutfitSubmenuController->Rebuild();
}

void CosmeticsMenuUIController::SetupEmoteSubmenu() {
    if (EmoteSlotsSubmenuController) EmoteSlotsSubmenuController->Rebuild();
}

// The stored flag says disabled, so the value is inverted: switching the toggle off passes true to
// DisableTimedCosmetic and raises OnTournamentCrownHide. Without a crown nothing happens.
void CosmeticsMenuUIController::SetTournamentCrownShowEnabled(bool enabled) {
    const Asset<TimedCosmeticSO> crown = PlayerManager::inst->GetCurrentCrownOwnership();
    if (!crown) return;
    PlayerManager::inst->DisableTimedCosmetic(!enabled, crown, {});
    (enabled ? OnTournamentCrownShow : OnTournamentCrownHide).Invoke();
}

}  // namespace vm
