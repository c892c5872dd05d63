/*
 * Runs the weapons tab: it builds one card per weapon, opens a tooltip over a tapped card and
 * carries out equip and upgrade requests. OnCreate takes the loaded gear lists and starts
 * BuildGear, which fills itemControllers over several frames; later changes only rebuild those
 * cards. A tap scrolls the card into view, then opens the tooltip, whose buttons lead back here to
 * EquipGear or ShowGearInfo. The popup opened by ShowGearInfo calls back into UpgradeGear and
 * EquipGear. PlayerManager holds the real state, so each action changes it first and redraws
 * cards, badges and totals afterwards.
 */
#include "game/progression/ui/GearMenuUIController.h"

#include "core/Schedule.h"
#include "core/Time.h"
#include "engine/animation/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/RendererExtensions.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/LoadedUIConfigGear.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"
#include "game/progression/ui/GearPopupUIController.h"

namespace vm {
namespace {

// Serves both as the length of the scroll and as the wait before the tooltip opens, so the two end
// together.
constexpr float kScrollSeconds = 0.3f;
/// Scrolling closes the tooltip only once the scroll that showed it is over.
constexpr float kScrollCheckSeconds = 0.5f;
/// Less than this is no scroll.
constexpr float kScrollTolerance = 0.1f;
// Compared with the change in the content's anchored y since the tooltip's scroll was aimed.
constexpr float kScrollCloseDistance = 1;
/// Lets the card bar fill and the cost leave before the popup shows the new level.
constexpr float kUpgradeRebuildDelay = 0.5f;
// The layout is invalidated this long after the button roots have been switched on or off.
constexpr float kTooltipLayoutDelay = 0.01f;
constexpr float kActionsGap = 10;  // units, the spacing of the weapons' grids
constexpr const char* kXpDooberType = "PlayerXp";

}  // namespace

VM_DESCRIBE(GearItemTooltipUIController, PCGBehaviour) {
    VM_FIELDS(parentView, infoButton, infoButtonRoot, levelButton, levelButtonRoot, uptierButton,
              uptierButtonRoot, equipButton, equipButtonRoot, gearItemContainerTransform, gearItemController,
              actionsPanel);
    VM_ACTIONS(ForceHideView);
}

void GearItemTooltipUIController::OnCreate() {
    // Level up and up-tier do not act from the tooltip: like info, they run the info action, and
    // the menu answers it with the popup that holds the real level button.
    for (const Ref<Button>& button : {levelButton, uptierButton, infoButton}) {
        if (button) button->OnClick.Add({this, [this] { HideThen(onInfoClick); }});
    }
    if (equipButton) equipButton->OnClick.Add({this, [this] { HideThen(onEquipClick); }});
}

void GearItemTooltipUIController::HideThen(const Action& action) {
    ForceHideView();
    // The copy keeps the action alive while it runs, even if it leads to Initialize and so
    // replaces the member it came from.
    if (const Action copy = action) copy();
}

void GearItemTooltipUIController::Initialize(const Ref<GearItemUIController>& cell,
                                             const Asset<UIConfigSO>& uiConfig, Ptr<LoadedWeapon> weapon,
                                             Action equip, Action info) {
    // The name has to be read before the next statement, which may move the weapon away.
    const bool isEquipped = PlayerManager::inst->GetCurrentEquippedWeapon() == weapon->name();
    if (gearItemController) gearItemController->Initialize(uiConfig, std::move(weapon));
    onEquipClick = std::move(equip);
    onInfoClick = std::move(info);
    ShowIf(equipButtonRoot, !isEquipped);
    // The flags come from the tapped cell, as of its last rebuild. If it can both level and
    // up-tier, only the up-tier button shows; if it can do neither, the info button takes their
    // place. Equip is decided separately.
    ShowIf(levelButtonRoot, cell->CanLevelItem() && !cell->CanUptierItem());
    ShowIf(uptierButtonRoot, cell->CanUptierItem());
    ShowIf(infoButtonRoot, !cell->CanLevelItem());
    if (!parentView) return;
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), kTooltipLayoutDelay,
        {this, [this] { RectTransform::Of(parentView)->InvalidateLayout(); }});
}

void GearItemTooltipUIController::PlaceActions(bool onTheRight) {
    if (!actionsPanel) return;
    // The gap is the grid's own, so that the panel lies over the neighbouring card and no heading or card of
    // another row.
    const float side = onTheRight ? 1.f : 0.f;
    // On the right, side is 1: the panel is anchored to the right edge, its pivot is its own left
    // edge, and x is +10, so it starts 10 units outside. On the left, side is 0, the pivot becomes
    // the right edge and x is -10, which mirrors it.
    actionsPanel->SetAnchors(Vec2(side, 0.5f), Vec2(side, 0.5f));
    actionsPanel->SetPivot(Vec2(1 - side, 0.5f));
    actionsPanel->SetAnchoredPosition(Vec2(onTheRight ? kActionsGap : -kActionsGap, 0));
}

void GearItemTooltipUIController::ForceHideView() {
    ShowIf(parentView, false);
}

VM_DESCRIBE(GearMenuUIController, PCGBehaviour) {
    VM_REQUIRED(rootCanvas, gearContentTransform, gearScrollView, gearScrollSafeArea);
    VM_FIELDS(equippedGearController, gearItemTemplate, gearPopupView, gearTooltipView,
              gearTooltipUIController, lockedTooltipRoot, onLockedItemTap, jumpBarTransform,
              jumpToTopButtonRoot, foundItemsText, totalItemsText, DamageText, HealthText, ArmorText,
              newItemsBadges, newItemsBadgeTexts, levelItemsBadges, levelItemsBadgeTexts, gearGridContainers);
    VM_ACTIONS(PopulateBadges, OnScreenEnter, ScrollToLocation);
}

GearMenuUIController::GearMenuUIController() {
    // Indexing the map creates an empty entry for each category, so every known type has a key
    // even when no grid is assigned to it. BuildGear skips an entry that stays empty.
    for (const std::string_view type : ApplicationConstants::WeaponCategories)
        gearGridContainers[std::string(type)];
}

void GearMenuUIController::OnCreate() {
    // The gear lists are not waited for: they must have finished loading by now. Otherwise
    // loadedUIConfigGear stays null, which OnEnable and OnDestroy take as the sign that nothing
    // was set up.
    const auto& task = PlayerManager::inst->RuntimeDataCache()->UIConfigGearTask();
    if (!task || !task.IsCompleted() || task.IsFaulted() || task.IsCanceled()) {
        Log::Error("GearMenuUIController needs gear information to be loaded before it can be used");
        return;
    }
    loadedUIConfigGear = task.Result();
    EventManager::StartListening("PlayerDataUpdated", {this, &GearMenuUIController::handlePlayerData});
    ShowIf(gearTooltipView, false);
    gearScrollView->OnValueChanged.Add({this, [this](Vec2) { CloseTooltipOnScroll(); }});
    if (!gearItemTemplate) {
        Log::Error("GearMenuUIController has no cell template");
    } else {
        uiConfig = PlayerManager::inst->uiConfig;
        // The cells appear over the coming frames, so code that runs meanwhile may find
        // itemControllers empty or half filled.
        StartRoutine(BuildGear());
    }
    // Works before any cell exists, because it counts from the config's weapon lists.
    PopulateBadges();
}

void GearMenuUIController::OnDestroy() {
    // Only a menu that got its gear lists has started listening, and at shutdown the event manager
    // may already be gone.
    if (loadedUIConfigGear && EventManager::instance())
        EventManager::StopListening("PlayerDataUpdated", {this, &GearMenuUIController::handlePlayerData});
}

void GearMenuUIController::OnEnable() {
    if (!loadedUIConfigGear) return;
    // The state may have changed while the menu was disabled, so everything is redrawn. Before the
    // first cells are built this loops over an empty map.
    handlePlayerData();
    // The layout is rebuilt a frame later, and only then is the content put back to the top.
    Timers::NextFrame({this, [this] {
                           gearContentTransform->RebuildLayout();
                           OnScreenEnter();
                       }});
}

Routine GearMenuUIController::BuildGear() {
    co_await NextFrame();
    const std::string equipped = PlayerManager::inst->GetCurrentEquippedWeapon();
    for (const LoadedUIConfigGear::Group& group : loadedUIConfigGear->Gear) {
        const auto grid = gearGridContainers.find(group.type);
        if (grid == gearGridContainers.end() || !grid->second) {
            Log::Warning("No grid for the weapon type {}; its weapons are left out", group.type);
            continue;
        }
        for (const Ptr<LoadedWeapon>& weapon : group.weapons) AddCell(grid->second, weapon, equipped);
        // One weapon type is built per frame, which spreads the cost of creating the cells.
        co_await NextFrame();
    }
    // The layout comes first, so that the scroll position is set on content of its final size; the
    // counts need the finished map.
    gearContentTransform->RebuildLayout();
    gearContentTransform->SetAnchoredPosition(Vec2(0));
    populateFoundItems();
    populateStats();
}

void GearMenuUIController::AddCell(const Ref<GameObject>& grid, const Ptr<LoadedWeapon>& weapon,
                                   const std::string& equipped) {
    const Ref<GearItemUIController> cell =
        Instantiate(gearItemTemplate, grid)->GetComponent<GearItemUIController>();
    if (!cell) {
        Log::Error("The cell template {} has no GearItemUIController", gearItemTemplate->Name());
        return;
    }
    // The cell hands itself to the tooltip on a tap, since the tooltip is placed by the cell and
    // reads its flags.
    cell->Initialize(uiConfig, weapon, {this, [this, cell, weapon] { ShowGearTooltip(cell, weapon); }});
    // Weapon names must be unique here: a second weapon of the same name would take over the
    // entry, and the earlier cell would no longer be refreshed.
    itemControllers[weapon->name()] = cell;
    if (weapon->name() == equipped && equippedGearController) {
        for (const auto& inspector :
             equippedGearController->GetComponentsInChildren<TutorialGearItemInspector>())
            inspector->SetEnabled(false);
        ShowEquipped(weapon);
    }
}

void GearMenuUIController::ShowEquipped(const Ptr<LoadedWeapon>& weapon) {
    if (!equippedGearController) return;
    // The click action captures the weapon, so showing another one takes a full Initialize; a
    // Rebuild would keep the old weapon.
    equippedGearController->Initialize(
        uiConfig, weapon, {this, [this, weapon] { ShowGearTooltip(equippedGearController, weapon); }});
}

void GearMenuUIController::RefreshCells() {
    for (const auto& [name, cell] : itemControllers) cell->Rebuild();
    if (equippedGearController) equippedGearController->Rebuild();
}

void GearMenuUIController::handlePlayerData() {
    // The stat totals are not part of this; they are refreshed after the cells are built, on
    // equipping and after an upgrade.
    RefreshCells();
    populateFoundItems();
    PopulateBadges();
}

void GearMenuUIController::populateFoundItems() {
    // Both numbers are taken from the cells. With 40 weapons of which 2 have no grid, the total
    // reads 38, and those 2 are not counted as found either.
    const auto found = std::ranges::count_if(itemControllers, [](const auto& entry) {
        const Asset<WeaponSO> weapon = entry.second->WeaponConfig();
        return weapon && weapon->isOwned();
    });
    ShowNumber(foundItemsText, found);
    ShowNumber(totalItemsText, static_cast<std::int64_t>(itemControllers.size()));
}

void GearMenuUIController::PopulateBadges() {
    int newCount = 0;
    int levelCount = 0;
    for (const GearGroup& group : PlayerManager::inst->uiConfig->Gear) {
        for (const Asset<WeaponSO>& weapon : group.weapons) {
            newCount += weapon->isNew() ? 1 : 0;
            levelCount += weapon->canLevelItem() ? 1 : 0;
        }
    }
    const auto showBadge = [](const std::vector<Ref<GameObject>>& badges,
                              const std::vector<Ref<Label>>& texts, int count) {
        for (const Ref<GameObject>& badge : badges) ShowIf(badge, count > 0);
        // At zero the texts keep their last number, which goes unseen because the badges
        // themselves are hidden.
        if (count > 0) ShowNumber(texts, count);
    };
    showBadge(newItemsBadges, newItemsBadgeTexts, newCount);
    showBadge(levelItemsBadges, levelItemsBadgeTexts, levelCount);
}

void GearMenuUIController::populateStats() {
    const PlayerManager& player = *PlayerManager::inst;
    ShowNumber(DamageText, player.GetTotalDamage());
    ShowNumber(HealthText, player.GetTotalHealth());
    ShowNumber(ArmorText, player.GetTotalArmor());
}

Rect GearMenuUIController::RectOf(const RectTransform& rect) const {
    // Converting everything to the root canvas makes rectangles from different parents comparable.
    return RendererExtensions::GetRectFrom(rect, *rootCanvas);
}

void GearMenuUIController::ShowGearTooltip(const Ref<GearItemUIController>& cell,
                                           const Ptr<LoadedWeapon>& weapon) {
    if (gearTooltipView && gearTooltipView->IsActiveSelf()) gearTooltipView->SetActive(false);
    if (!gearTooltipUIController) {
        Log::Error("No gearTooltipUIController hooked up");
        return;
    }
    // How far the content has to move for the cell to lie in the visible area. From y 200 with an
    // offset of 80 the target is 280, reached in 0.3 seconds before the tooltip opens. An offset
    // of 0.05 is within the tolerance, so the delay is 0.
    const float offset = RendererExtensions::OffsetInto(RectOf(*RectTransform::Of(cell->GetObject())),
                                                        RectOf(*gearScrollSafeArea));
    // The target, not the current position, is stored, because CloseTooltipOnScroll measures the
    // player's own scrolling from there.
    prevScrollY = gearContentTransform->AnchoredPosition().y + offset;
    const float delay = std::abs(offset) > kScrollTolerance ? kScrollSeconds : 0;
    ScrollContentTo(prevScrollY, delay);
    GameOperationsDirector::inst->DelayedAction(GetObject(), delay,
                                                {this, [this, cell, weapon] { OpenTooltip(cell, weapon); }});
    scrollCheckTime = static_cast<float>(Time::Now()) + kScrollCheckSeconds;
}

void GearMenuUIController::OpenTooltip(const Ref<GearItemUIController>& cell,
                                       const Ptr<LoadedWeapon>& weapon) {
    // The call arrives after a delay, and the cell may be gone by then.
    if (!cell) return;
    // Worked out only now, since the scroll has moved the cell since the tap.
    const Vec3 place =
        cell->GetObject()->TransformPoint(Vec3(RectTransform::Of(cell->GetObject())->GetRect().Center(), 0));
    // A locked weapon gets no action buttons: its own tooltip root is moved to the cell and the
    // event does the rest.
    if (!weapon->isOwned()) {
        if (lockedTooltipRoot) lockedTooltipRoot->SetPosition(place);
        onLockedItemTap.Invoke();
        return;
    }
    gearTooltipUIController->Initialize(cell, uiConfig, weapon,
                                        {this, [this, weapon] { EquipGear(weapon, false); }},
                                        {this, [this, weapon] { ShowGearInfo(weapon); }});
    // A cell in the left half has room on its right, so the actions go there.
    gearTooltipUIController->PlaceActions(IsLeftOfMiddle(place));
    if (!gearTooltipView) return;
    gearTooltipView->SetActive(true);
    gearTooltipView->SetPosition(place);
}

bool GearMenuUIController::IsLeftOfMiddle(Vec3 place) const {
    const Ref<RectTransform> area = gearScrollSafeArea;
    // Both centres are compared in world space. A cell exactly in the middle counts as not left,
    // so its actions stand on the left.
    return place.x < area->GetObject()->TransformPoint(Vec3(area->GetRect().Center(), 0)).x;
}

void GearMenuUIController::CloseTooltipOnScroll() {
    if (!gearTooltipView || !gearTooltipView->IsActiveSelf()) return;
    const float moved = std::abs(gearContentTransform->AnchoredPosition().y - prevScrollY);
    // Both conditions are needed: the time keeps the menu's own scroll from closing the tooltip,
    // and the distance ignores tiny shifts. With 280 stored, 280.5 leaves it open and 281.5 closes
    // it.
    if (moved > kScrollCloseDistance && Time::Now() > scrollCheckTime) gearTooltipView->SetActive(false);
}

void GearMenuUIController::ScrollContentTo(float y, float seconds) {
    const Ref<RectTransform> content = gearContentTransform;
    const Vec2 from = content->AnchoredPosition();
    // Leftover scroll momentum and an earlier tween would both go on writing the position, so they
    // are stopped before the new tween starts. Only y is animated; x stays as it was.
    gearScrollView->StopMovement();
    Tween::KillAllOf(content);
    Tween::To(content, from, Vec2(from.x, y), seconds,
              [content](Vec2 at) { content->SetAnchoredPosition(at); });
}

Ref<GearPopupUIController> GearMenuUIController::Popup() const {
    return gearPopupView ? gearPopupView->GetComponent<GearPopupUIController>() : nullptr;
}

void GearMenuUIController::RebuildCellOf(const std::string& weaponName) {
    // A lookup by find leaves the map alone for a name without a cell, where indexing would add an
    // empty entry that RefreshCells would then call.
    if (const auto cell = itemControllers.find(weaponName); cell != itemControllers.end())
        cell->second->Rebuild();
}

void GearMenuUIController::ShowGearInfo(const Ptr<LoadedWeapon>& weapon) {
    RebuildCellOf(weapon->name());
    const Ref<GearPopupUIController> popup = Popup();
    // Without a popup the weapon is not marked as seen, as the player has not been shown it.
    if (!popup) return;
    popup->Initialize(uiConfig, weapon, {this, [this, weapon] { UpgradeGear(weapon->Config); }},
                      {this, [this, weapon] { EquipGear(weapon, true); }});
    PlayerManager::inst->MarkGearSeen(weapon->Config);
    gearPopupView->Show();
    // Counted after the weapon is marked as seen, so that the badge for new weapons can drop.
    PopulateBadges();
}

void GearMenuUIController::EquipGear(const Ptr<LoadedWeapon>& weapon, bool rebuildPopup) {
    // Has to be read before the new weapon is equipped, or the card that loses its equipped mark
    // could not be found.
    const std::string previous = PlayerManager::inst->GetCurrentEquippedWeapon();
    PlayerManager::inst->EquipWeapon(weapon->name());
    PlayerManager::inst->MarkGearSeen(weapon->Config);
    RebuildCellOf(previous);
    RebuildCellOf(weapon->name());
    PopulateBadges();
    populateStats();
    ShowEquipped(weapon);
    // Only the popup's own equip button asks for this; from the tooltip the popup is left alone.
    if (rebuildPopup && Popup()) Popup()->Rebuild(false);
}

void GearMenuUIController::UpgradeGear(const Asset<WeaponSO>& weapon) {
    const Ref<GearPopupUIController> popup = Popup();
    // The XP effect starts at the popup's level button, or at the menu itself if there is none.
    const Ref<GameObject> origin =
        popup && popup->ItemLevelButton ? popup->ItemLevelButton->GetObject() : GetObject();
    const int levelBefore = weapon->displayLevel();
    PlayerManager::inst->UpgradeGear(uiConfig->Costs, weapon, {},
                                     {this, [origin](int xp) {
                                          if (UIDooberController::inst)
                                              UIDooberController::inst->SpawnUIDoobers(xp, kXpDooberType,
                                                                                       origin);
                                      }});
    // The player data service refuses an upgrade that the cards cannot pay, and that earns no celebration.
    const bool levelRose = weapon->displayLevel() > levelBefore;
    // Blocks further taps during the delay. The popup's rebuild decides afterwards whether the
    // button comes back.
    if (popup) popup->DisableButton();
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), kUpgradeRebuildDelay, {this, [this, levelRose] { RebuildAfterUpgrade(levelRose); }});
}

void GearMenuUIController::RebuildAfterUpgrade(bool levelRose) {
    RefreshCells();
    // A gained level lets the popup announce a perk unlocked at it; a refused upgrade only
    // redraws.
    if (const Ref<GearPopupUIController> popup = Popup()) popup->Rebuild(levelRose);
    PopulateBadges();
    populateStats();
}

void GearMenuUIController::OnScreenEnter() {
    gearScrollView->StopMovement();
    gearContentTransform->SetAnchoredPosition(Vec2(0));
}

void GearMenuUIController::ScrollToLocation(const Ref<RectTransform>& location) {
    // Positive when the target's top is above the visible top. With tops at 100 and 700 the rise
    // is -600, so content at y 0 scrolls to 600.
    const float rise = RectOf(*location).Max.y - RectOf(*gearScrollSafeArea).Max.y;
    ScrollContentTo(gearContentTransform->AnchoredPosition().y - rise, kScrollSeconds);
}

void GearMenuUIController::Update() {
    if (!jumpToTopButtonRoot || !jumpBarTransform) return;
    // Checked every frame: the button shows while the top of the jump bar is above the top of the
    // visible area.
    jumpToTopButtonRoot->SetActive(RectOf(*jumpBarTransform).Max.y > RectOf(*gearScrollSafeArea).Max.y);
}

}  // namespace vm
