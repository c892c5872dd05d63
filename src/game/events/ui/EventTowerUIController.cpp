/*
 * Builds a tower event's view: its headers, a row per stage and the paging of its leaderboards.
 * Initialize stores the event and Rebuild recreates the rows, handing each its stage and index,
 * from which the row works out its own state against the event's current stage. A row's Battle and
 * Collect actions use what its Initialize stored, so that must run first. The leaderboard actions
 * share eventStageNdx, which LoadLeaderboardForStage sets and the next and previous steps start
 * from.
 */
#include "game/events/ui/EventTowerUIController.h"

#include "core/Schedule.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/events/ui/EventLeaderboardUIController.h"
#include "game/events/ui/EventListUIController.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/ScrollBehaviours.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"

namespace vm {
namespace {

// With no PartyManager the player counts as alone.
bool IsInParty() {
    return PartyManager::inst && PartyManager::inst->IsInParty();
}

}  // namespace

VM_DESCRIBE(EventTowerUIController, PCGBehaviour) {
    VM_FIELDS(listEntriesContainer, entryTemplate, entryUIControllers, eventInfoUIControllers, listScrollJump,
              listScrollOffset, chestInfoController, eventLeaderboardUIController);
    VM_ACTIONS(LoadLeaderboard, LoadLeaderboardForStage, NextLeaderboard, PrevLeaderboard);
}

void EventTowerUIController::Initialize(Ptr<EventsManager::EventData> event) {
    eventData = std::move(event);
    Rebuild();
}

void EventTowerUIController::Rebuild() {
    if (!eventData || !listEntriesContainer || !entryTemplate) return;
    listEntriesContainer->GetObject()->DestroyChildren();
    for (const Ref<EventListEntryUIController>& entry : entryUIControllers) {
        if (entry) entry->Initialize({}, eventData);
    }
    for (const Ref<EventInfoUIController>& info : eventInfoUIControllers) {
        if (info) info->Initialize(eventData);
    }
    const auto* stages = eventData->GetAllTowerStages();
    if (!stages) return;
    Ref<EventTowerEntryUIController> current;
    // Runs from the last stage to the first, so with five stages the rows are added as 4, 3, 2, 1,
    // 0 and the tower's base comes at the end.
    for (int ndx = static_cast<int>(stages->size()) - 1; ndx >= 0; --ndx) {
        const Ref<EventTowerEntryUIController> row =
            Instantiate(entryTemplate, listEntriesContainer->GetObject());
        row->Initialize(this, chestInfoController, eventData, (*stages)[ndx], ndx);
        if (ndx == eventData->CurrentStage()) current = row;
    }
    // No row is current once progress is past the last stage; the list is then not scrolled.
    if (!current || !listScrollJump) return;
    // Lays out the new rows now, so that the jump works on their positions.
    listEntriesContainer->RebuildLayout();
    listScrollJump->SnapToTop(false);
    // A frame later the row is tested again, since another Rebuild may have destroyed it. A list
    // that fits its viewport stays at the top.
    Timers::NextFrame({this, [this, current] {
                           if (!current || !listScrollJump->IsVerticalContentLargerThanViewport()) return;
                           listScrollJump->SnapTo(current->GetComponent<RectTransform>(), listScrollOffset,
                                                  true);
                       }});
}

VM_DESCRIBE(EventTowerEntryUIController, PCGBehaviour) {
    VM_FIELDS(titleTexts, descriptionTexts, requirementsTexts, nextStageUnlocksAtTexts, rewardUIControllers,
              eventIconImages, onCurrent, onLocked, onNotYetAvailable, onComplete, onRequirementsMet,
              onRequirementsNotMet, onRequiresOutOfParty, onHasBattleButton, onNoBattleButton,
              onHasCollectedReward, onHasNotCollectedReward);
    VM_ACTIONS(Battle, Collect);
}

void EventTowerEntryUIController::Initialize(const Ref<EventTowerUIController>& view,
                                             const Ref<ChestInfoUIController>& chestInfo,
                                             Ptr<EventsManager::EventData> event,
                                             Ptr<LoadedEventTowerStage> loadedStage, int ndx) {
    towerUIController = view;
    eventData = std::move(event);
    stage = std::move(loadedStage);
    stageNdx = ndx;
    const EventTowerStage& config = *stage->Config;
    for (const Ref<Label>& label : titleTexts) ShowText(label, config.DisplayTitle());
    for (const Ref<Label>& label : descriptionTexts) ShowText(label, config.DisplayDescription());
    for (const Ref<Label>& label : requirementsTexts) ShowText(label, config.DisplayRequirementDescription());
    for (const Ref<DisplayableRewardUIController>& display : rewardUIControllers) {
        if (!display) continue;
        display->Initialize(stage->Reward(), stage->RewardCount());
        if (display->Tooltip) display->Tooltip->ChestInfoController = chestInfo;
    }
    for (const Ref<Image>& icon : eventIconImages) ShowSprite(icon, stage->Icon());

    const PlayerManager& player = *PlayerManager::inst;
    // Each stage opens at the event's start plus its own delay: a start of 1000 and a delay of
    // 3600 give 4600.
    const double unlock = eventData->StartsAtSeconds() + config.UnlockDelaySeconds();
    const int progress = eventData->CurrentStage();
    // Time is tested before progress, so a stage the player has reached still shows a countdown
    // until it opens. After that, with progress at 2, stage 1 is complete, stage 2 current and
    // stage 3 locked.
    if (player.ServerTimeInSeconds() < unlock) {
        onNotYetAvailable.Invoke();
        const std::string countdown =
            GameUtils::SpanToTimeStringWithSoon(player.ConvertTimeToSecondsRemaining(unlock));
        for (const Ref<Label>& label : nextStageUnlocksAtTexts) ShowText(label, countdown);
        onNoBattleButton.Invoke();
    } else if (stageNdx < progress) {
        onComplete.Invoke();
        config.replayable ? ShowBattleControl() : onNoBattleButton.Invoke();
    } else if (stageNdx > progress) {
        onLocked.Invoke();
        onNoBattleButton.Invoke();
    } else {
        onCurrent.Invoke();
        ShowBattleControl();
    }
    (eventData->HasCollectedRewardForStage(stageNdx) ? onHasCollectedReward : onHasNotCollectedReward)
        .Invoke();
}

void EventTowerEntryUIController::ShowBattleControl() {
    // Expiry takes the battle button from current and replayable stages alike, and no requirement
    // is shown.
    if (eventData->HasExpired()) return onNoBattleButton.Invoke();
    onHasBattleButton.Invoke();
    // A beaten stage shows what it asks for only once its reward is collected.
    if (stageNdx == eventData->CurrentStage() || eventData->HasCollectedRewardForStage(stageNdx))
        ShowRequirementState();
}

void EventTowerEntryUIController::ShowRequirementState() {
    // The party test comes first, so for a single-player map equipment is judged only when the
    // player is not in a party.
    if (stage->Config->tierMap->singlePlayer && IsInParty()) return onRequiresOutOfParty.Invoke();
    (stage->Config->DoesMeetEquipmentRequirements() ? onRequirementsMet : onRequirementsNotMet).Invoke();
}

void EventTowerEntryUIController::Battle() {
    // Tower stages are never played as a party.
    if (IsInParty()) return PartyManager::inst->ShowInPartyNotAllowed();
    if (!GameController::inst) return;
    GameController::inst->HandleEventPlay(stage->Config->tierMap, eventData->EventId(), stageNdx);
}

void EventTowerEntryUIController::Collect() {
    eventData->CollectRewardForStage(*stage, stageNdx);
    onHasCollectedReward.Invoke();
    // ShowBattleControl held this back for a beaten stage with an uncollected reward, so it is
    // raised now.
    ShowRequirementState();
}

void EventTowerUIController::LoadLeaderboard() {
    if (!eventData || !eventLeaderboardUIController) return;
    if (!eventData->HasPerStageLeaderboards()) return eventLeaderboardUIController->Initialize(eventData);
    // Opens on the stage just before the current one: progress 3 gives stage 2, and progress 0
    // stays at 0.
    LoadLeaderboardForStage(std::max(eventData->CurrentStage() - 1, 0));
}

void EventTowerUIController::LoadLeaderboardForStage(int stage) {
    if (!eventData || !eventLeaderboardUIController) return;
    eventStageNdx = stage;
    eventLeaderboardUIController->Initialize(eventData, eventStageNdx);
}

void EventTowerUIController::NextLeaderboard() {
    if (!eventData) return;
    const int stages = eventData->GetNumStages();
    // Wraps past the top: with five stages, 4 goes to 0.
    LoadLeaderboardForStage(eventStageNdx + 1 >= stages ? 0 : eventStageNdx + 1);
}

void EventTowerUIController::PrevLeaderboard() {
    if (!eventData) return;
    const int stages = eventData->GetNumStages();
    // Wraps below 0: with five stages, 0 goes to 4. The max keeps the index at 0 when there are no
    // stages.
    LoadLeaderboardForStage(eventStageNdx - 1 < 0 ? std::max(stages - 1, 0) : eventStageNdx - 1);
}

}  // namespace vm
