// Nothing dangles: whatever can be pointed at from elsewhere is an Object, and is pointed at through a Ref
// (weak), a Ptr (shared) or a Callback bound to it. Objects belong to the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

#include "core/Prefetch.h"

namespace vm {

class Object;
class TypeInfo;
struct ClusterBlock;

/// Tells whether an object still lives, and stays its identity afterwards. What Ref and Callback are made of.
class Lifeline {
public:
    Lifeline() = default;
    Lifeline(const Lifeline& other) : knot(other.knot) {
        if (knot) ++knot->holders;
    }
    Lifeline(Lifeline&& other) noexcept : knot(std::exchange(other.knot, nullptr)) {}
    Lifeline& operator=(Lifeline other) noexcept {
        std::swap(knot, other.knot);
        return *this;
    }
    ~Lifeline();

    /// The object while it lives, else null.
    Object* Get() const { return knot ? knot->object : nullptr; }
    /// Counts up in order of creation, so that ordered and hashed containers repeat from run to run. 0 for
    /// none.
    std::uint64_t Id() const { return knot ? knot->id : 0; }
    /// Starts loading what Get and Id read, for a walk that asks soon. Reads only the lifeline itself.
    void Prefetch() const { vm::Prefetch(knot); }

private:
    friend class Object;

    struct Knot {
        Object* object;
        std::uint64_t id;
        std::uint32_t holders;
        /// The cluster it was made in, if any.
        ClusterBlock* block;
    };

    Knot* knot = nullptr;
};

/// The base of components, definitions, managers and whatever else owns callbacks or has member coroutines.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    /// A copy has an identity of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    /// False once destroyed. A member coroutine can outlive its component, and asks this after a wait.
    bool IsAlive() const { return lifeline.Get() != nullptr; }
    const Lifeline& GetLifeline() const { return lifeline; }
    /// The description of the object's class. Throws for a class without one.
    const TypeInfo& GetType() const;

    /// Runs once the authored fields are read from content (not on copies): the place to validate and derive.
    /// What it throws is reported with file and line. Other definitions may not be filled in yet.
    virtual void OnRead() {}

protected:
    /// Turns every Ref to this object false and drops its callbacks, ahead of its memory.
    void CutLifeline();

private:
    Lifeline lifeline;
};

/// Throws the error for following an empty Ref or Ptr. Takes the pointer's type, since T may be incomplete.
[[noreturn]] void ThrowMissing(const std::type_info& pointerType);

}  // namespace vm
