#pragma once

#include <set>

#include "core/Value.h"

namespace vm {

/// What an operator, a test or a journey can switch while the backend runs. None of it is stored.
struct ServerSettings {
    /// A term or a text. While set, the start-up document carries it and every command answers with it.
    std::string MaintenanceMessage;
    /// Such as "1.2.0". An older client is told to update.
    std::string MinimumVersion;
    bool AllowsDevelopmentCommands = false;
    std::set<std::string> BannedPlayers;
    Dict RemoteConfig;
    /// By command: the reply to its next call, which does not run. Null makes that call fail.
    Dict NextReplies;
    /// Whatever single features let a journey choose, under names of their own.
    Dict Switches;

    bool IsTooOld(std::string_view appVersion) const;
};

}  // namespace vm
