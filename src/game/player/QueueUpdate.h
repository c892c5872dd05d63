// How a manager sends backend commands without knowing the player service.
#pragma once

#include "core/Task.h"
#include "core/Value.h"

namespace vm {

/// How one command is sent.
struct QueueUpdateOptions {
    /// It waits for every command before it.
    bool Blocking = false;
    bool IgnoreRemoteVars = false;
    /// It is sent even without a player document.
    bool IgnorePlayerData = false;
};

/// Takes the function's name and the request; gives the reply.
using QueueUpdateDelegate = Callback<Task<Dict>(std::string, Dict, QueueUpdateOptions)>;

/// A failure that the sender of a command may log and forget.
class IgnorableException : public Error {
public:
    using Error::Error;
};

/// A command was sent before the player document arrived.
class PlayerDataUnavailableException : public IgnorableException {
public:
    PlayerDataUnavailableException() : IgnorableException("Player data unavailable") {}
};

}  // namespace vm
