/*
 * Turns the start-up JSON into a ConfigResponse in one pass, reading the counts and names by key
 * and insisting on the regions only when there is no message.
 */
#include "game/match/connection/ConfigResponse.h"

#include "core/Codec.h"

namespace vm {

ConfigResponse ConfigResponse::Parse(std::string_view json) {
    const Dict document = Json::Parse(json).AsDict();
    ConfigResponse config{.partyShards = document.GetInt("partyShards"),
                          .rtdbPartyPostfix = document.GetString("rtdbPartyPostfix"),
                          .customMatchShards = document.GetInt("customMatchShards", 1),
                          .otherShards = document.GetInt("otherShards"),
                          .rtdbPostfix = document.GetString("rtdbPostfix"),
                          .message = document.GetString("message")};
    // A maintenance notice may come without regions, so they are asked for only here; with a
    // message they stay empty.
    if (config.message.empty()) config.regions = document.At("regions").AsDict();
    for (const auto& [name, copies] : document.GetDict("functionShards"))
        config.functionShards[name] = copies.AsInt();
    return config;
}

}  // namespace vm
