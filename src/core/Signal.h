#pragma once

#include <vector>

#include "core/Callback.h"

namespace vm {

/// Listeners that are called in the order they were added. A listener goes with its owner, so removing it is
/// only needed to stop listening earlier. Changes made by a listener count from the next call; a listener
/// that throws ends the call.
template <class... Args>
class Signal {
public:
    using Listener = Callback<void(Args...)>;

    void Add(Listener listener) {
        Keep([](const Listener&) { return true; }).push_back(std::move(listener));
    }
    /// Removes every listener with that owner and method.
    void Remove(const Listener& listener) {
        Keep([&](const Listener& other) { return other != listener; });
    }
    void RemoveAllOf(const Owner& owner) {
        Keep([&](const Listener& other) { return !other.IsOwnedBy(owner); });
    }
    void Clear() { listeners = nullptr; }

    bool IsEmpty() const {
        if (!listeners) return true;
        for (const Listener& listener : *listeners) {
            if (listener) return false;
        }
        return true;
    }

    void Invoke(Args... args) const {
        if (const auto called = listeners) {
            for (const Listener& listener : *called) listener(args...);
        }
    }

private:
    /// Starts a new list, leaving the old one to the calls that are walking it.
    template <class Predicate>
    std::vector<Listener>& Keep(Predicate keep) {
        auto kept = New<std::vector<Listener>>();
        if (listeners) {
            for (const Listener& listener : *listeners) {
                if (listener && keep(listener)) kept->push_back(listener);
            }
        }
        listeners = kept;
        return *kept;
    }

    Ptr<std::vector<Listener>> listeners;
};

}  // namespace vm
