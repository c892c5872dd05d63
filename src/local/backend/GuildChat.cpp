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

/// Takes out what has fallen out of the window, which is at most one message after a post, or a whole
/// stretch of a room that was kept before rooms had a window.
void Prune(Store& db, const Room& room) {
    const std::vector<std::string> kept =
        db.ChildKeys(room.Instance, room.Path, KeyRange{.Last = kWindow + 1});
    if (std::ssize(kept) > kWindow) db.RemoveChildrenUpTo(room.Instance, room.Path, kept.front());
}

/// Keys come from players too, and must not name any other node.
bool IsMessageKey(const std::string& key) {
    return key.size() == kKeyWidth && std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool Spend(Store& db, const std::string& uid, const Pace& pace) {
    if (db.Settings.AllowsDevelopmentCommands) return true;
    const Dict bookkeeping = db.Ensure("bookkeeping", uid);
    const std::string allowanceKey = fmt::format("{}Allowance", pace.Name);
    const std::string countedKey = fmt::format("{}CountedAt", pace.Name);
    const double rested = std::max(0.0, db.Now.SecondsSince(bookkeeping.GetDateTime(countedKey)));
    const double allowance =
        std::min(pace.MostAtOnce, bookkeeping.GetDouble(allowanceKey) + rested / pace.SecondsEach);
    if (allowance < 1) return false;
    bookkeeping.SetAll({{allowanceKey, allowance - 1}, {countedKey, db.Now}});
    return true;
}

Dict RoomIdFor(const std::string& guildId) {
    return {{"shard", kShard}, {"key", guildId}};
}

std::string Post(Store& db, const Dict& guild, const std::string& type, const Dict& payload) {
    const Room room = RoomOf(guild);
    const std::string key = NextKey(db, room);
    db.WriteNode(room.Instance, room.Path + "/" + key,
                 Dict{{"t", type}, {"ts", static_cast<std::int64_t>(db.Now.UnixSeconds())}, {"d", payload}});
    Prune(db, room);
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
