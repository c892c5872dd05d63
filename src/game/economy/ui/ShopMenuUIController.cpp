/*
 * Runs the shop screen: it fetches the shop document, builds a view for each section that has
 * slots, and carries out purchases. handleShopData stores a document and Rebuild requests the
 * section prefabs; the sections make their cells and report back, and the last report leads to
 * FinishBuild, which orders and lays out the page. As prefabs load asynchronously, each requested
 * section and bundle cell must be counted off, failures included, or OnLoadingFinished is not
 * raised. Update drives the countdown and the refetch, and scrolling hides the sections out of
 * view.
 */
#include "game/economy/ui/ShopMenuUIController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/economy/ui/ShopItemUIController.h"
#include "game/economy/ui/ShopPopups.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/ScrollBehaviours.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// Time between entering the screen for the first time and building it. A document that arrives
// within it is built by handleShopData instead.
constexpr float kEnterBuildDelay = 0.2F;
// Time between the first layout of a finished build and the second, after which the page counts as
// loaded.
constexpr float kSettleDelay = 0.5F;

ShopManager& Shop() {
    return *PlayerManager::inst->GetShopManager();
}

/// Every "bundleId" of the document, sections and slots in order.
std::vector<std::string> BundleIdsOf(const Dict& shop) {
    std::vector<std::string> ids;
    for (const Value& section : shop.GetList("sections")) {
        for (const Value& slot : section.AsDict().GetList("slots")) {
            if (slot.AsDict().Contains("bundleId")) ids.push_back(slot.AsDict().GetString("bundleId"));
        }
    }
    return ids;
}

// Needs all three checks: a free cell may meanwhile be sold out, and a cell may have been
// destroyed by a rebuild.
bool HoldsFreeOffer(const ShopSectionUIController& section) {
    return std::ranges::any_of(section.ItemControllers(), [](const Ref<BaseShopItemUIController>& cell) {
        return cell && !cell->IsLocked() && !cell->IsSoldOut() && cell->IsFree();
    });
}

}  // namespace

VM_DESCRIBE(ShopSectionUIController, PCGBehaviour) {
    VM_FIELDS(ItemTemplate, ContentRoot, CountdownText);
}

// The template load and Initialize can come in either order, and whichever is second builds the
// cells and reports. If the load ends first, there is no shop yet and nothing is done here;
// Initialize then finds the template ready.
void ShopSectionUIController::OnCreate() {
    canvasGroup = GetObject()->GetOrAddComponent<CanvasGroup>();
    if (ItemTemplate.IsNullOrInvalid()) return;
    ItemTemplate.LoadAndCastHandleAsync().Then({this, [this](const Task<AssetHandle<GameObject>>& load) {
                                                    if (load.Failure()) {
                                                        // Remembered for an Initialize that comes later,
                                                        // which would otherwise wait for a load that is
                                                        // already over.
                                                        hasTemplateLoadFailed = true;
                                                        Log::Error("The cell template of {} did not load",
                                                                   GetObject()->Name());
                                                    } else {
                                                        loadedItemTemplate = load.Result();
                                                        if (shopController) Rebuild();
                                                    }
                                                    // A failed load reports too: the section stays
                                                    // empty, but the shop's build can finish.
                                                    if (shopController && onComplete) onComplete();
                                                }});
}

// Stores everything before it looks at the template, because the load's callback uses these
// fields. When the template is still loading neither branch runs, and the callback in OnCreate
// builds and reports. A missing or failed template reports at once, without cells.
void ShopSectionUIController::Initialize(const Ref<ShopMenuUIController>& shop, const List& newSlotsData,
                                         int section, Action onBuildComplete) {
    shopController = shop;
    slotsData = newSlotsData;
    sectionId = section;
    onComplete = std::move(onBuildComplete);
    if (loadedItemTemplate) {
        Rebuild();
        onComplete();
    } else if (ItemTemplate.IsNullOrInvalid() || hasTemplateLoadFailed) {
        Log::Error("The item template is missing from the shop section {}", GetObject()->Name());
        onComplete();
    }
}

void ShopSectionUIController::Rebuild() {
    ContentRoot->DestroyChildren();
    itemControllers.clear();
    for (int slot = 0; slot < slotsData.Count(); ++slot) {
        AddCell(Instantiate(loadedItemTemplate.Asset(), ContentRoot), slot);
    }
    ContentRoot->GetComponent<RectTransform>()->RebuildLayout();
}

// Gives one slot to a fresh cell. A bad slot costs only its own cell: Initialize throws for a slot
// that lacks a required field, and the cell is logged and destroyed while the others go on. Only
// cells that got through enter itemControllers.
void ShopSectionUIController::AddCell(const Ref<GameObject>& cell, int slot) {
    const Ref<BaseShopItemUIController> controller = cell->GetComponent<BaseShopItemUIController>();
    try {
        if (!controller) throw Error("The cell template has no shop item controller");
        // The slot number is the place in the document, not in itemControllers, which can be
        // shorter after a failure. Purchases name their slot by it.
        controller->Initialize(shopController, slotsData[slot].AsDict(), sectionId, slot);
        itemControllers.push_back(controller);
    } catch (const std::exception& failure) {
        Log::Error("{}", failure.what());
        Destroy(cell);
    }
}

// Shows the section when either of its edges lies within the bounds, or when it is taller than
// them and spans both. With bounds of 500 to 1300, a section from 400 to 700 shows by its bottom
// edge and one from 300 to 1500 by spanning; one from 1400 to 1800 is hidden. Only the canvas
// group changes: the object stays active and can be measured again at the next scroll.
void ShopSectionUIController::HandleShouldRender(float yBoundsMin, float yBoundsMax) {
    RectTransform& rect = *GetObject()->GetComponent<RectTransform>();
    // The anchored y falls as sections go down the page, so it is negated to grow downwards like
    // the bounds.
    const float top = -rect.AnchoredPosition().y;
    const float bottom = top + rect.Height();
    const auto isWithin = [&](float y) { return yBoundsMin <= y && y <= yBoundsMax; };
    const bool isShown = isWithin(top) || isWithin(bottom) || (yBoundsMin > top && yBoundsMax < bottom);
    canvasGroup->Alpha = isShown ? 1 : 0;
    canvasGroup->Interactable = isShown;
}

VM_DESCRIBE(ShopBundleSectionUIController, ShopSectionUIController) {
    VM_FIELDS(ChestInfoController);
}

// Does without the base version, which waits for one shared cell template: here each slot names
// its own prefab.
void ShopBundleSectionUIController::Initialize(const Ref<ShopMenuUIController>& shop,
                                               const List& newSlotsData, int section,
                                               Action onBuildComplete) {
    shopController = shop;
    slotsData = newSlotsData;
    sectionId = section;
    onComplete = std::move(onBuildComplete);
    initialBuild = true;
    Rebuild();
}

void ShopBundleSectionUIController::Rebuild() {
    ContentRoot->DestroyChildren();
    itemControllers.clear();
    // Set to the full number before the first request, so that a cell that finishes early cannot
    // bring the count to zero while others have yet to be requested.
    loading = slotsData.Count();
    // With no slots the count goes from 0 to -1, which FinishCell also takes as finished, so an
    // empty section still reports.
    if (loading == 0) return FinishCell();
    for (int slot = 0; slot < slotsData.Count(); ++slot) {
        const std::string path = slotsData[slot].AsDict().GetString("itemPrefab");
        GameOperationsDirector::inst->InstantiateAsyncThreadSafe(
            GetObject(), path, ContentRoot, {this, [this, slot, path](const Ref<GameObject>& cell) {
                                                 if (cell) {
                                                     AddCell(cell, slot);
                                                     SetChestInfo(cell);
                                                     cell->SetSiblingIndex(slot);
                                                 } else {
                                                     Log::Error("Unable to find/load bundle prefab '{}'",
                                                                path);
                                                 }
                                                 // Called for a missing prefab as well, since the
                                                 // count covers slots and not successful cells.
                                                 FinishCell();
                                             }});
    }
}

// Passes on the popup that AddSection gave to this section. A cell of another class has no use for
// it and is left as it is.
void ShopBundleSectionUIController::SetChestInfo(const Ref<GameObject>& cell) const {
    if (const auto bundle = cell->GetComponent<ShopItemBundleUIController>()) {
        bundle->ChestInfoController = ChestInfoController;
    }
}

void ShopBundleSectionUIController::FinishCell() {
    if (--loading > 0) return;
    ContentRoot->GetComponent<RectTransform>()->RebuildLayout();
    // The shop counts a section once, so only the first completed build after Initialize reports.
    // A later Rebuild of the section ends with the new layout.
    if (!std::exchange(initialBuild, false)) return;
    onComplete();
}

VM_DESCRIBE(ShopMaterialSectionUIController, ShopSectionUIController) {}

// Makes no cells from its slots and reports at once, so that the shop's count does not wait for
// it.
void ShopMaterialSectionUIController::Initialize(const Ref<ShopMenuUIController>& shop,
                                                 const List& newSlotsData, int section,
                                                 Action onBuildComplete) {
    shopController = shop;
    slotsData = newSlotsData;
    sectionId = section;
    onComplete = std::move(onBuildComplete);
    onComplete();
}

VM_DESCRIBE(ShopMenuUIController, PCGBehaviour) {
    VM_REQUIRED(ContentScrollRect, ContentRoot);
    VM_FIELDS(HeaderOffset, ConfirmationPopup, ChestInfoPopup, BundleChestInfoPopup, BattlePassRectTransform,
              ScrollJump, OnLoadingStart, OnLoadingFinished, OnPurchaseCompleted, PurchaseRewardController,
              shopRefreshedBadges, newBundlesBadges);
    VM_ACTIONS(Rebuild, OnScreenEnter, PopulateBadges, ScrollToFreeShopItem, ScrollToGemSection);
}

void ShopMenuUIController::OnStart() {
    // Stands in until the document brings its own time. Update does not ask again meanwhile, as
    // GetShop marks a fetch as under way.
    refreshTime = PlayerManager::inst->ServerTimeInSeconds();
    GetShop();
}

void ShopMenuUIController::OnEnable() {
    shopVisible = true;
    EventManager::StartListening("RefreshShop", {this, &ShopMenuUIController::RefreshShop});
    ContentScrollRect->OnValueChanged.Add({this, [this](Vec2) { HandleScroll(); }});
}

// Undoes what OnEnable registered, so that enabling the screen again does not leave two handlers.
// A document that arrives while the screen is disabled is still handled, but raises the badges
// instead of marking the shop as seen.
void ShopMenuUIController::OnDisable() {
    shopVisible = false;
    EventManager::StopListening("RefreshShop", {this, &ShopMenuUIController::RefreshShop});
    ContentScrollRect->OnValueChanged.RemoveAllOf(Owner(this));
}

void ShopMenuUIController::GetShop() {
    fetchingShopData = true;
    OnLoadingStart.Invoke();
    Shop().GetShopData({this, &ShopMenuUIController::handleShopData});
}

void ShopMenuUIController::RefreshShop() {
    refreshTime = PlayerManager::inst->ServerTimeInSeconds();
    // Keeps Update, which runs each frame, from sending another request before this one is
    // answered.
    fetchingShopData = true;
    OnLoadingStart.Invoke();
    Shop().RefreshShopData({this, &ShopMenuUIController::handleShopData});
}

// Takes the answer of both GetShop and RefreshShop. The page is built here only if the player has
// already entered the shop; otherwise the document waits for BuildOnEntry. An exception, such as
// one from reading the document, is logged and goes no further.
void ShopMenuUIController::handleShopData(const Dict& data) {
    try {
        shopData = data;
        isDataBuilt = false;
        refreshTime = data.GetDouble("refreshTime");
        if (shopHasBeenSeen) Rebuild();
        fetchingShopData = false;
        if (shopVisible) {
            markShopSeen();
        } else {
            PopulateBadges();
        }
    } catch (const std::exception& failure) {
        Log::Warning("ShopMenuUIController Exception: {}", failure.what());
    }
}

void ShopMenuUIController::OnScreenEnter() {
    if (!shopHasBeenSeen) {
        // Set before the delay starts, so that a document arriving during it is built by
        // handleShopData. BuildOnEntry then finds isDataBuilt set and does nothing.
        shopHasBeenSeen = true;
        OnLoadingStart.Invoke();
        GameOperationsDirector::inst->DelayedAction(GetObject(), kEnterBuildDelay,
                                                    {this, &ShopMenuUIController::BuildOnEntry});
    }
    // During a fetch shopData is still the old document, whose bundles would be marked in place of
    // the new ones. handleShopData marks the new document itself when the screen is visible.
    if (hasBadgesVisible && !fetchingShopData) markShopSeen();
}

void ShopMenuUIController::BuildOnEntry() {
    // A document that arrived meanwhile has been built already: building it again would swap the cells under
    // the player's finger.
    if (!fetchingShopData && !isDataBuilt) Rebuild();
}

// Asks the player's data what is new, and keeps in hasBadgesVisible whether OnScreenEnter has
// anything to clear.
void ShopMenuUIController::PopulateBadges() {
    const bool isNew = PlayerManager::inst->IsShopNew();
    const bool hasNewBundles = PlayerManager::inst->AreBundlesNew();
    for (const Ref<GameObject>& badge : shopRefreshedBadges) ShowIf(badge, isNew);
    for (const Ref<GameObject>& badge : newBundlesBadges) ShowIf(badge, hasNewBundles);
    hasBadgesVisible = isNew || hasNewBundles;
}

// Reports all bundles of the current document as seen, then hides the badges directly without
// asking the player's data again.
void ShopMenuUIController::markShopSeen() {
    PlayerManager::inst->MarkShopSeen(BundleIdsOf(shopData));
    for (const Ref<GameObject>& badge : shopRefreshedBadges) ShowIf(badge, false);
    for (const Ref<GameObject>& badge : newBundlesBadges) ShowIf(badge, false);
    hasBadgesVisible = false;
}

// Throws away the page and requests a prefab for each section with slots. A call during a build is
// ignored, as it would destroy sections that are still filling and reset the count they report to.
// The flag is cleared in FinishBuild.
void ShopMenuUIController::Rebuild() {
    if (!GetObject() || rebuildingShop) return;
    rebuildingShop = true;
    isDataBuilt = true;
    ContentRoot->DestroyChildren();
    pending = 0;
    // The timers, sections and shortcuts refer to views that were just destroyed, so they are
    // emptied before new ones are added.
    countdownTimers.clear();
    refreshTime = shopData.GetDouble("refreshTime");
    lastMinute = -1;
    controllerList.clear();
    goldSection = gemsSection = materialsSection = {};

    const List sections = shopData.GetList("sections");
    for (int section = 0; section < sections.Count(); ++section) {
        const Dict config = sections[section].AsDict();
        const List slots = config.GetList("slots");
        // An empty section gets no view, but its number is not given to the next one: with section
        // 1 of three empty, two are pending and they keep the numbers 0 and 2. Purchases name a
        // section by its place in the document.
        if (slots.IsEmpty()) continue;
        ++pending;
        const std::string path = config.GetString("prefab");
        const std::string category = config.GetString("category");
        // The callback may run after this loop has ended, so it takes copies of the path,
        // category, slots and number.
        GameOperationsDirector::inst->InstantiateAsyncThreadSafe(
            GetObject(), path, ContentRoot, {this, [=, this](const Ref<GameObject>& view) {
                                                 if (view) return AddSection(view, category, slots, section);
                                                 Log::Error("Unable to find section prefab at {}", path);
                                                 FinishSection();
                                             }});
    }
    // With no section to wait for, no callback will end the build, so it ends here.
    if (pending == 0) FinishBuild();
}

void ShopMenuUIController::AddSection(const Ref<GameObject>& view, const std::string& category,
                                      const List& slots, int section) {
    const Ref<ShopSectionUIController> controller = view->GetComponent<ShopSectionUIController>();
    if (!controller) {
        Log::Error("The shop section {} has no section controller", view->Name());
        return FinishSection();
    }
    // Listed before Initialize, which can report at once and so lead straight to FinishBuild; that
    // method orders only what is in the list.
    controllerList.push_back(controller);
    if (category == "gem") gemsSection = controller;
    if (category == "gold") goldSection = controller;
    if (category == "material") materialsSection = controller;
    if (controller->CountdownText) countdownTimers.push_back(controller->CountdownText);
    // Also before Initialize, because a bundle section hands this popup to its cells as they are
    // added.
    if (const auto bundles = controller.As<ShopBundleSectionUIController>()) {
        bundles->ChestInfoController = BundleChestInfoPopup;
    }
    controller->Initialize(this, slots, section, {this, &ShopMenuUIController::FinishSection});
}

void ShopMenuUIController::FinishSection() {
    if (--pending > 0) return;
    FinishBuild();
}

// Ends the build: it puts the views in document order, lays them out, and repeats the layout after
// a delay before it raises OnLoadingFinished.
void ShopMenuUIController::FinishBuild() {
    lastMinute = -1;
    ContentScrollRect->ScrollToStart();
    rebuildingShop = false;
    // Prefabs arrive in any order. Moving each section to the front, from the highest number down,
    // leaves them ascending: 2 goes first, 1 is put before it, then 0, which gives 0, 1, 2.
    std::ranges::sort(controllerList, std::greater{}, &ShopSectionUIController::SectionId);
    for (const Ref<ShopSectionUIController>& section : controllerList)
        section->GetObject()->SetAsFirstSibling();
    const auto rebuildLayout = [this] { ContentRoot->GetComponent<RectTransform>()->RebuildLayout(); };
    rebuildLayout();
    GameOperationsDirector::inst->DelayedAction(GetObject(), kSettleDelay, {this, [this, rebuildLayout] {
                                                                                rebuildLayout();
                                                                                OnLoadingFinished.Invoke();
                                                                                hasShopBeenBuilt = true;
                                                                                // Visibility is measured from the sections'
                                                                                // positions, so it waits for the second layout. The
                                                                                // scroll requests put off during the build come last
                                                                                // for the same reason.
                                                                                HandleScroll();
                                                                                if (scrollToFree)
                                                                                    ScrollToFreeShopItem();
                                                                                if (scrollToGem)
                                                                                    ScrollToGemSection();
                                                                            }});
}

// Takes one of three ways: a free item is collected at once, a chest is confirmed in its info
// popup, and anything else in the confirmation popup.
void ShopMenuUIController::PurchaseItem(const Ref<BaseShopItemUIController>& controller) {
    // Decided before the grant, whose redraw already shows the next price.
    const bool wasFree = controller->IsFree();
    if (wasFree) {
        // A free slot is counted by this call, which is why OnPurchase gets true and leaves its
        // own tracker alone.
        Shop().PredictSlotPurchased(controller->SectionId(), controller->SlotId());
        PlayerManager::inst->CollectFreeItem(controller->SectionId(), controller->SlotId(),
                                             controller->RewardConfig(), controller->RewardAmount(), [] {});
        controller->OnPurchase(true);
        // A chest opens in its own sequence, so the reward card is not filled for it and
        // OnPurchaseCompleted is not raised.
        if (controller->RewardConfig().As<RewardSO>()) return;
        ShowPurchased(*controller);
        return;
    }
    if (const auto chest = controller->LoadedReward().As<const LoadedReward>()) {
        const auto confirm = [controller] {
            // The cell may be gone when the player confirms, since a new document destroys and
            // rebuilds the page while the popup is open. Nothing is bought then.
            if (!controller) return;
            PlayerManager::inst->PurchaseShopItem(
                controller->SectionId(), controller->SlotId(), controller->RewardConfig(),
                controller->RewardAmount(), controller->CostCurrency(), controller->CostAmount(), [] {});
            controller->OnPurchase(false);
        };
        ChestInfoPopup->ShowForPurchase(chest, PlayerManager::inst->GetCurrentTierHighest(),
                                        controller->LoadedCost(), controller->CostAmount(), {this, confirm},
                                        false, -1);
        return;
    }
    ConfirmationPopup->Initialize(*controller, {this, [this, controller] { ConfirmPurchase(controller); }});
    ConfirmationPopup->Show();
}

// Buys with the price that the cell holds at this moment. The purchase must come before
// OnPurchase, whose redraw can already replace the amount and currency by those of the slot's next
// price.
void ShopMenuUIController::ConfirmPurchase(const Ref<BaseShopItemUIController>& controller) {
    if (!controller) return;
    PlayerManager::inst->PurchaseShopItem(controller->SectionId(), controller->SlotId(),
                                          controller->RewardConfig(), controller->RewardAmount(),
                                          controller->CostCurrency(), controller->CostAmount(), [] {});
    controller->OnPurchase(false);
    ShowPurchased(*controller);
}

// Fills the card with the bought quantity, so that surplus cards are reported as for any grant.
// The event is raised even when the screen has no card.
void ShopMenuUIController::ShowPurchased(const BaseShopItemUIController& controller) {
    if (PurchaseRewardController)
        PurchaseRewardController->Initialize(controller.LoadedReward(), controller.RewardAmount());
    OnPurchaseCompleted.Invoke();
}

// A request made before the page is built is only noted, and FinishBuild repeats it once the
// sections have their places.
void ShopMenuUIController::ScrollToFreeShopItem() {
    if (!IsBuilt()) {
        scrollToFree = true;
        return;
    }
    scrollToFree = false;
    for (const Ref<ShopSectionUIController>& section : controllerList) {
        if (HoldsFreeOffer(*section) && ScrollJump) {
            ScrollJump->SnapToCenter(section->GetObject()->GetComponent<RectTransform>(), true);
        }
    }
}

void ShopMenuUIController::ScrollToGemSection() {
    if (!IsBuilt()) {
        scrollToGem = true;
        return;
    }
    scrollToGem = false;
    if (gemsSection && ScrollJump)
        ScrollJump->SnapToCenter(gemsSection->GetObject()->GetComponent<RectTransform>(), true);
}

// Counts down to the refresh time, then shows "Soon" until a new document arrives. The text is
// written only when the minute changes, and lastMinute is reset to -1 by a build so that new
// labels are filled without waiting for the next minute.
void ShopMenuUIController::Update() {
    const double now = PlayerManager::inst->ServerTimeInSeconds();
    if (now <= refreshTime) {
        const int minute = static_cast<int>((refreshTime - now) / 60) % 60;
        if (minute == lastMinute) return;
        lastMinute = minute;
        return ShowCountdown(spanToTimeString(refreshTime - now));
    }
    ShowCountdown("Soon");
    // Asks again only after a further delay, with no request under way, and only if the player has
    // entered the shop in this screen's life.
    if (now > refreshTime + kRefetchDelaySeconds && !fetchingShopData && shopHasBeenSeen) RefreshShop();
}

void ShopMenuUIController::ShowCountdown(const std::string& text) {
    for (const Ref<Label>& timer : countdownTimers) ShowPlainText(timer, text);
}

// Leaves out a part that is zero: 3725 seconds give "1H 2M", 7200 give "2H" and 300 give "5M".
// Less than a minute reads "Soon", the same as after the end.
std::string ShopMenuUIController::spanToTimeString(double seconds) {
    const int hours = static_cast<int>(seconds / 3600) % 24;
    const int minutes = static_cast<int>(seconds / 60) % 60;
    if (hours > 0 && minutes > 0) return fmt::format("{}H {}M", hours, minutes);
    if (hours > 0) return fmt::format("{}H", hours);
    if (minutes > 0) return fmt::format("{}M", minutes);
    return "Soon";
}

// Works out which stretch of the content is in view and lets each section decide for itself.
void ShopMenuUIController::HandleScroll() {
    float top = ContentScrollRect->Content->AnchoredPosition().y;
    float height = ContentScrollRect->Viewport().Height();
    if (BattlePassRectTransform && BattlePassRectTransform->GetObject()->IsActiveInHierarchy()) {
        // An active battle pass and the header offset move the sections down relative to the
        // content's scroll position, so the range begins earlier by that much. The height grows
        // equally, which keeps the lower bound: a top of 200, a height of 1000 and a reach of 300
        // give -100 to 1200 instead of 200 to 1200.
        const float reach = BattlePassRectTransform->Height() + static_cast<float>(HeaderOffset);
        top -= reach;
        height += reach;
    }
    for (const Ref<ShopSectionUIController>& section : controllerList) {
        if (section) section->HandleShouldRender(top, top + height);
    }
}

}  // namespace vm
