/*
 * Fills the weapon popup with stats, level costs, loadout and perks, and a second controller
 * compares a weapon before and after an up-tier. Initialize binds a weapon and stores the owner's
 * actions; Rebuild then redraws everything from the weapon and PlayerManager. The popup does not
 * change levels or equipment itself: its buttons check what RebuildButtonCost stored and call the
 * owner's actions. Perk cells are destroyed and made again on each rebuild, then sorted, and the
 * layout is refreshed shortly after. Perk-choice tokens load in the background, and their arrival
 * triggers another rebuild.
 */
#include "game/progression/ui/GearPopupUIController.h"

#include "core/Schedule.h"
#include "core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/View.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/UIDisplayableSO.h"
#include "game/economy/ui/CurrencyCounters.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/Popups.h"
#include "game/match/connection/GameController.h"
#include "game/match/ui/PerkIcons.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"
#include "game/progression/ui/StarUIController.h"
#include "game/progression/ui/TalentLoadoutUIControllers.h"

namespace vm {
namespace {

/// A new level every ten is a new star.
constexpr int kLevelsPerStar = 10;
// Unlock levels from 40 upwards share this last band.
constexpr int kLastStarBand = 4;
constexpr float kLayoutDelays[] = {0.01f, 0.03f};
// Later than both container passes, so that the outer layout is measured after the inner ones.
constexpr float kLastLayoutDelay = 0.04f;
constexpr float kShopDelay = 0.5f;

std::string Gain(int amount) {
    // The plus is put in front whatever the sign, so callers pass positive amounts only.
    return "+" + Text::FormatNumber(amount, "n0");
}

/// A level can come from the server, and a weapon's rows may not reach it: the nearest row stands in.
const WeaponMatchLevelConfig& RowAt(const WeaponSO& weapon, int level) {
    // Rows are counted from level 1. With 30 rows, level 0 gives the first row and level 35 the
    // thirtieth. At least one row is required, as the clamp has no valid range for an empty list,
    // so callers check for that first.
    return weapon.matchLevels.at(std::clamp(level, 1, static_cast<int>(weapon.matchLevels.size())) - 1);
}

}  // namespace

// ContainerFor and ShowPerks calculate with the numeric values of these names, so changing the
// values would send perks to other containers.
VM_ENUM(GearPopupUIController::Rarity, Unlocked, Star1, Star2, Star3, Star4, Star5);

VM_DESCRIBE_RECORD(GearPopupUIController::PerkContainer) {
    VM_FIELDS(Root, Header, Contents);
}

VM_DESCRIBE(GearPopupUIController, PCGBehaviour) {
    VM_FIELDS(LayoutRoot, loadoutSelectionPopupRef, currentLoadoutNameText, warningBadges, PerkItemTemplate,
              LockedPerkItemTemplate, OnLevelUp, GearUpTierPopup, GearUpTierController, PerkUnlockedPopup,
              AbilityController, PassivePerkController, PerkUnlockedController, StatusEffectController,
              PerkUnlockedGearDisplableController, CurrencyHudController, CardCostDisplabaleRewardController,
              onGotoShop, ItemTitleText, ItemElementText, ItemStarController, OnItemDefault, OnItemMaxRarity,
              OnCanAffordEvent, OnCanNotAffordEvent, OnCanAffordCardsEvent, OnCanNotAffordCardsEvent,
              ItemController, DamageText, DamageUpgradeBackgroundObj, DamageUpgradeAmountObj,
              DamageUpgradeAmountText, HealthText, HealthUpgradeBackgroundObj, HealthUpgradeAmountObj,
              HealthUpgradeAmountText, ArmorText, ArmorUpgradeBackgroundObj, ArmorUpgradeAmountObj,
              ArmorUpgradeAmountText, ItemLevelRoot, ItemMaterialCostRoot, ItemLevelButton, ItemLevelGoldIcon,
              ItemLevelGoldCost, ItemLevelMaterialIcon, ItemLevelMaterialCost, ItemLevelXPReward,
              ItemLevelTargetLevel, ItemEquipRoot, ItemEquipButton, ItemPerksListContentTransform,
              PerksUnlockedContainer, PerksLockedContainers, OnePerkChoiceTokenDisplayableSO,
              TwoPerkChoiceTokenDisplayableSO, ThreePerkChoiceTokenDisplayableSO);
    VM_ACTIONS(RebuildButtonCost, DisableButton, ShowLoadoutSelectionPopup, refreshLoadout);
}

void GearPopupUIController::OnCreate() {
    if (ItemLevelButton) ItemLevelButton->OnClick.Add({this, &GearPopupUIController::HandleLevelUpClick});
    if (ItemEquipButton)
        ItemEquipButton->OnClick.Add({this, [this] {
                                          // Run from a copy, so that a callback that binds the
                                          // popup anew cannot destroy the action while it is
                                          // running.
                                          if (const Action equip = onEquipClick) equip();
                                      }});
    StartRoutine(LoadTokens());
}

Routine GearPopupUIController::LoadTokens() {
    std::vector<Token> loaded;
    // The order matters: the entry at index n stands for n + 1 choices. An unset token still takes
    // its place as null, and AddCell later skips it.
    for (const Asset<UIDisplayableSO>& token :
         {OnePerkChoiceTokenDisplayableSO, TwoPerkChoiceTokenDisplayableSO,
          ThreePerkChoiceTokenDisplayableSO}) {
        loaded.push_back(token ? co_await token->LoadAsync() : nullptr);
    }
    // Stored in one step after the last load. Until then the list is empty and AddPerkChoiceTokens
    // adds nothing, so no rebuild sees half of it.
    tokens = std::move(loaded);
    // A weapon bound during the load was drawn without tokens. False is passed because no level
    // was gained.
    if (weapon) Rebuild(false);
}

void GearPopupUIController::OnEnable() {
    EventManager::StartListening("WeaponUptiered", {this, &GearPopupUIController::handleUptier});
}

void GearPopupUIController::OnDisable() {
    EventManager::StopListening("WeaponUptiered", {this, &GearPopupUIController::handleUptier});
}

void GearPopupUIController::Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon,
                                       Action levelUp, Action equip) {
    // Bind clears both actions, so they can be stored only after it.
    Bind(config, std::move(newWeapon));
    onLevelUpClick = std::move(levelUp);
    onEquipClick = std::move(equip);
}

void GearPopupUIController::Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon) {
    // This form is for looking only: it has no actions. Hiding the two roots comes last because
    // the rebuild inside Bind decides their visibility itself.
    Initialize(config, std::move(newWeapon), {}, {});
    ShowIf(ItemEquipRoot, false);
    ShowIf(ItemLevelRoot, false);
}

void GearPopupUIController::Bind(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon) {
    uiConfig = config;
    weapon = std::move(newWeapon);
    // The weapon is used without a check, so callers must pass one.
    if (CurrencyHudController) CurrencyHudController->SetupView(weapon->MaterialsByRarity);
    if (ItemController) ItemController->Initialize(uiConfig, weapon);
    // Done after ItemController has the new weapon, since an inspector pointing at it asks it
    // which weapon it shows.
    for (const auto& inspector : GetComponentsInChildren<TutorialGearItemInspector>()) inspector->Evaluate();
    // Actions of the previous weapon must not outlive it; the Initialize with actions sets new
    // ones right after.
    onLevelUpClick = {};
    onEquipClick = {};
    Rebuild(false);
}

void GearPopupUIController::Rebuild(bool postLevelUp) {
    if (!weapon) return;
    const int level = weapon->displayLevel();
    const int maxLevel = PlayerManager::inst->GetWeaponLevelMax();
    if (ItemController) ItemController->Rebuild();
    if (CardCostDisplabaleRewardController) CardCostDisplabaleRewardController->Initialize(weapon);
    refreshLoadout();
    ShowIdentity();
    (level < maxLevel ? OnItemDefault : OnItemMaxRarity).Invoke();
    ShowIf(ItemEquipRoot, PlayerManager::inst->GetCurrentEquippedWeapon() != weapon->name());
    // Moves the perk list back to its top and leaves its sideways position alone.
    if (ItemPerksListContentTransform) {
        ItemPerksListContentTransform->SetAnchoredPosition(
            {ItemPerksListContentTransform->AnchoredPosition().x, 0});
    }
    RebuildButtonCost();
    ShowStats(level, maxLevel);
    // The perks are also tested for an unlock at this exact level, which stays true for as long as
    // the weapon is on it.
    const bool unlockedNow = ShowPerks(level, weapon->Config->displayRarity());
    RelayOut();
    // Without this test, opening the popup again or equipping at such a level would announce the
    // same perk anew. ShowPerks has already filled the announcement by now.
    if (!postLevelUp || !unlockedNow) return;
    if (PerkUnlockedGearDisplableController) PerkUnlockedGearDisplableController->Initialize(weapon);
    if (PerkUnlockedPopup) PerkUnlockedPopup->Enqueue();
}

void GearPopupUIController::ShowIdentity() {
    const WeaponSO& config = *weapon->Config;
    if (PassivePerkController && weapon->passivePerk) {
        // The rarity is read from the first configured passive perk, so a weapon with a loaded
        // passive perk must have at least one in its config.
        PassivePerkController->Initialize(uiConfig, weapon->passivePerk, config.passivePerks.front()->rarity,
                                          0);
    }
    ShowText(ItemTitleText, weapon->displayTitle());
    if (ItemElementText) {
        ItemElementText->SetText(UIConfigSO::GetElementText(config.element));
        ItemElementText->SetColor(uiConfig->ElementColors.at(config.element));
    }
    if (ItemStarController) ItemStarController->SetValue(config.displayRarity());
    if (AbilityController && config.specialAbility)
        AbilityController->Initialize(weapon->GetAbility(config.specialAbility));
    if (StatusEffectController) {
        // The status widget needs a status; a weapon without one shows none.
        const bool hasStatus = static_cast<bool>(config.weaponStatusEffect);
        StatusEffectController->GetObject()->SetActive(hasStatus);
        if (hasStatus)
            StatusEffectController->Initialize(uiConfig, weapon->GetStatusEffect(config.weaponStatusEffect),
                                               config.element);
    }
}

const WeaponMatchLevelConfig& GearPopupUIController::StatsAt(int level) const {
    return RowAt(*weapon->Config, level);
}

void GearPopupUIController::ShowStats(int level, int maxLevel) {
    // StatsAt needs at least one row.
    if (weapon->Config->matchLevels.empty()) return;
    const WeaponMatchLevelConfig& now = StatsAt(level);
    ShowNumber(DamageText, now.newDamage);
    ShowNumber(HealthText, now.newHealth);
    ShowNumber(ArmorText, now.newArmor);

    // The rise is shown only when the upgrade could be made right now. Otherwise next is the same
    // row as now, each difference is 0, and ShowGain hides all three arrows.
    const bool showGain = level < maxLevel && PlayerManager::inst->CanUpgradeWeapon(weapon->Config);
    // With damage 120 at level 7 and 135 at level 8, the gain reads +15. If the rows end at 7,
    // level 8 falls back to row 7 and nothing is shown.
    const WeaponMatchLevelConfig& next = showGain ? StatsAt(level + 1) : now;
    ShowGain(DamageUpgradeBackgroundObj, DamageUpgradeAmountObj, DamageUpgradeAmountText,
             next.newDamage - now.newDamage);
    ShowGain(HealthUpgradeBackgroundObj, HealthUpgradeAmountObj, HealthUpgradeAmountText,
             next.newHealth - now.newHealth);
    ShowGain(ArmorUpgradeBackgroundObj, ArmorUpgradeAmountObj, ArmorUpgradeAmountText,
             next.newArmor - now.newArmor);
}

void GearPopupUIController::ShowGain(const Ref<GameObject>& arrow, const Ref<GameObject>& amount,
                                     const Ref<Label>& amountText, int gain) {
    // A stat that the next level leaves as it is shows no rise, where "+0" under an arrow would promise one.
    ShowIf(arrow, gain > 0);
    ShowIf(amount, gain > 0);
    if (gain > 0) ShowText(amountText, Gain(gain));
}

void GearPopupUIController::RebuildButtonCost() {
    if (!weapon) return;
    // A level below 1 is priced as level 1.
    const int level = std::max(weapon->displayLevel(), 1);
    const CostsConfigSO& costs = *uiConfig->Costs;
    // This has to come before the cost lookup, because the maximum level has no further step to
    // buy.
    if (level >= PlayerManager::inst->GetWeaponLevelMax()) return ShowIf(ItemLevelRoot, false);

    ShowIf(ItemLevelRoot, true);
    // The row of the current level holds the price of the next one: at level 7 the entry for 7 is
    // read and the target shows 8.
    const LevelCosts& row = costs.weaponLevel.at(level);
    ShowNumber(ItemLevelGoldCost, row.goldCost);
    ShowSprite(ItemLevelGoldIcon, costs.goldConfig->displayIcon());
    // Reset first, since a row without a material cost skips the check below, and a shortage from
    // an earlier rebuild would otherwise still block the button.
    canAffordMats = true;
    const bool needsMaterial = row.materialCost > 0;
    ShowIf(ItemMaterialCostRoot, needsMaterial);
    if (needsMaterial) {
        const Asset<CurrencySO> material = weapon->Config->materials.at(row.materialRarity);
        ShowNumber(ItemLevelMaterialCost, row.materialCost);
        ShowSprite(ItemLevelMaterialIcon, weapon->MaterialsByRarity.at(row.materialRarity)->displayIcon());
        canAffordMats = PlayerManager::inst->CanAffordAmount(material, row.materialCost);
    }
    ShowNumber(ItemLevelTargetLevel, level + 1);
    canAffordGold = PlayerManager::inst->CanAffordAmount(costs.goldConfig, row.goldCost);
    const auto costColor = [this](bool enough) {
        return enough ? uiConfig->CostColorEnough : uiConfig->CostColorNotEnough;
    };
    if (ItemLevelGoldCost) ItemLevelGoldCost->SetColor(costColor(canAffordGold));
    if (ItemLevelMaterialCost) ItemLevelMaterialCost->SetColor(costColor(canAffordMats));

    // This covers the cards as well, which the two affordability flags do not. The flags serve the
    // colours and the click handler.
    if (PlayerManager::inst->CanUpgradeWeapon(weapon->Config)) {
        OnCanAffordEvent.Invoke();
        // This undoes DisableButton, one frame after the event has fired.
        Timers::NextFrame({this, [this] { ItemLevelButton->SetInteractable(true); }});
    } else {
        OnCanNotAffordEvent.Invoke();
        // Gold or materials can also be the cause, so listeners are told separately whether the
        // cards would have been enough.
        const bool cardsShort = weapon->progressCurrent() < weapon->progressToNext();
        (cardsShort ? OnCanNotAffordCardsEvent : OnCanAffordCardsEvent).Invoke();
    }
    ShowNumber(ItemLevelXPReward, row.xpReward);
}

void GearPopupUIController::DisableButton() {
    if (ItemLevelButton) ItemLevelButton->SetInteractable(false);
}

void GearPopupUIController::HandleLevelUpClick() {
    // A shortage of gold or materials never reaches the owner: the player is offered the shop
    // instead.
    if (!canAffordGold || !canAffordMats) return ShowNotEnoughPopup();
    // Too few cards still reach the player data service, which refuses them: only a level gained is
    // celebrated.
    const int levelBefore = weapon->displayLevel();
    if (const Action levelUp = onLevelUpClick) levelUp();
    if (weapon->displayLevel() > levelBefore) OnLevelUp.Invoke();
}

void GearPopupUIController::ShowNotEnoughPopup() {
    const std::string message =
        Localization::Translate(canAffordMats ? "Not_Enough_Gold" : "Not_Enough_Materials");
    GameController::inst->ShowSimplePopup(CommonUILoc::NotEnoughCurrencyTitle(), message, CommonUILoc::Shop(),
                                          CommonUILoc::Cancel(), {this, &GearPopupUIController::GoToShop});
}

void GearPopupUIController::GoToShop() {
    onGotoShop.Invoke();
    // The event goes out at once and the shop opens half a second later. The delayed call uses
    // nothing of the popup, and it checks again that the game controller still exists.
    GameOperationsDirector::inst->DelayedAction(GetObject(), kShopDelay, Unowned([] {
                                                    if (GameController::inst)
                                                        GameController::inst->GotoShop();
                                                }));
}

void GearPopupUIController::ShowLoadoutSelectionPopup() {
    if (!loadoutSelectionPopupRef || !weapon) return;
    if (const auto list = loadoutSelectionPopupRef->GetComponent<TalentLoadoutSelectionUIController>()) {
        // The chosen id is ignored, because refreshLoadout reads the current one from the weapon.
        list->InitializeForSelection(weapon->Config, {this, [this](std::string) { refreshLoadout(); }});
    }
    loadoutSelectionPopupRef->Show();
}

void GearPopupUIController::refreshLoadout() {
    if (!weapon) return;
    const Ptr<TalentsManager>& talents = PlayerManager::inst->GetTalentsManager();
    const std::string id = weapon->Config->currentLoadoutId();
    const Ptr<TalentLoadoutData> loadout = talents ? talents->GetLoadoutForId(id) : nullptr;
    // Without a loadout the name is emptied, so the previous weapon's does not stay.
    ShowPlainText(currentLoadoutNameText, loadout ? talents->FilterLoadoutName(loadout->Name) : "");
    // A weapon with no loadout gets no warning; only an existing loadout with a free slot does. A
    // loadout found also means that the manager exists.
    const bool hasEmptySlots = loadout && !talents->DoesLoadoutHaveAllSlotsFilled(id);
    for (const Ref<GameObject>& badge : warningBadges) ShowIf(badge, hasEmptySlots);
}

void GearPopupUIController::handleUptier() {
    // A popup's object stays active while it is hidden, and only a shown one tells of its weapon's new star.
    const Ref<Popup> popup = GetComponent<Popup>();
    // A controller on an object without a Popup component counts as shown.
    if (!weapon || (popup && !popup->IsVisible())) return;
    if (GearUpTierController) GearUpTierController->Initialize(uiConfig, weapon);
    if (GearUpTierPopup) GearUpTierPopup->Enqueue();
}

GearPopupUIController::PerkContainer* GearPopupUIController::ContainerFor(int unlockLevel) {
    // Level 25 gives 25 / 10 = 2, band 3 and so key 4. Level 7 gives key 2, and level 63 is capped
    // at 4, which gives band 5 and key 6.
    const int band = std::min(unlockLevel / kLevelsPerStar, kLastStarBand) + 1;
    const auto found = PerksLockedContainers.find(static_cast<Rarity>(band + 1));
    // The pointer leads into the map, so it must not be kept beyond a change to the entries. With
    // no container for the band the caller leaves the perk out.
    return found == PerksLockedContainers.end() ? nullptr : &found->second;
}

Ref<GameObject> GearPopupUIController::UnlockedContents() {
    const auto found = PerksLockedContainers.find(Rarity::Unlocked);
    return found == PerksLockedContainers.end() ? nullptr : found->second.Contents;
}

Ref<PerkIconUIController> GearPopupUIController::AddCell(const Template<PerkIconUIController>& cellTemplate,
                                                         const Ref<GameObject>& contents,
                                                         const Ptr<const IDisplayableItem>& item, int rarity,
                                                         int unlockLevel) {
    // Missing parts are normal here: a token may have failed to load or a container may be unset.
    // Callers rely on this instead of checking for themselves.
    if (!cellTemplate || !contents || !item) return nullptr;
    const Ref<PerkIconUIController> cell = Instantiate(cellTemplate, contents);
    cell->Initialize(uiConfig, item, static_cast<PerkRarities>(rarity), unlockLevel);
    return cell;
}

void GearPopupUIController::ShowUnlockedAtLevel(const Ptr<const IDisplayableItem>& item, int rarity,
                                                int level) {
    if (PerkUnlockedController && item)
        PerkUnlockedController->Initialize(uiConfig, item, static_cast<PerkRarities>(rarity), level);
}

bool GearPopupUIController::ShowPerks(int level, int rarity) {
    for (const auto& [rank, container] : PerksLockedContainers) {
        // Every container is emptied before any is filled again, otherwise each rebuild would add
        // the same cells once more.
        if (container.Contents) container.Contents->DestroyChildren();
        const int rankValue = static_cast<int>(rank);
        // Containers for stars already passed are hidden. At rarity 2 and level 15, key 3 and
        // higher stay visible. At level 19 key 3 goes too: it holds unlock levels 10 to 19, and
        // all of those have been reached.
        ShowIf(container.Root, rankValue > rarity + 1 ||
                                   (rankValue == rarity + 1 && level % kLevelsPerStar != kLevelsPerStar - 1));
    }
    // Set after the loop, whose test is meant for locked containers and could hide this one.
    if (const auto unlocked = PerksLockedContainers.find(Rarity::Unlocked);
        unlocked != PerksLockedContainers.end())
        ShowIf(unlocked->second.Root, true);
    // Both results are stored before they are combined: joined in one expression, a token unlock
    // would skip the second call and its perk cells would be missing.
    const bool tokenNow = AddPerkChoiceTokens(level);
    const bool perkNow = AddPerkUnlocks(level);
    SortContainers();
    return tokenNow || perkNow;
}

bool GearPopupUIController::AddPerkChoiceTokens(int level) {
    if (tokens.empty()) return false;
    // Tokens have no rarity. A negative value sorts them behind the perks among the unlocked
    // cells.
    constexpr int kNotApplicable = -1;
    int unlockedTokens = 0;
    bool unlockedNow = false;
    for (const int unlockLevel : weapon->Config->perkChoiceUnlockLevels) {
        if (level < unlockLevel) {
            // A choice still ahead uses the single-choice token, whichever choice it is.
            if (PerkContainer* band = ContainerFor(unlockLevel))
                AddCell(LockedPerkItemTemplate, band->Contents, tokens[0], kNotApplicable, unlockLevel);
            continue;
        }
        ++unlockedTokens;
        if (unlockLevel == level) {
            ShowUnlockedAtLevel(tokens[0], kNotApplicable, level);
            unlockedNow = true;
        }
    }
    // One cell stands for all choices reached so far. With unlock levels 5, 15 and 25 at level 15,
    // two are reached, so the cell shows tokens[1], while 25 appears as a locked cell under key 4.
    // A count beyond the list adds no cell.
    if (unlockedTokens >= 1 && unlockedTokens <= static_cast<int>(tokens.size()))
        AddCell(PerkItemTemplate, UnlockedContents(), tokens[unlockedTokens - 1], kNotApplicable, 0);
    return unlockedNow;
}

bool GearPopupUIController::AddPerkUnlocks(int level) {
    const WeaponSO& config = *weapon->Config;
    // Default perks belong to the weapon from the start, so they go in at unlock level 0 whatever
    // the level is.
    for (const Asset<PerkSO>& perk : config.defaultPerks) {
        AddCell(PerkItemTemplate, UnlockedContents(), weapon->GetPerk(perk), static_cast<int>(perk->rarity),
                0);
    }
    bool unlockedNow = false;
    for (const WeaponSO::PerkUnlock& unlock : config.perks) {
        const Ptr<LoadedPerk> perk = weapon->GetPerk(unlock.perk);
        const int perkRarity = static_cast<int>(unlock.perk->rarity);
        if (level < unlock.level) {
            if (PerkContainer* band = ContainerFor(unlock.level))
                AddCell(LockedPerkItemTemplate, band->Contents, perk, perkRarity, unlock.level);
            continue;
        }
        // Only an exact match is an announcement; perks from lower levels are simply listed.
        if (unlock.level == level) {
            ShowUnlockedAtLevel(perk, perkRarity, level);
            unlockedNow = true;
        }
        // A default perk may also appear in the unlock list, and its cell was already added above.
        if (std::ranges::find(config.defaultPerks, unlock.perk) == config.defaultPerks.end())
            AddCell(PerkItemTemplate, UnlockedContents(), perk, perkRarity, unlock.level);
    }
    return unlockedNow;
}

void GearPopupUIController::SortContainers() {
    for (const auto& [rank, container] : PerksLockedContainers) {
        if (!container.Contents) continue;
        std::vector<Ref<PerkIconUIController>> cells;
        for (const Ref<GameObject>& child : container.Contents->Children()) {
            if (const auto cell = child->GetComponent<PerkIconUIController>()) cells.push_back(cell);
        }
        // Unlocked cells go by rarity, highest first, so the tokens end last; locked ones by level.
        const bool byRarity = rank == Rarity::Unlocked;
        // A stable sort keeps cells of equal rarity or level in the order in which they were
        // added.
        std::ranges::stable_sort(cells, [byRarity](const auto& a, const auto& b) {
            return byRarity ? a->Rarity > b->Rarity : a->UnlockLevel < b->UnlockLevel;
        });
        for (int place = 0; place < static_cast<int>(cells.size()); ++place)
            cells[place]->GetObject()->SetSiblingIndex(place);
    }
}

void GearPopupUIController::RelayOut() {
    // The cells have just been created, so the containers are laid out again a little later,
    // twice. The map is read when each call runs, not now.
    for (const float delay : kLayoutDelays) {
        GameOperationsDirector::inst->DelayedAction(
            GetObject(), delay, {this, [this] {
                                     for (const auto& [rank, container] : PerksLockedContainers) {
                                         if (container.Root)
                                             RectTransform::Of(container.Root)->InvalidateLayout();
                                     }
                                 }});
    }
    // The whole layout follows last, since its size depends on the containers within it.
    GameOperationsDirector::inst->DelayedAction(GetObject(), kLastLayoutDelay,
                                                {this, [this] {
                                                     if (LayoutRoot) LayoutRoot->InvalidateLayout();
                                                 }});
}

VM_DESCRIBE(GearUpTierUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameText, OldItemTitleText, OldItemLevelText, OldItemHeaderBackground, OldItemTierText,
              OldItemElementText, OldItemTypeText, OldItemIcon, OldItemBackground, OldItemStarController,
              ItemTitleText, ItemLevelText, ItemHeaderBackground, ItemTierText, ItemElementText, ItemTypeText,
              ItemIcon, ItemBackground, ItemStarController, DamageText, HealthText, ArmorText, OldDamageText,
              OldHealthText, OldArmorText, DeltaDamageText, DeltaHealthText, DeltaArmorText);
}

void GearUpTierUIController::Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon) {
    uiConfig = config;
    weapon = std::move(newWeapon);
    Rebuild();
}

void GearUpTierUIController::Rebuild() {
    if (!weapon) return;
    const Dict state = PlayerManager::inst->GetWeaponState(weapon->name());
    // The state may hold no valid level, and the new card shows at least level 1.
    const int level = std::max(state.GetInt("level"), 1);
    const int rarity = state.GetInt("rarity");
    ShowPlainText(PlayerNameText, PlayerManager::inst->GetNickname());
    // Widgets are handed over by position, so their order must match in both calls. At level 20
    // and rarity 3 the old card shows level 19 and rarity 2, the new one 20 and 3.
    ShowCard({OldItemTitleText, OldItemLevelText, OldItemHeaderBackground, OldItemTierText,
              OldItemElementText, OldItemTypeText, OldItemIcon, OldItemStarController},
             level - 1, std::max(rarity - 1, 1));
    ShowCard({ItemTitleText, ItemLevelText, ItemHeaderBackground, ItemTierText, ItemElementText, ItemTypeText,
              ItemIcon, ItemStarController},
             level, std::max(rarity, 2));

    const WeaponSO& config = *weapon->Config;
    // Without rows the nine stat texts are left untouched.
    if (config.matchLevels.empty()) return;
    const WeaponMatchLevelConfig& now = RowAt(config, level);
    // At level 1 this asks for level 0, which falls back to the first row, so all differences are
    // 0.
    const WeaponMatchLevelConfig& before = RowAt(config, level - 1);
    ShowNumber(DamageText, now.newDamage);
    ShowNumber(HealthText, now.newHealth);
    ShowNumber(ArmorText, now.newArmor);
    ShowNumber(OldDamageText, before.newDamage);
    ShowNumber(OldHealthText, before.newHealth);
    ShowNumber(OldArmorText, before.newArmor);
    ShowNumber(DeltaDamageText, now.newDamage - before.newDamage);
    ShowNumber(DeltaHealthText, now.newHealth - before.newHealth);
    ShowNumber(DeltaArmorText, now.newArmor - before.newArmor);
}

void GearUpTierUIController::ShowCard(const Card& card, int level, int rarity) const {
    const WeaponSO& config = *weapon->Config;
    // Title, element, type and icon come from the weapon and are the same on both cards; only the
    // level, tier text, header and stars follow the arguments.
    ShowText(card.Title, weapon->displayTitle());
    ShowNumber(card.Level, level);
    ShowText(card.Tier, UIConfigSO::GetRarityText(rarity));
    if (card.Element) {
        card.Element->SetText(UIConfigSO::GetElementText(config.element));
        card.Element->SetColor(uiConfig->ElementColors.at(config.element));
    }
    ShowPlainText(card.Type, config.category);
    ShowSprite(card.Icon, weapon->displayIcon());
    ShowSprite(card.HeaderBackground,
               uiConfig->GearHeaderBackgroundSprites.at(static_cast<RarityBackground>(rarity)));
    if (card.Stars) card.Stars->SetValue(rarity);
}

}  // namespace vm
