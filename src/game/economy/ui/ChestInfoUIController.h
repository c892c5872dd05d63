// What a chest can hold, shown before the player gets it. The popup is reused: every show replaces what it
// held, and it holds the chests that it shows until it is hidden, shows others or is destroyed.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class Image;
class Label;
class LoadedCurrency;
class LoadedReward;
class LootTableSO;
class Popup;
class ProgressBar;
class RectTransform;

/// One kind of content of a chest: a fixed amount, or a range, summed over every roll that shows it.
class ChestElementUIController : public PCGBehaviour {
public:
    enum class ElementCategoryType { Promo = 0, Guaranteed = 1, ChanceTo = 2 };

    ElementCategoryType ElementCategory = ElementCategoryType::Guaranteed;
    Ref<GameObject> FixedValueContainer;
    Ref<GameObject> ValueRangeContainer;
    std::vector<Ref<Label>> MinQuantityTexts;
    std::vector<Ref<Label>> MaxQuantityTexts;

    void Initialize(const Asset<LootTableSO>& table, int minQuantity, int maxQuantity);
    void AddValue(const Asset<LootTableSO>& table, int minQuantity, int maxQuantity);
    int MinValue() const { return minValue; }
    int MaxValue() const { return maxValue; }

    /// The least and most that one count drawn from the table becomes, through its entries' multipliers and
    /// nested tables. A table with no entry of positive weight gives [0, 0].
    static std::pair<float, float> MultiplierRange(const LootTableSO& table);

private:
    void Rebuild();

    int minValue = 0;
    int maxValue = 0;
};

/// The chest information popup: the chest, the tier its contents are for, the contents in three sections,
/// and the footer of the mode it was opened in.
class ChestInfoUIController : public PCGBehaviour {
public:
    enum class ChestState { None = 0, Open, OpenNow, Hurry, StartUnlock, Purchase, Claim, CantClaim };

    Ref<vm::Popup> ParentPopup;
    Ref<RectTransform> ContentRoot;
    std::vector<Ref<Button>> ConfirmButtons;
    Ref<Image> ChestImage;
    Ref<Label> ChestTier;
    Ref<Label> ChestTitle;
    std::vector<Ref<GameObject>> CannotAffordScrim;
    BetterEvent OnCanAfford, OnCannotAfford;
    BetterEvent OnChestSlotShow, OnShopShow, OnQuestShow, OnFreePassShow, OnPurchasedPremiumPassShow,
        OnUnpurchasedPremiumPassShow, OnGenericShow;
    Ref<GameObject> StartUnlockContainer;
    Ref<Label> UnlockTime;
    Ref<GameObject> OpenNowContainer;
    Ref<Image> OpenNowCostIcon;
    Ref<Label> OpenNowCostAmountText;
    Ref<GameObject> HurryContainer;
    Ref<Image> HurryCostIcon;
    Ref<Label> HurryCostAmountText;
    Ref<Label> UnlockTimeRemaining;
    Ref<ProgressBar> UnlockProgress;
    Ref<GameObject> CarrotContainer;
    std::vector<Ref<GameObject>> CarrotObjects;
    Ref<GameObject> PurchaseContainer;
    Ref<Image> PurchaseCostIcon;
    Ref<Label> PurchaseCostAmountText;
    Ref<GameObject> OpenableContainer, ClaimContainer, CantClaimContainer;
    Ref<GameObject> PromoContentSection;
    Ref<GameObject> PromoContentRoot;
    Ref<GameObject> GuaranteedContentSection;
    Ref<GameObject> GuaranteedContentRoot;
    Ref<GameObject> ChanceToContentSection;
    Ref<GameObject> ChanceToContentRoot;

    // A tournament tier of -1 stands for the current one.
    void ShowForInfo(Ptr<const LoadedReward> chest, int tournamentTier);
    void ShowForBundle(Ptr<const LoadedReward> bundle, int tournamentTier);
    void ShowForPurchase(Ptr<const LoadedReward> chest, int tier, Ptr<const LoadedCurrency> costCurrency,
                         int amount, Action onConfirm, bool isQuest, int tournamentTier);
    void ShowForReward(Ptr<const LoadedReward> chest, bool isPremium, Action onConfirm, int tournamentTier);
    void ShowForPassReward(Ptr<const LoadedReward> chest, Action onConfirm, int tournamentTier);
    void ShowForChestSlot(ChestState mode, Ptr<const LoadedReward> chest, int tier, Action onConfirm,
                          int slotIndex, double collectTime, int tournamentTier);
    void Hide();

    ChestState Mode() const { return showState; }
    int TournamentTier() const;

private:
    void OnCreate() override;
    void Update() override;

    void Confirm();
    /// Takes what the next rebuild shows; the chests before are let go.
    void Take(Ptr<const LoadedReward> chest, std::vector<Ptr<const LoadedReward>> previews, ChestState mode,
              int newTier, int newTournamentTier, Action onConfirm);
    void ShowAndLayOut(std::initializer_list<float> layoutDelays);
    void Rebuild();
    void ShowFooter();
    void ShowSlotMarker();
    void ShowContents();
    void AddRolls(const std::vector<Ptr<class LoadedTableRoll>>& rolls,
                  std::map<std::string, Ref<ChestElementUIController>, std::less<>>& elements);
    Ref<GameObject> RootFor(ChestElementUIController::ElementCategoryType category) const;
    void LayOutSections() const;
    void UpdateGemCost();
    void SetAffordability(bool canAfford);

    Ptr<const LoadedReward> reward;
    std::vector<Ptr<const LoadedReward>> rewardPreviews;
    int tier = 1;
    int tournamentTier = 0;
    int slotNdx = 0;
    ChestState showState = ChestState::None;
    Action confirmCallback;
    /// Unix seconds at which a timed chest finishes unlocking.
    double collectTime = 0;
    float timeToUpdate = 0;
};

}  // namespace vm
