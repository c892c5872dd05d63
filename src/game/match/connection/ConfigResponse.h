#pragma once

#include <map>

#include "core/Value.h"

namespace vm {

/// The start-up document: the game-server regions, and how many copies of the backend's parts there are.
struct ConfigResponse {
    /// Throws for anything but such a document. One with a message needs no regions.
    static ConfigResponse Parse(std::string_view json);

    /// The ping address of each region, by its name.
    Dict regions;
    int partyShards = 0;
    std::string rtdbPartyPostfix;
    int customMatchShards = 1;
    int otherShards = 0;
    std::string rtdbPostfix;
    std::map<std::string, int, std::less<>> functionShards;
    /// A term or a text. When there is one, the game is under maintenance.
    std::string message;
};

}  // namespace vm
