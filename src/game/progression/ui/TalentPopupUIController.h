#pragma once

#include "game/economy/ui/DisplayableUIController.h"

namespace vm {

class Button;
class Image;
class Label;
class LoadedTalent;
class MaterialsCurrencyHudController;
class PerkIconUIController;
class TalentItemUIController;
class UIConfigSO;

/// One talent in full: its cards, its active perk with the rank that its level gives, its passive bonus, what
/// the next level adds, and the price of that level. The opener says what levelling and equipping do.
class TalentPopupUIController : public PCGBehaviour {
public:
    using TalentAction = Callback<void(Ptr<LoadedTalent>)>;

    int TALENT_PERK_RANK_2_LEVEL = 7;
    int TALENT_PERK_RANK_3_LEVEL = 10;
    float LevelUpRebuildDelay = 0.5f;
    Ref<MaterialsCurrencyHudController> CurrencyHudController;
    BetterEvent onGotoShop;
    Ref<TalentItemUIController> ItemController;
    Ref<DisplayableRewardUIController> CardCostDisplabaleRewardController;
    BetterEvent OnItemDefault, OnItemMaxLevel;
    BetterEvent OnCanAffordEvent, OnCanNotAffordEvent, OnCanAffordCardsEvent, OnCanNotAffordCardsEvent;
    Ref<PerkIconUIController> ActivePerkUIController, PassivePerkUIController;
    Ref<Label> ActivePerkDescriptionText, ActivePerkLevelUpDescriptionText, ActivePerkRequirementText;
    Ref<Label> PassivePerkDescriptionText, PassivePerkLevelUpDescriptionText;
    BetterEvent OnActivePerkEnabled, OnActivePerkDisabled;
    BetterEvent OnActivePerkReadyToUpgrade, OnActivePerkNotReadyToUpgrade;
    BetterEvent OnPassivePerkEnabled, OnPassivePerkDisabled;
    BetterEvent OnPassivePerkReadyToUpgrade, OnPassivePerkNotReadyToUpgrade;
    Ref<GameObject> ItemLevelRoot, ItemMaterialCostRoot;
    Ref<Button> ItemLevelButton;
    Ref<Image> ItemLevelGoldIcon, ItemLevelMaterialIcon;
    Ref<Label> ItemLevelGoldCost, ItemLevelMaterialCost, ItemLevelXPReward, ItemLevelTargetLevel;
    BetterEvent OnBasicLevelUp, OnActiveLevelUp;
    Ref<GameObject> ItemEquipRoot;
    Ref<Button> ItemEquipButton;

    void Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedTalent> newTalent, bool isSlot,
                    TalentAction levelUpAction, TalentAction equipAction);
    void Rebuild(bool unused = false);
    /// Until the rebuild after a level-up.
    void DisableButton();
    /// 1 below the first threshold, 2 below the second, else 3.
    int PerkRank(int level) const;

private:
    void OnCreate() override;
    void RebuildPerks(int level, int maxLevel);
    void RebuildPrice(int level, int maxLevel);
    void HandleLevelUpClick();
    void OfferShop() const;
    bool RaisesPerkRank(int level) const;

    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedTalent> talent;
    TalentAction onEquipClick;
    TalentAction onLevelUpClick;
    bool canAffordGold = false;
    bool canAffordMats = false;
    bool isEquipped = false;
};

/// A reward cell that also tells offense talents from defense talents.
class TalentDisplayableRewardUIController : public DisplayableRewardUIController {
public:
    BetterEvent OnOffense, OnDefense;

    void Initialize(const Item& item) override;
};

}  // namespace vm
