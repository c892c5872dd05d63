/*
 * Shows one talent in detail: its perks at the present level, what the next level brings and what
 * that costs. Initialize brings in the talent and the actions for levelling and equipping, and
 * Rebuild redraws from the talent's current state as often as it is called. RebuildPrice also
 * stores whether gold and materials suffice, which OfferShop reads later to pick its message. A
 * click on the level button either runs the action and redraws after a delay or leads to the shop
 * offer. The reward controller at the end adds an offense or defense event to its base class.
 */
#include "game/progression/ui/TalentPopupUIController.h"

#include "core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/CurrencyCounters.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/match/ui/PerkIcons.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentSO.h"
#include "game/progression/ui/TalentItemUIController.h"

namespace vm {
namespace {

// The time between the onGotoShop event and the opening of the shop, in which listeners can react.
constexpr float kShopDelay = 0.5f;

}  // namespace

VM_DESCRIBE(TalentPopupUIController, PCGBehaviour) {
    VM_FIELDS(TALENT_PERK_RANK_2_LEVEL, TALENT_PERK_RANK_3_LEVEL, LevelUpRebuildDelay, CurrencyHudController,
              onGotoShop, ItemController, CardCostDisplabaleRewardController, OnItemDefault, OnItemMaxLevel,
              OnCanAffordEvent, OnCanNotAffordEvent, OnCanAffordCardsEvent, OnCanNotAffordCardsEvent,
              ActivePerkUIController, PassivePerkUIController, ActivePerkDescriptionText,
              ActivePerkLevelUpDescriptionText, ActivePerkRequirementText, PassivePerkDescriptionText,
              PassivePerkLevelUpDescriptionText, OnActivePerkEnabled, OnActivePerkDisabled,
              OnActivePerkReadyToUpgrade, OnActivePerkNotReadyToUpgrade, OnPassivePerkEnabled,
              OnPassivePerkDisabled, OnPassivePerkReadyToUpgrade, OnPassivePerkNotReadyToUpgrade,
              ItemLevelRoot, ItemMaterialCostRoot, ItemLevelButton, ItemLevelGoldIcon, ItemLevelGoldCost,
              ItemLevelMaterialIcon, ItemLevelMaterialCost, ItemLevelXPReward, ItemLevelTargetLevel,
              OnBasicLevelUp, OnActiveLevelUp, ItemEquipRoot, ItemEquipButton);
}

void TalentPopupUIController::OnCreate() {
    // The buttons are hooked up once here, while Initialize swaps the stored talent and actions.
    // Showing the popup again therefore does not stack handlers.
    if (ItemLevelButton) ItemLevelButton->OnClick.Add({this, &TalentPopupUIController::HandleLevelUpClick});
    if (ItemEquipButton) {
        ItemEquipButton->OnClick.Add({this, [this] {
                                          if (onEquipClick && talent) onEquipClick(talent);
                                      }});
    }
}

void TalentPopupUIController::Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedTalent> newTalent,
                                         bool isSlot, TalentAction levelUpAction, TalentAction equipAction) {
    uiConfig = config;
    talent = std::move(newTalent);
    // Set before Rebuild, which hides the equip section for a talent opened from a slot.
    isEquipped = isSlot;
    if (CurrencyHudController) CurrencyHudController->SetupView(talent->MaterialsByRarity);
    // The popup's own cell is set up as a plain display: no tap action, slot -1 as for grid cells,
    // and not locked.
    if (ItemController) ItemController->Initialize(talent, {}, -1, false);
    Rebuild();
    onLevelUpClick = std::move(levelUpAction);
    onEquipClick = std::move(equipAction);
}

int TalentPopupUIController::PerkRank(int level) const {
    // With thresholds of, say, 5 and 10, level 4 has rank 1, levels 5 to 9 have rank 2, and level
    // 10 and above rank 3.
    if (level < TALENT_PERK_RANK_2_LEVEL) return 1;
    return level < TALENT_PERK_RANK_3_LEVEL ? 2 : 3;
}

bool TalentPopupUIController::RaisesPerkRank(int level) const {
    // True when the next level lands exactly on a threshold. With 5 and 10 that is level 4 or 9,
    // matching the steps in PerkRank.
    return level + 1 == TALENT_PERK_RANK_2_LEVEL || level + 1 == TALENT_PERK_RANK_3_LEVEL;
}

void TalentPopupUIController::Rebuild(bool) {
    // Delayed calls and the owning screen can ask for a redraw, so having no talent is accepted
    // here.
    if (!talent) return;
    const int level = talent->displayLevel();
    const int maxLevel = talent->displayLevelMax();
    if (ItemController) ItemController->Rebuild();
    if (CardCostDisplabaleRewardController) CardCostDisplabaleRewardController->Initialize(talent);
    (level < maxLevel ? OnItemDefault : OnItemMaxLevel).Invoke();
    ShowIf(ItemEquipRoot, !isEquipped);
    RebuildPerks(level, maxLevel);
    RebuildPrice(level, maxLevel);
    // The active perk improves just at rank thresholds, so being able to level is not enough for
    // it. The passive one grows with each level and needs no such test.
    const bool canLevel = talent->Config->canLevelItem();
    (canLevel && RaisesPerkRank(level) ? OnActivePerkReadyToUpgrade : OnActivePerkNotReadyToUpgrade).Invoke();
    (canLevel ? OnPassivePerkReadyToUpgrade : OnPassivePerkNotReadyToUpgrade).Invoke();
}

void TalentPopupUIController::RebuildPerks(int level, int maxLevel) {
    const TalentSO& config = *talent->Config;
    const Ptr<LoadedPerk> active = talent->GetPerk(config.activePerkDisplay);
    const Ptr<LoadedPerk> passive = talent->GetPerk(config.passiveBasePerk);
    const std::string rankWord = Localization::Translate("perk_rank");
    const std::string levelWord = Localization::Translate("popup_player_level-level_title");

    if (ActivePerkUIController)
        ActivePerkUIController->Initialize(uiConfig, active, config.activePerkDisplay->rarity, 0);
    ShowText(ActivePerkRequirementText, talent->displayCompatability());
    if (PassivePerkUIController)
        PassivePerkUIController->Initialize(uiConfig, passive, config.passiveBasePerk->rarity, 0);
    ShowText(ActivePerkDescriptionText,
             Text::Format("{0} ({1} {2})", active->displayDescription(), rankWord, PerkRank(level)));

    const float base = config.passiveBasePerk->displayablePercentIncrease();
    // Without an additive perk the passive bonus stays at its base value on all levels.
    const float additive =
        config.passiveAdditivePerk ? config.passiveAdditivePerk->displayablePercentIncrease() : 0;
    // Level 1 gives the base alone. A base of 10 with 2 per level gives 10 + 2 * 3 = 16 at level
    // 4.
    const float percent = base + additive * static_cast<float>(level - 1);
    ShowText(PassivePerkDescriptionText, Text::Format("{0} ({1} {2}: {3}%)", passive->displayDescription(),
                                                      levelWord, level, Text::FormatNumber(percent, "0.##")));

    // Left empty at the maximum level, and the active one already from the last rank on, so that
    // the labels lose the text of an earlier state.
    std::string activeNext;
    std::string passiveNext;
    if (level < maxLevel) {
        if (level < TALENT_PERK_RANK_3_LEVEL) {
            // Names the level that brings the next rank, not the next level: with thresholds 5 and
            // 10, a talent at level 6 is told rank 3 at level 10.
            const int bringingLevel =
                level < TALENT_PERK_RANK_2_LEVEL ? TALENT_PERK_RANK_2_LEVEL : TALENT_PERK_RANK_3_LEVEL;
            activeNext = Localization::Format(
                "perk_next_upgrade_description",
                Text::Format("<b>{0} ({1} {2})</b>", active->displayTitle(), rankWord, PerkRank(level) + 1),
                bringingLevel);
        }
        // One more additive step on top of the present value. With the 16 percent of level 4 and 2
        // per level, this announces 18 percent at level 5.
        passiveNext = Localization::Format("perk_next_upgrade_description",
                                           Text::Format("<b>+{0:0.##}%</b>", percent + additive), level + 1);
    }
    ShowText(ActivePerkLevelUpDescriptionText, activeNext);
    ShowText(PassivePerkLevelUpDescriptionText, passiveNext);
    (config.isActivePerkEnabled() ? OnActivePerkEnabled : OnActivePerkDisabled).Invoke();
    OnPassivePerkEnabled.Invoke();
}

void TalentPopupUIController::RebuildPrice(int level, int maxLevel) {
    if (ItemLevelButton) {
        // Undoes DisableButton, and is queued with no delay instead of being set directly. It
        // comes before the maximum level check, so it happens on that path too.
        GameOperationsDirector::inst->DelayedAction(
            GetObject(), 0, {this, [this] { ItemLevelButton->SetInteractable(true); }});
    }
    // Leaves before the cost lookup, as there is no further level to price.
    if (level >= maxLevel) return ShowIf(ItemLevelRoot, false);
    ShowIf(ItemLevelRoot, true);
    const PlayerManager& player = *PlayerManager::inst;
    const Asset<CostsConfigSO> costs = player.GetCostsConfig();
    // The row at the present level prices the step to the next one, so level 3 reads index 3 for
    // the rise to 4.
    const LevelCosts& row = talent->Config->LevelRows(*costs).at(level);

    ShowText(ItemLevelGoldCost, Text::Format("{0:n0}", row.goldCost));
    ShowSprite(ItemLevelGoldIcon, costs->goldConfig->icon());
    if (row.materialCost > 0) {
        ShowIf(ItemMaterialCostRoot, true);
        ShowText(ItemLevelMaterialCost, Text::Format("{0:n0}", row.materialCost));
        // The icon comes from the loaded materials and the balance check below from the config's
        // own map. A missing icon therefore leaves the old sprite without affecting whether the
        // cost can be paid.
        const auto loaded = talent->MaterialsByRarity.find(row.materialRarity);
        if (loaded != talent->MaterialsByRarity.end() && loaded->second)
            ShowSprite(ItemLevelMaterialIcon, loaded->second->displayIcon());
        const auto material = talent->Config->materials.find(row.materialRarity);
        // A rarity without an entry counts as not affordable. The end check must stay first, as
        // the iterator is dereferenced right after it.
        canAffordMats = material != talent->Config->materials.end() &&
                        player.CanAffordAmount(material->second, row.materialCost);
    } else {
        ShowIf(ItemMaterialCostRoot, false);
        // A level without a material cost must not leave the flag of an earlier state behind, or
        // OfferShop would report missing materials.
        canAffordMats = true;
    }
    ShowText(ItemLevelTargetLevel, Text::Format("{0:n0}", level + 1));
    canAffordGold = player.CanAffordAmount(costs->goldConfig, row.goldCost);
    if (ItemLevelGoldCost)
        ItemLevelGoldCost->SetColor(canAffordGold ? uiConfig->CostColorEnough : uiConfig->CostColorNotEnough);
    if (ItemLevelMaterialCost)
        ItemLevelMaterialCost->SetColor(canAffordMats ? uiConfig->CostColorEnough
                                                      : uiConfig->CostColorNotEnough);

    // The talent's own rule decides here, not the two flags above. When it fails, the card event
    // is chosen apart from the general one: 3 of 5 cards reports missing cards, while 5 of 5 with
    // too little gold reports enough cards.
    if (talent->Config->canLevelItem()) {
        OnCanAffordEvent.Invoke();
        OnCanAffordCardsEvent.Invoke();
    } else {
        OnCanNotAffordEvent.Invoke();
        (talent->progressCurrent() < talent->progressToNext() ? OnCanNotAffordCardsEvent
                                                              : OnCanAffordCardsEvent)
            .Invoke();
    }
    ShowText(ItemLevelXPReward, Text::Format("{0:n0}", row.xpReward));
}

void TalentPopupUIController::DisableButton() {
    // Stays off until RebuildPrice runs again.
    if (ItemLevelButton) ItemLevelButton->SetInteractable(false);
}

void TalentPopupUIController::HandleLevelUpClick() {
    if (!talent) return;
    // The button stays clickable when the talent cannot level, so that the click can lead to the
    // shop.
    if (!talent->Config->canLevelItem()) return OfferShop();
    (RaisesPerkRank(talent->displayLevel()) ? OnActiveLevelUp : OnBasicLevelUp).Invoke();
    // Runs after the level-up event is chosen, because that choice needs the level from before the
    // upgrade.
    if (onLevelUpClick) onLevelUpClick(talent);
    // Redraws later, giving the events above time to play before the numbers change.
    GameOperationsDirector::inst->DelayedAction(GetObject(), LevelUpRebuildDelay,
                                                {this, [this] { Rebuild(); }});
}

void TalentPopupUIController::OfferShop() const {
    // Both flags are those of the last RebuildPrice. If gold and materials are both short, the
    // materials message replaces the one about gold.
    std::string message = canAffordGold ? "" : Localization::Translate("Not_Enough_Gold");
    if (!canAffordMats) message = Localization::Translate("Not_Enough_Materials");
    GameController::inst->ShowSimplePopup(
        CommonUILoc::NotEnoughCurrencyTitle(), message, CommonUILoc::Shop(), CommonUILoc::Cancel(),
        {this, [this] {
             onGotoShop.Invoke();
             // The callback is not tied to this popup and uses nothing of it. It looks up the game
             // controller again, as that may be gone after the delay.
             GameOperationsDirector::inst->DelayedAction(GetObject(), kShopDelay, Unowned([] {
                                                             if (GameController::inst)
                                                                 GameController::inst->GotoShop();
                                                         }));
         }});
}

VM_DESCRIBE(TalentDisplayableRewardUIController, DisplayableRewardUIController) {
    VM_FIELDS(OnOffense, OnDefense);
}

void TalentDisplayableRewardUIController::Initialize(const Item& item) {
    // The base class sets up the common display first; an item that is not a loaded talent stops
    // after that, without an offense or defense event.
    DisplayableRewardUIController::Initialize(item);
    const auto* loaded = dynamic_cast<const LoadedTalent*>(item.Get());
    if (!loaded) return;
    if (loaded->Config->category == TalentSO::OFFENSE) OnOffense.Invoke();
    if (loaded->Config->category == TalentSO::DEFENSE) OnDefense.Invoke();
}

}  // namespace vm
