// Each guild's chat room: the node "chatrooms/<key>/ms" of the chat instance of its shard, which only the
// guild's members may read and only the backend writes. A message is {"t": type, "ts": Unix seconds,
// "d": payload}; its key is a fixed-width number that is greater than every key before it in the room, so
// that the key order is the order of writing. A room keeps its newest kWindow messages: each post beyond
// them takes the oldest out.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace GuildChat {

constexpr const char* kRooms = "chatrooms";
constexpr std::size_t kKeyWidth = 16;
/// The shard of every room that this backend makes, and so of the one chat instance that it keeps.
constexpr int kShard = 0;
/// Messages that a room keeps: more than a member pages back through, and a few hundred KB at most.
constexpr int kWindow = 500;

/// How fast one player may add to a room: so many at once, and one more for every so many seconds since.
/// What is left is kept in the player's bookkeeping under "<Name>Allowance" and "<Name>CountedAt".
struct Pace {
    std::string_view Name;
    double MostAtOnce;
    double SecondsEach;
};

/// Takes one from the player's allowance at that pace; false, taking nothing, when none is left. A
/// development backend never runs out, so that a test can fill a room.
bool Spend(Store& db, const std::string& uid, const Pace& pace);

/// The guild's {"shard", "key"}; a new guild's room is named after the guild.
Dict RoomIdFor(const std::string& guildId);
/// Writes a message into the guild's room and gives its key; the oldest beyond the window go.
std::string Post(Store& db, const Dict& guild, const std::string& type, const Dict& payload);
/// Deletes one message; nothing happens when it is not there, or when the key is none of a message.
void Delete(Store& db, const Dict& guild, const std::string& key);
/// Deletes the whole room, with the guild.
void Close(Store& db, const Dict& guild);
/// The stored message, or absent, also for a key that is none of a message.
Value Find(Store& db, const Dict& guild, const std::string& key);

}  // namespace GuildChat
}  // namespace vm
