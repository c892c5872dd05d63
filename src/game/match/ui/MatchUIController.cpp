/*
 * Carries the match screen from loading through lobby, countdown and play until the match is left.
 * OnEnable subscribes to the events; MatchStarted then adds the network commands, and EndMatch
 * drops both. The lobby opens once the loaded map and the locked players have both been reported,
 * in either order, and didShowCountdown then tells the later steps whether a countdown has been on
 * screen. Deaths, buff stacks and room unlocks pick the callback list that fits the case. Invasion
 * and portal news goes on to the banner controller that OnEnable looks up, so those calls need the
 * object to have been enabled first.
 */
#include "game/match/ui/MatchUIController.h"

#include "engine/animation/Animator.h"
#include "engine/ui/ProgressBar.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/MatchController.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/ui/HPBarUIController.h"
#include "game/match/ui/HudWidgets.h"
#include "game/match/ui/InvasionBannerUIController.h"
#include "game/match/ui/MatchCompleteUIController.h"
#include "game/match/ui/MatchRewardsUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

// The config's icon is set after Initialize, so it is the picture that stays while pawn.Weapon is
// still null. With neither a weapon nor a config, the card keeps whatever Initialize gave it.
void FillCard(MatchLineupPlayerUIController& card, const PlayerPawn& pawn) {
    card.Initialize(pawn.playerName, pawn.playerGuildName, pawn.Weapon, pawn.weaponLevel, pawn.trophies,
                    pawn.rank);
    // A full lobby is ready as soon as the map is, well before the weapons have loaded their abilities.
    if (!pawn.Weapon && pawn.weaponConfig) ShowSprite(card.WeaponIcon, pawn.weaponConfig->icon());
}

}  // namespace

VM_DESCRIBE_RECORD(MatchUIController::BuffMonitor) {
    VM_FIELDS(buff, stackCountTexts, onStackCreated, onStackDepleted, onStackFilled);
}

VM_DESCRIBE_RECORD(MatchUIController::AnimationBoolSetter) {
    VM_FIELDS(animator, stateName, value);
}

VM_DESCRIBE(MatchUIController, PCGBehaviour) {
    VM_FIELDS(abilityIcon, onAbilityIconLoaded, playerHpBarController, buffMonitors, hpBars, hpMaxBars,
              levelBars, xpBars, xpToLevelBars, tournamentPointsBars, respawnTimeBars, onLevelActions,
              onMaxLevelActions);
    VM_FIELDS(abilityChargeBars, potionChargeBars, abilityChargeVisible, potionChargeVisible,
              onAbilityReadyActionLists, onAbilityUsedActionLists, onPotionReadyActionLists,
              onPotionUsedActionLists, onAbilityChargesFullActions, onAbilityChargesEmptyActions,
              onPotionChargesFullActions, onPotionChargesEmptyActions, dodgeCooldownBars, onDodgedActions,
              onDodgeAvailableActions);
    VM_FIELDS(teamKeyProgress, otherTeamKeyProgress, teamOverallProgress, otherTeamOverallProgress,
              teamBossPhaseObjects, otherTeamBossPhaseObjects, teamBossPhaseProgress,
              otherTeamBossPhaseProgress, teamBossPhaseEvent, otherTeamBossPhaseEvent,
              teamCounterProgressObjects, otherTeamCounterProgressObjects, teamCounterProgress,
              otherTeamCounterProgress, teamCounterProgressEvent, otherTeamCounterProgressEvent,
              onTierCompleteActions, onOtherTierCompleteActions, onTeamRoomUnlockInFirst,
              onTeamRoomUnlockInLast, onOtherTeamRoomUnlockInFirst, onOtherTeamRoomUnlockInLast,
              OnTeamPowerup, teamPowerupPlayerNameText);
    VM_FIELDS(onDeathActions, onDeathWhilePVPActions, onRespawnActions, onKillByPVPEnemy,
              onKillByMonsterEnemy, EnemyNameTexts, PlayerLevelTexts, PlayerWeaponLevelTexts,
              PlayerWeaponImages);
    VM_FIELDS(onMapLoadedAction, onStartAction, onShouldShowTeamLineup, onShouldShowEventLineup,
              onShouldShowTutorialLineup, onCountdownStartAction, onCountdownCompleteAction,
              myTeamLineupPlayers, otherTeamLineupPlayers, onTournamentStartAction,
              onTournamentCompleteAction);
    VM_FIELDS(onMatchCompleteActions, onMatchWinActions, onMatchLoseActions, onMatchTieActions,
              onCustomMatchConcludedActions, matchCompleteUIController, matchRewardsUIController,
              onRewardsReadyAction, onShowRewardsAction, onShowNoRewardAction, onShowStatsAction,
              onShowNoStatsAction, TutorialVictoryDelay);
    VM_FIELDS(developerSettings, customMatchSettings, animationBoolSetters);
    VM_ACTIONS(ShowStats, ShowRewards, RefreshProgress, TriggerAnimationBoolSetter);
    VM_ACTIONS(ForceStartMatch, ForceStartMatchWithBots, CheatInvincible, CheatNextLevel, CheatMaxLevel,
               CheatPortal, CheatMaxDamage, CheatForceCommonPerks, CheatForceUncommonPerks,
               CheatForceRarePerks, CheatForceEpicPerks, CheatForceLegendaryPerks, ForceWinMatch,
               ForceLoseMatch, ForceTieMatch, ConcludeMatch);
}

// Defined here because the header only forward-declares AsyncSpriteAssigner, and New needs the
// full type.
MatchUIController::MatchUIController() : spriteAssigner(New<AsyncSpriteAssigner>()) {}

MatchUIController::~MatchUIController() = default;

void MatchUIController::OnEnable() {
    invasionBannerUIController = GetComponent<InvasionBannerUIController>();
    dodge = {dodgeCooldownBars, onDodgedActions, onDodgeAvailableActions};
    ResetBuffMonitors();
    // Listening comes after the banner and the dodge controller are set up, so a handler that an
    // event reaches finds both in place.
    SetListening(true);
    ShowIf(developerSettings, ApplicationConstants::DevelopmentBuild);
    ReportScreen("Loading");
}

// One table serves both directions, so what is stopped is exactly what was started. A new event
// needs only a new row. EndMatch and OnDisable both pass false, so the table can be stopped twice
// in a row.
void MatchUIController::SetListening(bool isListening) {
    const std::pair<const char*, EventManager::Listener> listeners[] = {
        {"MatchStarted", {this, &MatchUIController::OnMatchStart}},
        {"AbilityLoaded", {this, &MatchUIController::OnAbilityLoaded}},
        {"MatchComplete", {this, &MatchUIController::OnMatchComplete}},
        {"MatchReward", {this, &MatchUIController::OnMatchReward}},
        {"RoomsLoaded", {this, &MatchUIController::OnMapLoaded}},
        {"TournamentMatchComplete", {this, &MatchUIController::ShowTournamentPoints}},
        {"TournamentTimesUp", {this, &MatchUIController::ShowTournamentPoints}},
        {"CustomMatchStart", {this, &MatchUIController::OnCustomMatchStart}},
    };
    for (const auto& [name, listener] : listeners) {
        isListening ? EventManager::StartListening(name, listener)
                    : EventManager::StopListening(name, listener);
    }
}

void MatchUIController::ReportScreen(const std::string& phase) {
    AnalyticsManager::SetCurrentScreen("Match", phase);
}

// The event's value is the key under which this HUD registers for stats. Clearing uiInitialized
// makes the first stats of this match set the bars outright instead of counting as a gain over the
// last match.
void MatchUIController::OnMatchStart(const EventData& data) {
    MatchController::inst->RegisterStatsListener(data.GetValue().ToString(), this);
    uiInitialized = false;

    NetworkController& connection = *RaidNetworkController::inst;
    connection.DeregisterHandler(this);  // A match that is retried starts a second time.
    connection.RegisterCommandHandler("locked", {this, &MatchUIController::HandlePlayersLocked});
    connection.RegisterCommandHandler("ui", {this, &MatchUIController::HandleUIAlert});
    connection.RegisterCommandHandler("unlocked", {this, &MatchUIController::HandleRoomUnlock});
    connection.RegisterCommandHandler("reset", {this, &MatchUIController::HandleResetAbilities});
    ReportScreen("Start");
}

void MatchUIController::EndMatch() {
    ReportScreen("Leave");
    SetListening(false);
    // The network controller may already be gone when the match is left, hence the check on inst.
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
}

void MatchUIController::OnMapLoaded() {
    loadMapLoaded = true;
    CheckLobbyReady();
}

void MatchUIController::HandlePlayersLocked() {
    loadPlayersLocked = true;
    CheckLobbyReady();
}

// Brings a HUD that loads late up to the current state. Playing goes straight to the start lists,
// without a lineup. From PlayersLoaded to Countdown it stands in for the "locked" command. The
// range relies on the order in which MatchState declares its values; a state outside it, other
// than Playing, changes nothing.
void MatchUIController::HandleMatchLoadedInitialState(MatchState state) {
    if (state == MatchState::Playing) {
        NotifyStartMatch();
    } else if (state >= MatchState::PlayersLoaded && state <= MatchState::Countdown) {
        HandlePlayersLocked();
    }
}

// Both OnMapLoaded and HandlePlayersLocked end here. Whichever comes first returns at the check,
// and the second one gets through, so neither has to know about the other.
void MatchUIController::CheckLobbyReady() {
    if (!loadMapLoaded || !loadPlayersLocked) return;
    ReportScreen("MatchReady");
    onMapLoadedAction.Invoke();
    // onMapLoadedAction has run by now in every case; from here on it is only about the lineup. A
    // single-player map has none, and one that came after the countdown or the start would cover
    // the match.
    if (tierMap->singlePlayer || MatchController::inst->IsMatchStarted || didShowCountdown) return;
    // Event maps leave before FillLineup, so their lineup cannot count on filled cards.
    if (tierMap->isEventMap) return onShouldShowEventLineup.Invoke();

    FillLineup();
    const PlayerManager& player = *PlayerManager::inst;
    // The highest tier reached decides, not the one being played. If that tier ignores trophies
    // but the tutorial list is empty, the team lineup is shown instead, so a screen without a
    // tutorial lineup still shows something.
    const bool isLearning = player.GetTierSOFromTier(player.GetCurrentTierHighest())->ignoreTrophies;
    const bool hasOwnLineup = isLearning && !onShouldShowTutorialLineup.IsEmpty();
    (hasOwnLineup ? onShouldShowTutorialLineup : onShouldShowTeamLineup).Invoke();
}

// Goes through the player list once for each team and deals its pawns onto that team's cards in
// list order. With three cards and two pawns on our team, the first two cards are filled and the
// third is emptied, which also clears a player left from an earlier fill. Pawns beyond the last
// card are not shown.
void MatchUIController::FillLineup() const {
    const MatchController& match = *MatchController::inst;
    for (const bool ourTeam : {true, false}) {
        const auto& cards = ourTeam ? myTeamLineupPlayers : otherTeamLineupPlayers;
        auto card = cards.begin();
        for (const Ref<PlayerPawn>& pawn : match.playerList) {
            // The null check has to come first, since the team is read from the pawn. The check
            // against the end guards the dereference of card below.
            if (!pawn || match.IsMyTeam(pawn->team) != ourTeam || card == cards.end()) continue;
            FillCard(**card++, *pawn);
        }
        for (; card != cards.end(); ++card) (*card)->InitializeEmpty();
    }
}

// The flag has two readers: CheckLobbyReady shows no lineup once it is set, and NotifyStartMatch
// runs the countdown's completion list only if it is set.
void MatchUIController::NotifyStartCountdown() {
    didShowCountdown = true;
    onCountdownStartAction.Invoke();
}

// A start without a countdown, such as loading into a match that is already playing, skips the
// completion list but still runs the start list. The reconnect view is hidden here because play is
// now under way.
void MatchUIController::NotifyStartMatch() {
    if (didShowCountdown) onCountdownCompleteAction.Invoke();
    onStartAction.Invoke();
    ShowIf(GameOperationsDirector::inst->ReconnectView, false);
    invasionBannerUIController->NotifyMatchStart();
    if (MatchController::inst->IsTournamentMatch) onTournamentStartAction.Invoke();
}

// The event can arrive while there is no local pawn, or for a pawn without a special ability. The
// icon is then left alone and onAbilityIconLoaded does not run, so that list may rely on the
// sprite being set.
void MatchUIController::OnAbilityLoaded() {
    const Ref<PlayerPawn> pawn = MatchController::inst->myPlayerPawn;
    if (!abilityIcon || !pawn || !pawn->GetAbilityConfig(AbilityIndex::kSpecial)) return;
    abilityIcon->SetSprite(pawn->GetAbilityIcon());
    onAbilityIconLoaded.Invoke();
}

// The condition is evaluated for everyone, so the panel is also switched off for players who are
// not the leader.
void MatchUIController::OnCustomMatchStart() {
    const MatchController& match = *MatchController::inst;
    ShowIf(customMatchSettings,
           match.IsCustomMatch && PlayerManager::inst->GetUID() == match.CustomMatchLeaderUid);
}

// The banner gets every alert, including "teampower", which is handled here as well. The name is
// set before the list runs, so whatever the list reveals already shows the right player.
void MatchUIController::HandleUIAlert(const Dict& message) {
    if (message.GetString("t") == "teampower") {
        ShowPlainText(teamPowerupPlayerNameText, message.GetString("p"));
        OnTeamPowerup.Invoke();
    }
    invasionBannerUIController->HandleUIAlert(message);
}

// "inFirst" describes the team that unlocked the room, while the lists are named for the local
// team's standing. If the other team unlocks a room and leads, we are last, so
// onOtherTeamRoomUnlockInLast runs; if it trails, we are first.
void MatchUIController::HandleRoomUnlock(const Dict& message) {
    const bool doTheyLead = message.GetBool("inFirst");
    if (MatchController::inst->IsMyTeam(message.GetInt("team"))) {
        (doTheyLead ? onTeamRoomUnlockInFirst : onTeamRoomUnlockInLast).Invoke();
    } else {
        (doTheyLead ? onOtherTeamRoomUnlockInLast : onOtherTeamRoomUnlockInFirst).Invoke();
    }
}

void MatchUIController::HandleDeath(bool wasEnemy, const std::string& name, const std::string& weaponName,
                                    int playerLevel, int weaponLevel) {
    (wasEnemy ? onKillByMonsterEnemy : onKillByPVPEnemy).Invoke();
    const std::string killer = LocalizationUtilities::TryGetTranslation(name);
    for (const Ref<Label>& label : EnemyNameTexts) label->SetPlainText(killer);

    // An empty weapon name skips the lookup. Without a weapon the images keep their previous
    // sprite, so a killer that has none needs a list that hides them, such as
    // onKillByMonsterEnemy.
    const Asset<WeaponSO> weapon =
        weaponName.empty() ? Asset<WeaponSO>() : PlayerManager::inst->GetWeaponConfigById(weaponName);
    if (weapon) {
        for (const Ref<Image>& image : PlayerWeaponImages) {
            // The icon loads in the background and nothing here waits for it, so it may appear
            // after the death list has run.
            spriteAssigner->AssignAsync(image, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
        }
    }
    // Names and levels are written before the final list runs, so a death panel that it opens has
    // its texts ready.
    for (const Ref<Label>& label : PlayerLevelTexts) label->SetNumber(playerLevel);
    for (const Ref<Label>& label : PlayerWeaponLevelTexts) label->SetNumber(weaponLevel);
    (MatchController::inst->IsPlayerInHomeRoom() ? onDeathActions : onDeathWhilePVPActions).Invoke();
}

// Running the depleted lists puts the widgets in the state for zero stacks, which
// UpdateStatusStack assumes when it reports a change from 0.
void MatchUIController::ResetBuffMonitors() const {
    for (const BuffMonitor& monitor : buffMonitors) {
        for (const Ref<Label>& label : monitor.stackCountTexts) label->SetNumber(0);
        monitor.onStackDepleted.Invoke();
    }
}

// Lists run on crossings, while the texts follow every call. For a buff with at most 3 stacks, 0
// to 3 runs created and then filled, 2 to 3 runs only filled, 3 to 2 runs none, and 2 to 0 runs
// depleted.
void MatchUIController::UpdateStatusStack(const std::string& statusName, int oldStackCount,
                                          int newStackCount) {
    // Entries without a buff are passed over, and only the first monitor for a status is used. A
    // status that nobody monitors is normal and ends the call quietly.
    const auto monitor = std::ranges::find_if(
        buffMonitors, [&](const BuffMonitor& each) { return each.buff && each.buff->Name() == statusName; });
    if (monitor == buffMonitors.end()) return;

    for (const Ref<Label>& label : monitor->stackCountTexts) label->SetNumber(newStackCount);
    if (oldStackCount == 0 && newStackCount > 0) monitor->onStackCreated.Invoke();
    if (oldStackCount > 0 && newStackCount == 0) monitor->onStackDepleted.Invoke();
    const int mostStacks = monitor->buff->stackCount;
    if (oldStackCount < mostStacks && newStackCount == mostStacks) monitor->onStackFilled.Invoke();
}

void MatchUIController::AnimationBoolSetter::Trigger() const {
    if (animator) animator->SetBool(stateName, value);
}

// The caller gives only the key in animationBoolSetters; the parameter's name and value come from
// the entry. Setting true and setting false therefore take two entries.
void MatchUIController::TriggerAnimationBoolSetter(const std::string& name) {
    const auto setter = animationBoolSetters.find(name);
    if (setter == animationBoolSetters.end()) {
        return Log::Error("Calling an Animation Bool setter that does not exist: {}", name);
    }
    setter->second.Trigger();
}

// This and the methods below only pass the call on, so that the match flow and the pawns need to
// know just the HUD and not the banner.
void MatchUIController::HandleRoomSwitch() {
    invasionBannerUIController->HandleRoomSwitch();
}

void MatchUIController::NotifyStartStateUpdate() {
    invasionBannerUIController->NotifyStartStateUpdate();
}

void MatchUIController::UpdatePortalTimeRemaining(float seconds) {
    invasionBannerUIController->UpdatePortalTimeRemaining(seconds);
}

void MatchUIController::UpdateInvaderTimeRemaining(float seconds) {
    invasionBannerUIController->UpdateInvaderTimeRemaining(seconds);
}

void MatchUIController::HandlePortalActivated() {
    invasionBannerUIController->HandlePortalActivated();
}

void MatchUIController::HandlePortalsClosed() {
    invasionBannerUIController->HandlePortalsClosed();
}

void MatchUIController::HandleInvaderEntering() {
    invasionBannerUIController->HandleInvaderEntering();
}

void MatchUIController::HandleInvaderLeaving() {
    invasionBannerUIController->HandleInvaderLeaving();
}

}  // namespace vm
