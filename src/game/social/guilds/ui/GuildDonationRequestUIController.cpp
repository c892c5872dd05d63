/*
 * Lets a guild member pick a weapon and ask the guild for its cards. Once the gear data is loaded,
 * the panel builds a cell for each owned weapon that can still take cards, one category a frame. A
 * tap scrolls the cell into the safe area and, when the scroll is over, opens a tooltip that
 * offers the request or the weapon's details. The tap, the delayed opening and the scroll listener
 * share prevScrollY and scrollCheckTime, which tell the panel's own scroll from the player's. A
 * separate component shows whether a request is possible now, or when the next one will be.
 */
#include "game/social/guilds/ui/GuildDonationRequestUIController.h"

#include "core/Time.h"
#include "engine/animation/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/View.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/RendererExtensions.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/LoadedUIConfigGear.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"
#include "game/progression/ui/GearPopupUIController.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

constexpr float kScrollSeconds = 0.3f;
/// Scrolling closes the tooltip only once the scroll that showed it is over.
constexpr float kScrollCheckSeconds = 0.5f;
/// Less than this is no scroll.
constexpr float kScrollTolerance = 0.1f;
// How far the content may move from where the tap's scroll left it before the tooltip closes.
constexpr float kScrollCloseDistance = 1;
constexpr float kTooltipLayoutDelay = 0.01f;
constexpr const char* kMaxedText = "guild_request_already_maxxed_label";

/// A weapon that cards can still be asked for.
bool IsRequestable(const LoadedWeapon& weapon) {
    return weapon.Config->isOwned() && !weapon.Config->isCardsMaxed();
}

}  // namespace

VM_DESCRIBE(GearDonationRequestTooltipUIController, PCGBehaviour) {
    VM_REQUIRED(parentView, requestButton);
    VM_FIELDS(infoButton, gearItemController);
    VM_ACTIONS(ForceHideView);
}

// The listeners are added once and read the stored action at the time of the tap, so Initialize
// only has to replace the actions when another weapon is shown.
void GearDonationRequestTooltipUIController::OnCreate() {
    requestButton->OnClick.Add({this, [this] { HideThen(onRequestTap); }});
    if (infoButton) infoButton->OnClick.Add({this, [this] { HideThen(onInfoTap); }});
}

// The argument refers to a member that Initialize replaces. The action runs from a copy, so it
// stays valid even if it leads to another Initialize. An empty action just closes the tooltip.
void GearDonationRequestTooltipUIController::HideThen(const Action& action) {
    ForceHideView();
    if (const Action copy = action) copy();
}

void GearDonationRequestTooltipUIController::Initialize(const Ref<GearItemUIController>& /*cell*/,
                                                        const Asset<UIConfigSO>& uiConfig,
                                                        Ptr<LoadedWeapon> weapon, Action request,
                                                        Action info) {
    // The weapon card inside the tooltip gets a tap that does nothing; the two buttons do the
    // work.
    if (gearItemController) gearItemController->Initialize(uiConfig, std::move(weapon), {this, [] {}});
    onRequestTap = std::move(request);
    onInfoTap = std::move(info);
    // Delayed because OpenTooltip activates the view only after this call returns; the layout is
    // then invalidated with the view showing and its new contents in place.
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), kTooltipLayoutDelay,
        {this, [this] { RectTransform::Of(parentView)->InvalidateLayout(); }});
}

void GearDonationRequestTooltipUIController::ForceHideView() {
    ShowIf(parentView, false);
}

VM_DESCRIBE_RECORD(GuildDonationRequestUIController::GridHookup) {
    VM_FIELDS(Name, Root, Header);
}

VM_DESCRIBE(GuildDonationRequestUIController, PCGBehaviour) {
    VM_REQUIRED(rootCanvas, gearContentTransform, gearScrollView, gearScrollSafeArea);
    VM_FIELDS(gearPopupRef, parentView, gearItemTemplate, gearTooltipView, gearTooltipUIController,
              gearMaxedView, onNoWeaponsAvailableForRequest, onWeaponsAvailableForRequest,
              gearGridContainers);
}

// Prepares one named hookup for each weapon category, whose root and header are still to be filled
// in. Groups without both are left out by RequestableGroups.
GuildDonationRequestUIController::GuildDonationRequestUIController() {
    for (const std::string_view type : ApplicationConstants::WeaponCategories)
        gearGridContainers.push_back({.Name = std::string(type)});
}

void GuildDonationRequestUIController::OnCreate() {
    ShowIf(gearMaxedView, false);
    const auto& task = PlayerManager::inst->RuntimeDataCache()->UIConfigGearTask();
    // The panel does not wait for the gear data. If it is not there yet, or failed to load,
    // nothing below runs and no cells are made.
    if (!task || !task.IsCompleted() || task.IsFaulted() || task.IsCanceled()) {
        Log::Error("GearMenuUIController needs gear information to be loaded before it can be used");
        return;
    }
    loadedUIConfigGear = task.Result();
    ShowIf(gearTooltipView, false);
    gearScrollView->OnValueChanged.Add({this, [this](Vec2) { CloseTooltipOnScroll(); }});
    if (!gearItemTemplate) {
        Log::Error("GuildDonationRequestUIController has no weapon cell template");
        return;
    }
    // Set before the routine starts, since AddCell passes it to every cell.
    uiConfig = PlayerManager::inst->uiConfig;
    StartRoutine(BuildGear());
}

// Each opening refreshes the cells already built and starts from the top. Movement is stopped
// first, or a scroll still coasting from the last visit would carry the content away from there.
void GuildDonationRequestUIController::OnEnable() {
    for (const auto& [name, cell] : itemControllers) cell->Rebuild(-1);
    gearScrollView->StopMovement();
    gearContentTransform->SetAnchoredPosition(Vec2(0));
}

// Pairs each category's hookup with its requestable weapons, in the order of the loaded gear, and
// shows or hides the headers on the way. The result points into gearGridContainers, so that vector
// must not change while BuildGear is still using it over several frames.
std::vector<std::pair<const GuildDonationRequestUIController::GridHookup*, std::vector<Ptr<LoadedWeapon>>>>
GuildDonationRequestUIController::RequestableGroups() const {
    std::vector<std::pair<const GridHookup*, std::vector<Ptr<LoadedWeapon>>>> groups;
    for (const LoadedUIConfigGear::Group& group : loadedUIConfigGear->Gear) {
        const auto hookup = std::ranges::find(gearGridContainers, group.type, &GridHookup::Name);
        // A category with no hookup of that name, or with its root or header unset, is passed over
        // and its weapons get no cells.
        if (hookup == gearGridContainers.end() || !hookup->Root || !hookup->Header) continue;
        std::vector<Ptr<LoadedWeapon>> weapons;
        std::ranges::copy_if(group.weapons, std::back_inserter(weapons),
                             [](const Ptr<LoadedWeapon>& weapon) { return IsRequestable(*weapon); });
        // A category with nothing to ask for loses its header too, so no empty section remains.
        hookup->Header->SetActive(!weapons.empty());
        if (!weapons.empty()) groups.emplace_back(&*hookup, std::move(weapons));
    }
    return groups;
}

Routine GuildDonationRequestUIController::BuildGear() {
    // Worked out once, before the first cell, so the scene hears at once whether there is anything
    // to request.
    const auto groups = RequestableGroups();
    (groups.empty() ? onNoWeaponsAvailableForRequest : onWeaponsAvailableForRequest).Invoke();
    for (const auto& [hookup, weapons] : groups) {
        for (const Ptr<LoadedWeapon>& weapon : weapons) AddCell(*hookup, weapon);
        gearContentTransform->RebuildLayout();
        // One category a frame spreads the cost of creating the cells; the layout is brought up to
        // date before each pause so that a half-built list is still in order.
        co_await NextFrame();
    }
    gearContentTransform->RebuildLayout();
    // Back to the top, as the content has grown since the panel opened.
    gearContentTransform->SetAnchoredPosition(Vec2(0));
}

void GuildDonationRequestUIController::AddCell(const GridHookup& hookup, const Ptr<LoadedWeapon>& weapon) {
    const Ref<GearItemUIController> cell =
        Instantiate(gearItemTemplate, hookup.Root)->GetComponent<GearItemUIController>();
    if (!cell) {
        Log::Error("The cell template {} has no GearItemUIController", gearItemTemplate->Name());
        return;
    }
    // The tap holds its own references to the cell and the weapon, as it fires long after this
    // call.
    cell->Initialize(uiConfig, weapon, {this, [this, cell, weapon] { ShowGearTooltip(cell, weapon); }});
    // Kept by weapon name for the refresh in OnEnable.
    itemControllers[weapon->name()] = cell;
}

// Scrolls the tapped cell into view and opens its tooltip when the scroll ends. An open tooltip is
// hidden first, so it does not hang over the moving list.
void GuildDonationRequestUIController::ShowGearTooltip(const Ref<GearItemUIController>& cell,
                                                       const Ptr<LoadedWeapon>& weapon) {
    if (gearTooltipView && gearTooltipView->IsActiveSelf()) gearTooltipView->SetActive(false);
    if (!gearTooltipUIController) {
        Log::Error("No gearTooltipUIController hooked up");
        return;
    }
    // Both rects are expressed relative to the root canvas, which makes them comparable.
    const auto rectOf = [this](const RectTransform& rect) {
        return RendererExtensions::GetRectFrom(rect, *rootCanvas);
    };
    const float offset = RendererExtensions::OffsetInto(rectOf(*RectTransform::Of(cell->GetObject())),
                                                        rectOf(*gearScrollSafeArea));
    // A cell already in place gets no scroll and no wait: an offset of 0.05 is under the tolerance
    // and gives 0 seconds, while an offset of 80 gives 0.3.
    const float seconds = std::abs(offset) > kScrollTolerance ? kScrollSeconds : 0;
    const Ref<RectTransform> content = gearContentTransform;
    const Vec2 from = content->AnchoredPosition();
    // Holds the target and not the current position: from y = 120 with an offset of 80 it is 200.
    // CloseTooltipOnScroll measures from here.
    prevScrollY = from.y + offset;
    gearScrollView->StopMovement();
    // An earlier tap's scroll may still be running; two tweens on the same content would pull it
    // both ways.
    Tween::KillAllOf(content);
    Tween::To(content, from, Vec2(from.x, prevScrollY), seconds,
              [content](Vec2 at) { content->SetAnchoredPosition(at); });
    // The scroll takes at most 0.3 seconds and the check starts after 0.5, which leaves at least
    // 0.2 seconds for the list to settle.
    scrollCheckTime = static_cast<float>(Time::Now()) + kScrollCheckSeconds;
    // Waits exactly as long as the scroll, because OpenTooltip takes the cell's position when it
    // runs.
    GameOperationsDirector::inst->DelayedAction(GetObject(), seconds,
                                                {this, [this, cell, weapon] { OpenTooltip(cell, weapon); }});
}

void GuildDonationRequestUIController::OpenTooltip(const Ref<GearItemUIController>& cell,
                                                   const Ptr<LoadedWeapon>& weapon) {
    // The cell may have gone during the delay.
    if (!cell) return;
    const Vec3 place =
        cell->GetObject()->TransformPoint(Vec3(RectTransform::Of(cell->GetObject())->GetRect().Center(), 0));
    // Tested again here, since a cell stays in the list after its weapon has been maxed. Such a
    // weapon gets the maxed notice instead of the tooltip.
    if (weapon->Config->isCardsMaxed()) {
        if (!gearMaxedView) return;
        gearMaxedView->SetPosition(place);
        // Switched off and on so that the notice starts afresh even if it is still showing from an
        // earlier tap.
        gearMaxedView->SetActive(false);
        gearMaxedView->SetActive(true);
        return;
    }
    if (!weapon->Config->isOwned()) return;
    gearTooltipUIController->Initialize(cell, uiConfig, weapon,
                                        {this, [this, weapon] { requestGear(weapon); }},
                                        {this, [this, weapon] { showGearInfo(weapon); }});
    if (!gearTooltipView) return;
    gearTooltipView->SetActive(true);
    gearTooltipView->SetPosition(place);
}

// Compares the content's position with where the tap's scroll ended. With prevScrollY at 200, a
// position of 200.6 keeps the tooltip and 203 closes it, once scrollCheckTime has passed.
void GuildDonationRequestUIController::CloseTooltipOnScroll() {
    if (!gearTooltipView || !gearTooltipView->IsActiveSelf()) return;
    const float moved = std::abs(gearContentTransform->AnchoredPosition().y - prevScrollY);
    if (moved > kScrollCloseDistance && Time::Now() > scrollCheckTime) gearTooltipView->SetActive(false);
}

void GuildDonationRequestUIController::requestGear(const Ptr<LoadedWeapon>& weapon) {
    // The cards may have been maxed while the tooltip was open. The player then gets an error, and
    // the panel stays open for another choice.
    if (weapon->Config->isCardsMaxed())
        return ApplicationManager::inst->ShowSimpleError(
            LocalizationUtilities::TryGetTranslation(kMaxedText));
    PlayerManager::inst->GetGuildManager()->RequestGearItem(weapon->Config);
    // The panel closes as soon as the request is handed over, without waiting for an answer.
    if (parentView) parentView->Hide();
}

void GuildDonationRequestUIController::showGearInfo(const Ptr<LoadedWeapon>& weapon) {
    if (!gearPopupRef) return;
    // Filled before it is shown, so it does not appear with the previous weapon.
    if (const Ref<GearPopupUIController> popup = gearPopupRef->GetComponent<GearPopupUIController>())
        popup->Initialize(uiConfig, weapon);
    gearPopupRef->Show();
}

VM_DESCRIBE(GuildDonationRequestAvailabilityUIController, PCGBehaviour) {
    VM_FIELDS(onDonationRequestAvailable, onDonationRequestUnavailable, nextDonationRequestAt);
    VM_ACTIONS(Rebuild);
}

void GuildDonationRequestAvailabilityUIController::OnEnable() {
    EventManager::StartListening(GuildManager::Event_GuildDonationRequestStatusRefresh,
                                 {this, &GuildDonationRequestAvailabilityUIController::Rebuild});
    // The event only reports later changes, so the present state is read once here.
    Rebuild();
}

void GuildDonationRequestAvailabilityUIController::OnDisable() {
    EventManager::StopListening(GuildManager::Event_GuildDonationRequestStatusRefresh,
                                {this, &GuildDonationRequestAvailabilityUIController::Rebuild});
}

void GuildDonationRequestAvailabilityUIController::Rebuild() {
    const Ptr<GuildManager> guilds = PlayerManager::inst ? PlayerManager::inst->GetGuildManager() : nullptr;
    // Without a guild manager neither callback fires and the view stays as it is.
    if (!guilds) return;
    if (guilds->AreDonationRequestsAvailable()) return onDonationRequestAvailable.Invoke();
    onDonationRequestUnavailable.Invoke();
    // The remaining time is written once for each Rebuild; nothing here counts it down.
    ShowText(nextDonationRequestAt,
             GameUtils::SpanToTimeStringWithSoon(guilds->NextDonationRequestAvailableTime()));
}

}  // namespace vm
