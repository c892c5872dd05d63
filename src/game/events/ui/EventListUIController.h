// The events tab: the player's timed events as rows, each opening its tower or challenge view, with the
// entry and information blocks that the views' headers share and the tab's badge.
#pragma once

#include "game/events/EventsManager.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventChallengeUIController;
class EventListEntryUIController;
class EventTowerUIController;
class Image;
class Label;
class RectTransform;

/// Lists the events once they have loaded, and opens one.
class EventListUIController : public PCGBehaviour {
public:
    /// The weekly tournament's place among events, as the play flow records it.
    static constexpr const char* WeeklyTournamentEventId = "WEEKLY_EVENT";

    Ref<RectTransform> limitedTimeEventsContainer, trainingCampEventsContainer;
    Template<EventListEntryUIController> limitedTimeEventTemplate, trainingCampEventTemplate;
    Ref<EventTowerUIController> towerUIController;
    Ref<EventChallengeUIController> challengeUIController;
    BetterEvent onLoadingStart, onLoadingComplete, onHasLimitedTimeEventsToShow,
        onHasNoLimitedTimeEventsToShow, onShouldSwitchToEventsTab, onShouldShowWeeklyTournament,
        onShouldShowTowerEvent, onShouldShowChallengeEvent;

    /// Opens that event's view, or the tab alone for an id that no listed event has. Waits for the events to
    /// load.
    void ShowEventById(const std::string& eventId);
    void HandleEventTap(const Ptr<EventsManager::EventData>& eventData);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleEventsLoaded();
    void Rebuild();
    void Fill(const Ref<RectTransform>& container, const Template<EventListEntryUIController>& rowTemplate,
              std::vector<Ptr<EventsManager::EventData>> events);
    void OpenView(const Ptr<EventsManager::EventData>& eventData);

    /// Waits for the events to load.
    std::string pendingEventId;
};

/// A row of the list, or the event in the header of its view.
class EventListEntryUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> titleTexts, shortDescriptionTexts, detailedDescriptionTexts,
        eventTimeRemainingTexts, minimumTierTexts, currentStageTexts, totalStagesTexts;
    std::vector<Ref<Image>> minimumTierIcons, eventIconImages, bannerImages;
    std::vector<Ref<GameObject>> badgeObjects;
    BetterEvent onComingSoon, onBelowMinimumTier, onInProgress, onComplete, onExpired;

    /// Without a list it is a header, and a tap opens nothing.
    void Initialize(const Ref<EventListUIController>& list, Ptr<EventsManager::EventData> eventData);
    void HandleTap();

private:
    Ref<EventListUIController> eventListUIController;
    Ptr<EventsManager::EventData> eventData;
};

/// The event's information in its view.
class EventInfoUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> titleTexts, detailedDescriptionTexts, eventTimeRemainingTexts, currentStageTexts,
        totalStagesTexts;
    std::vector<Ref<Image>> eventIconImages, bannerImages;
    Ref<RectTransform> additionalDescriptionContainer;
    BetterEvent onComingSoon, onInProgress, onComplete, onExpired;

    void Initialize(Ptr<EventsManager::EventData> eventData);

private:
    Ptr<EventsManager::EventData> eventData;
    int descriptionsPending = 0;
};

/// The count of events not opened yet, and of an unplayed tournament day, on the events tab.
class EventListBadgeUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> BadgeObjects;
    std::vector<Ref<Label>> BadgeCountTexts;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();
};

}  // namespace vm
