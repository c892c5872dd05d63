#pragma once

#include <any>
#include <map>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// What a client event carries: nothing, a Value (numbers, text, dictionaries), or any other object.
class EventData {
public:
    EventData() = default;
    template <class T>
        requires(!std::same_as<T, EventData>)
    EventData(T data) {
        if constexpr (std::convertible_to<T, Value>) {
            value = std::move(data);
        } else {
            object = std::move(data);
        }
    }

    /// Absent when the event carries none.
    const Value& GetValue() const { return value; }
    /// Throws unless the event carries exactly a T.
    template <class T>
    const T& As() const {
        return std::any_cast<const T&>(object);
    }
    /// None unless the event carries exactly a T.
    template <class T>
    const T* TryAs() const {
        return std::any_cast<T>(&object);
    }

private:
    Value value;
    std::any object;
};

/// The client's event bus: managers raise named events after they change state, and screens listen while
/// shown.
class EventManager : public PCGBehaviour {
public:
    using ObjectEvent = Signal<const EventData&>;
    using Listener = ObjectEvent::Listener;

    /// The bus in the loaded scenes. Logs an error when there is none.
    static Ref<EventManager> instance();

    /// Throws without a bus.
    static void StartListening(std::string_view name, Listener listener);
    static void StopListening(std::string_view name, const Listener& listener);
    /// A listener that throws is logged and ends this dispatch; the caller never notices.
    static void TriggerEvent(std::string_view name, const EventData& data = {});

private:
    static inline Ref<EventManager> eventManager;

    std::map<std::string, ObjectEvent, std::less<>> eventDictionary;
};

}  // namespace vm
