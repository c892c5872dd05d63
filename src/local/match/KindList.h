#pragma once

#include <typeinfo>

namespace vm {

/// The classes of one family that the match server knows. One list serves both to run a definition and to
/// refuse content that it could not run. A subclass is another kind.
template <class... Kinds>
struct KindList {
    template <class Base>
    static bool Has(const Base& object) {
        return ((typeid(object) == typeid(Kinds)) || ...);
    }

    /// Calls the visitor with the object as its own class; does nothing for a class that is not listed.
    template <class Base, class Visitor>
    static void Visit(const Base& object, Visitor&& visitor) {
        ((typeid(object) == typeid(Kinds) ? visitor(static_cast<const Kinds&>(object)) : void()), ...);
    }
};

}  // namespace vm
