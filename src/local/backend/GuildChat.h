// Each guild's chat room: the node "chatrooms/<key>/ms" of the chat instance of its shard, which only the
// guild's members may read and only the backend writes. A message is {"t": type, "ts": Unix seconds,
// "d": payload}; its key is a fixed-width number that is greater than every key before it in the room, so
// that the key order is the order of writing.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace GuildChat {

constexpr const char* kRooms = "chatrooms";
constexpr std::size_t kKeyWidth = 16;

/// The guild's {"shard", "key"}; a new guild's room is named after the guild.
Dict RoomIdFor(const std::string& guildId);
/// Writes a message into the guild's room and gives its key.
std::string Post(Store& db, const Dict& guild, const std::string& type, const Dict& payload);
/// Deletes one message; nothing happens when it is not there, or when the key is none of a message.
void Delete(Store& db, const Dict& guild, const std::string& key);
/// Deletes the whole room, with the guild.
void Close(Store& db, const Dict& guild);
/// The stored message, or absent, also for a key that is none of a message.
Value Find(Store& db, const Dict& guild, const std::string& key);

}  // namespace GuildChat
}  // namespace vm
