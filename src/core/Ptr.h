#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "core/Cluster.h"
#include "core/Object.h"

namespace vm {

/// Shares a plain object: a manager, a record, a loaded definition. `->` on none throws.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    explicit Ptr(std::shared_ptr<T> shared) : shared(std::move(shared)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ptr(Ptr<U> other) : shared(std::move(other.shared)) {}

    explicit operator bool() const { return shared != nullptr; }
    T* Get() const { return shared.get(); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!shared) ThrowMissing(typeid(T*));
        return shared.get();
    }

    /// The same object as a U, or none.
    template <class U>
    Ptr<U> As() const {
        return Ptr<U>(std::dynamic_pointer_cast<U>(shared));
    }

    bool operator==(const Ptr&) const = default;

private:
    template <class>
    friend class Ptr;

    std::shared_ptr<T> shared;
};

template <class T, class... Args>
Ptr<T> New(Args&&... args) {
    if constexpr (std::derived_from<T, Object>) {
        // In the open cluster, if any. Through the base, so that all objects share one kind of control block:
        // it compiles much faster.
        const ObjectDeleter deleter{Cluster::OpenBlock(), sizeof(T), alignof(T)};
        void* memory = TakeMemory(sizeof(T), alignof(T), deleter.Block);
        T* object;
        try {
            object = ::new (memory) T(std::forward<Args>(args)...);
        } catch (...) {
            GiveMemory(memory, sizeof(T), alignof(T), deleter.Block);
            throw;
        }
        const std::shared_ptr<Object> shared(static_cast<Object*>(object), deleter,
                                             ClusterAllocator<Object>(deleter.Block));
        return Ptr<T>(std::shared_ptr<T>(shared, object));
    } else {
        return Ptr<T>(std::shared_ptr<T>(new T(std::forward<Args>(args)...)));
    }
}

/// Another share of an object that was made by New, usually `Share(this)`.
template <class T>
Ptr<T> Share(T* object) {
    return Ptr<T>(std::shared_ptr<T>(object->Object::shared_from_this(), object));
}

}  // namespace vm

template <class T>
struct std::hash<vm::Ptr<T>> {
    size_t operator()(const vm::Ptr<T>& ptr) const { return std::hash<T*>()(ptr.Get()); }
};
