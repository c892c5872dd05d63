// The reward card and the global reward popup. A feature that has just granted something simple shows it
// with RewardUIListenerController::ShowReward; chests open in their own sequence instead.
#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventData;
class GearDetailsPreviewUIController;
class IDisplayableItem;
class IDisplayableReward;
class Image;
class Label;
class ProgressBar;
class Sprite;
class StarUIController;
class TooltipUIController;

/// One reward, drawn in full: texts, pictures, rarity, level, progress, and the surplus cards of its latest
/// grant in gold. Every list and reference is optional; each entry of a list is filled alike.
class RewardUIController : public PCGBehaviour {
public:
    using Item = Ptr<const IDisplayableItem>;

    BetterEvent OnShowWithNoOverage;
    BetterEvent OnShowWithOverage;
    std::vector<Ref<Label>> TitleTexts, TypeTexts, DescriptionTexts;
    /// Shown only for a positive quantity.
    std::vector<Ref<GameObject>> QuantityContainers;
    std::vector<Ref<Label>> QuantityTexts;
    std::vector<Ref<TooltipUIController>> Tooltips;
    Ref<GearDetailsPreviewUIController> GearDetailsPreviewController;
    Ref<Label> OverageCountText, OverageGoldValueText;
    // By the item's kind; other kinds raise none.
    BetterEvent OnWeaponEvent, OnCurrencyEvent, OnRewardEvent, OnTalentEvent, OnCosmeticEvent;
    std::vector<Ref<Image>> Icons, IconRewards, IconBackgroundLayers, IconBackgroundLayerRewards;
    /// The rarity's name, in its colour.
    std::vector<Ref<Label>> RarityTexts;
    std::vector<Ref<Image>> RarityBackgrounds, RarityHeaderBackgrounds, RarityShopBackgrounds;
    /// Below the highest level, and at it.
    std::vector<Ref<GameObject>> LevelContainers, MaxLevelContainers;
    std::vector<Ref<Label>> LevelTexts;
    std::vector<Ref<ProgressBar>> ProgressBars;
    std::vector<Ref<Label>> ProgressValueTexts, ProgressMaxValueTexts;
    /// In progress, with enough to level up, and maxed.
    std::vector<Ref<GameObject>> ShowWhenProgressObjects, ShowWhenProgressFullObjects,
        ShowWhenProgressMaxedObjects;
    std::vector<Ref<GameObject>> StarContainers;
    std::vector<Ref<StarUIController>> StarControllers;
    /// A talent's category.
    std::vector<Ref<GameObject>> OnOffenseObjects, OnDefenseObjects;
    // What shows without a reward.
    Asset<Sprite> DefaultIcon, DefaultIconBackgroundLayer;
    Term DefaultText;

    /// A grant of `quantity`: reports its surplus cards, once, then fills the card.
    void Initialize(Ptr<const IDisplayableReward> reward, int quantity);
    void Initialize(Item item);

private:
    void ReportOverage(const IDisplayableReward* reward) const;
    void ShowItem(const IDisplayableReward& reward) const;
    void RaiseKindEvent(const IDisplayableReward& reward) const;
    void ShowTextsAndIcons(const IDisplayableItem& item) const;
    void ShowLevel(const IDisplayableReward& reward) const;
    void ShowRarity(const IDisplayableReward& reward) const;
    void ShowProgressState(const IDisplayableReward& reward) const;
    void ShowProgress(int current, int needed) const;
    void ShowCategory(const IDisplayableReward& reward) const;
    void ShowNoItem() const;

    /// Held for as long as it shows, whatever its owner does with it.
    Item shownItem;
};

/// Fills the card view beside it whenever a reward is to be shown, then raises its list, which opens the
/// popup. It hears requests only while enabled, and keeps none for later.
class RewardUIListenerController : public PCGBehaviour {
public:
    /// What "ShowItemReward" carries.
    struct ShowRewardEvent {
        Ptr<const IDisplayableReward> Reward;
        int Count = 0;
    };

    static constexpr const char* ShowRewardEventName = "ShowItemReward";

    BetterEvent OnRecievedReward;

    /// Right after a simple grant. The popup holds the reward while it shows it.
    static void ShowReward(Ptr<const IDisplayableReward> reward, int count);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleShowReward(const EventData& data);

    Ref<RewardUIController> rewardController;
};

}  // namespace vm
