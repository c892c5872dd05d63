/*
 * Flattens the list under "q" of an entity's state into a queue of single actions. The loop parses
 * one element at a time, so a failure costs that element and is reported while the rest go on. A
 * batch is parsed like an ordinary entry and then replaced by the entries that it stands for.
 */
#include "game/match/ActionQueueEntry.h"

#include <algorithm>

#include "game/foundation/util/GameUtils.h"
#include "online/Sinks.h"

namespace vm {
namespace {

// A batch of ["x", [4, 7], d] adds two entries of type x, with the indices 4 and 7 and the named
// arguments d. An empty index list adds nothing.
void UnfoldBatch(const ActionQueueEntry& batch, ActionQueue& queue) {
    const std::string& type = batch.ListData[0].AsString();
    const List indices = batch.ListData[1].AsList();
    const Dict shared = batch.ListData[2].AsDict();
    for (const Value& index : indices) queue.emplace_back(type, index.AsInt(), shared);
}

}  // namespace

ActionQueueEntry::ActionQueueEntry(const Dict& raw)
    : Type(raw.At("t").AsString()), Index(raw.GetInt("i", -1)) {
    // The presence of "1" decides the form: with it the arguments are positional, and a "d" beside
    // it is not read.
    if (raw.Contains("1")) {
        ListData = raw.GetList("1");
    } else {
        Data = raw.GetDict("d");
    }
}

ActionQueueEntry::ActionQueueEntry(std::string type, int index, Dict data)
    : Type(std::move(type)), Index(index), Data(std::move(data)) {}

std::string ActionQueueEntry::GetString(int position) const {
    const Value& argument = ListData[position];
    return argument.IsString() ? argument.AsString() : std::string();
}

ActionQueue ActionQueueEntry::ExpandActionQueue(const Dict& state) {
    ActionQueue queue;
    if (!state["q"].HasValue()) return queue;

    // Once set, the whole queue is sorted by index: a batch of 1 and 3 followed by a single 2 ends
    // as 1, 2, 3. Entries without an index count as -1 and come first.
    bool hadBatch = false;
    for (const Value& raw : state["q"].AsList()) {
        if (!raw.IsDict()) continue;
        try {
            ActionQueueEntry entry(raw.AsDict());
            if (entry.Type == ActionQueueTypes::Batch) {
                hadBatch = true;
                UnfoldBatch(entry, queue);
            } else {
                queue.push_back(std::move(entry));
            }
        } catch (const std::exception& failure) {
            ReportFailure(raw.AsDict().GetString("t", "unknown"), failure);
        }
    }
    // Batching takes actions out of their order; without it, the server's order stands.
    if (hadBatch) std::ranges::stable_sort(queue, {}, &ActionQueueEntry::Index);
    return queue;
}

void ActionQueueEntry::ReportFailure(std::string_view type, const std::exception& failure) {
    const std::string what = fmt::format("Action queue parse error of type '{}'", type);
    CrashReports::Log(what);
    GameUtils::LogException(failure, what);
}

}  // namespace vm
