#pragma once

#include "core/Signal.h"
#include "core/TypeInfo.h"

namespace vm {

/// One authored call: a target, one of its actions, and stored arguments.
struct BetterEventEntry {
    Ref<Object> Target;
    Ptr<BoundAction> Delegate;

    /// Does nothing when the target is gone.
    void Invoke() const;
};

/// A callback list: calls that content authors, followed by listeners that code adds.
///
///   OnClick:
///     - Hint.SetActive(true)             an action of the object Hint, or of one of its components
///     - Panel/Title.Label.SetTerm(Hi)    the component named, where two have that action
///     - self.Play()                      the object that the list is on
///     - ui/refs/Rename.Show()            a definition, by its address
class BetterEvent : private Signal<> {
public:
    using Signal::Add;
    using Signal::Remove;
    using Signal::RemoveAllOf;

    /// The first call that throws ends the run with a warning; nothing reaches the caller.
    void Invoke() const;
    bool IsEmpty() const { return Events.empty() && Signal::IsEmpty(); }
    /// Drops what code added and keeps what was authored.
    void RemoveAllListeners() { Signal::Clear(); }

    void Read(const Value& authored, Reader& reader);
    void Remap(const Remapper& remapper);

    std::vector<BetterEventEntry> Events;
};

}  // namespace vm
