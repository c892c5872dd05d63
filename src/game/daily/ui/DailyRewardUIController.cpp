/*
 * Runs the daily reward popup with its rows and mega reward, the question before a missed day is
 * bought, and the HUD's sign for waiting rewards. The popup builds its rows once, spread over
 * frames. After that, taps on rows, opening the popup and a timer lead to RefreshDays, which has
 * each row choose its look again and then updates the mega reward. What is collected, open or
 * missed comes from the manager; the popup itself remembers only which days it last showed as
 * available. The HUD follows the manager's event instead.
 */
#include "game/daily/ui/DailyRewardUIController.h"

#include "engine/assets/Localization.h"
#include "engine/ui/View.h"
#include "game/daily/DailyRewardManager.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/menu/tutorial/TutorialStateManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentSO.h"
#include "game/progression/ui/TalentPopupUIController.h"

namespace vm {
namespace {

constexpr double kRefreshSeconds = 60;
/// The build rests a frame after every so many rows.
constexpr int kRowsPerFrame = 3;

// Asked for anew at each use, because a fetch of the player's document rebuilds the manager. Null
// until PlayerManager is initialized, so callers check it.
Ptr<DailyRewardManager> Manager() {
    return PlayerManager::IsInitialized() ? PlayerManager::inst->GetDailyRewardManager() : nullptr;
}

}  // namespace

VM_DESCRIBE(DailyRewardItemUIController, PCGBehaviour) {
    VM_FIELDS(talentReward, otherReward, buyThroughCostImage, buyThroughCostLabel, dayText, disableAll,
              onLocked, onMissed, onCollectable, onCollected);
    VM_ACTIONS(OnTap, RefreshAvailability);
}

void DailyRewardItemUIController::Initialize(int ndx, const Ptr<LoadedCurrency>& buyThroughCurrency,
                                             int buyThroughCost, Ptr<ILoadedDisplayableReward> loadedReward,
                                             int rewardQuantity,
                                             Ref<DailyRewardPurchaseConfirmUIController> confirmation,
                                             Action collectedCallback, Action goingToShopCallback) {
    reward = std::move(loadedReward);
    quantity = rewardQuantity;
    rewardNdx = ndx;
    rewardManager = Manager();
    onCollectedCallback = std::move(collectedCallback);
    onGoingToShopCallback = std::move(goingToShopCallback);
    confirmationPopup = std::move(confirmation);
    if (buyThroughCurrency) ShowSprite(buyThroughCostImage, buyThroughCurrency->displayIcon());
    ShowText(buyThroughCostLabel, Text::FormatNumber(buyThroughCost, "n0"));
    ShowText(dayText, Localization::Format("Daily_Day", ndx + 1));
    SetupDisplays(reward, quantity);
    // Comes last because the state is read through rewardManager and rewardNdx, which are set
    // above.
    RefreshAvailability();
}

// Fills in the displays alone, for a row that merely pictures another. Used by itself it leaves
// rewardManager null, so the row's state queries answer false and OnTap does nothing.
void DailyRewardItemUIController::Initialize(const DailyRewardItemUIController& sourceRow) {
    SetupDisplays(sourceRow.reward, sourceRow.quantity);
}

void DailyRewardItemUIController::SetupDisplays(const Ptr<ILoadedDisplayableReward>& shown, int count) {
    if (!talentReward || !otherReward) return;
    // A reward that is null counts as no talent and goes to otherReward, so that one display is
    // always active.
    const bool isTalent = shown && static_cast<bool>(shown->awardable().As<const TalentSO>());
    const Ref<DisplayableRewardUIController> talent = talentReward;
    const Ref<DisplayableRewardUIController> chosen = isTalent ? talent : otherReward;
    (isTalent ? otherReward : talent)->GetObject()->SetActive(false);
    chosen->GetObject()->SetActive(true);
    chosen->Initialize(shown, count);
}

bool DailyRewardItemUIController::IsCollected() const {
    return rewardManager && rewardManager->IsItemCollected(rewardNdx);
}

bool DailyRewardItemUIController::IsMissed() const {
    return rewardManager && rewardManager->IsItemMissed(rewardNdx);
}

bool DailyRewardItemUIController::IsAvailable() const {
    return rewardManager && rewardManager->IsItemAvailable(rewardNdx);
}

bool DailyRewardItemUIController::IsChest() const {
    return reward && static_cast<bool>(reward->awardable().As<const RewardSO>());
}

// disableAll first clears the previous look, then exactly one state follows. Collected must be
// asked before available, since a collected day stays available until it closes. What is left at
// the end has not opened yet.
void DailyRewardItemUIController::RefreshAvailability() {
    disableAll.Invoke();
    if (IsCollected()) return onCollected.Invoke();
    if (IsAvailable()) return onCollectable.Invoke();
    if (IsMissed()) return onMissed.Invoke();
    onLocked.Invoke();
}

void DailyRewardItemUIController::OnTap() {
    if (!rewardManager) return;
    // This is the check that CollectReward leaves to its caller. The callback runs after the
    // collection, so the refresh it starts already sees the day as collected.
    if (IsAvailable() && !IsCollected()) {
        rewardManager->CollectReward(reward, rewardNdx);
        return onCollectedCallback();
    }
    // A locked or collected day ends here. The reward must exist because the confirmation takes it
    // by reference.
    if (!IsMissed() || !confirmationPopup || !reward) return;
    // Reuses the icon that Initialize put on this row, so the confirmation needs no load of its
    // own.
    const Asset<Sprite> costIcon = buyThroughCostImage ? buyThroughCostImage->Sprite : nullptr;
    confirmationPopup->Initialize(*this, *reward, costIcon,
                                  {this, &DailyRewardItemUIController::ConfirmPurchase});
    confirmationPopup->Show();
}

void DailyRewardItemUIController::ConfirmPurchase() {
    const auto onCanNotAfford = [this](const Asset<CurrencySO>& currency, int amount) {
        if (!GameController::inst) return;
        // Having bought the currency, the player comes back to the same question.
        GameController::inst->ShowNotEnoughCurrency(
            currency, amount, {this, &DailyRewardItemUIController::OnTap}, onGoingToShopCallback);
    };
    // Just one of the two callbacks runs: the first after the purchase, which refreshes the popup,
    // or the second when the currency falls short.
    rewardManager->PurchaseMissedReward(reward, rewardNdx, onCollectedCallback, {this, onCanNotAfford});
}

VM_DESCRIBE(DailyRewardPurchaseConfirmUIController, PCGBehaviour) {
    VM_REQUIRED(popup);
    VM_FIELDS(dailyRewardItemUIController, TitleText, DescriptionText, CostImage, CostText, OnCanAffordAction,
              OnCanNotAffordAction, onConfirmAction);
    VM_ACTIONS(OnTap);
}

void DailyRewardPurchaseConfirmUIController::Initialize(const DailyRewardItemUIController& referenceRow,
                                                        const ILoadedDisplayableReward& shown,
                                                        const Asset<Sprite>& costIcon, Action confirmAction) {
    // The row inside the confirmation is a picture of the tapped one and cannot collect anything
    // itself.
    if (dailyRewardItemUIController) dailyRewardItemUIController->Initialize(referenceRow);
    ShowText(TitleText, shown.displayTitle());
    ShowText(DescriptionText, shown.displayDescription());
    confirm = std::move(confirmAction);
    const ShopCost cost = Manager()->GetBuyThroughCost();
    ShowSprite(CostImage, costIcon);
    ShowText(CostText, Text::FormatNumber(cost.amount, "n0"));
    // This decides only the look. PurchaseMissedReward checks the balance again on confirming, as
    // it may have changed while the question was open.
    const bool canAfford = PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount);
    (canAfford ? OnCanAffordAction : OnCanNotAffordAction).Invoke();
}

void DailyRewardPurchaseConfirmUIController::Show() {
    popup->Show();
}

void DailyRewardPurchaseConfirmUIController::OnTap() {
    // The authored reaction runs before the purchase, whose callbacks may refresh the daily popup
    // or bring this question up again.
    onConfirmAction.Invoke();
    if (confirm) confirm();
}

VM_DESCRIBE(DailyRewardUIController, PCGBehaviour) {
    VM_REQUIRED(popup, contentRoot, dailyRewardItemTemplate);
    VM_FIELDS(headerImage, finalRewardController, nextRewardTimeLabel, rewardListResetTimeLabel,
              confirmationPopupUIController, megaReward, megaProgressCurrents, megaProgressTotals,
              onShouldShowNextItemTime, onShouldHideNextItemTime, onMegaAvailable, onMegaUnavailable,
              onMegaCollectable, onMegaCollected);
    VM_ACTIONS(OnWillShow, OnHidden, CollectMegaReward, TryShowPopup, DelayPopup, ShowDelayedPopup);
}

void DailyRewardUIController::OnStart() {
    const Ptr<DailyRewardManager> manager = Manager();
    if (!manager || !manager->HasActiveList()) return;
    // The header and the mega reward load on their own, so a failure in either does not hold up
    // the rows.
    LoadHeader(manager).FireAndForget();
    LoadMega(manager).FireAndForget();
    // Rows are appended to rowUIControllers, so a second build would list days twice.
    if (listBuildStarted) return;
    listBuildStarted = true;
    StartRoutine(BuildRows(manager));
}

// Takes the manager by value, so it stays alive across the wait even if a fetch replaces it
// meanwhile.
Task<> DailyRewardUIController::LoadHeader(Ptr<DailyRewardManager> manager) {
    try {
        const AssetHandle<const Sprite> header =
            co_await manager->GetActiveRewardListConfig()->headerImageRef.LoadOrDefaultAsync();
        if (headerImage && header) headerImage->SetSprite(header.Asset());
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Daily reward header failed to load");
    }
}

Task<> DailyRewardUIController::LoadMega(Ptr<DailyRewardManager> manager) {
    try {
        const DailyRewardItem mega = manager->GetActiveRewardListConfig()->megaRewardRow;
        const Ptr<ILoadedDisplayableReward> shown =
            co_await DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(
                mega.rewardItem);
        if (megaReward && shown) megaReward->Initialize(shown, mega.rewardQuantity);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Daily reward mega reward failed to load");
    }
}

Routine DailyRewardUIController::BuildRows(Ptr<DailyRewardManager> manager) {
    co_await NextFrame();
    availableItemNdxs.clear();
    // Removes whatever already lies under the root, so that it holds only the rows made below.
    contentRoot->DestroyChildren();
    const ShopCost cost = manager->GetBuyThroughCost();
    const Ptr<LoadedCurrency> currency = co_await cost.currency->LoadAsync();
    std::vector<Asset<IDisplayableRewardLoadable>> loadables;
    for (const DailyRewardItem& row : manager->GetCurrentRewardRows()) loadables.emplace_back(row.rewardItem);
    // The loop below relies on shown having one entry per row in the same order, since shown[ndx]
    // is paired with row ndx.
    const std::vector<Ptr<ILoadedDisplayableReward>> shown =
        co_await DisplayableRewardLoadableExtensions::LoadAllDisplayableRewardsAsync(loadables);
    // The last day has a controller of its own outside the loop: of 7 days, 0 to 5 come from the
    // template and 6 goes to finalRewardController. An empty list gives -1, and neither part runs.
    const int last = manager->TotalRewardsToCollect() - 1;
    for (int ndx = 0; ndx < last; ++ndx) {
        const Ref<GameObject> made = Instantiate(dailyRewardItemTemplate, contentRoot);
        // A copy takes over the template's active state, so an inactive template would otherwise
        // give hidden rows.
        made->SetActive(true);
        rowUIControllers.push_back(made->GetComponent<DailyRewardItemUIController>());
        // The callback captures ndx by copy, so each row reports its own day after the loop has
        // moved on.
        rowUIControllers.back()->Initialize(
            ndx, currency, cost.amount, shown[ndx], manager->GetCurrentRewardRows()[ndx].rewardQuantity,
            confirmationPopupUIController, {this, [this, ndx] { OnRowCollected(ndx); }},
            {this, &DailyRewardUIController::HidePopup});
        // Remembers what the rows show now; EveryMinute compares against it to notice a day that
        // opens or closes.
        if (rowUIControllers.back()->IsAvailable()) availableItemNdxs.push_back(ndx);
        // Rests after rows 0, 3, 6 and so on.
        if (ndx % kRowsPerFrame == 0) co_await NextFrame();
    }
    if (finalRewardController && last >= 0) {
        finalRewardController->Initialize(
            last, currency, cost.amount, shown[last], manager->GetCurrentRewardRows()[last].rewardQuantity,
            confirmationPopupUIController, {this, [this, last] { OnRowCollected(last); }},
            {this, &DailyRewardUIController::HidePopup});
        rowUIControllers.push_back(finalRewardController);
        if (finalRewardController->IsAvailable()) availableItemNdxs.push_back(last);
    }
    // From here on OnWillShow may refresh the rows. The mega state comes after the last row
    // because it is counted over all of them.
    listIsBuilt = true;
    UpdateMegaState();
    // A step of the guidance has the player's attention first.
    const bool isGuidanceFirst =
        TutorialStateManager::inst &&
        TutorialStateManager::inst->GetCurrentPriorityStep() != TutorialStateManager::TutorialStep::None;
    if (!isGuidanceFirst && manager->ShouldAutoShowPopup()) TryShowPopup();
}

void DailyRewardUIController::OnRowCollected(int ndx) {
    const auto row =
        std::ranges::find(rowUIControllers, ndx, [](const auto& each) { return each->ItemNdx(); });
    // A chest starts its own opening sequence, so the popup makes way for it. After a simple
    // reward it stays open and only refreshes.
    if (row != rowUIControllers.end() && (*row)->IsChest()) HidePopup();
    RefreshDays();
}

void DailyRewardUIController::HidePopup() {
    popup->Hide();
}

void DailyRewardUIController::OnWillShow() {
    const Ptr<DailyRewardManager> manager = Manager();
    if (!manager || !manager->HasActiveList()) return;
    // Opening the popup counts as seeing today's reward, which keeps ShouldAutoShowPopup false for
    // the rest of that day.
    manager->MarkSeen();
    // Stopping first keeps a single loop running even if the popup is shown twice without being
    // hidden in between.
    minuteRoutine.Stop();
    minuteRoutine = StartRoutine(EveryMinute());
    if (listIsBuilt) RefreshDays();
}

void DailyRewardUIController::OnHidden() {
    minuteRoutine.Stop();
}

Routine DailyRewardUIController::EveryMinute() {
    // The first pass runs at once, so the labels are filled as the popup opens. The loop ends by
    // itself when there is no manager.
    while (const Ptr<DailyRewardManager> manager = Manager()) {
        ShowText(nextRewardTimeLabel, GameUtils::SpanToTimeStringWithSoon(manager->GetNextItemTime()));
        ShowText(rewardListResetTimeLabel, GameUtils::SpanToTimeStringWithSoon(manager->GetListEndTime()));
        // A row has changed when its availability differs from the remembered list. RefreshDays
        // rewrites that list, so one change causes one refresh.
        const bool hasChanged = std::ranges::any_of(rowUIControllers, [this](const auto& row) {
            return row->IsAvailable() !=
                   (std::ranges::find(availableItemNdxs, row->ItemNdx()) != availableItemNdxs.end());
        });
        if (hasChanged) RefreshDays();
        // Unscaled time keeps the labels moving even when the game's time is slowed or paused.
        co_await UnscaledSeconds(kRefreshSeconds);
    }
}

// Brings every row up to date and rebuilds the remembered list of available days. The time to the
// next item is hidden once the cooldown period begins, because no further day follows the last
// one.
void DailyRewardUIController::RefreshDays() {
    const Ptr<DailyRewardManager> manager = Manager();
    if (!manager) return;
    availableItemNdxs.clear();
    for (const Ref<DailyRewardItemUIController>& row : rowUIControllers) {
        row->RefreshAvailability();
        if (row->IsAvailable()) availableItemNdxs.push_back(row->ItemNdx());
    }
    (manager->IsInCooldownPeriod() ? onShouldHideNextItemTime : onShouldShowNextItemTime).Invoke();
    UpdateMegaState();
}

// The first case that fits wins. A collected mega reward stays collected whatever else holds, and
// a single missed day puts it out of reach until that day is bought, which turns missed into
// collected. With 3 of 7 days collected and none missed it is available but not yet collectable,
// and the progress reads 3 and 7.
void DailyRewardUIController::UpdateMegaState() {
    const Ptr<DailyRewardManager> manager = Manager();
    if (!manager) return;
    const int total = manager->TotalRewardsToCollect();
    const auto collected =
        std::ranges::count_if(rowUIControllers, [](const auto& row) { return row->IsCollected(); });
    const bool isMissed =
        std::ranges::any_of(rowUIControllers, [](const auto& row) { return row->IsMissed(); });
    // Cleared first, so that only the one branch below can allow CollectMegaReward to act.
    isMegaCollectable = false;
    if (manager->HasCollectedMegaReward()) {
        onMegaCollected.Invoke();
    } else if (isMissed) {
        onMegaUnavailable.Invoke();
    } else if (collected == total) {
        isMegaCollectable = true;
        onMegaCollectable.Invoke();
    } else {
        onMegaAvailable.Invoke();
    }
    ShowNumber(megaProgressCurrents, collected);
    ShowNumber(megaProgressTotals, total);
}

void DailyRewardUIController::CollectMegaReward() {
    const Ptr<DailyRewardManager> manager = Manager();
    // The manager leaves this check to its caller. UpdateMegaState at the end then clears the
    // flag, so a second tap collects nothing.
    if (manager && isMegaCollectable) {
        manager->CollectMegaReward();
        const Asset<RewardDefinition> mega = manager->GetActiveRewardListConfig()->megaRewardRow.rewardItem;
        if (mega.As<const RewardSO>()) HidePopup();
    }
    UpdateMegaState();
}

void DailyRewardUIController::TryShowPopup() {
    // While someone holds the popup back, the wish to show it is only noted, and ShowDelayedPopup
    // fulfils it later.
    if (tryToDelayPopupCount <= 0) return popup->Show();
    isDelayingPopup = true;
}

// Holds are counted, so each call needs a matching ShowDelayedPopup. After two delays the popup
// returns on the second release, not the first. A popup that is already open is hidden and noted
// for return.
void DailyRewardUIController::DelayPopup() {
    ++tryToDelayPopupCount;
    if (!popup->IsVisible()) return;
    popup->Hide();
    isDelayingPopup = true;
}

void DailyRewardUIController::ShowDelayedPopup() {
    // Stops at 0, since a negative count from a surplus release would make the next delay
    // ineffective.
    tryToDelayPopupCount = std::max(tryToDelayPopupCount - 1, 0);
    if (tryToDelayPopupCount > 0 || !isDelayingPopup) return;
    popup->Show();
    isDelayingPopup = false;
}

VM_DESCRIBE(DailyRewardHUDUIController, PCGBehaviour) {
    VM_FIELDS(onRewardToCollect, onAllRewardsCollected, onInActive);
    VM_ACTIONS(Rebuild);
}

void DailyRewardHUDUIController::OnEnable() {
    EventManager::StartListening(DailyRewardManager::EVENT_DAILY_REWARD_UPDATED,
                                 {this, &DailyRewardHUDUIController::HandleUpdated});
    // Updates raised while the object was disabled went unheard, so the state is read afresh.
    Rebuild();
}

void DailyRewardHUDUIController::OnDisable() {
    // Names the same event and method as OnEnable, so that this very listener is removed.
    EventManager::StopListening(DailyRewardManager::EVENT_DAILY_REWARD_UPDATED,
                                {this, &DailyRewardHUDUIController::HandleUpdated});
}

void DailyRewardHUDUIController::Rebuild() {
    const Ptr<DailyRewardManager> manager = Manager();
    // Exactly one of the three reactions runs: inactive without a list, otherwise by whether a day
    // or the mega reward is waiting.
    if (!manager || !manager->HasActiveList()) return onInActive.Invoke();
    (manager->HasRewardsToCollect() ? onRewardToCollect : onAllRewardsCollected).Invoke();
}

}  // namespace vm
