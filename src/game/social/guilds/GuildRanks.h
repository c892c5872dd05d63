// The ranks of a guild's members, which the client and the backend both apply.
#pragma once

#include <string_view>

namespace vm::GuildRanks {

constexpr const char* kLeader = "leader";
constexpr const char* kCoLeader = "coleader";
constexpr const char* kOfficer = "officer";
constexpr const char* kMember = "member";

/// A rank's place in the order of command, from 3 for the leader down to 0 for a plain member; -1 for
/// anything else.
constexpr int Value(std::string_view rank) {
    if (rank == kLeader) return 3;
    if (rank == kCoLeader) return 2;
    if (rank == kOfficer) return 1;
    return rank == kMember ? 0 : -1;
}

}  // namespace vm::GuildRanks
