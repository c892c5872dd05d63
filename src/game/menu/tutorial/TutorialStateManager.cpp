/*
 * Works out which one menu hint the player should see now and announces it when it changes.
 * Player, tournament and name events lead to HandlePlayerUpdate, which recomputes the step from
 * the live player state, compares it with the last announced one and triggers
 * EVENT_TUTORIAL_STATE_UPDATE on a difference. Two flags hold what the player state does not tell:
 * that the first free pass reward was just collected, and that the name prompt was answered. With
 * the guidance on, every step stays None until the first-tier road has loaded.
 */
#include "game/menu/tutorial/TutorialStateManager.h"

#include "game/economy/RewardRowListSO.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/tournament/WeeklyTournamentManager.h"

namespace vm {
namespace {

using TutorialStep = TutorialStateManager::TutorialStep;

/// Above this tier the player needs no guidance.
constexpr int kLastGuidedTier = 4;
constexpr int kFirstTierNumber = 1;
/// The name prompt comes after this many matches in the first tier.
constexpr int kMatchesBeforeNamePrompt = 2;

PlayerManager& Player() {
    return *PlayerManager::inst;
}

int HighestTier() {
    return Player().GetCurrentTierHighest();
}

bool HasDefaultName() {
    // The test is on the prefix alone, so a chosen name such as "PlayerOne" also counts as
    // default. The callers therefore test hasSeenNameChange as well, which settles the matter once
    // NameChanged has arrived.
    return Player().GetNickname().starts_with("Player");
}

const char* NameOf(TutorialStep step) {
    constexpr const char* kNames[] = {"None",
                                      "ROCNotCollected",
                                      "NewWeaponNotSeen",
                                      "GetBackInTheArena",
                                      "FirstUpgradeAvailable",
                                      "FirstBattlePassNotCollected",
                                      "FirstBattlePassJustCollected",
                                      "FirstFreeShopItem",
                                      "FirstWeeklyTournament"};
    // The value is the index: FirstUpgradeAvailable is 4 and reads the fifth name. A new step
    // needs its name at the same position, or this reads a wrong entry or past the end.
    return kNames[static_cast<int>(step)];
}

}  // namespace

VM_ENUM(TutorialStateManager::TutorialStep, None, ROCNotCollected, NewWeaponNotSeen, GetBackInTheArena,
        FirstUpgradeAvailable, FirstBattlePassNotCollected, FirstBattlePassJustCollected, FirstFreeShopItem,
        FirstWeeklyTournament);

VM_DESCRIBE(TutorialStateManager, PCGBehaviour) {
    VM_REQUIRED(FirstTierRewardsRef);
    VM_FIELDS(SplitTestKeyDisableTutorial, debugCurrentStep, OverrideStep);
}

void TutorialStateManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void TutorialStateManager::OnEnable() {
    // Each pair of event and handler here has its twin in OnDisable; a listener added to one must
    // be added to the other.
    EventManager::StartListening("PlayerInitialized", {this, &TutorialStateManager::HandlePlayerInitialized});
    EventManager::StartListening("PlayerDataUpdated", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StartListening("PlayerStatsUpdated", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StartListening("TournamentSeen", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StartListening("NameChanged", {this, &TutorialStateManager::HandleNameChanged});
}

void TutorialStateManager::OnDisable() {
    EventManager::StopListening("PlayerInitialized", {this, &TutorialStateManager::HandlePlayerInitialized});
    EventManager::StopListening("PlayerDataUpdated", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StopListening("PlayerStatsUpdated", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StopListening("TournamentSeen", {this, &TutorialStateManager::HandlePlayerUpdate});
    EventManager::StopListening("NameChanged", {this, &TutorialStateManager::HandleNameChanged});
}

void TutorialStateManager::HandlePlayerInitialized() {
    StartRoutine(LoadFirstTierRewards());
}

Routine TutorialStateManager::LoadFirstTierRewards() {
    firstTierRoad = co_await FirstTierRewardsRef.LoadOrDefaultAsync();
    // Leaves isActive as it was, false on a first load, so that with the guidance on no step is
    // computed from a road that is not there.
    if (!firstTierRoad.Asset()) co_return Log::Error("Post Match RewardSO failed to load.");
    firstTierRewards = co_await firstTierRoad.Asset()->LoadAsync();
    isActive = true;
    // Listeners of a menu that came up while the road was loading have heard of no step yet.
    HandlePlayerUpdate();
}

void TutorialStateManager::HandleNameChanged() {
    hasSeenNameChange = true;
    HandlePlayerUpdate();
}

// A reload drops the document, and a routine that was loading the road may end before the new one arrives.
void TutorialStateManager::HandlePlayerUpdate() {
    // The step helpers dereference PlayerManager::inst without a test, so this guard has to come
    // before them. Whoever calls GetCurrentPriorityStep directly must have a player already.
    if (!PlayerManager::IsInitialized()) return;
    const TutorialStep step = GetCurrentPriorityStep();
    // Only changes are announced. The stored step starts as None, so the results None, 1, 1, None
    // trigger two events, one for 1 and one for the last None.
    if (step == stepAtLastPlayerUpdate) return;
    // Stored before the event goes out, so that an update brought on by a listener is compared
    // with the new step and does not announce it again.
    stepAtLastPlayerUpdate = step;
    EventManager::TriggerEvent(EVENT_TUTORIAL_STATE_UPDATE, static_cast<int>(step));
}

// Computes the step afresh on every call and announces nothing. With the guidance switched off,
// one hint is left: back to the arena, in the first tier, at exactly two matches and once the name
// is settled. "Player123" with two matches gets None until NameChanged arrives, then
// GetBackInTheArena.
TutorialStep TutorialStateManager::GetCurrentPriorityStep() {
    TutorialStep step = TutorialStep::None;
    if (!IsTutorialActive()) {
        const bool isNamed = !HasDefaultName() || hasSeenNameChange;
        const bool isArenaDue =
            HighestTier() <= kFirstTierNumber && Player().GetTierMatchCount() == kMatchesBeforeNamePrompt;
        step = isArenaDue && isNamed ? TutorialStep::GetBackInTheArena : TutorialStep::None;
    } else if (isActive && HighestTier() <= kLastGuidedTier) {
        // The override replaces only the priority list. It has no effect while the road is
        // loading, above tier 4, or with the guidance switched off.
        step = OverrideStep != TutorialStep::None ? OverrideStep : ActiveStep();
    }
    if (ApplicationConstants::DevelopmentBuild) debugCurrentStep = NameOf(step);
    return step;
}

/// The first step that applies, in priority order.
TutorialStep TutorialStateManager::ActiveStep() const {
    const PlayerManager& player = Player();
    // Comes first, so that the follow-up to the collected pass reward is not displaced by another
    // hint. It lasts until SetStepComplete clears the flag or the player reaches tier 3.
    if (postBattlePassCollectActive && HighestTier() < 3) return TutorialStep::FirstBattlePassJustCollected;
    if (IsRoadRewardWaiting()) return TutorialStep::ROCNotCollected;
    // Owning three weapons with one seen gives this step; once two are seen it is passed over,
    // however many are owned.
    if (player.CountOwnedWeapons() >= 2 && player.SeenWeaponCount() < 2)
        return TutorialStep::NewWeaponNotSeen;
    if (IsFirstUpgradeAvailable()) return TutorialStep::FirstUpgradeAvailable;
    // In the first tier this catches nearly everything, so the steps below are reached there only
    // while the name prompt is awaited. Otherwise they belong to higher tiers.
    if (IsBackInTheArenaDue()) return TutorialStep::GetBackInTheArena;
    if (IsFirstPassRewardWaiting()) return TutorialStep::FirstBattlePassNotCollected;
    const Ptr<ShopManager>& shop = player.GetShopManager();
    if (HighestTier() <= 2 && shop && shop->HasFreeShowItem()) return TutorialStep::FirstFreeShopItem;
    const Ptr<WeeklyTournamentManager>& tournament = player.GetWeeklyTournamentManager();
    // The current tournament data is dereferenced only after IsActive has agreed, so the order of
    // these tests matters.
    if (tournament && !tournament->HasPreviousTournamentData() && tournament->IsActive() &&
        !tournament->GetCurrentTournamentData()->HasSeen)
        return TutorialStep::FirstWeeklyTournament;
    return TutorialStep::None;
}

bool TutorialStateManager::IsRoadRewardWaiting() const {
    // The rewards are null until LoadFirstTierRewards has finished.
    if (!firstTierRewards) return false;
    const RewardRowListSO& road = *firstTierRewards->Config;
    // One step that is complete and not yet collected is enough; the rest of the road does not
    // matter.
    return std::ranges::any_of(firstTierRewards->Steps, [&](const Ptr<LoadedRewardStep>& step) {
        return Player().IsStepComplete(road, *step->Config, kFirstTierNumber) &&
               !Player().HasCollectedStepReward(road, *step->Config);
    });
}

bool TutorialStateManager::IsFirstUpgradeAvailable() const {
    const Asset<WeaponSO> weapon = Player().GetWeaponConfigById(kFirstWeaponToUpgrade);
    // Level 1 only: after the first upgrade this is false for good, and IsFirstPassRewardWaiting,
    // which asks for level 2 or more of the same weapon, can take over.
    return weapon && weapon->displayLevel() == 1 && weapon->canLevelItem();
}

bool TutorialStateManager::IsBackInTheArenaDue() const {
    // In the first tier the hint pauses at exactly two matches while the name is still the default
    // one. One match gives the hint, two with "Player123" do not, three give it again.
    const bool awaitsName =
        Player().GetTierMatchCount() == kMatchesBeforeNamePrompt && HasDefaultName() && !hasSeenNameChange;
    return HighestTier() <= kFirstTierNumber && !awaitsName;
}

bool TutorialStateManager::IsFirstPassRewardWaiting() const {
    const Asset<WeaponSO> weapon = Player().GetWeaponConfigById(kFirstWeaponToUpgrade);
    const Ptr<BattlePassManager>& pass = Player().GetBattlePassManager();
    return weapon && weapon->displayLevel() >= 2 && HighestTier() <= 2 && pass &&
           !pass->IsCurrentSeasonRewardCollected(1, false);
}

bool TutorialStateManager::IsTutorialActive() const {
    const Ptr<RemoteConfigManager>& remote = Player().GetRemoteConfigManager();
    // The switch is a negative one: true turns the guidance off. Without a remote configuration
    // manager the guidance is on.
    return !(remote && remote->GetBool(SplitTestKeyDisableTutorial));
}

bool TutorialStateManager::IsInBattlePassTutorial() {
    // Asks for a fresh result, which may be ahead of the step last announced.
    const TutorialStep step = GetCurrentPriorityStep();
    return step == TutorialStep::FirstBattlePassNotCollected ||
           step == TutorialStep::FirstBattlePassJustCollected;
}

void TutorialStateManager::NotifyBattlePassCollected(int level, bool isPremium) {
    // Only the free reward of level 1 counts. Setting the flag announces nothing by itself; the
    // next player update does.
    if (level == 1 && !isPremium) postBattlePassCollectActive = true;
}

void TutorialStateManager::SetStepComplete(TutorialStep step) {
    // The other steps end when the player's state changes, so completing one of them here has no
    // effect.
    if (step == TutorialStep::FirstBattlePassJustCollected) postBattlePassCollectActive = false;
}

}  // namespace vm
