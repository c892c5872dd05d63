/*
 * Fills the season pass widgets from the player's BattlePassManager and turns taps into purchases,
 * collections and previews. The screen writes its header at once and builds the level rows in a
 * routine; each row hands its two rewards to cells, which remember their level and earned flag for
 * later taps. Tokens, prices and the season are read from the manager again on each rebuild, which
 * also raises the state events. A purchase rebuilds the whole screen, while collecting a reward
 * updates just the cell or the end reward count. The popup and the banner stay current by
 * listening to events.
 */
#include "game/liveops/season/ui/BattlePassWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/ScrollBehaviours.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/match/connection/GameController.h"
#include "game/menu/tutorial/TutorialStateManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// Asks the player manager anew on each call instead of keeping a pointer. Both the player manager
// and its pass manager must exist by then, as neither is checked.
BattlePassManager& Pass() {
    return *PlayerManager::inst->GetBattlePassManager();
}

void ShowImages(const Images& images, const Asset<Sprite>& sprite) {
    for (const Ref<Image>& image : images) ShowSprite(image, sprite);
}

void ShowTokenProgress(const std::vector<Ref<ProgressBar>>& bars, int tokens, int tokensToNext) {
    for (const Ref<ProgressBar>& bar : bars) {
        // The maximum goes first, so that the new value is not set against the previous level's
        // range. With 40 tokens of 100 the bar stands at 40 on a scale of 100.
        bar->SetMax(static_cast<float>(tokensToNext));
        bar->SetValueInstantly(static_cast<float>(tokens));
    }
}

void ShowTimeLeft(const Labels& texts, const std::string& text) {
    for (const Ref<Label>& label : texts) ShowText(label, text);
}

/// A template may be an inactive object of the scene.
Ref<GameObject> Place(const Template<GameObject>& original, const Ref<RectTransform>& parent) {
    const Ref<GameObject> copy = Instantiate(original, parent->GetObject());
    copy->SetActive(true);
    return copy;
}

// Whole minutes of server time, with the remainder dropped: 125 seconds gives 2. Update compares
// these to notice that a minute has turned.
std::int64_t CurrentMinute() {
    return static_cast<std::int64_t>(PlayerManager::inst->ServerTimeInSeconds() / 60);
}

}  // namespace

// The screen.

VM_DESCRIBE(BattlePassUIController, PCGBehaviour) {
    VM_FIELDS(TitleTexts, SubtitleTexts, SeasonTimeRemaining, CurrentTokensTexts, TokensToNextTexts,
              NextLevelTexts, CurrentLevelTexts, CountOfEndRewardsToCollect, PremiumPassCostText,
              BannerHeroImages, BannerBackgroundImages, PremiumPassCostImage, TokenProgressBars,
              EndRewardBadges, ChestInfoPopup, RewardListContainer, RewardsScrollJump, RewardsScrollOffset,
              CollectEndRewardButton, EarnedTransitionTemplate, UnearnedTransitionTemplate,
              OnLoadFreeModeAction, OnLoadPremiumModeAction, OnLoadMaxLevelAction, OnLoadSeasonOverAction,
              OnFirstOpenAction, OnShowUpsellAction, OnPremiumPassPurchasedAction, OnLevelPurchasedAction,
              OnEndRewardsToCollect, OnNoEndRewardsToCollect, OnCanAffordPassAction, OnCanNotAffordPassAction,
              OnGoingToShopAction);
    // These four are used without a null check, so the scene has to fill them.
    VM_REQUIRED(EarnedContainer, UnearnedContainer, EndRewardObject, RewardRowTemplate);
    VM_ACTIONS(PurchasePremiumBattlePass, PurchaseNextLevel, MarkUpsellSeen, OnWillShow, OnDidShow);
}

void BattlePassUIController::OnCreate() {
    // Kept hidden while the first rows are being made; BuildRows shows it after the last one.
    EndRewardObject->SetActive(false);
    if (CollectEndRewardButton)
        CollectEndRewardButton->OnClick.Add({this, &BattlePassUIController::TapEndReward});
    Rebuild();
}

// Culling follows the scroll position, so the screen listens for as long as it is enabled. The
// direct call brings the rows up to date without waiting for a scroll.
void BattlePassUIController::OnEnable() {
    if (RewardsScrollJump && RewardsScrollJump->scrollRect)
        RewardsScrollJump->scrollRect->OnValueChanged.Add({this, &BattlePassUIController::ApplyVisibility});
    ApplyVisibility();
}

// Mirrors OnEnable, so that enabling the screen again does not leave it subscribed twice.
void BattlePassUIController::OnDisable() {
    if (RewardsScrollJump && RewardsScrollJump->scrollRect)
        RewardsScrollJump->scrollRect->OnValueChanged.RemoveAllOf(this);
}

// Starts the screen over from the manager's present state. The header, counts and price are
// written at once, while the rows follow from BuildRows. It runs on creation and after each
// successful purchase.
void BattlePassUIController::Rebuild() {
    EarnedContainer->GetObject()->DestroyChildren();
    UnearnedContainer->GetObject()->DestroyChildren();
    // These refer to the rows just destroyed, and ApplyVisibility walks this list on every scroll.
    rowUIControllers.clear();
    const BattlePassManager& pass = Pass();
    ShowHeader(pass);
    ShowEndRewardCount(pass.GetNumEndRewardsToCollect());
    ShowPrice(pass);
    // Raised in addition to the free or premium mode event below, not in place of it. A player at
    // the top level with the premium pass gets both, the level event first.
    if (pass.IsMaxLevel()) OnLoadMaxLevelAction.Invoke();
    (pass.HasPremium() ? OnLoadPremiumModeAction : OnLoadFreeModeAction).Invoke();
    UpdateTimeLeft();
    // A build from an earlier call may still be waiting for its next frame. Left running, it would
    // go on adding its rows to the containers that the new build fills.
    rowBuilder.Stop();
    ForceLayout();
    rowBuilder = GameOperationsDirector::inst->StartRoutine(BuildRows());
}

void BattlePassUIController::ShowHeader(const BattlePassManager& pass) {
    ShowImages(BannerBackgroundImages, pass.GetCurrentSeasonBackgroundSprite());
    ShowImages(BannerHeroImages, pass.GetCurrentSeasonHeroSprite());
    for (const Ref<Label>& text : TitleTexts) ShowText(text, pass.GetCurrentSeasonTitle());
    for (const Ref<Label>& text : SubtitleTexts) ShowText(text, pass.GetCurrentSeasonSubtitle());
    ShowNumber(CurrentTokensTexts, pass.GetTokens());
    ShowNumber(TokensToNextTexts, pass.GetTokensToNext());
    ShowNumber(NextLevelTexts, pass.GetNextLevel());
    ShowNumber(CurrentLevelTexts, pass.GetLevel());
    ShowTokenProgress(TokenProgressBars, pass.GetTokens(), pass.GetTokensToNext());
}

// Used by Rebuild and again after an end reward is collected, so the number, the badges and the
// event change together. A count of 0 hides the badges and raises the "no rewards" event.
void BattlePassUIController::ShowEndRewardCount(int count) {
    ShowNumber(CountOfEndRewardsToCollect, count);
    for (const Ref<GameObject>& badge : EndRewardBadges) ShowIf(badge, count > 0);
    (count > 0 ? OnEndRewardsToCollect : OnNoEndRewardsToCollect).Invoke();
}

void BattlePassUIController::ShowPrice(const BattlePassManager& pass) {
    const ShopCost& cost = pass.GetPurchasePremiumPassCost();
    ShowNumber(PremiumPassCostText, cost.amount);
    ShowImages(PremiumPassCostImage, cost.currency->icon());
    // Judged once per rebuild. A balance that changes afterwards does not alter the price's look
    // until Rebuild runs again.
    const bool canAfford = PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount);
    (canAfford ? OnCanAffordPassAction : OnCanNotAffordPassAction).Invoke();
}

// Called by Rebuild and then by Update as minutes pass, so a season that ends while the screen is
// open switches over without a rebuild. From then on the season-over event is raised again on each
// call, and its listeners must bear repeats.
void BattlePassUIController::UpdateTimeLeft() {
    if (Pass().IsSeasonOver()) {
        OnLoadSeasonOverAction.Invoke();
        return ShowTimeLeft(SeasonTimeRemaining, "");
    }
    ShowTimeLeft(SeasonTimeRemaining, GameUtils::SpanToTimeStringWithSoon(Pass().GetTimeRemaining()));
}

// Makes the rows in level order, a batch per frame, so that a long pass does not stall one frame.
// With 20 rows it pauses after levels 7 and 14 and makes 15 to 20 in the last stretch. The steps
// after the loop need all rows in place.
Routine BattlePassUIController::BuildRows() {
    Place(EarnedTransitionTemplate, EarnedContainer);
    const BattlePassManager& pass = Pass();
    const int rows = static_cast<int>(pass.GetRewardRowsForCurrentSeason().size());
    for (int level = 1; level <= rows; ++level) {
        AddRow(pass, level);
        // Just the first batch forces a layout, which gives the rows that are seen first their
        // places before the frame ends. Later batches are covered by the forced layout in
        // ScrollToUnearned.
        if (level == kRowsPerFrame) ForceLayout();
        if (level % kRowsPerFrame == 0) co_await NextFrame();
    }
    // Rows are not culled as they are made, so this is the pass that first applies the viewport to
    // the full list.
    ApplyVisibility();
    // Lets OnDidShow scroll from now on. It stays set through later rebuilds.
    isBuilt = true;
    EndRewardObject->SetActive(true);
    ScrollToUnearned();
}

// Adds one level, counted from 1, to the earned or the unearned list, with transitions between
// neighbours. At level 3 of 5, levels 1 to 3 go to the earned list and 4 and 5 to the unearned
// one. The level must lie within the season's rows, as at() throws otherwise.
void BattlePassUIController::AddRow(const BattlePassManager& pass, int level) {
    const int current = pass.GetLevel();
    const BattlePassRewardRow& row = pass.GetRewardRowsForCurrentSeason().at(level - 1);
    // The current level itself counts as earned, matching the current >= level passed to the row
    // below.
    const Ref<RectTransform>& parent = level > current ? UnearnedContainer : EarnedContainer;
    const Ref<BattlePassRowUIController> rowUI =
        Place(RewardRowTemplate->GetObject(), parent)->GetComponent<BattlePassRowUIController>();
    rowUI->GetObject()->SetName("Level" + std::to_string(level));  // So that a script can find a level.
    rowUIControllers.push_back(rowUI);
    rowUI->Initialize(this, ChestInfoPopup, level, current >= level, pass.HasPremium(), row.freeRewardItem,
                      row.freeRewardQuantity, row.premiumRewardItem, row.premiumRewardQuantity);
    // Follows every earned row but the current one. Together with the transition BuildRows places
    // first, level 3 gives: transition, 1, transition, 2, transition, 3.
    if (level < current) Place(EarnedTransitionTemplate, EarnedContainer);
    // Follows every unearned row except that of the maximum level, so the list does not end on a
    // transition. At level 3 of 5 just level 4 gets one.
    if (level > current && level < pass.GetMaxLevel()) Place(UnearnedTransitionTemplate, UnearnedContainer);
}

void BattlePassUIController::ForceLayout() {
    (RewardListContainer ? RewardListContainer : EarnedContainer)->RebuildLayout();
}

/// Rows outside the viewport are faded out and take no touches; none is made or destroyed by scrolling.
void BattlePassUIController::ApplyVisibility(Vec2) {
    // Without a scroll view there is no viewport to compare with, and the rows keep the look they
    // have.
    if (!RewardsScrollJump || !RewardsScrollJump->scrollRect) return;
    const Rect band = RewardsScrollJump->scrollRect->GetComponent<RectTransform>()->ScreenRect();
    for (const Ref<BattlePassRowUIController>& row : rowUIControllers) {
        if (!row) continue;
        const Rect rect = row->Rect()->ScreenRect();
        const auto within = [&band](float y) { return y >= band.Min.y && y <= band.Max.y; };
        // Catches a row taller than the viewport, whose edges both lie outside it. For a band from
        // 100 to 900, a row from 850 to 1000 has an edge inside, a row from 50 to 950 is caught
        // here, and one from 920 to 1050 is hidden.
        const bool spans = rect.Max.y >= band.Max.y && rect.Min.y <= band.Min.y;
        row->SetVisible(within(rect.Min.y) || within(rect.Max.y) || spans);
    }
}

// Brings the start of the unearned list to RewardsScrollOffset. BuildRows calls it when the rows
// are done, and OnDidShow each time the screen has been shown after that.
void BattlePassUIController::ScrollToUnearned() {
    if (!RewardsScrollJump) return;
    // The container's position depends on the height of the earned rows above it, so the layout
    // has to be settled before the jump reads it.
    ForceLayout();
    RewardsScrollJump->SnapTo(UnearnedContainer, RewardsScrollOffset, true);
}

// One button serves two purposes: it collects while end rewards are waiting, and otherwise
// previews the chest. The count is read at the tap, not taken from the last rebuild.
void BattlePassUIController::TapEndReward() {
    if (Pass().GetNumEndRewardsToCollect() > 0) {
        // The count is read again once the collection reports back, because more end rewards may
        // remain. With 3 waiting, the badge stays until the number reaches 0.
        return Pass().CollectEndReward(
            {this, [this] { ShowEndRewardCount(Pass().GetNumEndRewardsToCollect()); }});
    }
    if (const Asset<RewardSO> chest = Pass().GetEndReward()) PreviewEndReward(chest);
}

// Loads the chest first and opens the popup from the callback, so nothing appears until the load
// ends. A failed load is logged and leaves the popup closed.
void BattlePassUIController::PreviewEndReward(const Asset<RewardSO>& chest) {
    if (!ChestInfoPopup) return;
    chest->LoadAsync().Then({this, [this](const Task<Ptr<LoadedReward>>& load) {
                                 if (!load.IsSucceeded())
                                     return GameUtils::LogException(load.Failure(), "Loading the end reward");
                                 ChestInfoPopup->ShowForReward(load.Result(), false, Unowned([] {}), -1);
                             }});
}

// Passed to both purchases as their callback for a balance that is too small. The shop event is
// raised from the dialog's own callback, not when the dialog opens.
void BattlePassUIController::ShowNotEnoughCurrency(Asset<CurrencySO> currency, int amount) {
    GameController::inst->ShowNotEnoughCurrency(currency, amount,
                                                {this, [this] { OnGoingToShopAction.Invoke(); }});
}

void BattlePassUIController::PurchasePremiumBattlePass() {
    Pass().PurchasePremium({this,
                            [this] {
                                // The rebuild comes before the purchase event, so listeners find
                                // the header already showing the premium state. The rows are still
                                // being made at that point.
                                Rebuild();
                                OnPremiumPassPurchasedAction.Invoke();
                            }},
                           {this, &BattlePassUIController::ShowNotEnoughCurrency});
}

void BattlePassUIController::PurchaseNextLevel() {
    Pass().PurchaseNextLevel({this,
                              [this] {
                                  Rebuild();
                                  OnLevelPurchasedAction.Invoke();
                              }},
                             {this, &BattlePassUIController::ShowNotEnoughCurrency});
}

void BattlePassUIController::MarkUpsellSeen() {
    Pass().MarkUpsellSeen();
}

// Handles the first opening of the pass: it raises the first-open event, offers the premium pass
// where that makes sense, and then records the pass as seen so that later openings skip all this.
void BattlePassUIController::OnWillShow() {
    // The guidance's first reward step leaves the pass unseen, so that its first opening comes after it.
    const bool isFirstRewardStep =
        TutorialStateManager::inst && TutorialStateManager::inst->GetCurrentPriorityStep() ==
                                          TutorialStateManager::TutorialStep::FirstBattlePassNotCollected;
    if (Pass().HasSeenPass() || isFirstRewardStep) return;
    OnFirstOpenAction.Invoke();
    // An ended season has nothing left to sell.
    if (!Pass().HasPremium() && !Pass().IsSeasonOver()) OnShowUpsellAction.Invoke();
    Pass().MarkPassSeen();
}

// An opening before the first build has finished does not scroll here, since BuildRows scrolls by
// itself at its end.
void BattlePassUIController::OnDidShow() {
    if (isBuilt) ScrollToUnearned();
}

void BattlePassUIController::Update() {
    if (PlayerManager::inst->GetCurrentTier() < 2) return;
    const std::int64_t minute = CurrentMinute();
    // Limits the refresh to once per minute of server time, though this runs every frame.
    // lastMinute starts at -1, so the first pass through here refreshes the text.
    if (minute == lastMinute) return;
    lastMinute = minute;
    UpdateTimeLeft();
}

// A level's row.

VM_DESCRIBE(BattlePassRowUIController, PCGBehaviour) {
    VM_FIELDS(LevelTexts, FreeObject, FreeController, PremiumObject, PremiumController, OnEarned, OnUnearned,
              OnEarnedUE, OnUnearnedUE);
}

// Reuses a CanvasGroup that is already on the row and adds one if there is none. SetVisible fades
// through it.
void BattlePassRowUIController::OnCreate() {
    fadeGroup = GetComponent<CanvasGroup>();
    if (!fadeGroup) fadeGroup = GetObject()->AddComponent<CanvasGroup>();
}

// Hands each reward to its cell and marks the row itself. A missing item hides its side and leaves
// that cell uninitialized, so a level may offer one reward or none.
void BattlePassRowUIController::Initialize(
    const Ref<BattlePassUIController>& screen, const Ref<ChestInfoUIController>& chestPopup, int level,
    bool earned, bool premiumOwned, const Asset<IDisplayableRewardLoadable>& freeItem, int freeQuantity,
    const Asset<IDisplayableRewardLoadable>& premiumItem, int premiumQuantity) {
    ShowNumber(LevelTexts, level);
    ShowIf(FreeObject, static_cast<bool>(freeItem));
    if (freeItem && FreeController)
        FreeController->Initialize(screen, chestPopup, freeItem, freeQuantity, level, earned, false,
                                   premiumOwned);
    ShowIf(PremiumObject, static_cast<bool>(premiumItem));
    if (premiumItem && PremiumController) {
        // A premium reward is earned when the level is reached and the pass is owned. For a player
        // at level 5 without the pass, level 3 has an earned free cell and an unearned, locked
        // premium cell, while the row itself still counts as earned.
        PremiumController->Initialize(screen, chestPopup, premiumItem, premiumQuantity, level,
                                      earned && premiumOwned, true, premiumOwned);
    }
    if (earned) {
        OnEarned.Invoke();
        OnEarnedUE.Invoke();
    } else {
        OnUnearned.Invoke();
        OnUnearnedUE.Invoke();
    }
}

// The row stays active and keeps its place in the layout; it merely turns transparent and lets
// touches through. Deactivating it could shift the other rows during a scroll.
void BattlePassRowUIController::SetVisible(bool isVisible) {
    // The group is set in OnCreate, so a call before that changes nothing.
    if (!fadeGroup) return;
    fadeGroup->SetAlpha(isVisible ? 1 : 0);
    fadeGroup->SetInteractable(isVisible);
    fadeGroup->BlocksTouches = isVisible;
}

Ref<RectTransform> BattlePassRowUIController::Rect() const {
    return GetComponent<RectTransform>();
}

// A reward cell.

VM_DESCRIBE(BattlePassRewardUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableRewardUIController, CollectButton, OnEarned, OnUnearned, OnCollected,
              OnPremiumLocked, OnPremiumUnlocked, OnUnearnedTapPlayMore, OnUnearnedTapUnlockPremium,
              OnTapAlreadyCollected, OnEarnedUE, OnUnearnedUE, OnCollectedUE, OnPremiumLockedUE,
              OnPremiumUnlockedUE, OnUnearnedTapPlayMoreUE, OnUnearnedTapUnlockPremiumUE,
              OnTapAlreadyCollectedUE);
}

void BattlePassRewardUIController::OnCreate() {
    if (CollectButton) CollectButton->OnClick.Add({this, &BattlePassRewardUIController::Tap});
}

// Raises an event and its UE counterpart together, in that order, so the two lists cannot drift
// apart. Callers have to pass a matching pair.
void BattlePassRewardUIController::Fire(BetterEvent BattlePassRewardUIController::* event,
                                        BetterEvent BattlePassRewardUIController::* twin) {
    (this->*event).Invoke();
    (this->*twin).Invoke();
}

// Keeps what Tap needs later, then raises the events for the cell's state. The first group tells
// earned, unearned or collected; a premium cell also gets locked or unlocked on top, so two pairs
// can be raised for one cell.
void BattlePassRewardUIController::Initialize(const Ref<BattlePassUIController>& screen,
                                              const Ref<ChestInfoUIController>& chestPopup,
                                              const Asset<IDisplayableRewardLoadable>& item, int quantity,
                                              int rewardLevel, bool earned, bool premium, bool premiumOwned) {
    using Self = BattlePassRewardUIController;
    level = rewardLevel;
    isPremium = premium;
    isEarned = earned;
    reward = item;
    chestInfoPopup = chestPopup;
    battlePassUIController = screen;
    ShowReward(quantity);
    if (!earned) {
        Fire(&Self::OnUnearned, &Self::OnUnearnedUE);
    } else if (!premium || premiumOwned) {
        // Asked for earned cells alone, and for this level and side separately, since the free and
        // premium rewards of a level are collected independently.
        const bool collected = Pass().IsCurrentSeasonRewardCollected(level, isPremium);
        collected ? Fire(&Self::OnCollected, &Self::OnCollectedUE) : Fire(&Self::OnEarned, &Self::OnEarnedUE);
    }
    if (premium) {
        premiumOwned ? Fire(&Self::OnPremiumUnlocked, &Self::OnPremiumUnlockedUE)
                     : Fire(&Self::OnPremiumLocked, &Self::OnPremiumLockedUE);
    }
}

/// A definition that can be shown as it is needs no load.
void BattlePassRewardUIController::ShowReward(int quantity) {
    if (!DisplayableRewardUIController) return;
    // Taken where the definition is itself displayable, and the cell is filled immediately.
    // Otherwise the picture arrives when the load below completes; if that fails, the widget is
    // left as it was.
    if (const auto shown = reward.As<const IDisplayableItem>())
        return DisplayableRewardUIController->Initialize(shown.Share(), quantity);
    DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(reward).Then(
        {this, [this, quantity](const Task<Ptr<ILoadedDisplayableReward>>& load) {
             if (load.IsSucceeded()) DisplayableRewardUIController->Initialize(load.Result(), quantity);
         }});
}

// Decides by the first case that fits: already collected, ready to collect, a chest to look into,
// and last a hint about what is missing.
void BattlePassRewardUIController::Tap() {
    using Self = BattlePassRewardUIController;
    // Must come before the earned check: isEarned dates from Initialize and remains true after
    // collecting, so a second tap would otherwise ask to collect again.
    if (Pass().IsCurrentSeasonRewardCollected(level, isPremium))
        return Fire(&Self::OnTapAlreadyCollected, &Self::OnTapAlreadyCollectedUE);
    if (isEarned) return Pass().CollectReward(level, isPremium, {this, &Self::AfterCollection});
    if (const Asset<RewardSO> chest = reward.As<const RewardSO>(); chest && chestInfoPopup)
        return PreviewChest(chest);
    // A free reward, or a premium one with the pass owned, just needs more levels. A premium
    // reward without the pass leads to the unlock hint instead, even if its level has been
    // reached.
    const bool canPlayForIt = !isPremium || Pass().HasPremium();
    canPlayForIt ? Fire(&Self::OnUnearnedTapPlayMore, &Self::OnUnearnedTapPlayMoreUE)
                 : Fire(&Self::OnUnearnedTapUnlockPremium, &Self::OnUnearnedTapUnlockPremiumUE);
}

void BattlePassRewardUIController::PreviewChest(const Asset<RewardSO>& chest) {
    chest->LoadAsync().Then({this, [this](const Task<Ptr<LoadedReward>>& load) {
                                 if (!load.IsSucceeded())
                                     return GameUtils::LogException(load.Failure(),
                                                                    "Loading a season pass chest");
                                 chestInfoPopup->ShowForReward(load.Result(), isPremium, Unowned([] {}), -1);
                             }});
}

// Marks this one cell as collected without rebuilding the screen, so the scroll position is kept.
// During the pass tutorial it also closes the screen.
void BattlePassRewardUIController::AfterCollection() {
    Fire(&BattlePassRewardUIController::OnCollected, &BattlePassRewardUIController::OnCollectedUE);
    // The guidance goes on from the menu.
    if (!TutorialStateManager::inst || !TutorialStateManager::inst->IsInBattlePassTutorial() ||
        !battlePassUIController)
        return;
    if (const Ref<View> view = battlePassUIController->GetComponent<View>()) view->Hide();
}

// The buy-level popup.

VM_DESCRIBE(BattlePassPurchaseNextUIController, PCGBehaviour) {
    VM_FIELDS(NextLevelTexts, CurrentLevelTexts, CostImage, CostText, OnCanAffordAction,
              OnCanNotAffordAction);
    VM_ACTIONS(MarkViewAsShown);
}

// Listens from creation to destruction rather than while enabled, so a change of currency also
// updates the price state of a popup that is not showing.
void BattlePassPurchaseNextUIController::OnCreate() {
    EventManager::StartListening("CurrenciesUpdated", {this, &BattlePassPurchaseNextUIController::Rebuild});
}

void BattlePassPurchaseNextUIController::OnDestroy() {
    EventManager::StopListening("CurrenciesUpdated", {this, &BattlePassPurchaseNextUIController::Rebuild});
}

void BattlePassPurchaseNextUIController::MarkViewAsShown() {
    Rebuild();
}

// Shows the step from the current level to the one above it, for example 4 to 5, with its price.
// It runs on each currency update and when the view is marked as shown, since the level may have
// changed in between.
void BattlePassPurchaseNextUIController::Rebuild() {
    const BattlePassManager& pass = Pass();
    const ShopCost& cost = pass.GetPurchaseNextLevelCost();
    ShowNumber(NextLevelTexts, pass.GetLevel() + 1);
    ShowNumber(CurrentLevelTexts, pass.GetLevel());
    ShowSprite(CostImage, cost.currency->icon());
    ShowNumber(CostText, cost.amount);
    (PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount) ? OnCanAffordAction
                                                                      : OnCanNotAffordAction)
        .Invoke();
}

// The banner of the menus.

VM_DESCRIBE(BattlePassHUDUIController, PCGBehaviour) {
    VM_FIELDS(TitleTexts, SubtitleTexts, SeasonTimeRemaining, BannerHeroImages, BannerBackgroundImages,
              CurrentTokensTexts, TokensToNextTexts, NextLevelTexts, CurrentLevelTexts, TokenProgressBars,
              CountOfRewardsToCollect, RewardBadges, PremiumPassCostImage, PremiumPassCostText,
              OnLoadFreeModeAction, OnLoadPremiumModeAction, OnLoadMaxLevelAction, OnLoadSeasonOverAction,
              OnRewardsToCollect, OnNoRewardsToCollect);
}

// Updates are missed while the banner is disabled, so it draws itself afresh each time it is
// enabled.
void BattlePassHUDUIController::OnEnable() {
    EventManager::StartListening(BattlePassManager::EVENT_BATTLE_PASS_UPDATED,
                                 {this, &BattlePassHUDUIController::Rebuild});
    Rebuild();
}

void BattlePassHUDUIController::OnDisable() {
    EventManager::StopListening(BattlePassManager::EVENT_BATTLE_PASS_UPDATED,
                                {this, &BattlePassHUDUIController::Rebuild});
}

// Writes everything the banner shows in one go, on enabling and on each pass update. Unlike the
// screen it has no timer of its own, so the remaining time changes just when this runs.
void BattlePassHUDUIController::Rebuild() {
    const BattlePassManager& pass = Pass();
    ShowImages(BannerBackgroundImages, pass.GetCurrentSeasonBackgroundSprite());
    ShowImages(BannerHeroImages, pass.GetCurrentSeasonHeroSprite());
    for (const Ref<Label>& text : TitleTexts) ShowText(text, pass.GetCurrentSeasonTitle());
    for (const Ref<Label>& text : SubtitleTexts) ShowText(text, pass.GetCurrentSeasonSubtitle());
    // Counts the rewards waiting to be collected, whereas the screen's badge counts end rewards.
    const int count = pass.GetNumRewardsToCollect();
    ShowNumber(CountOfRewardsToCollect, count);
    for (const Ref<GameObject>& badge : RewardBadges) ShowIf(badge, count > 0);
    (count > 0 ? OnRewardsToCollect : OnNoRewardsToCollect).Invoke();
    ShowNumber(CurrentTokensTexts, pass.GetTokens());
    ShowNumber(TokensToNextTexts, pass.GetTokensToNext());
    ShowNumber(NextLevelTexts, pass.GetNextLevel());
    ShowNumber(CurrentLevelTexts, pass.GetLevel());
    ShowTokenProgress(TokenProgressBars, pass.GetTokens(), pass.GetTokensToNext());
    ShowNumber(PremiumPassCostText, pass.GetPurchasePremiumPassCost().amount);
    ShowImages(PremiumPassCostImage, pass.GetPurchasePremiumPassCost().currency->icon());
    if (pass.IsMaxLevel()) OnLoadMaxLevelAction.Invoke();
    (pass.HasPremium() ? OnLoadPremiumModeAction : OnLoadFreeModeAction).Invoke();
    ShowTimeLeft(SeasonTimeRemaining, GameUtils::SpanToTimeStringWithSoon(pass.GetTimeRemaining()));
    // Comes after the time text is written, so that the empty string replaces it once the season
    // has ended.
    if (pass.IsSeasonOver()) {
        OnLoadSeasonOverAction.Invoke();
        ShowTimeLeft(SeasonTimeRemaining, "");
    }
}

}  // namespace vm
