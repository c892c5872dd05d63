// Guild chat: lines, emotes, seen marks and reports. Only members reach their guild's room, and only these
// commands write it. A refusal is {"validation_errors": {key: true}} and changes nothing. Lines are kept as
// they were written, with broken UTF-8 mended and without what the guilds' removal pattern takes out, which
// a client that is not the game's own may have left in; the profanity filter masks them where they are shown.
#include "core/Text.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/social/guilds/GuildsSO.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Guilds.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

constexpr const char* kReports = "guild_chat_reports";
/// A member may post so many lines and emotes at once, and one more for every so many seconds since: more
/// than anyone types, far fewer than a script sends to every member.
constexpr GuildChat::Pace kPostPace{"chat", 10, 2};

void Check(bool condition, std::string_view key) {
    if (!condition) throw Refusal::With({{"validation_errors", Dict{{std::string(key), true}}}});
}

/// The caller's guild, in which the caller must be.
Dict MyGuild(Store& db, const std::string& uid) {
    const std::string id = Guilds::GuildIdOf(db.Player(uid));
    const std::optional<Dict> guild = id.empty() ? std::nullopt : db.Find(Guilds::kGuilds, id);
    Check(guild && guild->GetDict("members").Contains(uid), "not_in_guild");
    return *guild;
}

std::string StringAt(const Dict& request, std::string_view key) {
    return request[key].IsString() ? request[key].AsString() : "";
}

Dict Posted(Store& db, const std::string& key) {
    return {{"id", key}, {"ts", static_cast<std::int64_t>(db.Now.UnixSeconds())}};
}

Dict PostEmote(CommandCall& call, const Dict& guild) {
    const std::string emote = StringAt(call.Request, "emote");
    Check(call.Player().GetDict("cosmetics").GetList(CosmeticSO::kEmote).Contains(emote), "invalid_emote");
    return Posted(call.Db,
                  GuildChat::Post(call.Db, guild, "emote",
                                  {{"i", call.Uid}, {"n", call.Player()["nickname"]}, {"s", emote}}));
}

Dict PostChat(CommandCall& call) {
    const Dict guild = MyGuild(call.Db, call.Uid);
    Check(GuildChat::Spend(call.Db, call.Uid, kPostPace), "chat_too_fast");
    if (call.Request.Contains("emote")) return PostEmote(call, guild);
    const std::string line = ContentRoot().guilds->RemoveChatPattern(
        Text::Encode(Text::Decode(StringAt(call.Request, "message"))));
    Check(!Text::Trim(line).empty() && Text::Length(line) <= ContentRoot().guilds->maxChatLength,
          "invalid_message");
    return Posted(call.Db, GuildChat::Post(call.Db, guild, "chat",
                                           {{"i", call.Uid}, {"n", call.Player()["nickname"]}, {"m", line}}));
}

/// Moves the player's mark forward in the guild's own room; an older key leaves it.
Dict MarkChatSeen(CommandCall& call) {
    const Dict guild = MyGuild(call.Db, call.Uid);
    const Dict room = guild.GetDict("chatRoomID");
    const Value& asked = call.Request["chatRoomID"];
    const int shard = room.GetInt("shard");
    Check(asked["key"] == room["key"] && asked["shard"].IsWholeIn(shard, shard), "invalid_room");
    const std::string key = StringAt(call.Request, "key");
    Check(GuildChat::Find(call.Db, guild, key).HasValue(), "invalid_message");
    const Dict mine = call.Player().EnsureDict("guild");
    const Value& seen = mine["lastChatSeen"];
    const bool sameRoom =
        seen["chatRoomID"]["key"] == room["key"] && seen["chatRoomID"]["shard"] == room["shard"];
    if (sameRoom && seen["key"].IsString() && seen["key"].AsString() >= key) return {};
    mine.Set("lastChatSeen", Dict{{"chatRoomID", room.Clone()}, {"key", key}});
    return {};
}

/// A report stands when the message is a line or an emote of that member, who is not the caller.
Dict ReportChat(CommandCall& call) {
    const Dict guild = MyGuild(call.Db, call.Uid);
    const std::string reportee = StringAt(call.Request, "id");
    const std::string messageId = StringAt(call.Request, "messageId");
    const Value message = messageId.empty() ? Value() : GuildChat::Find(call.Db, guild, messageId);
    const bool isTheirs = (message["t"] == Value("chat") || message["t"] == Value("emote")) &&
                          message["d"]["i"] == Value(reportee) && reportee != call.Uid;
    if (!isTheirs) return {{"resolved", false}};
    call.Db.Put(kReports, Guilds::GuildIdOf(call.Player()) + "-" + messageId + "-" + call.Uid,
                {{"reporter", call.Uid},
                 {"reportee", reportee},
                 {"messageId", messageId},
                 {"message", message},
                 {"at", call.Db.Now.UnixSeconds()}});
    return {{"resolved", true}};
}

/// A room is read by the members of the guild whose room it is.
bool IsRoomMember(const AccessRequest& request) {
    const std::string id = Guilds::GuildIdOf(request.Db.Player(request.Uid));
    const std::optional<Dict> guild = id.empty() ? std::nullopt : request.Db.Find(Guilds::kGuilds, id);
    return guild && guild->GetDict("members").Contains(request.Uid) &&
           guild->GetDict("chatRoomID")["key"] == Value(request.Id);
}

const CommandSet kCommands{
    {"guilds-postChat", PostChat}, {"guilds-markChatSeen", MarkChatSeen}, {"guilds-reportChat", ReportChat}};

const TreeRule kRoomRule{GuildChat::kRooms, IsRoomMember};

}  // namespace
}  // namespace vm
