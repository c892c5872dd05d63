/*
 * Draws the talent screen with reusable cells: the slots of the selected loadout first, then grids
 * of the remaining talents. Showing the screen selects a loadout, and Rebuild then either starts
 * LoadTalents or goes straight to LayOut once the lookup is filled. LayOut takes the cells back,
 * places the slots at once and leaves the grids to a routine that spreads over frames and gives up
 * when layoutGeneration moves on. Taps return through HandleTap, where placementPhase decides
 * between opening the popover and filling a slot. Equipping changes the loadout first and rebuilds
 * afterwards, so the cells follow the stored loadout.
 */
#include "game/progression/ui/TalentMenuUIController.h"

#include "core/Time.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/Popups.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerConfigSO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/ui/TalentItemUIController.h"
#include "game/progression/ui/TalentLoadoutUIControllers.h"
#include "game/progression/ui/TalentPopupUIController.h"

namespace vm {
namespace {

// A starting stock, not a limit: TakeCell makes another cell when the pool runs dry.
constexpr int kPooledCells = 50;
constexpr float kScrollSeconds = 0.3f;
// Longer than kScrollSeconds, so the scroll that brings a cell into view before its popover opens
// does not hide that popover again.
constexpr float kPopoverGraceSeconds = 0.5f;
constexpr float kLevelUpRebuildDelay = 0.5f;
constexpr float kPopoverScrollThreshold = 0.1f;
// Measured in the scroll content's own units, unlike kPopoverScrollThreshold, which is compared
// with a distance between screen rectangles.
constexpr float kPopoverHideDistance = 1;
// These two are looked up by name among the content root's talents, so they must match the asset
// names exactly.
constexpr const char* kEmptyOffense = "talent_empty_offense";
constexpr const char* kEmptyDefense = "talent_empty_defense";

// Dereferences the player manager and its talents manager unchecked, so both must exist before
// anything here calls it.
TalentsManager& Talents() {
    return *PlayerManager::inst->GetTalentsManager();
}

Asset<TalentSO> EmptyTalent(bool offense) {
    return FindByName(PlayerManager::inst->contentRoot->talents, offense ? kEmptyOffense : kEmptyDefense);
}

void ShowSectionHeading(const Ref<RectTransform>& heading, bool isShown) {
    if (heading) heading->GetObject()->SetActive(isShown);
}

}  // namespace

VM_DESCRIBE(TalentMenuUIController, PCGBehaviour) {
    // The code below uses these without a null check. A field moved out of this list needs a guard
    // at its uses.
    VM_REQUIRED(talentItemTemplate, itemsScrollView, objectPoolContainer, equippedOffenseContainer,
                equippedDefenseContainer, gridOffenseContainer, gridDefenseContainer, gridLockedContainer);
    VM_FIELDS(TALENT_ALLOCATE_PER_FRAME, loadoutSelectionPopupRef, currentLoadoutNameText, warningBadge,
              talentPopupView, itemPopoverView, itemPopoverItemUIController, itemsScrollSafeArea,
              jumpBarTransform, jumpToTopButtonRoot, foundItemsText, totalItemsText, equippedContentTransform,
              listContentTransform, offenseContentScrollTransform, defenseContentScrollTransform,
              newItemsBadges, newItemsBadgeTexts, levelItemsBadges, levelItemsBadgeTexts, OnEquipStartOffense,
              OnEquipStartDefense, OnEquipStop);
    VM_ACTIONS(ShowLoadoutSelectionPopup, ClearPlacementState, PopulateBadges, JumpToTop);
}

void TalentMenuUIController::OnCreate() {
    // Cells are made up front and kept inactive, so the first layout mostly activates and
    // reparents instead of instantiating.
    for (int count = 0; count < kPooledCells; ++count) {
        const Cell cell = Instantiate(talentItemTemplate, objectPoolContainer);
        cell->GetObject()->SetActive(false);
        freeCells.push_back(cell);
    }
    if (itemPopoverView) itemPopoverView->SetActive(false);
    if (!itemPopoverItemUIController) Log::Info("No gearTooltipUIController hooked up");
    uiConfig = PlayerManager::inst->GetUIConfig();
}

void TalentMenuUIController::OnEnable() {
    placementPhase = false;
    placingTalentConfig = nullptr;
    // Back to the top while keeping the horizontal position, which the layout may have set.
    itemsScrollView->Content->SetAnchoredPosition({itemsScrollView->Content->AnchoredPosition().x, 0});
    // The exchange empties the request as it reads it, so a loadout asked for through
    // SetLoadoutToShow applies to one showing and the next falls back to the equipped weapon's.
    SelectLoadout(std::exchange(onNextShowLoadoutId, ""));
    itemsScrollView->OnValueChanged.Add({this, [this](Vec2) { HandleScrollChanged(); }});
    // A new level can open slots, and the handler rebuilds so that locks and unlock levels are
    // worked out again.
    EventManager::StartListening("LevelChanged", {this, &TalentMenuUIController::HandleLevelChanged});
}

void TalentMenuUIController::OnDisable() {
    // Runs while the slot lists still hold their cells, so those in placement are told to stop
    // before the screen goes away.
    ClearPlacementState();
    if (itemPopoverItemUIController) itemPopoverItemUIController->ForceHideView();
    loading = false;  // Hiding ends the load, so the next showing starts it again.
    // Both listeners are added in OnEnable, so they must go here or the next showing would
    // register them a second time.
    itemsScrollView->OnValueChanged.RemoveAllOf(this);
    EventManager::StopListening("LevelChanged", {this, &TalentMenuUIController::HandleLevelChanged});
}

void TalentMenuUIController::OnDestroy() {
    loadedTalentsByConifg.clear();
}

/// A loadout that no longer exists, or none, falls back to that of the equipped weapon.
void TalentMenuUIController::SelectLoadout(const std::string& loadoutId) {
    const PlayerManager& player = *PlayerManager::inst;
    currentLoadoutId = loadoutId;
    // The lookup is by id, so a loadout deleted since the request was made ends up here just like
    // an empty id.
    if (currentLoadoutId.empty() || !Talents().GetLoadoutForId(currentLoadoutId)) {
        currentLoadoutId = player.GetWeaponState(player.GetCurrentEquippedWeapon()).GetString("talents");
    }
    ShowLoadoutName();
    // Comes after currentLoadoutId is settled, because LayOut reads the loadout from that field
    // and not from a parameter.
    Rebuild();
}

void TalentMenuUIController::ShowLoadoutName() {
    // A missing loadout gives an empty name and no warning badge.
    const Ptr<TalentLoadoutData> loadout = Talents().GetLoadoutForId(currentLoadoutId);
    ShowPlainText(currentLoadoutNameText, loadout ? Talents().FilterLoadoutName(loadout->Name) : "");
    ShowIf(warningBadge, loadout && !Talents().DoesLoadoutHaveAllSlotsFilled(currentLoadoutId));
}

void TalentMenuUIController::ShowLoadoutSelectionPopup() {
    if (!loadoutSelectionPopupRef) return;
    if (const auto list = loadoutSelectionPopupRef->GetComponent<TalentLoadoutSelectionUIController>()) {
        // The list is set up before it is shown. The id picked there comes back to SelectLoadout,
        // which redraws the name and the cells for it.
        list->InitializeForModification(currentLoadoutId,
                                        {this, [this](std::string id) { SelectLoadout(id); }});
    }
    loadoutSelectionPopupRef->Show();
}

void TalentMenuUIController::Rebuild() {
    // An empty lookup means nothing is loaded yet. During a running load nothing new is started:
    // LoadTalents lays out at its end from the currentLoadoutId of that moment, so a loadout
    // switched in the meantime is still the one drawn.
    if (loadedTalentsByConifg.empty()) {
        if (!loading) StartRoutine(LoadTalents());
    } else {
        LayOut();
    }
    // Badges are counted from the config, not from cells, so they need not wait for the load.
    PopulateBadges();
}

Routine TalentMenuUIController::LoadTalents() {
    loading = true;
    std::vector<Asset<TalentSO>> talents = uiConfig->Talents;
    // The two placeholders are not taken from the config's list, yet empty slots look them up
    // through Loaded like other talents, so they join the same load.
    talents.push_back(EmptyTalent(true));
    talents.push_back(EmptyTalent(false));
    try {
        loadedTalentsByConifg = co_await LoadAllAsyncAsLookup(std::move(talents));
    } catch (const std::exception& failure) {
        // A failure leaves the lookup empty, which makes the next Rebuild try the load again.
        Log::Error("The talents did not load: {}", failure.what());
    }
    loading = false;
    if (!loadedTalentsByConifg.empty()) LayOut();
}

Ptr<LoadedTalent> TalentMenuUIController::Loaded(const Asset<TalentSO>& talent) const {
    return GetLoaded(loadedTalentsByConifg, talent);
}

void TalentMenuUIController::LayOut() {
    const Ptr<TalentLoadoutData> loadout = Talents().GetLoadoutForId(currentLoadoutId);
    const LevelTalents open = Talents().GetNumTalentSlots();
    // Stored before cells are made, because CreateCell compares the slot index with these counts
    // to decide whether it is locked.
    numOffenseSlots = open.offense;
    numDefenseSlots = open.defense;
    // Tells a CreateGridCells routine still running for the previous layout to stop at its next
    // check, before it can add old cells to the new lists.
    ++layoutGeneration;
    ReturnCells();
    // The old cells are already back in the pool here, so without a loadout the screen holds none.
    if (!loadout) return;

    CreateSlotCells(loadout->Offense, equippedOffenseContainer, EmptyTalent(true));
    CreateSlotCells(loadout->Defense, equippedDefenseContainer, EmptyTalent(false));
    // Needs the slot cells created just above, since it finds them by index in the two slot lists.
    ShowUnlockLevels();

    std::vector<Asset<TalentSO>> ownedOffense, ownedDefense, notOwned;
    for (const Asset<TalentSO>& talent : uiConfig->Talents) {
        // An equipped talent appears in its slot and not in a grid as well, which keeps
        // CountFoundTalents from counting it twice.
        if (loadout->IsTalentEquipped(talent->Name())) continue;
        // Talents not owned share one grid whatever their category; the split into offense and
        // defense is made for owned ones.
        if (!talent->isOwned()) {
            notOwned.push_back(talent);
        } else {
            (talent->category == TalentSO::OFFENSE ? ownedOffense : ownedDefense).push_back(talent);
        }
    }
    // A heading over an empty grid would promise talents that are not there.
    ShowSectionHeading(offenseContentScrollTransform, !ownedOffense.empty());
    // The active state set here also steers ScrollToSection, which explains where talents come
    // from when the heading is hidden.
    ShowSectionHeading(defenseContentScrollTransform, !ownedDefense.empty());
    // The lists are moved into the routine because it outlives this call; references to these
    // locals would dangle after its first wait.
    StartRoutine(CreateGridCells(std::move(ownedOffense), std::move(ownedDefense), std::move(notOwned),
                                 layoutGeneration));
}

void TalentMenuUIController::CreateSlotCells(const std::vector<std::string>& entries,
                                             const Ref<GameObject>& container,
                                             const Asset<TalentSO>& emptyTalent) {
    // The position of an entry is its slot index. An empty entry, or an id that no longer resolves
    // to a talent, shows the placeholder, so the slot still gets a cell and later slots keep their
    // index.
    for (int slot = 0; slot < std::ssize(entries); ++slot) {
        const Asset<TalentSO> talent =
            entries[slot].empty() ? emptyTalent : PlayerManager::inst->GetTalentConfigById(entries[slot]);
        CreateCell(talent ? talent : emptyTalent, container, slot);
    }
}

/// The slot that a later level opens shows that level.
void TalentMenuUIController::ShowUnlockLevels() {
    // Row 0 describes level 1. With offense counts 1, 1, 2 and a player at level 1, rows 0 and 1
    // change nothing, while row 2 (level 3) raises the count from 1 to 2, so the cell at index 1
    // shows level 3.
    const int level = PlayerManager::inst->GetPlayerLevel();
    const std::vector<LevelTalents>& rows = PlayerManager::inst->GetPlayerConfig()->talentSlotsByLevel;
    LevelTalents previous;
    for (int row = 0; row < std::ssize(rows); ++row) {
        const int unlockLevel = row + 1;
        const LevelTalents& counts = rows[row];
        if (unlockLevel > level) {
            // The count minus one is the index of the newest slot. The bound is checked because a
            // loadout may have fewer entries than the level table has slots.
            if (counts.offense != previous.offense &&
                counts.offense - 1 < std::ssize(equippedOffenseControllers))
                equippedOffenseControllers[counts.offense - 1]->SetUnlockLevel(unlockLevel);
            if (counts.defense != previous.defense &&
                counts.defense - 1 < std::ssize(equippedDefenseControllers))
                equippedDefenseControllers[counts.defense - 1]->SetUnlockLevel(unlockLevel);
        }
        // Updated for levels already reached too, so the first locked row is compared with what
        // the player has now.
        previous = counts;
    }
}

Routine TalentMenuUIController::CreateGridCells(std::vector<Asset<TalentSO>> ownedOffense,
                                                std::vector<Asset<TalentSO>> ownedDefense,
                                                std::vector<Asset<TalentSO>> notOwned, int generation) {
    // Runs on across the three lists, so a short list does not cause a wait of its own.
    int counter = 0;
    const std::pair<const std::vector<Asset<TalentSO>>*, Ref<GameObject>> lists[] = {
        {&ownedOffense, gridOffenseContainer},
        {&ownedDefense, gridDefenseContainer},
        {&notOwned, gridLockedContainer}};
    for (const auto& [talents, container] : lists) {
        for (const Asset<TalentSO>& talent : *talents) {
            // Checked before each cell because another layout may have run during a wait. Going on
            // would put cells of the old loadout among the new ones.
            if (generation != layoutGeneration) co_return;
            CreateCell(talent, container, -1);
            if (counter++ >= TALENT_ALLOCATE_PER_FRAME) {
                counter = 0;
                co_await NextFrame();
            }
        }
    }
    // The check is repeated after this wait for the same reason, even when the lists were empty.
    co_await NextFrame();
    if (generation != layoutGeneration) co_return;
    // Positions must be final before HandleScrollChanged compares the cells with the visible band.
    // The count comes last, when itemControllers holds the whole layout.
    Ui::UpdateLayout();
    HandleScrollChanged();
    CountFoundTalents();
}

TalentMenuUIController::Cell TalentMenuUIController::CreateCell(const Asset<TalentSO>& talent,
                                                                const Ref<GameObject>& container, int slot) {
    // A slot index of zero or more makes a loadout slot; -1 makes a grid cell, which is neither
    // locked nor tied to a position.
    const Cell cell = TakeCell();
    const Ref<GameObject> object = cell->GetObject();
    object->SetParent(container, Keep::Local);
    // A pooled cell may carry a transform from its former parent, so scale, rotation and position
    // are reset, and it goes last among its siblings to keep the order of creation.
    object->SetLocalScale(Vec3(1));
    object->SetLocalRotation(Quat(1, 0, 0, 0));
    object->SetLocalPosition(Vec3(0));
    object->SetAsLastSibling();
    object->SetActive(true);
    // With two open slots, indices 0 and 1 are usable and index 2 is locked.
    const bool locked = slot >= 0 && slot >= OpenSlots(*talent);
    // Set on placement and cleared in HandleScrollChanged, so a batch of new cells costs one
    // layout pass there instead of one per cell.
    layoutPending = true;
    cell->Initialize(Loaded(talent), {this, &TalentMenuUIController::HandleTap}, slot, locked);
    // Placeholders are filed under their category and can repeat, which the list of pairs allows.
    itemControllers.emplace_back(talent->isEmpty ? talent->category : talent->Name(), cell);
    if (slot < 0) {
        unequippedControllers.push_back(cell);
    } else {
        // Slots are created in ascending order, so the position in this list equals the slot
        // index. ShowUnlockLevels and PlaceInto rely on that.
        SlotCells(*talent).push_back(cell);
    }
    return cell;
}

TalentMenuUIController::Cell TalentMenuUIController::TakeCell() {
    Cell cell;
    // Skips pooled references whose cell is gone, dropping them from the pool on the way.
    while (!cell && !freeCells.empty()) {
        cell = freeCells.back();
        freeCells.pop_back();
    }
    if (!cell) cell = Instantiate(talentItemTemplate, objectPoolContainer);
    // Recorded so that ReturnCells can find it; a cell left out here would stay on screen after
    // the next layout.
    usedCells.push_back(cell);
    return cell;
}

void TalentMenuUIController::ReturnCells() {
    // Cells go back to the pool instead of being destroyed, so the pool keeps whatever TakeCell
    // had to add. References that have gone null are dropped.
    for (const Cell& cell : usedCells) {
        if (!cell) continue;
        cell->GetObject()->SetActive(false);
        cell->GetObject()->SetParent(objectPoolContainer, Keep::Local);
        freeCells.push_back(cell);
    }
    usedCells.clear();
    // These lists refer to the same cells and must be emptied together. An entry left behind would
    // point at a cell that may soon show another talent.
    equippedOffenseControllers.clear();
    equippedDefenseControllers.clear();
    unequippedControllers.clear();
    itemControllers.clear();
}

void TalentMenuUIController::CountFoundTalents() {
    int total = 0;
    int found = 0;
    for (const auto& [name, cell] : itemControllers) {
        // Placeholders are no talents and do not count. Three equipped, five more owned and four
        // locked talents give 8 found of 12.
        if (cell->IsEmpty()) continue;
        ++total;
        if (cell->IsOwned()) ++found;
    }
    ShowNumber(foundItemsText, found);
    ShowNumber(totalItemsText, total);
}

/// It may be asked before the screen was ever shown.
void TalentMenuUIController::PopulateBadges() {
    // Asks the player manager instead of using uiConfig, which stays unset until OnCreate has run.
    const Asset<UIConfigSO> config = PlayerManager::inst->GetUIConfig();
    if (!config) return;
    int newCount = 0;
    int levelCount = 0;
    for (const Asset<TalentSO>& talent : config->Talents) {
        if (talent->isNew()) ++newCount;
        if (talent->canLevelItem()) ++levelCount;
    }
    const auto show = [](const std::vector<Ref<GameObject>>& badges, const std::vector<Ref<Label>>& texts,
                         int count) {
        for (const Ref<GameObject>& badge : badges) ShowIf(badge, count > 0);
        // At zero the badge is hidden, so its old number can stay.
        if (count > 0) ShowNumber(texts, count);
    };
    show(newItemsBadges, newItemsBadgeTexts, newCount);
    show(levelItemsBadges, levelItemsBadgeTexts, levelCount);
}

int TalentMenuUIController::OpenSlots(const TalentSO& talent) const {
    // Whatever is not offense counts as defense. SlotCells splits the same way, so the open count
    // and the cell list belong to the same kind.
    return talent.category == TalentSO::OFFENSE ? numOffenseSlots : numDefenseSlots;
}

std::vector<TalentMenuUIController::Cell>& TalentMenuUIController::SlotCells(const TalentSO& talent) {
    return talent.category == TalentSO::OFFENSE ? equippedOffenseControllers : equippedDefenseControllers;
}

void TalentMenuUIController::HandleTap(Cell cell) {
    // Comes before the placement check, so an empty slot leads to its section even while a talent
    // waits to be placed.
    if (cell->IsEmpty()) return ScrollToSection(cell->IsOffense());
    // Outside a placement, a talent that is not owned does not react. During one, grid cells and
    // slots of the other category are ignored and the placement goes on.
    if (!placementPhase) {
        if (cell->IsOwned()) OpenPopover(cell);
        return;
    }
    // A filled slot takes the talent even while it is locked.
    if (cell->IsSlot() && cell->Talent()->Config->category == placingTalentConfig->Config->category) {
        PlaceInto(cell->SlotIndex());
    }
}

void TalentMenuUIController::ScrollToSection(bool offense) {
    const Ref<RectTransform> section =
        offense ? offenseContentScrollTransform : defenseContentScrollTransform;
    if (!section) return;
    // With no talent of its kind left to put in, the slot says where more come from.
    if (!section->GetObject()->IsActiveSelf()) return TellWhereTalentsComeFrom(offense);
    // Rectangles are read next, and cells placed since the last layout would make them stale.
    Ui::UpdateLayout();
    const Ref<RectTransform> top =
        itemsScrollSafeArea ? itemsScrollSafeArea : RectTransform::Of(itemsScrollView->GetObject());
    // Screen y grows upwards. With the visible top at 1000 and the heading's top at 400, the
    // content must move up by 600 on screen, which is converted to content units and added to the
    // present scroll.
    ScrollTo(Scrolled() + ContentUnits(top->ScreenRect().Max.y - section->ScreenRect().Max.y),
             kScrollSeconds);
}

void TalentMenuUIController::TellWhereTalentsComeFrom(bool offense) const {
    if (!GameController::inst) return;
    GameController::inst->ShowSimplePopup(
        Localization::Translate(offense ? "Talents_Offense_Owned" : "Talents_Defense_Owned"),
        Localization::Translate(offense ? "Talents_None_Left_Offense" : "Talents_None_Left_Defense"),
        Localization::Translate("Common_OK"), "", {});
}

/// The scrolled distance that moves what is shown by a distance in the world.
float TalentMenuUIController::ContentUnits(float worldDistance) const {
    // A viewport 1000 units wide that covers 500 on screen gives a factor of 2, so 100 on screen
    // becomes 200 units. The width ratio also serves vertical distances, which assumes equal
    // scaling on both axes.
    const Ref<RectTransform> viewport = RectTransform::Of(itemsScrollView->GetObject());
    return worldDistance * viewport->Width() / viewport->ScreenRect().Width();
}

float TalentMenuUIController::Scrolled() const {
    // Zero is the top, and the value grows as the content moves up.
    return itemsScrollView->Content->AnchoredPosition().y;
}

/// As far as the content reaches.
void TalentMenuUIController::ScrollTo(float scrolled, float seconds) {
    const Ref<RectTransform> content = itemsScrollView->Content;
    // Content 2000 high in a viewport of 800 can scroll from 0 to 1200. Content shorter than the
    // viewport gives 0, which keeps the clamp's bounds in order.
    const float overflow = std::max(0.f, content->Height() - itemsScrollView->Viewport().Height());
    const Vec2 from = content->AnchoredPosition();
    const Vec2 to{from.x, std::clamp(scrolled, 0.f, overflow)};
    // Leftover momentum and an earlier tween would otherwise keep writing to the same position and
    // fight this scroll.
    itemsScrollView->StopMovement();
    Tween::KillAllOf(content);
    if (seconds <= 0) return content->SetAnchoredPosition(to);
    Tween::To(content, from, to, seconds, [content](Vec2 at) { content->SetAnchoredPosition(at); });
}

void TalentMenuUIController::JumpToTop() {
    ScrollTo(0, kScrollSeconds);
}

void TalentMenuUIController::OpenPopover(Cell cell) {
    if (!itemPopoverView || !itemPopoverItemUIController) return;
    // Closes the popover of the cell tapped before, so it does not stay over the list while this
    // one scrolls.
    itemPopoverItemUIController->ForceHideView();
    const Rect safe =
        (itemsScrollSafeArea ? itemsScrollSafeArea : RectTransform::Of(itemsScrollView->GetObject()))
            ->ScreenRect();
    const Rect rect = RectTransform::Of(cell->GetObject())->ScreenRect();
    float shift = 0;
    // A cell whose bottom is at 80 with the visible bottom at 100 gives a shift of 20, moving the
    // content up. One sticking out at the top gives a negative shift.
    if (rect.Min.y < safe.Min.y) {
        shift = safe.Min.y - rect.Min.y;
    } else if (rect.Max.y > safe.Max.y) {
        shift = safe.Max.y - rect.Max.y;
    }
    // Small shifts are applied at once, and the popover then opens without waiting for an
    // animation.
    const float delay = std::abs(shift) > kPopoverScrollThreshold ? kScrollSeconds : 0.f;
    // Holds the scroll asked for and not the present one, since HandleScrollChanged should measure
    // the player's own scrolling from where the popover opens.
    prevScrollY = Scrolled() + ContentUnits(shift);
    ScrollTo(prevScrollY, delay);
    scrollCheckTime = Time::Now() + kPopoverGraceSeconds;
    // Waits as long as the scroll takes, because the popover is placed at the cell's position and
    // that must have come to rest.
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), delay, {this, [this, cell] {
                                 // The cell may be gone after the delay. Its talent is read here
                                 // and not at the tap, so the popover matches what the cell shows
                                 // by now.
                                 if (!cell) return;
                                 const Ptr<LoadedTalent> talent = cell->Talent();
                                 itemPopoverItemUIController->Initialize(
                                     cell, talent, {this, &TalentMenuUIController::StartPlacement},
                                     {this, [this, isSlot = cell->IsSlot()](
                                                Ptr<LoadedTalent> shown) { OpenTalentPopup(shown, isSlot); }},
                                     OpenSlots(*talent->Config) > 0);
                                 itemPopoverView->SetActive(true);
                                 itemPopoverView->SetPosition(cell->GetObject()->Position());
                                 KeepPopoverInView();
                             }});
}

/// Over a cell at an edge, the popover moves in as far as it must to be seen whole.
void TalentMenuUIController::KeepPopoverInView() {
    const Ref<RectTransform> viewRect = RectTransform::Of(itemsScrollView->GetObject());
    const Rect view = viewRect->ScreenRect();
    // Measured at its full size, as it may be popping in.
    const float scale = view.Width() / viewRect->Width();
    // The rectangle is built around the view's position, which takes that position as the
    // popover's centre.
    const Vec2 centre(itemPopoverView->Position());
    const Rect popover = Rect::Around(centre, RectTransform::Of(itemPopoverView)->GetSize() * scale);
    Vec3 shift(0);
    // Handles x, then y; depth stays as it is. A left edge at -30 in a view starting at 0 moves
    // the popover 30 to the right. If it overflows on both sides, the lower or left edge decides.
    for (int axis = 0; axis < 2; ++axis) {
        if (popover.Min[axis] < view.Min[axis]) {
            shift[axis] = view.Min[axis] - popover.Min[axis];
        } else if (popover.Max[axis] > view.Max[axis]) {
            shift[axis] = view.Max[axis] - popover.Max[axis];
        }
    }
    itemPopoverView->SetPosition(itemPopoverView->Position() + shift);
}

void TalentMenuUIController::HandleScrollChanged() {
    // The popover would stay behind while its cell scrolls away, so it closes once the list has
    // moved far enough and the grace time set in OpenPopover is over.
    if (itemPopoverItemUIController && itemPopoverItemUIController->IsShowing() &&
        std::abs(Scrolled() - prevScrollY) > kPopoverHideDistance && Time::Now() > scrollCheckTime) {
        itemPopoverItemUIController->ForceHideView();
    }
    // New cells are measured where they stand now, not where they were made.
    if (std::exchange(layoutPending, false)) Ui::UpdateLayout();
    // The cells get the lower and upper edge of the visible band, so slots and grid cells alike
    // can decide whether to render.
    const Rect band = RectTransform::Of(itemsScrollView->GetObject())->ScreenRect();
    for (const auto* cells :
         {&equippedDefenseControllers, &equippedOffenseControllers, &unequippedControllers}) {
        for (const Cell& cell : *cells) cell->HandleShouldRender(band.Min.y, band.Max.y);
    }
}

void TalentMenuUIController::Update() {
    if (!jumpToTopButtonRoot || !jumpBarTransform || !itemsScrollSafeArea) return;
    // Compared each frame, so the button follows animated scrolling as well as dragging.
    ShowIf(jumpToTopButtonRoot,
           jumpBarTransform->ScreenRect().Max.y > itemsScrollSafeArea->ScreenRect().Max.y);
}

void TalentMenuUIController::OpenTalentPopup(const Ptr<LoadedTalent>& talent, bool isSlot) {
    // Marked first, so that the badges and the cells rebuilt below already read the talent as
    // seen. This happens even when there is no popup to show.
    Talents().MarkTalentSeen(talent->Config, {});
    PopulateBadges();
    for (const auto& [name, cell] : itemControllers) {
        if (cell->Talent() == talent) cell->Rebuild();
    }
    if (!talentPopupView) return;
    if (const auto popup = talentPopupView->GetComponent<TalentPopupUIController>()) {
        popup->Initialize(uiConfig, talent, isSlot, {this, &TalentMenuUIController::LevelTalent},
                          {this, &TalentMenuUIController::StartPlacement});
    }
    talentPopupView->Show();
}

void TalentMenuUIController::StartPlacement(const Ptr<LoadedTalent>& talent) {
    // The slots sit at the top, so they are brought into view for the tap that may follow.
    JumpToTop();
    placementPhase = true;
    // Must be set before the loop below, because PlaceInto takes the talent from this field.
    placingTalentConfig = talent;
    const Ptr<TalentLoadoutData> loadout = Talents().GetLoadoutForId(currentLoadoutId);
    if (!loadout) return;
    const bool offense = talent->Config->category == TalentSO::OFFENSE;
    const std::vector<std::string>& entries = offense ? loadout->Offense : loadout->Defense;
    // Limits the search to slots that are both opened by level and present in the loadout: three
    // open slots and two entries give 2.
    const int open = std::min(OpenSlots(*talent->Config), static_cast<int>(entries.size()));
    for (int slot = 0; slot < open; ++slot) {
        // The first empty open slot takes the talent at once, without a tap. The start events and
        // the cells' placement state are for the case where something has to be replaced.
        if (entries[slot].empty()) return PlaceInto(slot);
    }
    if (open == 0) return;
    (offense ? OnEquipStartOffense : OnEquipStartDefense).Invoke();
    for (const Cell& cell : SlotCells(*talent->Config)) cell->StartPlacement();
}

void TalentMenuUIController::PlaceInto(int slot) {
    // Copied out because ClearPlacementState resets placingTalentConfig, while the talent is still
    // needed after it.
    const Asset<TalentSO> talent = placingTalentConfig->Config;
    Talents().EquipTalent(currentLoadoutId, slot, talent, {});
    Talents().MarkTalentSeen(talent, {});
    // Goes before Rebuild, so the cells that are in placement get their stop call before they
    // return to the pool and are handed out anew.
    ClearPlacementState();
    Rebuild();
    // Rebuild does not touch the name line, and the warning badge may change now that the slot is
    // filled.
    ShowLoadoutName();
    const std::vector<Cell>& cells = SlotCells(*talent);
    // Looked up after Rebuild, as the slot may now be shown by a different cell.
    if (slot < std::ssize(cells)) cells[slot]->NotifyEquipped();
}

void TalentMenuUIController::ClearPlacementState() {
    // With no placement active this just resets the fields. After an automatic placement
    // OnEquipStop fires without a start event before it, so its listeners must cope with that.
    if (placementPhase && placingTalentConfig) {
        OnEquipStop.Invoke();
        for (const Cell& cell : SlotCells(*placingTalentConfig->Config)) cell->StopPlacement();
    }
    placementPhase = false;
    placingTalentConfig = nullptr;
}

void TalentMenuUIController::LevelTalent(const Ptr<LoadedTalent>& talent) {
    const Ref<TalentPopupUIController> popup =
        talentPopupView ? talentPopupView->GetComponent<TalentPopupUIController>() : nullptr;
    // The rewards fly from the popup's level button, or from this screen's object when there is no
    // such button. The callback checks it again, as it may run after the object is gone.
    const Ref<GameObject> origin =
        popup && popup->ItemLevelButton ? popup->ItemLevelButton->GetObject() : GetObject();
    Talents().UpgradeTalent(PlayerManager::inst->GetCostsConfig(), talent->Config, {},
                            {this, [origin](int xp) {
                                 if (UIDooberController::inst && origin)
                                     UIDooberController::inst->SpawnUIDoobers(xp, "PlayerXp", origin);
                             }});
    // Blocks a second click until the popup's own rebuild makes the button usable again.
    if (popup) popup->DisableButton();
    GameOperationsDirector::inst->DelayedAction(GetObject(), kLevelUpRebuildDelay,
                                                {this, [this, popup] {
                                                     // Goes through the list as it is after the delay, so
                                                     // cells from a layout made in between are refreshed
                                                     // as well.
                                                     for (const auto& [name, cell] : itemControllers)
                                                         cell->Rebuild();
                                                     CountFoundTalents();
                                                     PopulateBadges();
                                                     if (popup) popup->Rebuild();
                                                 }});
}

}  // namespace vm
