/*
 * Keeps one signal per event name on a bus component, which is looked up in the scenes on first
 * use and then cached for all callers.
 */
#include "game/foundation/EventManager.h"

#include "engine/scene/Scenes.h"
#include "game/foundation/util/GameUtils.h"

namespace vm {

VM_DESCRIBE(EventManager, PCGBehaviour) {}

Ref<EventManager> EventManager::instance() {
    // Searches again once the cached bus is gone, so a later scene can bring its own.
    if (!eventManager) eventManager = Scenes::FindComponent<EventManager>();
    if (!eventManager) Log::Error("One active EventManager must be present in the scene.");
    return eventManager;
}

void EventManager::StartListening(std::string_view name, Listener listener) {
    instance()->eventDictionary[std::string(name)].Add(std::move(listener));
}

void EventManager::StopListening(std::string_view name, const Listener& listener) {
    if (!eventManager) return;  // The bus may go before its listeners do.
    auto& events = eventManager->eventDictionary;
    if (const auto event = events.find(name); event != events.end()) event->second.Remove(listener);
}

void EventManager::TriggerEvent(std::string_view name, const EventData& data) {
    try {
        // Looked up with find, so that raising an event without listeners adds no entry.
        const auto& events = instance()->eventDictionary;
        if (const auto event = events.find(name); event != events.end()) event->second.Invoke(data);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, fmt::format("Exception triggering event: {}", name));
    }
}

}  // namespace vm
