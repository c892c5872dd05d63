/*
 * Fills the tier widgets from the player's progress. TierUIController takes its tier either from
 * the loaded global configuration, where it looks up the current one, or from a caller's
 * Initialize; both ways store the tier and end in Rebuild, which shows a league chest or one cell
 * per unlocked item. CurrentTierUIController waits for no load and reads the tier asset directly.
 * UnlockUIByTierUIController compares the tier number with its rows.
 */
#include "game/progression/ui/TierWidgets.h"

#include "engine/ui/RectTransform.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {

VM_DESCRIBE(TierUIController, PCGBehaviour) {
    VM_FIELDS(populateWithCurrentTier, loadOnEnable, Icon, Title, Subtitle, Trophies, TrophiesSection,
              LeagueRewardDisplayableController, ChestInfoController, UnlocksContainerRoot,
              UnlocksContainerRelayoutRoot, DisplayableTemplate, TalentTemplate, WeaponTemplate,
              OnThingsToUnlock, OnNothingToUnlock, OnTierLoadStart, OnTierLoaded);
    VM_ACTIONS(NotifyShow, Rebuild);
}

void TierUIController::OnEnable() {
    // Both flags are needed: a widget whose tier comes from a caller must not have it replaced by
    // the current one when enabled.
    if (loadOnEnable && populateWithCurrentTier) LoadCurrentTier({});
}

void TierUIController::PrebuildScreen(Action onComplete) {
    LoadCurrentTier(std::move(onComplete));
}

void TierUIController::LoadCurrentTier(Action onComplete) {
    OnTierLoadStart.Invoke();
    // Read before the wait, so the lookup below uses the tier that was current when the load
    // began.
    const Asset<TierSO> current = PlayerManager::inst->GetCurrentTierSO();
    PlayerManager::inst->RuntimeDataCache()->GlobalConfigTask().Then(
        {this, [this, current, onComplete](const Task<Ptr<LoadedGlobalConfig>>& task) {
             if (task.IsFaulted() || task.IsCanceled()) return;
             const auto& tiers = task.Result()->Tiers;
             // Matched by configuration asset rather than by tier number, so the order of the
             // loaded list doesn't matter. A tier missing from the list is logged and leaves
             // onComplete and OnTierLoaded uncalled.
             const auto found =
                 std::ranges::find_if(tiers, [&](const auto& each) { return each->Config == current; });
             if (found == tiers.end())
                 return Log::Error("The tier {} is not among the loaded tiers", current->Name());
             Initialize(*found, ChestInfoController);
             // The widgets are already filled here, and onComplete runs before the listeners of
             // OnTierLoaded.
             if (onComplete) onComplete();
             OnTierLoaded.Invoke();
         }});
}

void TierUIController::Initialize(Ptr<LoadedTier> newTier, Ref<ChestInfoUIController> chestInfo) {
    tier = std::move(newTier);
    chestInfoPopup = std::move(chestInfo);
    Rebuild();
}

void TierUIController::Rebuild() {
    // Rebuild is also an action of its own and may run before a tier has been stored.
    if (!tier) return;
    const TierSO& config = *tier->Config;
    ShowSprite(Icon, tier->Icon());
    ShowText(Title, config.displayTitle());
    ShowText(Subtitle, config.displaySubtitle());
    // A requirement of 300 shows the section unless ignoreTrophies is set; a requirement of 0
    // hides it either way.
    ShowIf(TrophiesSection, !config.ignoreTrophies && config.trophyRequirementForTier > 0);
    ShowNumber(Trophies, config.trophyRequirementForTier);
    // The two kinds of tier part here: a league tier never reaches ShowUnlocks, so it reports
    // nothing to unlock and shows its chest instead.
    if (!config.isLeague) return ShowUnlocks();
    OnNothingToUnlock.Invoke();
    if (!LeagueRewardDisplayableController) return;
    LeagueRewardDisplayableController->Initialize(tier->LeagueReward);
    if (const Ref<TooltipUIController> tooltip = LeagueRewardDisplayableController->Tooltip)
        tooltip->ChestInfoController = chestInfoPopup;
}

void TierUIController::ShowUnlocks() {
    // Without a container neither unlock event is raised.
    if (!UnlocksContainerRoot) return;
    // Cells of an earlier Rebuild go first, or each call would add another set.
    UnlocksContainerRoot->GetObject()->DestroyChildren();
    if (tier->UnlockedItems.empty()) return OnNothingToUnlock.Invoke();
    OnThingsToUnlock.Invoke();
    for (const auto& group : tier->UnlockedItems) {
        for (const Ptr<ILoadedDisplayableReward>& item : group) {
            // The loaded type picks the template: a LoadedWeapon gets WeaponTemplate, a
            // LoadedTalent gets TalentTemplate, and anything else, such as a currency, falls to
            // DisplayableTemplate.
            const Template<DisplayableRewardUIController>& cellTemplate =
                dynamic_cast<const LoadedWeapon*>(item.Get())   ? WeaponTemplate
                : dynamic_cast<const LoadedTalent*>(item.Get()) ? TalentTemplate
                                                                : DisplayableTemplate;
            // An unset template drops just the items of its kind; the others still get cells.
            if (!cellTemplate) continue;
            Instantiate(cellTemplate, UnlocksContainerRoot->GetObject())->Initialize(item);
        }
    }
    // Laid out once all cells are in, the container first and the root around it second.
    UnlocksContainerRoot->RebuildLayout();
    if (UnlocksContainerRelayoutRoot) UnlocksContainerRelayoutRoot->RebuildLayout();
}

void TierUIController::NotifyShow() {
    // A widget that shows some other tier must not mark the player's current tier as seen.
    if (!populateWithCurrentTier) return;
    PlayerManager::inst->MarkTierSeen(PlayerManager::inst->GetCurrentTier());
}

VM_DESCRIBE(CurrentTierUIController, PCGBehaviour) {
    VM_FIELDS(icon, title, subtitle);
}

void CurrentTierUIController::OnEnable() {
    // The badge can be enabled before the player manager is ready; it then keeps what it shows
    // until it is next enabled.
    if (!PlayerManager::IsInitialized()) return;
    const Asset<TierSO> tier = PlayerManager::inst->GetCurrentTierSO();
    ShowSprite(icon, tier->icon());
    ShowText(title, tier->displayTitle());
    ShowText(subtitle, tier->displaySubtitle());
}

VM_DESCRIBE_RECORD(UnlockUIByTierUIController::UnlockTierList) {
    VM_FIELDS(UnlockTier, ObjectsToUnlock, ObjectsWhileLocked);
}

VM_DESCRIBE(UnlockUIByTierUIController, PCGBehaviour) {
    VM_FIELDS(DebugUnlockAll, UnlockList);
}

void UnlockUIByTierUIController::OnCreate() {
    const int current = PlayerManager::inst->GetCurrentTier();
    for (const UnlockTierList& row : UnlockList) {
        // With UnlockTier 3, tier 2 gives false and tier 3 gives true, so the bound itself
        // unlocks. The second loop uses the exact opposite condition.
        for (const Ref<GameObject>& object : row.ObjectsToUnlock)
            ShowIf(object, current >= row.UnlockTier || DebugUnlockAll);
    }
    // A separate pass after all rows of the first, so for an object that stands in both kinds of
    // list, even in different rows, this pass has the last word.
    for (const UnlockTierList& row : UnlockList) {
        for (const Ref<GameObject>& object : row.ObjectsWhileLocked)
            ShowIf(object, current < row.UnlockTier && !DebugUnlockAll);
    }
}

}  // namespace vm
