#pragma once

#include "core/Value.h"

namespace vm {

/// The action codes that never reach a view.
namespace ActionQueueTypes {

/// One action that stands for several: [code, indices, shared named arguments].
constexpr std::string_view Batch = "b";

}  // namespace ActionQueueTypes

/// One thing that the server had an entity do since the last tick. It has positional or named arguments, and
/// the other container is empty.
class ActionQueueEntry {
public:
    /// From its wire form. Throws when a key holds the wrong kind of value.
    explicit ActionQueueEntry(const Dict& raw);
    ActionQueueEntry(std::string type, int index, Dict data);

    std::string Type;
    /// Its place in the server's order; -1 when it has none.
    int Index = -1;
    List ListData;
    /// The entries of one batch share it.
    Dict Data;

    // The positional arguments. These throw for a position that is missing or of another kind.
    float GetFixedNumber(int position) const { return ListData[position].AsFixedNumber(); }
    float GetSeconds(int position) const { return static_cast<float>(GetInteger(position)) / 1000; }
    int GetInteger(int position) const { return ListData[position].AsInt(); }
    bool GetBoolean(int position) const { return ListData[position].AsBool(); }
    /// Empty when it is not text.
    std::string GetString(int position) const;

    /// The actions under "q" of an entity's state, batches unfolded. One that cannot be read is logged and
    /// left out.
    static std::vector<ActionQueueEntry> ExpandActionQueue(const Dict& state);
    /// Logs an action that could not be read or played.
    static void ReportFailure(std::string_view type, const std::exception& failure);
};

using ActionQueue = std::vector<ActionQueueEntry>;

}  // namespace vm
