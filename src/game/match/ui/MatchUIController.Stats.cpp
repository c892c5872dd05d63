/*
 * Brings the match HUD up to date from each network tick, and raises events for what changed since
 * the tick before. ApplyStats writes the bars, compares charges, level, tiers and progress styles
 * with the prev fields, and overwrites those fields only at the end. On the first tick the bars
 * jump to their values and neither level nor tiers are announced, since there is nothing to
 * compare them with. The ability and the potion share one set of routines through ChargeWidgets,
 * and the two teams share another through TeamWidgets. Progress can also be shown outside a tick,
 * as it is at the end of a match.
 */
#include "game/match/ui/MatchUIController.h"

#include "engine/ui/ProgressBar.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/TierMapSO.h"

namespace vm {
namespace {

using Bars = MatchUIController::Bars;
using Events = MatchUIController::Events;

/// False when there is no list at that index.
bool InvokeAt(const Events& lists, int index) {
    // Slots with no events set up are passed over quietly. Index -1 can also arrive, when a count
    // of 0 follows a negative previous one.
    if (index < 0 || index >= std::ssize(lists)) return false;
    lists[index].Invoke();
    return true;
}

void AnnounceTiers(const Events& lists, int previous, int completed) {
    // Covers the tiers from previous up to but not including completed: going from 1 to 3 raises
    // entries 1 and 2. The end is cut to the list's length, a negative start becomes 0, and a tier
    // that stays or falls raises nothing.
    const int end = std::min(completed, static_cast<int>(lists.size()));
    for (int tier = std::max(previous, 0); tier < end; ++tier) lists[tier].Invoke();
}

void SetActive(const MatchUIController::Objects& objects, bool isActive) {
    for (const Ref<GameObject>& object : objects) object->SetActive(isActive);
}

void SetProgressInstantly(const Bars& bars, float progress) {
    // Progress is a fraction of each bar's own range, so 0.25 on a bar from 0 to 8 sets 2.
    for (const Ref<ProgressBar>& bar : bars)
        bar->SetValueInstantly(Lerp(bar->GetMin(), bar->GetMax(), progress));
}

/// A slot is ready, recharging, or waiting for its turn.
float CooldownOfSlot(const ChargeStats& stats, int slot) {
    // With one charge, slot 0 shows 0, slot 1 the running cooldown and slot 2 the full cooldown,
    // as only one slot recharges at a time.
    if (slot < stats.Charges) return 0;
    return slot == stats.Charges ? stats.Cooldown : stats.MaxCooldown;
}

}  // namespace

/// The special ability's share of the HUD, or the potion's.
struct MatchUIController::ChargeWidgets {
    // These refer to the controller's own fields, so the struct must not outlive it. ApplyStats
    // fills them by position, so a change of order here must be made there too.
    const std::vector<Bars>& SlotBars;
    const std::vector<Objects>& SlotObjects;
    const Events& OnReady;
    const Events& OnUsed;
    const BetterEvent& OnFull;
    const BetterEvent& OnEmpty;
    /// The client event for a spent charge, if any.
    const char* UsedEvent = nullptr;
};

/// One team's share of the HUD.
struct MatchUIController::TeamWidgets {
    // Also references filled by position, in WidgetsOf; several neighbours share a type, so a
    // swapped pair would still compile.
    const Bars& KeyBars;
    const Bars& OverallBars;
    const Objects& BossObjects;
    const Bars& BossBars;
    const BetterEvent& OnBossPhase;
    const Objects& CounterObjects;
    const Bars& CounterBars;
    const BetterEvent& OnCounter;

    void EnterStyle(PlayerFacingProgressStyle style) const {
        // Entering the segmented style raises no event and leaves the boss and counter objects as
        // they are.
        if (style == PlayerFacingProgressStyle::DefaultSegmented) return;
        const bool isBoss = style == PlayerFacingProgressStyle::DefaultBoss;
        (isBoss ? OnBossPhase : OnCounter).Invoke();
        SetActive(BossObjects, isBoss);
        SetActive(CounterObjects, !isBoss);
    }

    void Show(const PlayerFacingProgress& progress) const {
        // A counter leaves the key and overall bars alone, whereas a boss phase fills its own bars
        // as well as those two.
        if (progress.Style == PlayerFacingProgressStyle::Counter) return ShowCounter(progress);
        if (progress.Style == PlayerFacingProgressStyle::DefaultBoss)
            SetProgressInstantly(BossBars, progress.Current());
        SetProgressInstantly(KeyBars, progress.Current());
        SetProgressInstantly(OverallBars, progress.Overall);
    }

    void ShowCounter(const PlayerFacingProgress& progress) const {
        for (const Ref<ProgressBar>& bar : CounterBars) {
            // The range comes with the progress, so the value is set as it is and not as a
            // fraction: 30 between 20 and 60 stays 30.
            bar->SetMin(progress.MinValue);
            bar->SetMax(progress.MaxValue);
            bar->SetValueInstantly(progress.Current());
        }
    }
};

void MatchUIController::UpdateNetworkStats(const Ref<DynamicPawn>& pawn, const NetworkStats& stats) {
    // Ticks without a tier map are dropped, because ShowProgress reads the map's length.
    if (!tierMap) return;
    try {
        ApplyStats(*pawn, stats);
    } catch (const std::exception& failure) {
        // A failed tick is logged and goes no further. It has not reached the prev fields, so the
        // next tick compares with the last one that completed and may repeat an announcement.
        GameUtils::LogException(failure, "Exception in UIManager");
    }
}

void MatchUIController::ApplyStats(const DynamicPawn& pawn, const NetworkStats& stats) {
    const ChargeWidgets ability{abilityChargeBars,
                                abilityChargeVisible,
                                onAbilityReadyActionLists,
                                onAbilityUsedActionLists,
                                onAbilityChargesFullActions,
                                onAbilityChargesEmptyActions,
                                "AbilityUsed"};
    const ChargeWidgets potion{potionChargeBars,           potionChargeVisible,
                               onPotionReadyActionLists,   onPotionUsedActionLists,
                               onPotionChargesFullActions, onPotionChargesEmptyActions};
    const MatchProgress& progress = stats.Progress;

    ShowVitals(pawn);
    ShowValue(respawnTimeBars, stats.TimeToRespawn, stats.RespawnTime);
    ShowCharges(ability, stats.Ability);
    ShowCharges(potion, stats.Potion);
    // Unlike level and tiers, charges are compared on the first tick too, against the initial
    // previous counts.
    AnnounceCharges(ability, stats.Ability, prevAbilityCharges);
    AnnounceCharges(potion, stats.Potion, prevPotionCharges);
    // Someone whose first tick is already at tier 2 should not see tiers 0 and 1 completed again,
    // so the first tick only records.
    if (uiInitialized) {
        AnnounceLevel(pawn);
        AnnounceTiers(onTierCompleteActions, prevTier, progress.Tier);
        AnnounceTiers(onOtherTierCompleteActions, prevOtherTier, progress.OtherTier);
    }
    // Must run before the previous styles are overwritten below, or a change of style would never
    // be noticed.
    const PlayerFacingProgressStyle style = ShowProgress(progress, true);
    const PlayerFacingProgressStyle otherStyle = ShowProgress(progress, false);

    uiInitialized = true;
    prevLevel = pawn.level;
    prevAbilityCharges = stats.Ability.Charges;
    prevPotionCharges = stats.Potion.Charges;
    prevTier = progress.Tier;
    prevOtherTier = progress.OtherTier;
    prevProgressStyle = style;
    prevOtherProgressStyle = otherStyle;
}

void MatchUIController::ShowValue(const Bars& bars, float value) const {
    // The first tick sets the bars at once; later ones use the ordinary SetValue.
    for (const Ref<ProgressBar>& bar : bars)
        uiInitialized ? bar->SetValue(value) : bar->SetValueInstantly(value);
}

void MatchUIController::ShowValue(const Bars& bars, float value, float max) const {
    for (const Ref<ProgressBar>& bar : bars) bar->SetMax(max);
    ShowValue(bars, value);
}

void MatchUIController::ShowVitals(const DynamicPawn& pawn) const {
    ShowValue(hpBars, pawn.health, pawn.maxHealth);
    ShowValue(hpMaxBars, pawn.maxHealth, pawn.maxHealth);
    // With no experience left to earn the bar is shown as 1 of 1, which is full and avoids a
    // maximum of zero.
    const bool isMaxLevel = pawn.xpToNext <= 0;
    ShowValue(xpBars, isMaxLevel ? 1 : pawn.xp, isMaxLevel ? 1 : pawn.xpToNext);
    ShowValue(xpToLevelBars, pawn.xpToNext, pawn.xpToNext);
    ShowValue(levelBars, pawn.level);
    ShowValue(tournamentPointsBars, pawn.tournamentPoints);
}

void MatchUIController::ShowCharges(const ChargeWidgets& widgets, const ChargeStats& stats) const {
    for (int slot = 0; slot < std::ssize(widgets.SlotBars); ++slot) {
        ShowValue(widgets.SlotBars[slot], CooldownOfSlot(stats, slot), stats.MaxCooldown);
    }
    for (int slot = 0; slot < std::ssize(widgets.SlotObjects); ++slot) {
        // Slots beyond the current maximum are hidden: with MaxCharges 2, slots 0 and 1 stay
        // visible.
        SetActive(widgets.SlotObjects[slot], slot < stats.MaxCharges);
    }
}

void MatchUIController::AnnounceCharges(const ChargeWidgets& widgets, const ChargeStats& stats,
                                        int previous) {
    // A negative count is ignored, and an unchanged one has nothing to announce.
    if (stats.Charges < 0 || stats.Charges == previous) return;
    if (stats.Charges > previous) {
        // Only the newest slot is announced. Going from 1 to 3 charges with a maximum of 3 raises
        // entry 2 and then OnFull, but not entry 1.
        InvokeAt(widgets.OnReady, stats.Charges - 1);
        if (stats.Charges == stats.MaxCharges) widgets.OnFull.Invoke();
    } else {
        // The slot is the one that was last filled, so going from 3 to 2 raises entry 2. The
        // client event is sent only if that slot has an entry.
        if (InvokeAt(widgets.OnUsed, previous - 1) && widgets.UsedEvent)
            EventManager::TriggerEvent(widgets.UsedEvent);
        if (stats.Charges == 0) widgets.OnEmpty.Invoke();
    }
}

void MatchUIController::HandleResetAbilities(const Dict& message) {
    // Recording the count here keeps the next tick from announcing the same charges again, since
    // the events are raised below.
    prevAbilityCharges = message.GetInt("m");
    for (const BetterEvent& onReady : onAbilityReadyActionLists) onReady.Invoke();
    onAbilityChargesFullActions.Invoke();
}

void MatchUIController::AnnounceLevel(const DynamicPawn& pawn) const {
    // Any change counts, and a jump of several levels is announced once, with the new level.
    if (pawn.level == prevLevel) return;
    onLevelActions.Invoke();
    EventManager::TriggerEvent("LevelUp", pawn.level);
    if (pawn.xpToNext == 0) onMaxLevelActions.Invoke();
}

void MatchUIController::ShowTournamentPoints(const EventData& data) {
    const int points = data.GetValue().AsDict().GetInt("tp");
    // Zero or less leaves the bars as they stand.
    if (points > 0) ShowValue(tournamentPointsBars, points);
}

PlayerFacingProgressStyle MatchUIController::ShowProgress(const MatchProgress& progress, bool ourTeam) const {
    // One less than the number of map entries, but at least 1: five entries give 4. The cast comes
    // before the subtraction, so an empty map gives -1 and then 1 instead of wrapping around.
    const int mapLength = std::max(static_cast<int>(tierMap->mapFlow.size()) - 1, 1);
    const auto& sent = ourTeam ? progress.PlayerFacingProgress : progress.OtherPlayerFacingProgress;
    // A copy, because the overall progress is written into it next while the received progress
    // stays unchanged. Teams for which nothing was sent get a default built from their tier.
    PlayerFacingProgress shown =
        sent ? *sent : progress.CreateDefaultPlayerFacingProgress(ourTeam, mapLength);
    progress.SetPlayerFacingOverallProgress(shown, ourTeam, mapLength);

    const TeamWidgets widgets = WidgetsOf(ourTeam);
    // The style's event and objects are handled only on a change, not on each tick. Storing the
    // returned style is left to the caller.
    if (shown.Style != (ourTeam ? prevProgressStyle : prevOtherProgressStyle))
        widgets.EnterStyle(shown.Style);
    widgets.Show(shown);
    return shown.Style;
}

MatchUIController::TeamWidgets MatchUIController::WidgetsOf(bool ourTeam) const {
    if (ourTeam) {
        return {teamKeyProgress,       teamOverallProgress,     teamBossPhaseObjects,
                teamBossPhaseProgress, teamBossPhaseEvent,      teamCounterProgressObjects,
                teamCounterProgress,   teamCounterProgressEvent};
    }
    return {otherTeamKeyProgress,       otherTeamOverallProgress,     otherTeamBossPhaseObjects,
            otherTeamBossPhaseProgress, otherTeamBossPhaseEvent,      otherTeamCounterProgressObjects,
            otherTeamCounterProgress,   otherTeamCounterProgressEvent};
}

void MatchUIController::RefreshProgress() {
    for (const Bars* bars :
         {&teamKeyProgress, &teamOverallProgress, &otherTeamKeyProgress, &otherTeamOverallProgress}) {
        for (const Ref<ProgressBar>& bar : *bars) {
            // Read before the bar drops to its minimum, which would lose it. The bar then goes
            // from empty back to the same fraction.
            const float progress = bar->Progress();
            bar->SetValueInstantly(bar->GetMin());
            bar->SetProgress(progress);
        }
    }
}

}  // namespace vm
