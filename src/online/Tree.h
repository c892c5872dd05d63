// What the client and the backend both know about realtime trees. In stored form a tree is dictionaries in
// key order, with no null and no empty container; a list is a dictionary keyed "0", "1", ...
#pragma once

#include <span>

#include "core/Value.h"

namespace vm {

using TreePath = std::vector<std::string>;

/// A window on a node's children in key order: `KeyRange{.EndAt = key, .Last = 21}`. The ends are inclusive.
struct KeyRange {
    std::string StartAt;
    std::string EndAt;
    /// Keeps only so many children from the start, or from the end. 0 keeps all.
    int First = 0;
    int Last = 0;

    static KeyRange FromWire(const Dict& wire);
    Dict ToWire() const;
};

namespace Tree {

/// The most keys from the root to any value.
constexpr std::size_t kDeepest = 32;

/// Splits at "/". Throws for a key that is too long or holds a control character or one of . $ # [ ]
TreePath ParsePath(std::string_view path);
bool StartsWith(const TreePath& path, const TreePath& start);

/// A copy in stored form; absent when nothing is left. Throws for a bad key.
Value ToStored(const Value& value);
/// A copy as readers see it: a dictionary keyed by indexes is a list again when more than half of the indexes
/// up to its last are there, with null in each gap.
Value FromStored(const Value& stored);

/// Absent when there is nothing there.
Value At(const Value& stored, std::span<const std::string> path);
/// The tree with one node replaced, or removed by an absent value. It shares the rest with the original.
Value With(const Value& stored, std::span<const std::string> path, const Value& storedNode);

}  // namespace Tree
}  // namespace vm
