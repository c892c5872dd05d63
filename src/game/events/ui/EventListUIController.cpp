/*
 * Turns the player's events into tappable rows and opens the tower or challenge view of the one
 * chosen. The list draws once the manager reports its events loaded: OnEnable tries at once, and
 * the loaded signal tries again. A row gets its event through Initialize and hands a tap back to
 * the list, which fills the matching view before raising the event that shows it. ShowEventById is
 * the way in by id and parks the id while the events are still loading. The badge works apart from
 * the list and recounts on its own signals.
 */
#include "game/events/ui/EventListUIController.h"

#include "core/Schedule.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/events/ScheduleManager.h"
#include "game/events/ui/EventChallengeUIController.h"
#include "game/events/ui/EventTowerUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/social/PartyManager.h"
#include "game/tournament/WeeklyTournamentManager.h"

namespace vm {
namespace {

using Event = EventsManager::EventData;

std::string TimeUntil(double epochSeconds) {
    return GameUtils::SpanToTimeStringWithSoon(
        PlayerManager::inst->ConvertTimeToSecondsRemaining(epochSeconds));
}

/// Which of the four states the event is in; fills the time texts for those that show one.
const BetterEvent& ShowState(const Event& event, const std::vector<Ref<Label>>& timeTexts,
                             const BetterEvent& comingSoon, const BetterEvent& complete,
                             const BetterEvent& expired, const BetterEvent& inProgress) {
    // Tested first, so that an event which has not started is not taken for an expired one by the
    // IsActive test below.
    if (event.IsComingSoon()) {
        ShowTexts(timeTexts, TimeUntil(event.StartsAtSeconds()));
        return comingSoon;
    }
    // Expiry wins over completion, and the time texts keep whatever they held.
    if (!event.IsActive()) return expired;
    ShowTexts(timeTexts, TimeUntil(event.ExpiresAtSeconds()));
    return event.IsComplete() ? complete : inProgress;
}

/// An event without a minimum tier, or with one outside the ladder, is open to all.
bool MeetsMinimumTier(const Event& event) {
    const Ptr<LoadedTier> minimum = event.MinimumTier();
    if (!minimum) return true;
    const std::optional<int> tier = PlayerManager::inst->TryGetTierFromTierSO(minimum->Config);
    // An equal tier is enough: with a minimum of 5, a highest tier of 5 passes and 4 does not.
    return !tier || PlayerManager::inst->GetCurrentTierHighest() >= *tier;
}

Ptr<EventsManager> Manager() {
    return PlayerManager::inst->GetEventsManager();
}

}  // namespace

VM_DESCRIBE(EventListUIController, PCGBehaviour) {
    VM_FIELDS(limitedTimeEventsContainer, trainingCampEventsContainer, limitedTimeEventTemplate,
              trainingCampEventTemplate, towerUIController, challengeUIController, onLoadingStart,
              onLoadingComplete, onHasLimitedTimeEventsToShow, onHasNoLimitedTimeEventsToShow,
              onShouldSwitchToEventsTab, onShouldShowWeeklyTournament, onShouldShowTowerEvent,
              onShouldShowChallengeEvent);
    VM_ACTIONS(ShowEventById);
}

void EventListUIController::OnEnable() {
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    // Listening starts before the first draw; if the events are not loaded yet, Rebuild only
    // raises the loading event and this handler brings the rows later.
    EventManager::StartListening(EventsManager::Event_EventsLoaded,
                                 {this, &EventListUIController::HandleEventsLoaded});
    Rebuild();
}

void EventListUIController::OnDisable() {
    EventManager::StopListening(EventsManager::Event_EventsLoaded,
                                {this, &EventListUIController::HandleEventsLoaded});
}

void EventListUIController::HandleEventsLoaded() {
    onLoadingComplete.Invoke();
    Rebuild();
    // The id is emptied before the call, because ShowEventById may park it again if the events are
    // still not loaded, and clearing afterwards would lose it. It also keeps a later load from
    // reopening the same view.
    if (!pendingEventId.empty()) ShowEventById(std::exchange(pendingEventId, ""));
}

void EventListUIController::Rebuild() {
    const Ptr<EventsManager> manager = Manager();
    if (!manager || !manager->AreEventsLoaded()) return onLoadingStart.Invoke();
    onLoadingComplete.Invoke();
    for (const auto& container : {limitedTimeEventsContainer, trainingCampEventsContainer}) {
        if (container) container->GetObject()->DestroyChildren();
    }
    const std::vector<Ptr<Event>> events = manager->GetLimitedTimeEvents();
    (events.empty() ? onHasNoLimitedTimeEventsToShow : onHasLimitedTimeEventsToShow).Invoke();
    if (!events.empty()) Fill(limitedTimeEventsContainer, limitedTimeEventTemplate, events);
    Fill(trainingCampEventsContainer, trainingCampEventTemplate, manager->GetTrainingCampEvents());
}

// Takes the events by value because it sorts them, leaving the caller's list in its order.
void EventListUIController::Fill(const Ref<RectTransform>& container,
                                 const Template<EventListEntryUIController>& rowTemplate,
                                 std::vector<Ptr<Event>> events) {
    if (!container || !rowTemplate) return;
    // Earliest start first, then highest priority, which is negated to sort downwards. Two events
    // starting at 1000 with priorities 1 and 5 get (1000, -1) and (1000, -5), so the second leads;
    // one starting at 900 precedes both whatever its priority.
    const auto order = [](const Ptr<Event>& event) {
        return std::pair(event->StartsAtSeconds(), -event->LoadedEvent()->Config->displayPriority);
    };
    // Stable, so events with the same start and priority keep the manager's order.
    std::ranges::stable_sort(events, {}, order);
    for (const Ptr<Event>& event : events)
        Instantiate(rowTemplate, container->GetObject())->Initialize(this, event);
    // The container is tested again inside, as it may be destroyed in the frame between.
    Timers::NextFrame({this, [container] {
                           if (container) container->RebuildLayout();
                       }});
}

// A tap also marks the event seen, whereas ShowEventById goes straight to OpenView and does not.
void EventListUIController::HandleEventTap(const Ptr<Event>& eventData) {
    OpenView(eventData);
    Manager()->MarkEventSeen(*eventData);
}

void EventListUIController::OpenView(const Ptr<Event>& eventData) {
    // The view is filled before its event is raised, so it already holds the right data when
    // shown. The event is raised even when no view is assigned, and a type not listed here opens
    // nothing.
    switch (eventData->EventType()) {
        case EventTypeType::Challenge:
            if (challengeUIController) challengeUIController->Initialize(eventData);
            return onShouldShowChallengeEvent.Invoke();
        case EventTypeType::Tower:
            if (towerUIController) towerUIController->Initialize(eventData);
            return onShouldShowTowerEvent.Invoke();
    }
}

void EventListUIController::ShowEventById(const std::string& eventId) {
    onShouldSwitchToEventsTab.Invoke();
    // The tournament is answered before the events are looked at, so it need not wait for them to
    // load; an inactive one leaves just the tab.
    if (eventId == WeeklyTournamentEventId) {
        const Ptr<WeeklyTournamentManager>& tournament = PlayerManager::inst->GetWeeklyTournamentManager();
        if (tournament && tournament->IsActive()) onShouldShowWeeklyTournament.Invoke();
        return;
    }
    const Ptr<EventsManager> manager = Manager();
    if (!manager) return;
    if (!manager->AreEventsLoaded()) {
        // One id is held at a time: a second request before loading ends replaces the first.
        // HandleEventsLoaded picks it up.
        pendingEventId = eventId;
        return;
    }
    for (const Ptr<Event>& event : manager->GetLimitedTimeEvents()) {
        if (event->EventId() == eventId) return OpenView(event);
    }
}

VM_DESCRIBE(EventListEntryUIController, PCGBehaviour) {
    VM_FIELDS(titleTexts, shortDescriptionTexts, detailedDescriptionTexts, eventTimeRemainingTexts,
              minimumTierTexts, currentStageTexts, totalStagesTexts, minimumTierIcons, eventIconImages,
              bannerImages, badgeObjects, onComingSoon, onBelowMinimumTier, onInProgress, onComplete,
              onExpired);
    VM_ACTIONS(HandleTap);
}

// The event must not be null, as it is dereferenced at once. It is kept for HandleTap, which
// passes it to the list.
void EventListEntryUIController::Initialize(const Ref<EventListUIController>& list, Ptr<Event> event) {
    eventListUIController = list;
    eventData = std::move(event);
    const Event& shown = *eventData;
    ShowTexts(titleTexts, shown.Title());
    ShowTexts(shortDescriptionTexts, shown.ShortDescription());
    ShowTexts(detailedDescriptionTexts, shown.DetailedDescription());
    ShowNumber(currentStageTexts, shown.CurrentStage());
    ShowNumber(totalStagesTexts, shown.GetNumStages());
    ShowSprites(eventIconImages, shown.Icon());
    ShowSprites(bannerImages, shown.Banner());
    ShowState(shown, eventTimeRemainingTexts, onComingSoon, onComplete, onExpired, onInProgress).Invoke();

    // The tier matters only while the event can still be played; a finished or expired one keeps
    // its plain state.
    const bool isOpenOrComing = shown.IsComingSoon() || (shown.IsActive() && !shown.IsComplete());
    if (isOpenOrComing && !MeetsMinimumTier(shown)) {
        // Raised after the state event, so its listeners have the last word on what the row shows.
        onBelowMinimumTier.Invoke();
        // MinimumTier is not null here, because MeetsMinimumTier returns true without one.
        ShowSprites(minimumTierIcons, shown.MinimumTier()->Icon());
        ShowTexts(minimumTierTexts, shown.MinimumTier()->Config->displayTitle());
    }
    for (const Ref<GameObject>& badge : badgeObjects) ShowIf(badge, shown.IsNew());
}

void EventListEntryUIController::HandleTap() {
    if (eventListUIController && eventData) eventListUIController->HandleEventTap(eventData);
    for (const Ref<GameObject>& badge : badgeObjects) ShowIf(badge, false);
}

VM_DESCRIBE(EventInfoUIController, PCGBehaviour) {
    VM_FIELDS(titleTexts, detailedDescriptionTexts, eventTimeRemainingTexts, currentStageTexts,
              totalStagesTexts, eventIconImages, bannerImages, additionalDescriptionContainer, onComingSoon,
              onInProgress, onComplete, onExpired);
}

void EventInfoUIController::Initialize(Ptr<Event> event) {
    eventData = std::move(event);
    const Event& shown = *eventData;
    ShowTexts(titleTexts, shown.Title());
    ShowTexts(detailedDescriptionTexts, shown.DetailedDescription());
    ShowNumber(currentStageTexts, shown.CurrentStage());
    ShowNumber(totalStagesTexts, shown.GetNumStages());
    ShowSprites(eventIconImages, shown.Icon());
    ShowSprites(bannerImages, shown.Banner());
    ShowState(shown, eventTimeRemainingTexts, onComingSoon, onComplete, onExpired, onInProgress).Invoke();
    if (!additionalDescriptionContainer) return;

    const Ref<GameObject> container = additionalDescriptionContainer->GetObject();
    container->DestroyChildren();
    const std::vector<AssetReference<GameObject>> templates = shown.AdditionalDescriptionTemplateRefs();
    // Set in full before the first request, so that a callback which runs early cannot reach zero
    // too soon. With three templates the count goes 2, 1, 0 and only the third callback rebuilds
    // the layout.
    descriptionsPending = static_cast<int>(templates.size());
    for (const AssetReference<GameObject>& description : templates) {
        GameOperationsDirector::inst->InstantiateAsyncThreadSafe(
            GetObject(), description, container, {this, [this](const Ref<GameObject>&) {
                                                      if (--descriptionsPending > 0) return;
                                                      additionalDescriptionContainer->RebuildLayout();
                                                  }});
    }
}

VM_DESCRIBE(EventListBadgeUIController, PCGBehaviour) {
    VM_FIELDS(BadgeObjects, BadgeCountTexts);
}

void EventListBadgeUIController::OnEnable() {
    for (const char* name : {EventsManager::Event_EventsLoaded, EventsManager::Event_EventsSeenRefresh,
                             WeeklyTournamentManager::Event_TournamentSeen}) {
        EventManager::StartListening(name, {this, &EventListBadgeUIController::Rebuild});
    }
    Rebuild();
}

void EventListBadgeUIController::OnDisable() {
    // Must name the same signals as OnEnable, or a listener would remain.
    for (const char* name : {EventsManager::Event_EventsLoaded, EventsManager::Event_EventsSeenRefresh,
                             WeeklyTournamentManager::Event_TournamentSeen}) {
        EventManager::StopListening(name, {this, &EventListBadgeUIController::Rebuild});
    }
}

void EventListBadgeUIController::Rebuild() {
    const Ptr<EventsManager> manager = Manager();
    const Ptr<WeeklyTournamentManager>& tournament = PlayerManager::inst->GetWeeklyTournamentManager();
    // The tournament adds at most one: three unseen events and an unplayed map give 4. A missing
    // manager counts as zero.
    const int count = (manager ? manager->GetUnseenEvents() : 0) +
                      (tournament && tournament->HaveUnplayedTournamentMap() ? 1 : 0);
    for (const Ref<GameObject>& badge : BadgeObjects) ShowIf(badge, count > 0);
    if (count > 0) ShowNumber(BadgeCountTexts, count);
}

}  // namespace vm
