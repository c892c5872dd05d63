#include "local/backend/Guilds.h"

#include "game/social/guilds/GuildsSO.h"
#include "local/backend/Commands.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm::Guilds {
namespace {

constexpr const char* kSeedMark = "guild_seed";

/// The bots' guilds: enough to search and to join, with each kind of door.
struct SeedGuild {
    const char* Name;
    const char* Description;
    const char* Badge;
    const char* Visibility;
    const char* Location;
    int RequiredTrophies;
    std::vector<const char*> Members;
};

const std::vector<SeedGuild> kSeedGuilds{
    {"Ember Wardens",
     "We keep the forges lit. Everyone is welcome, play when you like.",
     "art/guilds/Flame",
     "open",
     "international",
     0,
     {"Brakka", "Sella", "Orrin", "Tamsin", "Juno"}},
    {"Frost Vault",
     "Steady raiders of the cold halls. Say hello when you join!",
     "art/guilds/Moon",
     "open",
     "europe",
     100,
     {"Hild", "Varro", "Mireth", "Kestrel"}},
    {"Moonlit Blades",
     "Ask to join and we will let you in after a match or two.",
     "art/guilds/Sword",
     "private",
     "americas",
     0,
     {"Nyx", "Caldor", "Ysolde"}},
    {"Crown of Dusk",
     "By invitation only.",
     "art/guilds/Crown",
     "closed",
     "asia",
     400,
     {"Aurek", "Pell", "Seraphine", "Dov", "Lirien", "Quill"}},
};

/// A bot was last seen some hours ago, each a little longer than the one before.
void WriteBotPresence(Store& db, const std::string& uid, const std::string& name, int trophies,
                      const std::string& guildId, const std::string& guildName, int hoursAway) {
    db.Put(kPresence, uid,
           {{"n", name},
            {"g", guildId},
            {"gn", guildName},
            {"l", 3 + trophies / 100},
            {"w", "Sword_Neutral"},
            {"wl", 1 + trophies / 200},
            {"t", trophies},
            {"lc", db.Now.AddSeconds(-3600.0 * hoursAway)},
            {"s", false},
            {"f", List()}});
}

void Seed(Store& db, const SeedGuild& seed) {
    const std::string id = db.NewId();
    const auto now = static_cast<std::int64_t>(db.Now.UnixSeconds());
    Dict members;
    for (std::size_t index = 0; index < seed.Members.size(); ++index) {
        const std::string uid = "bot-" + db.NewId(12);
        const int trophies = seed.RequiredTrophies + 80 * static_cast<int>(seed.Members.size() - index);
        members.Set(uid, MemberRecord(seed.Members[index],
                                      index == 0   ? "leader"
                                      : index == 1 ? "officer"
                                                   : "member",
                                      trophies, now));
        WriteBotPresence(db, uid, seed.Members[index], trophies, id, seed.Name,
                         2 + 3 * static_cast<int>(index));
    }
    db.Put(kGuilds, id,
           {{"shortID", db.NewId(6)},
            {"name", seed.Name},
            {"description", seed.Description},
            {"badgeID", seed.Badge},
            {"visibility", seed.Visibility},
            {"requirements", Dict{{"trophy", seed.RequiredTrophies}}},
            {"filters", Dict{{"location", seed.Location}}},
            {"members", members},
            {"chatRoomID", GuildChat::RoomIdFor(id)},
            {"createdAt", now}});
    const Dict guild = *db.Find(kGuilds, id);
    for (const auto& [uid, member] : members)
        GuildChat::Post(db, guild, "guild_join", {{"id", uid}, {"name", member.AsDict()["name"]}});
}

/// Bots join the player's guild until it has no room left. They are only listed, as the seeded ones are.
void FillWithBots(Store& db, const std::string& uid) {
    const std::string id = GuildIdOf(db.Player(uid));
    const std::optional<Dict> guild = id.empty() ? std::nullopt : db.Find(kGuilds, id);
    if (!guild) throw Refusal("Not in a guild");
    const Dict members = guild->GetDict("members");
    const auto now = static_cast<std::int64_t>(db.Now.UnixSeconds());
    for (int number = 1; members.Count() < ContentRoot().guilds->maxMembers; ++number) {
        const std::string bot = "bot-" + db.NewId(12);
        const std::string name = fmt::format("Stand-in {}", number);
        members.Set(bot, MemberRecord(name, "member", 0, now));
        WriteBotPresence(db, bot, name, 0, id, guild->GetString("name"), number);
    }
}

}  // namespace

std::string GuildIdOf(const Dict& player) {
    const Value& id = player["guild"]["guildID"];
    return id.IsString() ? id.AsString() : "";
}

Dict MemberRecord(const std::string& name, const char* rank, int trophies, std::int64_t joinedAt) {
    return {{"name", name}, {"rank", rank}, {"trophies", trophies}, {"joinedAt", joinedAt}};
}

void Invite(Store& db, const std::string& guildId, const Dict& guild, const std::string& inviter,
            const std::string& invitee) {
    constexpr int kGuildInviteMail = 8;
    const std::string body = fmt::format(
        "{} invites you to join {}.", guild["members"][inviter]["name"].AsString(), guild.GetString("name"));
    const Mail::Letter letter{.Type = "Inbox",
                              .AnalyticsName = "guild_invite",
                              .Data = {{"type", kGuildInviteMail},
                                       {"title", "Mail_GuildInvite_Title"},
                                       {"body", body},
                                       {"guildID", guildId},
                                       {"inviterPlayerID", inviter}}};
    db.Put(
        kInvites, Mail::Send(db, db.Player(invitee), letter),
        {{"to", invitee}, {"guildID", guildId}, {"inviterPlayerID", inviter}, {"at", db.Now.UnixSeconds()}});
}

bool DebugAction(Store& db, const std::string& uid, std::string_view action, const Value& parameter) {
    if (action == "guildFillUsers") return FillWithBots(db, uid), true;
    if (action != "guildinvite") return false;
    EnsureSeeded(db);
    for (const DocumentSnapshot& guild : db.All(kGuilds)) {
        if (guild.Data["name"] != parameter) continue;
        for (const auto& [member, record] : guild.Data.GetDict("members")) {
            if (record["rank"] == Value("leader")) return Invite(db, guild.Id, guild.Data, member, uid), true;
        }
    }
    throw Refusal("No such guild");
}

void EnsureSeeded(Store& db) {
    if (db.Find(kSeedMark, kSeedMark)) return;
    db.Put(kSeedMark, kSeedMark, {{"at", db.Now}});
    for (const SeedGuild& seed : kSeedGuilds) Seed(db, seed);
}

Dict ForStartUp(Store& db, const std::string& uid) {
    const std::string guildId = GuildIdOf(db.Player(uid));
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : db.Find(kGuilds, guildId);
    if (!guild || !guild->GetDict("members").Contains(uid)) return {};
    const Dict mine = guild->GetDict("members").GetDict(uid);
    mine.SetAll({{"name", db.Player(uid)["nickname"]}, {"trophies", db.Player(uid).GetInt("trophies")}});
    return *guild;
}

void WritePresence(Store& db, const std::string& uid, std::optional<bool> isOnline) {
    const Dict player = db.Player(uid);
    const std::string guildId = GuildIdOf(player);
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : db.Find(kGuilds, guildId);
    const std::string weapon = player.GetString("currentWeapon");
    const std::optional<Dict> before = db.Find(kPresence, uid);
    db.Put(kPresence, uid,
           {{"n", player["nickname"]},
            {"g", guild ? guildId : ""},
            {"gn", guild ? guild->GetString("name") : ""},
            {"l", player.GetInt("level", 1)},
            {"w", weapon},
            {"wl",
             player["weapons"][weapon]["level"].HasValue() ? player["weapons"][weapon]["level"].AsInt() : 1},
            {"t", player.GetInt("trophies")},
            {"lc", db.Now},
            {"s", isOnline.value_or(before && before->GetBool("s"))},
            {"f", before ? before->GetList("f") : List()}});
}

}  // namespace vm::Guilds
