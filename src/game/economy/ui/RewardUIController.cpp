/*
 * Presents one reward across lists of widgets, so that several labels or images can show the same
 * value, and lets other objects ask for a reward by event. The two-argument Initialize reports
 * overage and quantity, then hands over to the one-argument form, which stores the item and draws
 * either the reward or neutral defaults. Kind, overage and progress are passed on as events or as
 * groups of objects switched on and off. The listener half broadcasts a request, and each enabled
 * listener forwards it to the reward controller on its own object.
 */
#include "game/economy/ui/RewardUIController.h"

#include "engine/ui/ProgressBar.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearDetailsPreviewUIController.h"
#include "game/progression/ui/StarUIController.h"
#include "game/social/PartyManager.h"

namespace vm {
namespace {

/// The definition behind a reward, loaded or not, if it is a T.
template <class T>
Asset<T> DefinitionOf(const IDisplayableReward& reward) {
    return reward.awardable().As<T>();
}

/// A rarity that the table lacks leaves the images as they are.
void ShowByRarity(const std::vector<Ref<Image>>& images, const UIConfigSO::SpritesByRarity& sprites,
                  int rarity) {
    const auto found = sprites.find(static_cast<RarityBackground>(rarity));
    if (found != sprites.end()) ShowSprites(images, found->second);
}

/// The shop background that the reward's own art or kind asks for; none leaves the images as they are.
Asset<Sprite> ShopBackgroundOf(const IDisplayableReward& reward, const UIConfigSO& config) {
    if (const auto* chest = dynamic_cast<const RewardSO*>(&reward); chest && chest->shopBackground())
        return chest->shopBackground();
    // A chest can arrive as its definition or in loaded form, and these are separate types, so
    // each needs its own cast.
    if (const auto* chest = dynamic_cast<const LoadedReward*>(&reward); chest && chest->ShopBackground())
        return chest->ShopBackground();
    if (DefinitionOf<WeaponSO>(reward)) return config.WeaponShopBackgroundSprite;
    const auto found =
        config.GearShopBackgroundSprites.find(static_cast<RarityBackground>(reward.displayRarity()));
    // The sign is checked as well as the lookup, so a negative rarity never takes a sprite from
    // the table.
    if (reward.displayRarity() >= 0 && found != config.GearShopBackgroundSprites.end()) return found->second;
    return {};
}

const UIConfigSO& Config() {
    return *PlayerManager::inst->uiConfig;
}

}  // namespace

VM_DESCRIBE(RewardUIController, PCGBehaviour) {
    VM_FIELDS(OnShowWithNoOverage, OnShowWithOverage, TitleTexts, TypeTexts, DescriptionTexts,
              QuantityContainers, QuantityTexts, Tooltips, GearDetailsPreviewController, OverageCountText,
              OverageGoldValueText, OnWeaponEvent, OnCurrencyEvent, OnRewardEvent, OnTalentEvent,
              OnCosmeticEvent, Icons, IconRewards, IconBackgroundLayers, IconBackgroundLayerRewards,
              RarityTexts, RarityBackgrounds, RarityHeaderBackgrounds, RarityShopBackgrounds, LevelContainers,
              MaxLevelContainers, LevelTexts, ProgressBars, ProgressValueTexts, ProgressMaxValueTexts,
              ShowWhenProgressObjects, ShowWhenProgressFullObjects, ShowWhenProgressMaxedObjects,
              StarContainers, StarControllers, OnOffenseObjects, OnDefenseObjects, DefaultIcon,
              DefaultIconBackgroundLayer, DefaultText);
}

// Quantity and overage belong to this overload alone. Calling the one-argument form to redraw
// leaves those widgets as they are and does not pop the overage again.
void RewardUIController::Initialize(Ptr<const IDisplayableReward> reward, int quantity) {
    // Has to come before the move below, after which the pointer no longer holds the reward.
    ReportOverage(reward.Get());
    // A quantity of 1 is shown here; only 0 or less hides the containers.
    ShowAll(QuantityContainers, quantity > 0);
    ShowNumber(QuantityTexts, quantity);
    Initialize(Item(std::move(reward)));
}

void RewardUIController::Initialize(Item item) {
    // Stored before drawing, because ShowItem reads the member for the details panel and the
    // tooltips. It also keeps the object alive behind the raw pointer taken next.
    shownItem = std::move(item);
    const auto* reward = dynamic_cast<const IDisplayableReward*>(shownItem.Get());
    if (reward) {
        ShowItem(*reward);
    } else {
        ShowNoItem();
    }
}

// Raises exactly one of the two overage events for a reward and none for null. A surplus of 3
// raises OnShowWithOverage and then writes 3 and the gold value of three cards.
void RewardUIController::ReportOverage(const IDisplayableReward* reward) const {
    if (!reward) return;
    const Asset<IAwardable> awardable = reward->awardable();
    // A missing definition, or one that cannot have overage, counts as a surplus of 0 without
    // asking the helper.
    const int surplus = awardable && awardable->canHaveOverage()
                            ? CardBasedUpgradeHelpers::PopAwardableOverage(*awardable)
                            : 0;
    if (surplus <= 0) return OnShowWithNoOverage.Invoke();
    OnShowWithOverage.Invoke();
    ShowNumber(OverageCountText, surplus);
    // The definition needs no check here: a surplus above 0 can only have come from an existing
    // one.
    ShowNumber(OverageGoldValueText, awardable->calcGoldValueForCards(surplus));
}

void RewardUIController::ShowItem(const IDisplayableReward& reward) const {
    // Runs for every kind of reward; the cast gives null for anything but a loaded weapon.
    if (GearDetailsPreviewController)
        GearDetailsPreviewController->Initialize(shownItem.As<const LoadedWeapon>());
    RaiseKindEvent(reward);
    ShowTextsAndIcons(reward);
    ShowAll(StarContainers, reward.displayRarityAsStars());
    // Entries are used without a check, here and for the tooltips, so these lists must not contain
    // unset references. Labels and progress bars, by contrast, are checked in their loops.
    for (const Ref<StarUIController>& stars : StarControllers) stars->SetValue(reward.displayRarity());
    ShowLevel(reward);
    ShowRarity(reward);
    // Picks the state from the raw progress values, while the next line clamps negatives to 0 for
    // display. A need of -1 must reach this step unclamped, since it means that no progress object
    // is shown.
    ShowProgressState(reward);
    ShowProgress(std::max(0, reward.progressCurrent()), std::max(0, reward.progressToNext()));
    for (const Ref<TooltipUIController>& tooltip : Tooltips) tooltip->UpdateView(shownItem);
    ShowCategory(reward);
}

// Raises at most one event, the first kind that matches. A reward of some other kind, or without a
// definition, raises none.
void RewardUIController::RaiseKindEvent(const IDisplayableReward& reward) const {
    if (DefinitionOf<WeaponSO>(reward)) {
        OnWeaponEvent.Invoke();
    } else if (DefinitionOf<CurrencySO>(reward)) {
        OnCurrencyEvent.Invoke();
    } else if (DefinitionOf<RewardSO>(reward)) {
        OnRewardEvent.Invoke();
    } else if (DefinitionOf<TalentSO>(reward)) {
        OnTalentEvent.Invoke();
    } else if (DefinitionOf<CosmeticSO>(reward)) {
        OnCosmeticEvent.Invoke();
    }
}

void RewardUIController::ShowTextsAndIcons(const IDisplayableItem& item) const {
    ShowTexts(TitleTexts, item.displayTitle());
    ShowTexts(TypeTexts, item.displayType());
    ShowTexts(DescriptionTexts, item.displayDescription());
    ShowSprites(Icons, item.displayIcon());
    ShowSprites(IconRewards, item.displayIconReward());
    ShowSprites(IconBackgroundLayers, item.displayIconBackground());
    ShowSprites(IconBackgroundLayerRewards, item.displayIconBackgroundReward());
}

// Exactly one of the two container groups is visible: level 4 of 10 shows the level containers, 10
// of 10 the maximum ones.
void RewardUIController::ShowLevel(const IDisplayableReward& reward) const {
    const bool isMaxed = reward.displayLevel() >= reward.displayLevelMax();
    ShowAll(MaxLevelContainers, isMaxed);
    ShowAll(LevelContainers, !isMaxed);
    ShowNumber(LevelTexts, reward.displayLevel());
}

void RewardUIController::ShowRarity(const IDisplayableReward& reward) const {
    const UIConfigSO& config = Config();
    const int rarity = reward.displayRarity();
    for (const Ref<Label>& label : RarityTexts) {
        if (!label) continue;
        label->SetText(UIConfigSO::GetRarityText(rarity));
        label->SetColor(config.GetRarityColor(rarity));
    }
    // A weapon gets its own sprite whatever its rarity, and only a rarity of 0 or more reaches the
    // table.
    if (DefinitionOf<WeaponSO>(reward)) {
        ShowSprites(RarityBackgrounds, config.WeaponBackgroundSprite);
    } else if (rarity < 0) {
        ShowSprites(RarityBackgrounds, config.CurrencyBackgroundSprite);
    } else {
        ShowByRarity(RarityBackgrounds, config.GearBackgroundSprites, rarity);
    }
    // The header has no weapon or currency variant, so the table alone decides, and a rarity it
    // lacks keeps the present header.
    ShowByRarity(RarityHeaderBackgrounds, config.GearHeaderBackgroundSprites, rarity);
    if (const Asset<Sprite> shop = ShopBackgroundOf(reward, config)) ShowSprites(RarityShopBackgrounds, shop);
}

// Everything is switched off before one group is switched on. An object that sits in two groups
// therefore ends up visible if either is chosen, which hiding after showing would break.
void RewardUIController::ShowProgressState(const IDisplayableReward& reward) const {
    ShowAll(ShowWhenProgressFullObjects, false);
    ShowAll(ShowWhenProgressMaxedObjects, false);
    ShowAll(ShowWhenProgressObjects, false);
    const int level = reward.displayLevel();
    const int levelMax = reward.displayLevelMax();
    const int needed = reward.progressToNext();
    // At level 3 of 10, 4 of 5 shows the progress objects and 5 of 5 the full ones. A negative
    // need shows neither.
    if (level < levelMax && needed >= 0) {
        ShowAll(reward.progressCurrent() < needed ? ShowWhenProgressObjects : ShowWhenProgressFullObjects,
                true);
    } else if (level > 0 && level >= levelMax) {
        ShowAll(ShowWhenProgressMaxedObjects, true);
    }
}

void RewardUIController::ShowProgress(int current, int needed) const {
    for (const Ref<ProgressBar>& bar : ProgressBars) {
        if (!bar) continue;
        // The maximum precedes the value so that the value is set against the new range.
        bar->SetMax(static_cast<float>(needed));
        bar->SetValueInstantly(static_cast<float>(current));
    }
    ShowNumber(ProgressValueTexts, current);
    ShowNumber(ProgressMaxValueTexts, needed);
}

// Only talents touch these objects; after any other reward both groups stay as they were. Every
// category but DEFENSE counts as offense.
void RewardUIController::ShowCategory(const IDisplayableReward& reward) const {
    const Asset<TalentSO> talent = DefinitionOf<TalentSO>(reward);
    if (!talent) return;
    const bool isDefense = talent->category == TalentSO::DEFENSE;
    ShowAll(OnOffenseObjects, !isDefense);
    ShowAll(OnDefenseObjects, isDefense);
}

// Resets what a previous reward may have left in the texts, pictures, stars, level and progress.
// The kind events, the details panel and the category objects are not touched.
void RewardUIController::ShowNoItem() const {
    ShowTexts(TitleTexts, DefaultText.Translate());
    ShowTexts(TypeTexts, "");
    ShowTexts(DescriptionTexts, "");
    ShowSprites(Icons, DefaultIcon);
    ShowSprites(IconRewards, DefaultIcon);
    ShowSprites(IconBackgroundLayers, DefaultIconBackgroundLayer);
    ShowSprites(IconBackgroundLayerRewards, DefaultIconBackgroundLayer);
    for (const Ref<StarUIController>& stars : StarControllers) stars->SetValue(1);
    ShowNumber(LevelTexts, 1);
    ShowSprites(RarityBackgrounds, Config().CurrencyBackgroundSprite);
    ShowAll(ShowWhenProgressFullObjects, false);
    ShowAll(ShowWhenProgressMaxedObjects, false);
    // The empty state counts as in progress, with 0 of 0 on the bar.
    ShowAll(ShowWhenProgressObjects, true);
    ShowProgress(0, 0);
    for (const Ref<TooltipUIController>& tooltip : Tooltips) tooltip->UpdateView(nullptr);
}

VM_DESCRIBE(RewardUIListenerController, PCGBehaviour) {
    VM_FIELDS(OnRecievedReward);
}

void RewardUIListenerController::ShowReward(Ptr<const IDisplayableReward> reward, int count) {
    // A member looking at a reward is not ready to queue.
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    // The event carries the reward itself, so the request holds its own reference while listeners
    // handle it.
    EventManager::TriggerEvent(ShowRewardEventName, ShowRewardEvent{std::move(reward), count});
}

void RewardUIListenerController::OnCreate() {
    // Looked up once and kept; the component may be absent, which is why the handler checks it.
    rewardController = GetComponent<RewardUIController>();
}

void RewardUIListenerController::OnEnable() {
    // Listening is tied to being enabled, so a request sent while this object is disabled is
    // missed and not replayed later.
    EventManager::StartListening(ShowRewardEventName, {this, &RewardUIListenerController::HandleShowReward});
}

void RewardUIListenerController::OnDisable() {
    EventManager::StopListening(ShowRewardEventName, {this, &RewardUIListenerController::HandleShowReward});
}

void RewardUIListenerController::HandleShowReward(const EventData& data) {
    const auto* request = data.TryAs<ShowRewardEvent>();
    // A payload of another type is ignored, and OnRecievedReward is not raised for it.
    if (!request) return;
    // The reward is copied out of the request, not moved, because other listeners may read the
    // same event.
    if (rewardController) rewardController->Initialize(request->Reward, request->Count);
    // Raised after the controller has been filled, so whatever it opens finds the new reward in
    // place. It is raised even without a controller.
    OnRecievedReward.Invoke();
}

}  // namespace vm
