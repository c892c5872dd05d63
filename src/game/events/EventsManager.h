// The player's timed events for one visit to the menus: each scheduled run with the player's progress on it
// and its loaded definition. The player document's "events" holds the backend's records; the client keeps
// what it changes here until the next fetch.
#pragma once

#include "core/Value.h"
#include "game/events/EventConfigSO.h"

namespace vm {

class ScheduleManager;
class ScheduledEvent;
class VaultmarchConfigRootSO;

/// Holds the events and sends their commands.
class EventsManager : public Object {
public:
    class EventData;

    static constexpr const char* Event_EventsLoaded = "EventsLoaded";
    static constexpr const char* Event_EventsSeenRefresh = "EventsSeenRefresh";
    static constexpr const char* kErrorCodeCollectReward = "Evts01";
    static constexpr const char* kErrorCodeSeen = "Evts02";

    /// `rawEventsData` is the document's "events"; it must be a dictionary when anything is scheduled.
    EventsManager(const VaultmarchConfigRootSO& config, const ScheduleManager& scheduleManager,
                  const Value& rawEventsData);
    ~EventsManager() override;

    /// Every definition has finished loading, or failed to.
    bool AreEventsLoaded() const { return areEventsLoaded; }
    /// Those whose definition loaded.
    std::vector<Ptr<EventData>> GetLimitedTimeEvents() const;
    /// No event counts as one.
    std::vector<Ptr<EventData>> GetTrainingCampEvents() const { return {}; }
    /// Active events not opened yet, once loaded. Those whose definition failed to load are left out.
    int GetUnseenEvents() const;
    void MarkEventSeen(EventData& eventData);
    void SendCollectReward(const EventData& eventData, const IEventRewardable& stage, int stageNdx,
                           Action onComplete);

private:
    void OnEventLoaded();

    std::vector<Ptr<EventData>> loadedEventList;
    int eventsLoading = 0;
    bool areEventsLoaded = false;
};

/// One scheduled run of an event and the player's progress on it.
class EventsManager::EventData : public Object {
public:
    EventData(EventsManager& manager, Ptr<ScheduledEvent> scheduled, const Dict& record, Action onLoaded);

    const std::string& EventId() const { return eventId; }
    const Ptr<LoadedEvent>& LoadedEvent() const { return loadedEvent; }
    /// Tower: stages beaten, which is the index of the next. Challenge: the highest level beaten.
    int CurrentStage() const { return progress; }
    const std::string& InstanceId() const;
    double StartsAtSeconds() const;
    double ExpiresAtSeconds() const;
    const ScheduledEvent& Scheduled() const { return *scheduledEvent; }

    // None, or empty, until the definition has loaded.
    std::string Title() const;
    std::string ShortDescription() const;
    std::string DetailedDescription() const;
    Asset<Sprite> Icon() const;
    Asset<Sprite> Banner() const;
    Ptr<LoadedTier> MinimumTier() const;
    std::vector<AssetReference<GameObject>> AdditionalDescriptionTemplateRefs() const;
    Ptr<ILoadedEventMode> EventModeData() const;

    EventTypeType EventType() const;
    /// None unless loaded and of that kind.
    const std::vector<Ptr<LoadedEventTowerStage>>* GetAllTowerStages() const;
    const std::vector<Ptr<LoadedEventChallengeStage>>* GetAllChallengeStages() const;
    /// Challenge: its highest level. Tower: its stages. 0 until loaded.
    int GetNumStages() const;

    bool IsNew() const { return !seen && IsActive(); }
    bool IsActive() const;
    bool IsComingSoon() const;
    bool HasExpired() const;
    bool IsComplete() const { return progress >= GetNumStages(); }
    bool IsTrainingCamp() const { return false; }
    /// Its definition loaded; the screens leave out one that failed to.
    bool IsLoaded() const { return static_cast<bool>(loadedEvent); }
    bool HasPerStageLeaderboards() const;
    std::string GetTitleForStageNdx(int stageNdx) const;
    bool HasCollectedRewardForStage(int ndx) const;
    bool IsSeen() const { return seen; }

    void MarkSeen() { seen = true; }
    /// A second collect of the same row does nothing.
    void CollectRewardForStage(const IEventRewardable& stageRewardable, int ndx);

private:
    Ref<EventsManager> eventsManager;
    Ptr<ScheduledEvent> scheduledEvent;
    std::string eventId;
    int progress = 0;
    std::vector<int> collectedRewards;
    bool seen = false;
    Ptr<vm::LoadedEvent> loadedEvent;
};

}  // namespace vm
