#pragma once

#include <compare>

#include "core/Ptr.h"

namespace vm {

/// A weak handle to an Object, or to an interface of one. It tests false once the target is destroyed, and
/// `->` then throws. It compares, orders and hashes by identity, also afterwards, so it can be a key.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* object) : target(object) {
        if (object) lifeline = dynamic_cast<const Object&>(*object).GetLifeline();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : target(other.Get()), lifeline(other.GetLifeline()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ptr<U>& shared) : Ref(shared.Get()) {}

    explicit operator bool() const { return lifeline.Get() != nullptr; }
    /// The target or null. Never store it.
    T* Get() const { return lifeline.Get() ? target : nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!lifeline.Get()) ThrowMissing(typeid(T*));
        return target;
    }

    /// The same object as a U (a subclass or another interface), or none.
    template <class U>
    auto As() const {
        using Target = std::conditional_t<std::is_const_v<T>, const U, U>;
        return Ref<Target>(dynamic_cast<Target*>(Get()));
    }
    /// A share of the target, for code that takes definitions and loaded objects alike.
    Ptr<T> Share() const {
        if (!*this) return {};
        return Ptr<T>(std::shared_ptr<T>(lifeline.Get()->shared_from_this(), target));
    }

    /// Starts loading the knot and the target's first `bytes`, for a walk that follows this handle soon.
    /// Reads only the handle, so the target may be gone: this is no access to it.
    void Prefetch(std::size_t bytes) const {
        lifeline.Prefetch();
        vm::Prefetch(target, bytes);
    }

    const Lifeline& GetLifeline() const { return lifeline; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.lifeline.Id() == b.lifeline.Id(); }
    friend auto operator<=>(const Ref& a, const Ref& b) { return a.lifeline.Id() <=> b.lifeline.Id(); }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return lifeline.Id() == other.GetLifeline().Id();
    }
    /// A destroyed target is neither none nor something: test the handle itself.
    bool operator==(std::nullptr_t) const = delete;

private:
    T* target = nullptr;
    Lifeline lifeline;
};

/// A definition in the asset catalogue: shared, read-only, and alive for as long as the program.
template <class T>
using Asset = Ref<const T>;

/// An object (or a component of one) that is there to be instantiated. Authored as an address or as a name.
template <class T>
using Template = Ref<T>;

}  // namespace vm

template <class T>
struct std::hash<vm::Ref<T>> {
    size_t operator()(const vm::Ref<T>& ref) const { return ref.GetLifeline().Id(); }
};
