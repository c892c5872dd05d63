// - The HUD decides nothing: it turns what the match flow and the pawns report into bars and callback lists.
// - The stats of every tick only set bars and switches; a list runs on a change alone.
//
// MatchUIController.cpp has the phases of a match, .Stats.cpp each tick, and .Results.cpp the end.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/match/EntityListeners.h"
#include "game/match/ui/DodgeUIController.h"

namespace vm {

class Animator;
class AsyncSpriteAssigner;
class EventData;
class HPBarUIController;
class Image;
class InvasionBannerUIController;
class Label;
class MatchCompleteUIController;
class MatchLineupPlayerUIController;
class MatchRewardsUIController;
class ProgressBar;
class StatusEffectSO;
class TierMapSO;

/// The "reason" of a "complete" message.
enum class MatchEndReason { Complete, Conclude };

/// The hub of the match screen's heads-up display.
class MatchUIController : public PCGSerializedBehaviour, public IStatsUpdateListener {
public:
    using Bars = std::vector<Ref<ProgressBar>>;
    using Objects = std::vector<Ref<GameObject>>;
    using Labels = std::vector<Ref<Label>>;
    using Events = std::vector<BetterEvent>;

    /// Follows the stacks of one status on the local player.
    struct BuffMonitor {
        Asset<StatusEffectSO> buff;
        Labels stackCountTexts;
        BetterEvent onStackCreated;
        BetterEvent onStackDepleted;
        BetterEvent onStackFilled;
    };

    /// Sets one parameter of an animator.
    struct AnimationBoolSetter {
        Ref<Animator> animator;
        std::string stateName;
        bool value = false;

        void Trigger() const;
    };

    // The local player.
    Ref<Image> abilityIcon;
    BetterEvent onAbilityIconLoaded;
    /// The local player's pawn drives it like the bar over its head.
    Ref<HPBarUIController> playerHpBarController;
    std::vector<BuffMonitor> buffMonitors;
    Bars hpBars, hpMaxBars, levelBars, xpBars, xpToLevelBars, tournamentPointsBars, respawnTimeBars;
    BetterEvent onLevelActions, onMaxLevelActions;

    // Charges: these lists have one entry for each slot. A slot's bars show what is left of its cooldown.
    std::vector<Bars> abilityChargeBars, potionChargeBars;
    std::vector<Objects> abilityChargeVisible, potionChargeVisible;
    Events onAbilityReadyActionLists, onAbilityUsedActionLists;
    Events onPotionReadyActionLists, onPotionUsedActionLists;
    BetterEvent onAbilityChargesFullActions, onAbilityChargesEmptyActions;
    BetterEvent onPotionChargesFullActions, onPotionChargesEmptyActions;
    Bars dodgeCooldownBars;
    BetterEvent onDodgedActions, onDodgeAvailableActions;

    // Both teams' progress. The key bars show the way through the map, and then through its boss.
    Bars teamKeyProgress, otherTeamKeyProgress;
    Bars teamOverallProgress, otherTeamOverallProgress;
    Objects teamBossPhaseObjects, otherTeamBossPhaseObjects;
    Bars teamBossPhaseProgress, otherTeamBossPhaseProgress;
    BetterEvent teamBossPhaseEvent, otherTeamBossPhaseEvent;
    Objects teamCounterProgressObjects, otherTeamCounterProgressObjects;
    Bars teamCounterProgress, otherTeamCounterProgress;
    BetterEvent teamCounterProgressEvent, otherTeamCounterProgressEvent;
    /// By the tier that was completed.
    Events onTierCompleteActions, onOtherTierCompleteActions;
    // "First" and "Last" are the local team's standing, whoever unlocked the room.
    BetterEvent onTeamRoomUnlockInFirst, onTeamRoomUnlockInLast;
    BetterEvent onOtherTeamRoomUnlockInFirst, onOtherTeamRoomUnlockInLast;
    BetterEvent OnTeamPowerup;
    Ref<Label> teamPowerupPlayerNameText;

    // The death panel, which describes the killer.
    BetterEvent onDeathActions, onDeathWhilePVPActions, onRespawnActions;
    BetterEvent onKillByPVPEnemy, onKillByMonsterEnemy;
    Labels EnemyNameTexts, PlayerLevelTexts, PlayerWeaponLevelTexts;
    std::vector<Ref<Image>> PlayerWeaponImages;

    // The way into a match.
    BetterEvent onMapLoadedAction, onStartAction;
    BetterEvent onShouldShowTeamLineup, onShouldShowEventLineup, onShouldShowTutorialLineup;
    BetterEvent onCountdownStartAction, onCountdownCompleteAction;
    std::vector<Ref<MatchLineupPlayerUIController>> myTeamLineupPlayers, otherTeamLineupPlayers;
    BetterEvent onTournamentStartAction, onTournamentCompleteAction;

    // The way out.
    BetterEvent onMatchCompleteActions, onMatchWinActions, onMatchLoseActions, onMatchTieActions;
    BetterEvent onCustomMatchConcludedActions;
    Ref<MatchCompleteUIController> matchCompleteUIController;
    Ref<MatchRewardsUIController> matchRewardsUIController;
    BetterEvent onRewardsReadyAction, onShowRewardsAction, onShowNoRewardAction;
    BetterEvent onShowStatsAction, onShowNoStatsAction;
    /// Seconds from the end of the tutorial until it is left.
    float TutorialVictoryDelay = 2.5f;

    /// Active in development builds only.
    Ref<GameObject> developerSettings;
    /// Active for the leader of a custom match only.
    Ref<GameObject> customMatchSettings;
    std::map<std::string, AnimationBoolSetter> animationBoolSetters;

    /// The match controller sets it once it has loaded. Stats are ignored until then.
    Asset<TierMapSO> tierMap;

    MatchUIController();
    ~MatchUIController() override;

    // For the match flow.
    void HandleMatchLoadedInitialState(MatchState state);
    void NotifyStartCountdown();
    void NotifyStartMatch();
    /// The match is being left: the HUD hears no more events or commands.
    void EndMatch();
    void HandleRoomSwitch();
    void NotifyStartStateUpdate();
    void UpdatePortalTimeRemaining(float seconds);
    void UpdateInvaderTimeRemaining(float seconds);
    void HandlePortalActivated();
    void HandlePortalsClosed();
    void UpdateNetworkStats(const Ref<DynamicPawn>& pawn, const NetworkStats& stats) override;

    // For the prediction. Charges are not predicted: they follow the server.
    DodgeUIController& Dodge() { return dodge; }

    // For the pawns.
    /// The local player died, of a monster (`wasEnemy`) or of a player. The name may be a term.
    void HandleDeath(bool wasEnemy, const std::string& name, const std::string& weaponName, int playerLevel,
                     int weaponLevel);
    void HandleRespawn() { onRespawnActions.Invoke(); }
    void HandleInvaderEntering();
    void HandleInvaderLeaving();
    void UpdateStatusStack(const std::string& statusName, int oldStackCount, int newStackCount);

    // For callback lists.
    void ShowStats();
    void ShowRewards();
    /// Both teams' bars grow to their progress once more.
    void RefreshProgress();
    void TriggerAnimationBoolSetter(const std::string& name);

    // For the development panel (MatchUIController.Cheats.cpp).
    void ForceStartMatch();
    void ForceStartMatchWithBots();
    void CheatInvincible();
    void CheatNextLevel();
    void CheatMaxLevel();
    void CheatPortal();
    void CheatMaxDamage();
    void CheatForceCommonPerks();
    void CheatForceUncommonPerks();
    void CheatForceRarePerks();
    void CheatForceEpicPerks();
    void CheatForceLegendaryPerks();
    void ForceWinMatch();
    void ForceLoseMatch();
    void ForceTieMatch();
    void ConcludeMatch();

private:
    struct ChargeWidgets;
    struct TeamWidgets;

    void OnEnable() override;
    void OnDisable() override { SetListening(false); }
    void SetListening(bool isListening);
    static void ReportScreen(const std::string& phase);

    void OnMatchStart(const EventData& data);
    void OnMapLoaded();
    void HandlePlayersLocked();
    void CheckLobbyReady();
    void FillLineup() const;
    void OnAbilityLoaded();
    void OnCustomMatchStart();
    void HandleUIAlert(const Dict& message);
    void HandleRoomUnlock(const Dict& message);
    void ResetBuffMonitors() const;

    void ApplyStats(const DynamicPawn& pawn, const NetworkStats& stats);
    void ShowValue(const Bars& bars, float value) const;
    void ShowValue(const Bars& bars, float value, float max) const;
    void ShowVitals(const DynamicPawn& pawn) const;
    void ShowCharges(const ChargeWidgets& widgets, const ChargeStats& stats) const;
    static void AnnounceCharges(const ChargeWidgets& widgets, const ChargeStats& stats, int previous);
    void AnnounceLevel(const DynamicPawn& pawn) const;
    void HandleResetAbilities(const Dict& message);
    void ShowTournamentPoints(const EventData& data);
    /// Gives the style that it was shown in.
    PlayerFacingProgressStyle ShowProgress(const MatchProgress& progress, bool ourTeam) const;
    TeamWidgets WidgetsOf(bool ourTeam) const;

    void OnMatchComplete(const EventData& data);
    void AnnounceOutcome(const Dict& message) const;
    void ShowFinalProgress(const Dict& message) const;
    void OnMatchReward(const EventData& data);
    void ReportRewards(const Dict& reward) const;

    DodgeUIController dodge;
    Ref<InvasionBannerUIController> invasionBannerUIController;
    Ptr<AsyncSpriteAssigner> spriteAssigner;

    // As of the last stats.
    int prevLevel = 0;
    int prevAbilityCharges = 0;
    int prevPotionCharges = 0;
    int prevTier = 0;
    int prevOtherTier = 0;
    PlayerFacingProgressStyle prevProgressStyle = PlayerFacingProgressStyle::DefaultSegmented;
    PlayerFacingProgressStyle prevOtherProgressStyle = PlayerFacingProgressStyle::DefaultSegmented;
    /// Until the first stats of a match, bars jump to their values and nothing counts as gained.
    bool uiInitialized = false;

    bool loadMapLoaded = false;
    bool loadPlayersLocked = false;
    bool didShowCountdown = false;
    bool noReward = false;
};

}  // namespace vm
