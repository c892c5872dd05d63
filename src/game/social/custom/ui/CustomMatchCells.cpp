/*
 * Fills the cells of the lobby screen and passes their taps on. A cell gets its data and callbacks
 * through Initialize, sets its labels and pictures and raises the events that decide its look; a
 * tap then hands the stored values to the callback without changing the cell. The popover's kick
 * goes straight to CustomMatchManager instead, which is also where the cells read the leader, the
 * tier and whether the player is seated. A seat needs further calls besides Initialize for its
 * ready, team, bot or empty look.
 */
#include "game/social/custom/ui/CustomMatchCells.h"

#include "core/Schedule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/custom/CustomMatchManager.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/ui/TournamentWidgets.h"

namespace vm {
namespace {

std::string LocalUid() {
    return PlayerManager::inst->GetUID();
}

void ShowNumber(const Ref<Label>& label, int number) {
    if (label) label->SetNumber(number);
}

void ShowText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetPlainText(text);
}

/// The bots' levels are the middle of the range of the map of the lobby's tier.
Asset<TierMapSO> LobbyMap() {
    return GameController::GetMapConfig(CustomMatchManager::inst->GetState().tierNum);
}

}  // namespace

VM_DESCRIBE(CustomMatchPlayerUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameTexts, PlayerGuildText, PlayerLevelText, WeaponIcon, WeaponLevelText, onReady,
              onNotReady, onIsLeader, onIsNotLeader, onIsLocalPlayer, onIsNotLocalPlayer,
              onIsLocalPlayerLeader, onIsLocalPlayerNotLeader, onInGuild, onNotInGuild, onIsPlayer,
              onIsNotPlayer, onTeamBlue, onTeamRed, onBotBlue, onBotRed, onEmpty);
    VM_ACTIONS(OnTeamClick, OnSlotClick, OnPlayerClick);
}

// Stores the team and the bot and empty flags but raises none of their events, nor the ready ones:
// those come from SetReady, SetTeam, SetBotTeam and SetEmpty, which are not called from here.
void CustomMatchPlayerUIController::Initialize(const CustomMatchPlayerState& state, TeamClick teamClick,
                                               SlotClick slotClick, PlayerClick playerClick) {
    uid = state.Uid();
    team = state.team;
    isBot = state.isBot;
    isEmpty = state.isEmpty;
    onTeamClick = std::move(teamClick);
    onSlotClick = std::move(slotClick);
    onPlayerClick = std::move(playerClick);
    // A bot's labels take the middle levels of the lobby's map, not the numbers in its record. An
    // empty seat gets no number, and for both the name, guild and picture are left untouched.
    if (state.isBot || state.isEmpty) {
        if (state.isBot) {
            ShowNumber(PlayerLevelText, GetBotPlayerlevel());
            ShowNumber(WeaponLevelText, GetBotWeaponlevel());
        }
        onIsNotPlayer.Invoke();
        onIsNotLeader.Invoke();
        onIsNotLocalPlayer.Invoke();
        onNotInGuild.Invoke();
    } else {
        ShowPerson(state);
    }
    (CustomMatchManager::inst->IsPlayerLeader() ? onIsLocalPlayerLeader : onIsLocalPlayerNotLeader).Invoke();
}

// Each question raises one of two opposite events, so a refilled cell also hears when the answer
// is no.
void CustomMatchPlayerUIController::ShowPerson(const CustomMatchPlayerState& state) {
    onIsPlayer.Invoke();
    (state.Uid() == CustomMatchManager::inst->GetLeaderUid() ? onIsLeader : onIsNotLeader).Invoke();
    (state.Uid() == LocalUid() ? onIsLocalPlayer : onIsNotLocalPlayer).Invoke();
    (state.guildName.empty() ? onNotInGuild : onInGuild).Invoke();
    for (const Ref<Label>& label : PlayerNameTexts) ShowText(label, state.name);
    ShowText(PlayerGuildText, state.guildName);
    ShowNumber(PlayerLevelText, state.playerLevel);
    ShowNumber(WeaponLevelText, state.weaponLevel);
    // The picture comes last because this return ends the method: with no weapon id or no icon
    // widget, the labels are already set and the picture stays as it was.
    if (state.weaponId.empty() || !WeaponIcon) return;
    if (const Asset<WeaponSO> weapon = PlayerManager::inst->GetWeaponConfigById(state.weaponId)) {
        if (!spriteAssigner) spriteAssigner = New<AsyncSpriteAssigner>();
        spriteAssigner->AssignAsync(WeaponIcon, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
    }
}

void CustomMatchPlayerUIController::OnTeamClick() {
    if (onTeamClick) onTeamClick(uid, team);
}

// Reports the cell's own copy of the seat, which SetBotTeam and SetEmpty keep in step with the
// look between two fills.
void CustomMatchPlayerUIController::OnSlotClick() {
    if (onSlotClick) onSlotClick(uid, isBot, isEmpty, team);
}

void CustomMatchPlayerUIController::OnPlayerClick() {
    if (onPlayerClick) onPlayerClick(this);
}

void CustomMatchPlayerUIController::SetReady(bool isReady) {
    (isReady ? onReady : onNotReady).Invoke();
}

// Any team but 0 shows as red. The bot and empty flags stay as they were, so this suits a cell
// that was filled for a person.
void CustomMatchPlayerUIController::SetTeam(int newTeam) {
    team = newTeam;
    (team != 0 ? onTeamRed : onTeamBlue).Invoke();
}

void CustomMatchPlayerUIController::SetBotTeam(int newTeam) {
    team = newTeam;
    isBot = true;
    isEmpty = false;
    (team != 0 ? onBotRed : onBotBlue).Invoke();
}

// The team is kept, so a later OnSlotClick still reports the last one.
void CustomMatchPlayerUIController::SetEmpty() {
    isBot = false;
    isEmpty = true;
    onEmpty.Invoke();
}

// The middle is a whole number: a range of 10 to 15 gives 12. The tier is read at the call, so a
// change of tier reaches a bot's labels only when Initialize runs again. Without a map the level
// is 0.
int CustomMatchPlayerUIController::GetBotPlayerlevel() {
    const Asset<TierMapSO> map = LobbyMap();
    return map ? (map->minBotLevel + map->maxBotLevel) / 2 : 0;
}

int CustomMatchPlayerUIController::GetBotWeaponlevel() {
    const Asset<TierMapSO> map = LobbyMap();
    return map ? (map->minBotWeaponLevel + map->maxBotWeaponLevel) / 2 : 0;
}

VM_DESCRIBE(CustomMatchTierUIController, PCGBehaviour) {
    VM_FIELDS(tierIcon, tierText, recommendedLevelText);
    VM_ACTIONS(OnClick);
}

void CustomMatchTierUIController::Initialize(int newTierNum, Callback<void(int tierNum)> click) {
    tierNum = newTierNum;
    onClick = std::move(click);
    const Asset<TierSO> tier = PlayerManager::inst->GetTierSOFromTier(tierNum);
    ShowText(tierText, tier->displayTitle());
    if (!icons) icons = New<AsyncSpriteAssigner>();
    if (tierIcon) icons->AssignAsync(tierIcon, tier->iconRef.LoadOrDefaultAsync()).FireAndForget();
    // A tier outside the list has no recommendation, and the label then keeps the text it had.
    const std::optional<int> recommended = CustomMatchManager::inst->Config()->RecommendedLevel(tierNum);
    if (recommended && recommendedLevelText) {
        recommendedLevelText->SetText(
            Localization::Format("friendly_battle_recommended_level", *recommended));
    }
}

void CustomMatchTierUIController::OnClick() {
    if (onClick) onClick(tierNum);
}

// No actions are listed here, unlike for the tier cell: Initialize hooks the Buttons itself.
VM_DESCRIBE(CustomMatchModifierUIController, PCGBehaviour) {
    VM_FIELDS(modifierController, Buttons, onEmptyModifier, onBonusModifier, onChallengeModifier);
}

void CustomMatchModifierUIController::Initialize(const Asset<TournamentModifierSO>& newModifier, bool isBonus,
                                                 Callback<void(std::string name)> click) {
    modifier = newModifier;
    onClick = std::move(click);
    for (const Ref<Button>& button : Buttons) {
        // The handler reads the modifier and the callback at the tap, not at this point, so it
        // reports what the cell holds by then.
        button->OnClick.Add({this, [this] {
                                 if (onClick) onClick(modifier ? modifier->Name() : "");
                             }});
    }
    (isBonus ? onBonusModifier : onChallengeModifier).Invoke();
    // Raised on top of the bonus or challenge event, so an empty cell still shows which of the two
    // lists it belongs to.
    if (!modifier) onEmptyModifier.Invoke();
    if (modifierController) modifierController->Initialize(modifier);
}

VM_DESCRIBE(CustomMatchPlayerPopoverUIController, PCGBehaviour) {
    VM_FIELDS(ParentView);
    VM_ACTIONS(ForceHideView, Kick);
}

void CustomMatchPlayerPopoverUIController::Initialize(const std::string& newPlayerId) {
    playerId = newPlayerId;
    // The rebuild waits for the next frame, and does nothing on an object without a RectTransform.
    Timers::NextFrame({this, [this] {
                           if (const Ref<RectTransform> rect = GetComponent<RectTransform>())
                               rect->RebuildLayout();
                       }});
}

void CustomMatchPlayerPopoverUIController::ForceHideView() {
    if (ParentView) ParentView->SetActive(false);
}

// The popover stays open after a kick; hiding it is left to ForceHideView.
void CustomMatchPlayerPopoverUIController::Kick() {
    CustomMatchManager::inst->KickPlayer(playerId);
}

VM_DESCRIBE(CustomMatchSeatedUIController, PCGBehaviour) {
    VM_FIELDS(OnSeated, OnNotSeated);
}

// An empty optional equals neither true nor false, so the Update called here raises one of the
// events at once, even if the answer is the same as when the widget was last enabled.
void CustomMatchSeatedUIController::OnEnable() {
    isSeatedShown.reset();
    Update();
}

// The lobby is joined and left by replies and watches, so it is looked at each frame.
void CustomMatchSeatedUIController::Update() {
    // No manager counts as not seated. The comparison below lets an event through only when the
    // answer changes, not on each frame.
    const bool isSeated = CustomMatchManager::inst && CustomMatchManager::inst->IsInCustomMatch();
    if (isSeatedShown == isSeated) return;
    isSeatedShown = isSeated;
    (isSeated ? OnSeated : OnNotSeated).Invoke();
}

}  // namespace vm
