#include "local/backend/GuildChat.h"

#include <fmt/format.h>

#include "game/match/connection/ShardingManager.h"
#include "local/backend/Commands.h"

namespace vm::GuildChat {
namespace {

/// The instance and the path of a guild's messages.
struct Room {
    std::string Instance;
    std::string Path;
};

Room RoomOf(const Dict& guild) {
    const Value& id = guild["chatRoomID"];
    const std::string key = id["key"].IsString() ? id["key"].AsString() : "";
    Require(!key.empty(), "The guild has no chat room");
    return {ShardingManager::ChatInstanceName(id["shard"].IsInteger() ? id["shard"].AsInt() : 0),
            fmt::format("{}/{}/ms", kRooms, key)};
}

/// Milliseconds with three digits of sequence, so that a burst in one millisecond still increases.
std::string NextKey(Store& db, const Room& room) {
    const std::vector<std::string> last = db.ChildKeys(room.Instance, room.Path, KeyRange{.Last = 1});
    std::uint64_t next = static_cast<std::uint64_t>(db.Now.UnixMilliseconds) * 1000;
    if (!last.empty() && last[0].size() == kKeyWidth)
        next = std::max<std::uint64_t>(next, std::stoull(last[0]) + 1);
    return fmt::format("{:0{}}", next, kKeyWidth);
}

/// Keys come from players too, and must not name any other node.
bool IsMessageKey(const std::string& key) {
    return key.size() == kKeyWidth && std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Dict RoomIdFor(const std::string& guildId) {
    return {{"shard", 0}, {"key", guildId}};
}

std::string Post(Store& db, const Dict& guild, const std::string& type, const Dict& payload) {
    const Room room = RoomOf(guild);
    const std::string key = NextKey(db, room);
    db.WriteNode(room.Instance, room.Path + "/" + key,
                 Dict{{"t", type}, {"ts", static_cast<std::int64_t>(db.Now.UnixSeconds())}, {"d", payload}});
    return key;
}

void Delete(Store& db, const Dict& guild, const std::string& key) {
    const Room room = RoomOf(guild);
    if (IsMessageKey(key) && db.ReadNode(room.Instance, room.Path + "/" + key).HasValue())
        db.WriteNode(room.Instance, room.Path + "/" + key, nullptr);
}

void Close(Store& db, const Dict& guild) {
    const Room room = RoomOf(guild);
    db.WriteNode(room.Instance, room.Path, nullptr);
}

Value Find(Store& db, const Dict& guild, const std::string& key) {
    if (!IsMessageKey(key)) return {};
    const Room room = RoomOf(guild);
    return db.ReadNode(room.Instance, room.Path + "/" + key);
}

}  // namespace vm::GuildChat
