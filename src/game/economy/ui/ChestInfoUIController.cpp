/*
 * Fills a popup with a chest's picture, title, tier and contents, and with a footer that fits how
 * it was opened. The Show methods store their input with Take, draw it with Rebuild and then open
 * the popup with ShowAndLayOut; Rebuild reads what Take stored, so that order matters. Contents
 * come from the loot rolls of the previewed chests, and rolls with the same element template are
 * added up in one ChestElementUIController. While the state is Hurry, Update refreshes the
 * countdown and gem price until the chest can be opened.
 */
#include "game/economy/ui/ChestInfoUIController.h"

#include <cfloat>

#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/tournament/WeeklyTournamentManager.h"

namespace vm {
namespace {

constexpr const char* kGems = "Gems";
// The layout settles over a few frames once the elements are in.
constexpr float kFirstLayoutDelay = 0.05f;
constexpr float kSecondLayoutDelay = 0.12f;
constexpr float kSlotSecondLayoutDelay = 0.1f;
constexpr float kSlotSectionsLayoutDelay = 1;

/// In single precision, rounded half away from zero.
int Scaled(float multiplier, int quantity) {
    // For example, 1.5 times 3 is 4.5 and becomes 5; a plain cast would cut it to 4.
    return static_cast<int>(std::lround(multiplier * static_cast<float>(quantity)));
}

// How many minutes of waiting one gem pays for. UpdateGemCost divides by it, so it has to be above
// zero.
int GemToMinutes() {
    return PlayerManager::inst->uiConfig->Costs->gemToMinutes;
}

}  // namespace

VM_ENUM(ChestElementUIController::ElementCategoryType, Promo, Guaranteed, ChanceTo);

VM_DESCRIBE(ChestElementUIController, PCGBehaviour) {
    VM_FIELDS(ElementCategory, FixedValueContainer, ValueRangeContainer, MinQuantityTexts, MaxQuantityTexts);
}

// Finds the smallest and largest multiplier that one draw from the table can give. Nested tables
// are followed and their range is scaled by the entry's own multiplier: items at 1 and 3 beside a
// nested table of 1 to 4 at multiplier 2 give 1 to 8. A table must not contain itself, directly or
// through others, or the recursion would not end.
std::pair<float, float> ChestElementUIController::MultiplierRange(const LootTableSO& table) {
    float low = FLT_MAX;
    float high = 0;
    bool hasEntry = false;
    for (const LootRoll& roll : table.rolls()) {
        // An entry without weight cannot be drawn, so it must not widen the range.
        if (roll.weight <= 0) continue;
        // An entry without an item stays at zero and pulls the low end down to 0: beside an item
        // at 2, the range is 0 to 2.
        std::pair<float, float> range{0, 0};
        if (const auto nested = roll.itemObject.As<LootTableSO>()) {
            const auto [nestedLow, nestedHigh] = MultiplierRange(*nested);
            range = {nestedLow * roll.mult, nestedHigh * roll.mult};
        } else if (roll.itemObject) {
            range = {roll.mult, roll.mult};
        }
        low = std::min(low, range.first);
        high = std::max(high, range.second);
        hasEntry = true;
    }
    // With nothing to draw, low would still be FLT_MAX, which Scaled could not turn into an int.
    return hasEntry ? std::pair{low, high} : std::pair{0.f, 0.f};
}

void ChestElementUIController::Initialize(const Asset<LootTableSO>& table, int minQuantity, int maxQuantity) {
    // AddValue only adds to the totals, so a new element has to start from zero.
    minValue = 0;
    maxValue = 0;
    AddValue(table, minQuantity, maxQuantity);
}

// Widens the element by one more roll. Multipliers 1 to 2 with quantities 10 to 20 give 10 to 40;
// a further roll of exactly 5 at multiplier 1 makes it 15 to 45. Each roll is rounded before it is
// added.
void ChestElementUIController::AddValue(const Asset<LootTableSO>& table, int minQuantity, int maxQuantity) {
    const auto [low, high] = MultiplierRange(*table);
    minValue += Scaled(low, minQuantity);
    maxValue += Scaled(high, maxQuantity);
    Rebuild();
}

void ChestElementUIController::Rebuild() {
    // Exactly one of the containers shows. Both sets of texts are filled either way, so the fixed
    // container can use either number.
    ShowIf(FixedValueContainer, minValue == maxValue);
    ShowIf(ValueRangeContainer, minValue != maxValue);
    ShowNumber(MinQuantityTexts, minValue);
    ShowNumber(MaxQuantityTexts, maxValue);
}

VM_ENUM(ChestInfoUIController::ChestState, None, Open, OpenNow, Hurry, StartUnlock, Purchase, Claim,
        CantClaim);

// ParentPopup and ContentRoot are used without a null check, so they are required. The section
// roots and UnlockProgress are tested before use and may be left out.
VM_DESCRIBE(ChestInfoUIController, PCGBehaviour) {
    VM_REQUIRED(ParentPopup, ContentRoot);
    VM_FIELDS(ConfirmButtons, ChestImage, ChestTier, ChestTitle, CannotAffordScrim, OnCanAfford,
              OnCannotAfford, OnChestSlotShow, OnShopShow, OnQuestShow, OnFreePassShow,
              OnPurchasedPremiumPassShow, OnUnpurchasedPremiumPassShow, OnGenericShow, StartUnlockContainer,
              UnlockTime, OpenNowContainer, OpenNowCostIcon, OpenNowCostAmountText, HurryContainer,
              HurryCostIcon, HurryCostAmountText, UnlockTimeRemaining, UnlockProgress, CarrotContainer,
              CarrotObjects, PurchaseContainer, PurchaseCostIcon, PurchaseCostAmountText, OpenableContainer,
              ClaimContainer, CantClaimContainer, PromoContentSection, PromoContentRoot,
              GuaranteedContentSection, GuaranteedContentRoot, ChanceToContentSection, ChanceToContentRoot);
    VM_ACTIONS(Hide);
}

void ChestInfoUIController::OnCreate() {
    for (const Ref<Button>& button : ConfirmButtons)
        button->OnClick.Add({this, &ChestInfoUIController::Confirm});
    // Removes whatever children the roots start with, as ShowContents takes any child as a sign
    // that the section has contents.
    for (const Ref<GameObject>& root : {PromoContentRoot, GuaranteedContentRoot, ChanceToContentRoot}) {
        if (root) root->DestroyChildren();
    }
    ContentRoot->RebuildLayout();
}

// A tier given by the caller wins when it is above zero. Otherwise the running tournament's tier
// is used, and 0 when there is no player or tournament manager.
int ChestInfoUIController::TournamentTier() const {
    if (tournamentTier > 0) return tournamentTier;
    const Ptr<WeeklyTournamentManager> tournament =
        PlayerManager::inst ? PlayerManager::inst->GetWeeklyTournamentManager() : nullptr;
    return tournament ? tournament->CurrentTier : 0;
}

void ChestInfoUIController::ShowForInfo(Ptr<const LoadedReward> chest, int newTournamentTier) {
    // The list copies the pointer before Take is handed the chest by move; built afterwards, it
    // would copy a moved-from pointer. The other Show methods keep the same order.
    std::vector<Ptr<const LoadedReward>> previews{chest};
    Take(std::move(chest), std::move(previews), ChestState::None,
         PlayerManager::inst->GetCurrentTierHighest(), newTournamentTier, {});
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSecondLayoutDelay});
}

// The picture and title come from the bundle itself, while the contents are those of all its
// previews, added together by element.
void ChestInfoUIController::ShowForBundle(Ptr<const LoadedReward> bundle, int newTournamentTier) {
    std::vector<Ptr<const LoadedReward>> previews(bundle->BundlePreviews.begin(),
                                                  bundle->BundlePreviews.end());
    // A bundle that names no other chests to preview is one chest, whose own contents are what it holds:
    // without them the information would show nothing at all.
    if (previews.empty()) previews.push_back(bundle);
    Take(std::move(bundle), std::move(previews), ChestState::None,
         PlayerManager::inst->GetCurrentTierHighest(), newTournamentTier, {});
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSecondLayoutDelay});
}

void ChestInfoUIController::ShowForPurchase(Ptr<const LoadedReward> chest, int newTier,
                                            Ptr<const LoadedCurrency> costCurrency, int amount,
                                            Action onConfirm, bool isQuest, int newTournamentTier) {
    std::vector<Ptr<const LoadedReward>> previews{chest};
    Take(std::move(chest), std::move(previews), ChestState::Purchase, newTier, newTournamentTier,
         std::move(onConfirm));
    (isQuest ? OnQuestShow : OnShopShow).Invoke();
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSecondLayoutDelay});
    // Without a currency the icon is left as it was and the price counts as one that cannot be
    // afforded.
    if (costCurrency) ShowSprite(PurchaseCostIcon, costCurrency->displayIcon());
    ShowNumber(PurchaseCostAmountText, amount);
    // What the price is paid in decides, not gems alone.
    SetAffordability(costCurrency && PlayerManager::inst->CanAffordAmount(costCurrency->name(), amount));
}

// Shows the chest as one that cannot be claimed yet, and raises one of three events: free pass,
// premium pass owned, or premium pass not owned. Whether the player has premium is asked only for
// a premium reward.
void ChestInfoUIController::ShowForReward(Ptr<const LoadedReward> chest, bool isPremium, Action onConfirm,
                                          int newTournamentTier) {
    std::vector<Ptr<const LoadedReward>> previews{chest};
    Take(std::move(chest), std::move(previews), ChestState::CantClaim,
         PlayerManager::inst->GetCurrentTierHighest(), newTournamentTier, std::move(onConfirm));
    if (!isPremium) {
        OnFreePassShow.Invoke();
    } else {
        (PlayerManager::inst->GetBattlePassManager()->HasPremium() ? OnPurchasedPremiumPassShow
                                                                   : OnUnpurchasedPremiumPassShow)
            .Invoke();
    }
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSecondLayoutDelay});
}

// Works like ShowForReward, but raises the quest event and does not look at the battle pass.
void ChestInfoUIController::ShowForPassReward(Ptr<const LoadedReward> chest, Action onConfirm,
                                              int newTournamentTier) {
    std::vector<Ptr<const LoadedReward>> previews{chest};
    Take(std::move(chest), std::move(previews), ChestState::CantClaim,
         PlayerManager::inst->GetCurrentTierHighest(), newTournamentTier, std::move(onConfirm));
    OnQuestShow.Invoke();
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSecondLayoutDelay});
}

void ChestInfoUIController::ShowForChestSlot(ChestState mode, Ptr<const LoadedReward> chest, int newTier,
                                             Action onConfirm, int slotIndex, double newCollectTime,
                                             int newTournamentTier) {
    std::vector<Ptr<const LoadedReward>> previews{chest};
    Take(std::move(chest), std::move(previews), mode, newTier, newTournamentTier, std::move(onConfirm));
    // These must be set before Rebuild: the slot marker reads the index, and in the Hurry state
    // the footer works out the price from the collect time. Take leaves them alone.
    slotNdx = slotIndex;
    collectTime = newCollectTime;
    // Lets the next Update refresh at once, not after what is left of an earlier chest's second.
    timeToUpdate = 0;
    OnChestSlotShow.Invoke();
    Rebuild();
    ShowAndLayOut({kFirstLayoutDelay, kSlotSecondLayoutDelay});
    GameOperationsDirector::inst->DelayedAction(ParentPopup->GetObject(), kSlotSectionsLayoutDelay,
                                                {this, &ChestInfoUIController::LayOutSections});
}

void ChestInfoUIController::Hide() {
    ParentPopup->Hide();
    // The state has to leave Hurry along with the reward: Update would otherwise reach
    // UpdateGemCost, which reads the reward without a null check.
    showState = ChestState::None;
    reward = nullptr;
    rewardPreviews.clear();
}

void ChestInfoUIController::Confirm() {
    // The copy keeps the callback alive while it runs, even if it opens another chest here and
    // Take replaces confirmCallback.
    const Action onConfirm = confirmCallback;
    if (onConfirm) onConfirm();
    ParentPopup->Hide();
    showState = ChestState::None;
}

// Only stores; nothing on screen changes until Rebuild. The slot index and collect time are not
// part of it, and ShowForChestSlot sets them itself.
void ChestInfoUIController::Take(Ptr<const LoadedReward> chest, std::vector<Ptr<const LoadedReward>> previews,
                                 ChestState mode, int newTier, int newTournamentTier, Action onConfirm) {
    reward = std::move(chest);
    rewardPreviews = std::move(previews);
    showState = mode;
    tier = newTier;
    tournamentTier = newTournamentTier;
    confirmCallback = std::move(onConfirm);
}

// Opens the popup first, then schedules one layout pass for each delay, all from this call: with
// 0.05 and 0.12 the second pass does not wait for the first.
void ChestInfoUIController::ShowAndLayOut(std::initializer_list<float> layoutDelays) {
    ParentPopup->Show();
    for (const float delay : layoutDelays) {
        GameOperationsDirector::inst->DelayedAction(ParentPopup->GetObject(), delay,
                                                    {this, [this] { ContentRoot->RebuildLayout(); }});
    }
}

// Draws everything from the stored state, so a reward must have been taken. Old elements go first,
// because ShowContents only adds new ones.
void ChestInfoUIController::Rebuild() {
    for (const Ref<GameObject>& root : {PromoContentRoot, GuaranteedContentRoot, ChanceToContentRoot}) {
        if (root) root->DestroyChildren();
    }
    ShowSprite(ChestImage, reward->displayIconReward());
    const Asset<TierSO> tierConfig = PlayerManager::inst->GetTierSOFromTier(tier);
    // An unknown tier clears the text, so the subtitle of an earlier chest does not remain.
    ShowText(ChestTier, tierConfig ? tierConfig->displaySubtitle() : "");
    ShowText(ChestTitle, reward->displayTitle());
    ShowFooter();
    ShowSlotMarker();
    ShowContents();
}

// Hides all footers before showing the one for the state, so none is left from an earlier opening.
// None shows no footer and only raises the generic event. Hurry can end up as Open within this
// call, when UpdateGemCost finds that the time has passed.
void ChestInfoUIController::ShowFooter() {
    for (const Ref<GameObject>& footer :
         {StartUnlockContainer, PurchaseContainer, OpenNowContainer, HurryContainer, OpenableContainer,
          ClaimContainer, CantClaimContainer}) {
        ShowIf(footer, false);
    }
    switch (showState) {
        case ChestState::None: return OnGenericShow.Invoke();
        case ChestState::Open: return ShowIf(OpenableContainer, true);
        case ChestState::OpenNow: ShowIf(OpenNowContainer, true); return UpdateGemCost();
        case ChestState::Hurry: ShowIf(HurryContainer, true); return UpdateGemCost();
        case ChestState::StartUnlock: {
            ShowIf(StartUnlockContainer, true);
            // The unlock has not begun, so the time remaining is the full duration and both texts
            // show the same.
            const std::string duration = GameUtils::SpanToTimeString(reward->Config->unlockTimeSeconds);
            ShowText(UnlockTime, duration);
            return ShowText(UnlockTimeRemaining, duration);
        }
        case ChestState::Purchase: return ShowIf(PurchaseContainer, true);
        case ChestState::Claim: return ShowIf(ClaimContainer, true);
        case ChestState::CantClaim: return ShowIf(CantClaimContainer, true);
    }
}

// Marks the slot that the chest sits in: index 2 shows only the third marker, and an index outside
// the list shows none. States that belong to no slot hide the whole container.
void ChestInfoUIController::ShowSlotMarker() {
    const bool isSlotless = showState == ChestState::Purchase || showState == ChestState::Claim ||
                            showState == ChestState::CantClaim;
    ShowIf(CarrotContainer, !isSlotless);
    if (isSlotless) return;
    for (int index = 0; index < std::ssize(CarrotObjects); ++index)
        ShowIf(CarrotObjects[index], index == slotNdx);
}

void ChestInfoUIController::ShowContents() {
    // Shared by all previewed chests and both kinds of roll, so that a template appears once: 10
    // to 20 from one chest and 5 from another become a single 15 to 25.
    std::map<std::string, Ref<ChestElementUIController>, std::less<>> elements;
    for (const Ptr<const LoadedReward>& chest : rewardPreviews) {
        if (!chest) continue;
        AddRolls(chest->GetRollsForTier(tier), elements);
        AddRolls(chest->GetRollsForTournamentTier(TournamentTier()), elements);
    }
    for (const auto& [section, root] : {std::pair{PromoContentSection, PromoContentRoot},
                                        {GuaranteedContentSection, GuaranteedContentRoot},
                                        {ChanceToContentSection, ChanceToContentRoot}}) {
        // Hides a section that got no element, so that no empty section remains.
        ShowIf(section, root && root->ChildCount() > 0);
    }
    LayOutSections();
}

void ChestInfoUIController::AddRolls(
    const std::vector<Ptr<LoadedTableRoll>>& rolls,
    std::map<std::string, Ref<ChestElementUIController>, std::less<>>& elements) {
    for (const Ptr<LoadedTableRoll>& roll : rolls) {
        // A table without an element template has nothing to be drawn with, so its roll is left
        // out of the display.
        if (!roll || !roll->Table || !roll->Table->ChestElementTemplate()) continue;
        const Template<GameObject> elementTemplate = roll->Table->ChestElementTemplate();
        const RewardSO::TableRoll& config = *roll->Config;
        // The template's name is the key, so two templates with the same name would share one
        // element.
        if (const auto found = elements.find(elementTemplate->Name()); found != elements.end()) {
            found->second->AddValue(roll->Table->Config, config.min, config.max);
            continue;
        }
        // The category is read from the template, because the parent has to be known before the
        // instance is made.
        const auto element = elementTemplate->GetComponent<ChestElementUIController>();
        const Ref<GameObject> root = element ? RootFor(element->ElementCategory) : nullptr;
        if (!root) Log::Error("Chest element {} has no section to go in", elementTemplate->Name());
        const Ref<GameObject> made = Instantiate(elementTemplate, root);
        // Resets the transform under the new parent, so the element's size and place do not depend
        // on what the template was saved with.
        made->SetLocalScale(Vec3(1));
        made->SetLocalRotation(Quat(1, 0, 0, 0));
        made->SetLocalPosition(Vec3(0));
        made->SetActive(true);
        const auto madeElement = made->GetComponent<ChestElementUIController>();
        if (!madeElement) continue;
        madeElement->Initialize(roll->Table->Config, config.min, config.max);
        elements.emplace(elementTemplate->Name(), madeElement);
    }
}

// The result is null when the root for that category is not set, as well as for a value outside
// the enum.
Ref<GameObject> ChestInfoUIController::RootFor(ChestElementUIController::ElementCategoryType category) const {
    using enum ChestElementUIController::ElementCategoryType;
    switch (category) {
        case Promo: return PromoContentRoot;
        case Guaranteed: return GuaranteedContentRoot;
        case ChanceTo: return ChanceToContentRoot;
    }
    return nullptr;
}

// Sections come first and ContentRoot last, so that the outer layout works from the sections' new
// sizes.
void ChestInfoUIController::LayOutSections() const {
    for (const Ref<GameObject>& section :
         {PromoContentSection, GuaranteedContentSection, ChanceToContentSection}) {
        if (!section) continue;
        if (const auto layout = section->GetComponent<RectTransform>()) layout->RebuildLayout();
    }
    ContentRoot->RebuildLayout();
}

// Refreshes about once a second, and only while a countdown runs. The timer restarts at 1 without
// carrying over the excess; this adds no error to the countdown, which is worked out from the
// server time on each refresh.
void ChestInfoUIController::Update() {
    if (showState != ChestState::Hurry) return;
    timeToUpdate -= Time::Delta();
    if (timeToUpdate > 0) return;
    timeToUpdate = 1;
    UpdateGemCost();
}

// Works out the gem price for OpenNow and Hurry. OpenNow charges for the full unlock time, Hurry
// for what is left of it.
void ChestInfoUIController::UpdateGemCost() {
    const int unlockSeconds = reward->Config->unlockTimeSeconds;
    int cost = 0;
    std::string remainingText;
    if (showState == ChestState::OpenNow) {
        // Started blocks are charged in full. At 10 minutes per gem, 10800 seconds are 180 minutes
        // and cost 18 gems, and 10860 seconds cost 19. The floats keep the divisions from dropping
        // the fraction before it is rounded up.
        cost = static_cast<int>(
            std::ceil(static_cast<float>(unlockSeconds) / 60.f / static_cast<float>(GemToMinutes())));
    } else {
        const double now = PlayerManager::inst->ServerTimeInSeconds();
        // Once the time has come, the footer is swapped in place and the price is no longer
        // updated. The new state also stops Update from coming here again.
        if (now >= collectTime) {
            showState = ChestState::Open;
            ShowIf(HurryContainer, false);
            ShowIf(OpenableContainer, true);
            return;
        }
        // The extra second keeps the countdown at 1 or more until the chest opens: with 0.4
        // seconds to go it is 1.4.
        const double remaining = collectTime - now + 1;
        remainingText = GameUtils::SpanToTimeString(remaining);
        cost = static_cast<int>(std::ceil(remaining / 60 / GemToMinutes()));
        if (UnlockProgress) {
            UnlockProgress->SetMax(static_cast<float>(unlockSeconds));
            // The bar shows the time that has passed: of 3600 seconds with 901 remaining, it
            // stands at 2699.
            UnlockProgress->SetValueInstantly(static_cast<float>(unlockSeconds - remaining));
        }
    }
    // Both price texts are written, whichever footer shows. In OpenNow the remaining time is
    // empty, which clears the text of an earlier countdown.
    ShowNumber(HurryCostAmountText, cost);
    ShowNumber(OpenNowCostAmountText, cost);
    ShowText(UnlockTimeRemaining, remainingText);
    // Checked on each refresh, since the price falls with time and can come within the player's
    // reach while the popup is open.
    SetAffordability(PlayerManager::inst->CanAffordAmount(kGems, cost));
}

// The event is raised on each call and not only on a change, so during a countdown its listeners
// hear it about once a second.
void ChestInfoUIController::SetAffordability(bool canAfford) {
    for (const Ref<GameObject>& scrim : CannotAffordScrim) ShowIf(scrim, !canAfford);
    (canAfford ? OnCanAfford : OnCannotAfford).Invoke();
}

}  // namespace vm
