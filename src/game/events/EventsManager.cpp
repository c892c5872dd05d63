/*
 * Keeps the player's view of the scheduled events: what has loaded, what was seen and which stage
 * rewards were collected. The constructor makes one EventData for each active event, and each
 * starts loading its assets at once. As the loads end they count down eventsLoading, and the last
 * one triggers Event_EventsLoaded. Seeing an event or collecting a reward changes the local state
 * first and then sends a command to the backend; analytics are logged when the reply comes.
 */
#include "game/events/EventsManager.h"

#include <cmath>

#include "core/Log.h"
#include "core/Schedule.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/events/ScheduleManager.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"

namespace vm {
namespace {

/// The record that a run starts from.
Dict FreshRecord() {
    // EventData's constructor reads the collected list with At() and AsList(), so the key is here
    // even though the list is empty.
    return {{"progress", 0}, {"collectedRewards", List()}};
}

/// The player's record of this run of the event; one of an earlier run is left behind.
Dict RecordFor(const Value& rawEventsData, const ScheduledEvent& scheduled) {
    if (!rawEventsData.IsDict()) throw Error("The player document holds no \"events\"");
    // Records are stored by event name, which stays the same when an event runs again. Only the
    // instance id tells the runs apart, so a mismatch starts over with progress 0 and nothing
    // collected.
    const Value& stored = rawEventsData.AsDict()[scheduled.Config->Name()];
    if (!stored.HasValue()) return FreshRecord();
    const Dict record = stored.AsDict();
    std::string instanceId;
    record.TryGetString("instanceId", instanceId);
    return instanceId == scheduled.InstanceId ? record : FreshRecord();
}

// Rounds down to whole seconds for analytics: 90.7 becomes 90.
double SecondsToExpiry(const ScheduledEvent& scheduled) {
    return std::floor(PlayerManager::inst->ConvertTimeToSecondsRemaining(scheduled.ExpiresAtSeconds));
}

}  // namespace

// Each event is counted before its EventData exists, because the constructor of EventData already
// starts the load.
EventsManager::EventsManager(const VaultmarchConfigRootSO&, const ScheduleManager& scheduleManager,
                             const Value& rawEventsData) {
    for (const Ptr<ScheduledEvent>& scheduled : scheduleManager.ActiveEventConfigs()) {
        ++eventsLoading;
        loadedEventList.push_back(New<EventData>(*this, scheduled, RecordFor(rawEventsData, *scheduled),
                                                 Action{this, &EventsManager::OnEventLoaded}));
    }
    // Without events no load will ever call OnEventLoaded, so the manager counts as loaded at
    // once, and Event_EventsLoaded is not triggered.
    areEventsLoaded = eventsLoading == 0;
}

EventsManager::~EventsManager() = default;

// Called once for each event, whether its load succeeded or failed, so one broken event does not
// hold up the others. With three events the count goes 2, 1, 0, and only the last call gets past
// the check.
void EventsManager::OnEventLoaded() {
    if (--eventsLoading > 0) return;
    areEventsLoaded = true;
    EventManager::TriggerEvent(Event_EventsLoaded);
}

std::vector<Ptr<EventsManager::EventData>> EventsManager::GetLimitedTimeEvents() const {
    std::vector<Ptr<EventData>> events;
    for (const Ptr<EventData>& event : loadedEventList) {
        if (event->IsLoaded()) events.push_back(event);
    }
    return events;
}

// Stays 0 until every load has ended, rather than giving a number that grows as events come in.
int EventsManager::GetUnseenEvents() const {
    if (!areEventsLoaded) return 0;
    const std::vector<Ptr<EventData>> events = GetLimitedTimeEvents();
    return static_cast<int>(
        std::ranges::count_if(events, [](const Ptr<EventData>& event) { return event->IsNew(); }));
}

// Does nothing for an event already seen or not active. The mark is set before the refresh is
// triggered, so listeners already find it, and it does not wait for the backend.
void EventsManager::MarkEventSeen(EventData& eventData) {
    if (eventData.IsSeen() || !eventData.IsActive()) return;
    eventData.MarkSeen();
    EventManager::TriggerEvent(Event_EventsSeenRefresh);
    // Copies the id and the time left, so the reply needs no EventData, and the logged time is
    // that of the call, not of the reply.
    const auto onReply = [id = eventData.EventId(), expiry = SecondsToExpiry(eventData.Scheduled())] {
        AnalyticsManager::LogEvent("events_seen", {{"events_id", id}, {"events_tr", expiry}});
    };
    PlayerManager::inst->CallUpdateCommand("eventsSeen", false, {{"name", eventData.EventId()}},
                                           kErrorCodeSeen, Unowned(onReply));
}

// Pays a stage in one of two ways. When award() can apply the reward to the player's data, it is
// shown at once and the reply only reports it. Otherwise the reply itself carries what was won,
// and the reward is handed out when it arrives.
void EventsManager::SendCollectReward(const EventData& eventData, const IEventRewardable& stage, int stageNdx,
                                      Action onComplete) {
    const Ptr<ILoadedDisplayableReward> reward = stage.Reward();
    const int count = stage.RewardCount();
    PlayerManager& player = *PlayerManager::inst;
    // A stage without a reward is only marked collected.
    const bool isSimple = reward && reward->awardable()->award(player.GetRawData(), count, {});
    if (isSimple) {
        RewardUIListenerController::ShowReward(reward, count);
        EventManager::TriggerEvent("PlayerDataUpdated");
        EventManager::TriggerEvent("CurrenciesUpdated");
    }
    // Runs later, so it holds copies only. It goes through PlayerManager::inst again because using
    // the player reference under [=] would copy the whole manager.
    const auto onReply = [=, id = eventData.EventId(),
                          expiry = SecondsToExpiry(eventData.Scheduled())](const Dict& reply) {
        // The same transaction id goes into the analytics event and the resource update, so that
        // the two can be matched.
        const ResourceSource source{PlayerManager::NewTransactionId(), "events_collect_reward", id, "stage",
                                    std::to_string(stageNdx)};
        AnalyticsManager::LogEvent("events_collect_reward", {{"trans_id", source.TransId},
                                                             {"events_id", id},
                                                             {"events_stage", stageNdx},
                                                             {"events_tr", expiry}});
        if (!reward) return;
        if (isSimple) return PlayerManager::RaiseResourceUpdatedEvent(source, *reward->awardable(), count);
        // The response is handled before the events are triggered, so that listeners read the
        // player's data with the loot in it.
        PlayerManager::inst->HandleLootRewardResponse(source, reply);
        EventManager::TriggerEvent("CurrenciesUpdated");
        EventManager::TriggerEvent("PlayerDataUpdated");
        EventManager::TriggerEvent("EVENT_BATTLE_PASS_UPDATED");
    };
    player.CallUpdateCommand("eventsCollectReward", true,
                             {{"name", eventData.EventId()}, {"stage", stageNdx}}, kErrorCodeCollectReward,
                             Unowned(onReply));
    // Runs once the command has been handed over, without waiting for the reply.
    onComplete();
}

// The scheduled parameter has been moved from by the time eventId is set, so the name is read
// through the member. This needs scheduledEvent to be declared before eventId in the class.
EventsManager::EventData::EventData(EventsManager& manager, Ptr<ScheduledEvent> scheduled, const Dict& record,
                                    Action onLoaded)
    : eventsManager(&manager),
      scheduledEvent(std::move(scheduled)),
      eventId(scheduledEvent->Config->Name()),
      progress(record.GetInt("progress")),
      seen(record.GetBool("seen")) {
    for (const Value& ndx : record.At("collectedRewards").AsList()) collectedRewards.push_back(ndx.AsInt());
    scheduledEvent->Config->LoadAsync().Then(
        {this, [this, onLoaded](const Task<Ptr<vm::LoadedEvent>>& load) {
             // Putting the result off to the next frame keeps onLoaded out of this constructor. If
             // a load that was already done reported at once, the manager's count could reach 0
             // while it was still adding events.
             Timers::NextFrame({this, [this, onLoaded, load] {
                                    if (load.IsSucceeded()) {
                                        loadedEvent = load.Result();
                                    } else {
                                        // loadedEvent stays empty after a failure, so the getters
                                        // below go on giving their empty values, and the manager
                                        // is still told.
                                        Log::Error("Event {} failed to load assets.", eventId);
                                    }
                                    onLoaded();
                                }});
         }});
}

const std::string& EventsManager::EventData::InstanceId() const {
    return scheduledEvent->InstanceId;
}

double EventsManager::EventData::StartsAtSeconds() const {
    return scheduledEvent->StartsAtSeconds;
}

double EventsManager::EventData::ExpiresAtSeconds() const {
    return scheduledEvent->ExpiresAtSeconds;
}

// Like the getters after it, gives an empty value until the assets are loaded, so callers can ask
// at any time.
std::string EventsManager::EventData::Title() const {
    return loadedEvent ? loadedEvent->DisplayTitle() : "";
}

std::string EventsManager::EventData::ShortDescription() const {
    return loadedEvent ? loadedEvent->DisplayShortDescription() : "";
}

std::string EventsManager::EventData::DetailedDescription() const {
    return loadedEvent ? loadedEvent->DisplayDetailedDescription() : "";
}

Asset<Sprite> EventsManager::EventData::Icon() const {
    return loadedEvent ? loadedEvent->Icon() : Asset<Sprite>();
}

Asset<Sprite> EventsManager::EventData::Banner() const {
    return loadedEvent ? loadedEvent->Banner() : Asset<Sprite>();
}

Ptr<LoadedTier> EventsManager::EventData::MinimumTier() const {
    return loadedEvent ? loadedEvent->MinimumTier : nullptr;
}

std::vector<AssetReference<GameObject>> EventsManager::EventData::AdditionalDescriptionTemplateRefs() const {
    return loadedEvent ? loadedEvent->Config->AdditionalDescriptionTemplates
                       : std::vector<AssetReference<GameObject>>();
}

Ptr<ILoadedEventMode> EventsManager::EventData::EventModeData() const {
    return loadedEvent ? loadedEvent->EventMode : nullptr;
}

// Read from the definition, not from the loaded mode, so it is known before the load ends.
EventTypeType EventsManager::EventData::EventType() const {
    return scheduledEvent->Config->eventMode->EventType();
}

// Null for a challenge and before loading. The pointer leads into the loaded event, so it must not
// be kept longer than this EventData.
const std::vector<Ptr<LoadedEventTowerStage>>* EventsManager::EventData::GetAllTowerStages() const {
    const auto tower = EventModeData().As<LoadedEventModeTower>();
    return tower ? &tower->Stages : nullptr;
}

const std::vector<Ptr<LoadedEventChallengeStage>>* EventsManager::EventData::GetAllChallengeStages() const {
    const auto challenge = EventModeData().As<LoadedEventModeChallenge>();
    return challenge ? &challenge->Stages : nullptr;
}

// A challenge counts levels, not rows: rows for levels 1, 5 and 20 give 20, which relies on the
// rows being in rising order. A tower counts its stages.
int EventsManager::EventData::GetNumStages() const {
    if (const auto* stages = GetAllChallengeStages())
        return stages->empty() ? 0 : stages->back()->Config->stage;
    if (const auto* stages = GetAllTowerStages()) return static_cast<int>(stages->size());
    return 0;
}

bool EventsManager::EventData::IsActive() const {
    return scheduledEvent->IsActive;
}

bool EventsManager::EventData::IsComingSoon() const {
    return scheduledEvent->IsComingSoon;
}

bool EventsManager::EventData::HasExpired() const {
    return scheduledEvent->HasExpired();
}

bool EventsManager::EventData::HasPerStageLeaderboards() const {
    return loadedEvent && loadedEvent->Config->HasStageLeaderboards();
}

// Only towers have stage titles; a challenge, an event not yet loaded or an index out of range
// gives an empty string.
std::string EventsManager::EventData::GetTitleForStageNdx(int stageNdx) const {
    const auto* stages = GetAllTowerStages();
    if (!stages || stageNdx < 0 || stageNdx >= std::ssize(*stages)) return "";
    return (*stages)[stageNdx]->Config->DisplayTitle();
}

bool EventsManager::EventData::HasCollectedRewardForStage(int ndx) const {
    return std::ranges::count(collectedRewards, ndx) > 0;
}

void EventsManager::EventData::CollectRewardForStage(const IEventRewardable& stageRewardable, int ndx) {
    if (HasCollectedRewardForStage(ndx) || !eventsManager) return;
    // Noted before the command is sent, so a second call for the same stage stops at the check
    // above and cannot pay twice while the reply is pending.
    collectedRewards.push_back(ndx);
    eventsManager->SendCollectReward(*this, stageRewardable, ndx, {});
}

}  // namespace vm
