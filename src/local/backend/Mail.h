// The player's mail as the backend keeps it: a list of messages under "messages" in the player's document,
// which the client reads with the document and edits only through the mail commands.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace Mail {

/// What a new message says; the id and the time are the backend's.
struct Letter {
    std::string Type;
    std::string AnalyticsName;
    bool AutoResolve = false;
    Dict Data;
    /// {"item": {"type", "name"}, "quantity", "tier"}, or empty for none.
    Dict Loot;
};

/// Adds a message at the end of the player's mail, and gives its id.
std::string Send(Store& db, const Dict& player, const Letter& letter);
/// The message with that id, or null.
Value Find(const Dict& player, const std::string& id);

}  // namespace Mail
}  // namespace vm
