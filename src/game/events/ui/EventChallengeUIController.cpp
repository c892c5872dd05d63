/*
 * Turns an event's progress into a selected level, the events that tell what can be done with it,
 * and a list of reward rows. Initialize must come first: it takes the event, picks a level, builds
 * the rows in Rebuild and then lets CheckBounds clamp the level and light its row. The level
 * buttons change selectedLevel and go through CheckBounds again, so range, reach and party state
 * are judged in one place. Update repeats just the party part, and Battle hands the level to the
 * game controller, for the player alone or for the party.
 */
#include "game/events/ui/EventChallengeUIController.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/events/ScheduleManager.h"
#include "game/events/ui/EventLeaderboardUIController.h"
#include "game/events/ui/EventListUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/social/PartyManager.h"

namespace vm {
namespace {

// Both the size of the jump and the width of the snap in AddTenLevels. SubtractTenLevels in the
// header has its own literal 10, so the two must change together.
constexpr int kTenLevels = 10;

// False also when there is no party manager, so callers may use PartyManager::inst once this has
// returned true.
bool IsInParty() {
    return PartyManager::inst && PartyManager::inst->IsInParty();
}

}  // namespace

VM_DESCRIBE(EventChallengeUIController, PCGBehaviour) {
    VM_FIELDS(rewardEntriesContainer, rewardEntryTemplate, selectedLevelTexts, maxLevelTexts,
              maxCompletedTexts, maxAllowedTexts, levelRequiredToPlayTexts, entryUIControllers,
              eventInfoUIControllers, chestInfoController, eventLeaderboardUIController, onNoLevelsCompleted,
              onSomeLevelsCompleted, onMaxLevelCompleted, shouldEnableBothButtons,
              shouldDisableIncrementButtons, shouldDisableDecrementButtons, onSelectedLevelNotCompleted,
              onSelectedLevelCompleted, onCanPlayLevel, onCantPlayLevel, onComingSoon, onExpired,
              onNotExpired, onRequirementsMet, onRequiresOutOfParty, onRequiresPartyMembersReady,
              onRequiresPartyLeader);
    VM_ACTIONS(AddLevel, SubtractLevel, AddTenLevels, SubtractTenLevels, Battle, LoadLeaderboard);
}

void EventChallengeUIController::Initialize(Ptr<EventsManager::EventData> event) {
    eventData = std::move(event);
    eventModeChallenge = eventData->EventModeData().As<LoadedEventModeChallenge>();
    // One too high when every level is beaten, until CheckBounds clamps it: 50 of 50 gives 51,
    // then 50.
    selectedLevel = eventData->CurrentStage() + 1;
    // Has to run before CheckBounds, which looks up the selected level's row in the map filled
    // here.
    Rebuild();
    CheckBounds();
}

// How far past the highest beaten level the player may go. Without challenge data it is 0, which
// leaves just the beaten levels in reach.
int EventChallengeUIController::Interval() const {
    return eventModeChallenge ? eventModeChallenge->UnlockDifficultyInterval() : 0;
}

int EventChallengeUIController::MaxLevel() const {
    return eventModeChallenge ? eventModeChallenge->MaxDifficultyLevel() : 1;
}

// Never below 0. With an interval of 0 or more the inner minimum is the progress itself; a
// negative interval lowers it, so progress 7 with interval -2 counts as 5.
int EventChallengeUIController::MaxCompleted() const {
    const int progress = eventData->CurrentStage();
    return std::max(0, std::min(progress, progress + Interval()));
}

void EventChallengeUIController::Rebuild() {
    if (rewardEntriesContainer) rewardEntriesContainer->GetObject()->DestroyChildren();
    const int maxCompleted = MaxCompleted();
    ShowNumber(maxLevelTexts, MaxLevel());
    ShowNumber(maxCompletedTexts, maxCompleted);
    // Capped at the top level: with 48 beaten, an interval of 5 and 50 levels, it shows 50 and not
    // 53.
    ShowNumber(maxAllowedTexts, std::min(maxCompleted + Interval(), MaxLevel()));
    for (const Ref<EventListEntryUIController>& entry : entryUIControllers) {
        if (entry) entry->Initialize({}, eventData);
    }
    for (const Ref<EventInfoUIController>& info : eventInfoUIControllers) {
        if (info) info->Initialize(eventData);
    }
    if (maxCompleted == 0) {
        onNoLevelsCompleted.Invoke();
    } else {
        (maxCompleted == MaxLevel() ? onMaxLevelCompleted : onSomeLevelsCompleted).Invoke();
    }

    // The old rows may have been destroyed with the container's children, so the map is emptied
    // even when the next check ends the method without new rows.
    levelToControllerMap.clear();
    if (!eventModeChallenge || !rewardEntriesContainer || !rewardEntryTemplate) return;
    // The index also counts stages without a reward, because the row uses it to ask the event
    // about its reward and to collect it. The map is keyed by the stage's level instead, since
    // CheckBounds searches by selected level.
    for (int ndx = 0; ndx < std::ssize(eventModeChallenge->Stages); ++ndx) {
        const Ptr<LoadedEventChallengeStage>& stage = eventModeChallenge->Stages[ndx];
        if (!stage->HasReward()) continue;
        const Ref<EventChallengeRewardEntryUIController> row =
            Instantiate(rewardEntryTemplate, rewardEntriesContainer->GetObject());
        row->Initialize(this, chestInfoController, eventData, stage, ndx);
        levelToControllerMap[stage->Config->stage] = row;
    }
    rewardEntriesContainer->RebuildLayout();
}

void EventChallengeUIController::StepLevel(int levels) {
    selectedLevel += levels;
    CheckBounds();
}

// With 12 beaten and an interval of 5, the reach is 17. From 11 the jump gives 21, which is 4 past
// the reach, and lands on 17. From 17 it gives 27, a full ten past, and stays there, so levels out
// of reach can still be browsed.
void EventChallengeUIController::AddTenLevels() {
    selectedLevel += kTenLevels;
    // A jump just past the levels in reach lands on the highest of them.
    const int highestPlayable = MaxCompleted() + Interval();
    if (selectedLevel > highestPlayable && selectedLevel - highestPlayable < kTenLevels)
        selectedLevel = highestPlayable;
    CheckBounds();
}

// Every change of level ends here. The level may be out of range on entry and lies within 1 and
// MaxLevel() after the first branches.
void EventChallengeUIController::CheckBounds() {
    // Comes first because the branches below only disable a button; without it, a button disabled
    // at one end would stay so after moving away.
    shouldEnableBothButtons.Invoke();
    if (selectedLevel >= MaxLevel()) {
        selectedLevel = MaxLevel();
        shouldDisableIncrementButtons.Invoke();
    } else if (selectedLevel <= 1) {
        selectedLevel = 1;
        shouldDisableDecrementButtons.Invoke();
    }
    (eventData->CurrentStage() < selectedLevel ? onSelectedLevelNotCompleted : onSelectedLevelCompleted)
        .Invoke();
    if (eventData->IsComingSoon()) {
        onComingSoon.Invoke();
    } else if (eventData->HasExpired()) {
        onExpired.Invoke();
    } else {
        onNotExpired.Invoke();
        if (selectedLevel > MaxCompleted() + Interval()) {
            // The level to beat first: with an interval of 5, level 20 needs level 15, as 15 + 5
            // just reaches it.
            ShowNumber(levelRequiredToPlayTexts, selectedLevel - Interval());
            onCantPlayLevel.Invoke();
        } else {
            onCanPlayLevel.Invoke();
            EvaluatePartyRequirements();
        }
    }
    // Resetting all rows first means the former selection need not be remembered. A level without
    // a reward has no row, and then none is lit.
    for (const auto& [level, row] : levelToControllerMap) {
        if (row) row->HandleNotSelected();
    }
    if (const auto found = levelToControllerMap.find(selectedLevel);
        found != levelToControllerMap.end() && found->second) {
        found->second->HandleSelected();
    }
    ShowNumber(selectedLevelTexts, selectedLevel);
}

// The order decides which single event fires. A single-player map rules out a party before
// leadership or readiness counts, and a player without a party passes at once. A member who does
// not lead gets the leader event whether or not the others are ready.
void EventChallengeUIController::EvaluatePartyRequirements() {
    const bool isSinglePlayer = eventModeChallenge && eventModeChallenge->Config->tierMap->singlePlayer;
    if (isSinglePlayer && IsInParty()) return onRequiresOutOfParty.Invoke();
    if (!IsInParty()) return onRequirementsMet.Invoke();
    if (!PartyManager::inst->IsPlayerLeader()) return onRequiresPartyLeader.Invoke();
    (PartyManager::inst->AreOtherPlayersReady() ? onRequirementsMet : onRequiresPartyMembersReady).Invoke();
}

void EventChallengeUIController::Update() {
    // The reach test keeps party events from firing over onCantPlayLevel while a level out of
    // reach is selected.
    if (eventData && IsInParty() && selectedLevel <= MaxCompleted() + Interval()) EvaluatePartyRequirements();
}

void EventChallengeUIController::LoadLeaderboard() {
    if (eventData && eventLeaderboardUIController) eventLeaderboardUIController->Initialize(eventData);
}

void EventChallengeUIController::Battle() {
    // The challenge is set together with eventData, so this also covers a press before Initialize.
    if (!eventModeChallenge || !GameController::inst) return;
    const Asset<TierMapSO>& map = eventModeChallenge->Config->tierMap;
    if (!IsInParty()) return GameController::inst->HandleEventPlay(map, eventData->EventId(), selectedLevel);
    if (map->singlePlayer) return;

    PartyManager& party = *PartyManager::inst;
    AnalyticsManager::LogEvent("party_match_start", "party_id", party.GetMatchMatchId());
    party.SetStateSearching();
    // Both callbacks look the manager up anew instead of capturing the party, as it may be gone by
    // the time they run. The match info is stored before finalize, which runs even without a
    // manager.
    const auto gotMatch = [](std::string host, std::string matchId, Action finalize) {
        if (PartyManager::inst) PartyManager::inst->SetMatchInfo(host, matchId);
        finalize();
    };
    const auto failed = [](bool) {
        if (PartyManager::inst) PartyManager::inst->SetStateLobby();
    };
    GameController::inst->HandleEventPartyPlay(map, eventData->EventId(), selectedLevel,
                                               party.GetOtherPartyMembersUIDs(), gotMatch, failed);
}

VM_DESCRIBE(EventChallengeRewardEntryUIController, PCGBehaviour) {
    VM_FIELDS(levelRequirementTexts, rewardUIControllers, onHasNotEarnedReward, onHasEarnedReward,
              onHasCollectedReward, onLevelIsNotSelected, onLevelIsSelected);
    VM_ACTIONS(Collect);
}

void EventChallengeRewardEntryUIController::Initialize(const Ref<EventChallengeUIController>& view,
                                                       const Ref<ChestInfoUIController>& chestInfo,
                                                       Ptr<EventsManager::EventData> event,
                                                       Ptr<LoadedEventChallengeStage> stage, int ndx) {
    eventChallengeUIController = view;
    eventData = std::move(event);
    loadedEventChallengeStage = std::move(stage);
    rewardNdx = ndx;
    const int level = loadedEventChallengeStage->Config->stage;
    ShowNumber(levelRequirementTexts, level);
    for (const Ref<DisplayableRewardUIController>& display : rewardUIControllers) {
        if (!display) continue;
        display->Initialize(loadedEventChallengeStage->Reward(), loadedEventChallengeStage->RewardCount());
        if (display->Tooltip) display->Tooltip->ChestInfoController = chestInfo;
    }
    // For a row at level 10, progress 9 is not earned yet; from 10 on, the collected flag chooses
    // between the other two looks.
    if (eventData->CurrentStage() < level) return onHasNotEarnedReward.Invoke();
    (eventData->HasCollectedRewardForStage(rewardNdx) ? onHasCollectedReward : onHasEarnedReward).Invoke();
}

// Checks the level again, so a call on an unearned row does nothing. The row changes to its
// collected look as soon as the event's call returns.
void EventChallengeRewardEntryUIController::Collect() {
    if (eventData->CurrentStage() < loadedEventChallengeStage->Config->stage) return;
    eventData->CollectRewardForStage(*loadedEventChallengeStage, rewardNdx);
    onHasCollectedReward.Invoke();
}

}  // namespace vm
