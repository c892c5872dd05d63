/*
 * Fills a new database with bot guilds, sends guild invitations, and copies a player's current
 * data to where others see it: the member record in the guild document and the presence card. The
 * player's document names the guild, and the guild's "members" holds a record under each member's
 * uid. Guild documents are edited in place, so the functions that change one need the stored
 * document, not a copy.
 */
#include "local/backend/Guilds.h"

#include "local/backend/Commands.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Mail.h"
#include "local/backend/Store.h"

namespace vm::Guilds {
namespace {

// Serves as both the collection and the id of the single document that marks the seeding as done.
constexpr const char* kSeedMark = "guild_seed";

/// The bots' guilds: enough to search and to join, with each kind of door.
struct SeedGuild {
    const char* Name;
    const char* Description;
    const char* Badge;
    const char* Visibility;
    const char* Location;
    // Also the base from which Seed works out the bots' trophies.
    int RequiredTrophies;
    // In order of rank: the first leads, the second is an officer, the rest are plain members.
    std::vector<const char*> Members;
};

// Used only while the database has no seed mark, so an edit here does not reach guilds that have
// already been written.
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
    // Has the same keys as the card in WritePresence, so that readers need not tell bots from
    // players; a key added there belongs here too. Divisions drop the remainder: 480 trophies give
    // "l" 7 and "wl" 3.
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
    db.Put(kGuilds, id,
           {{"shortID", db.NewId(6)},
            {"name", seed.Name},
            {"description", seed.Description},
            {"badgeID", seed.Badge},
            {"visibility", seed.Visibility},
            {"requirements", Dict{{"trophy", seed.RequiredTrophies}}},
            {"filters", Dict{{"location", seed.Location}}},
            {"members", Dict()},
            {"chatRoomID", GuildChat::RoomIdFor(id)},
            {"createdAt", static_cast<std::int64_t>(db.Now.UnixSeconds())}});
    // Fetched back from the store because AddBot adds its members to this very document.
    const Dict guild = db.Ensure(kGuilds, id);
    for (std::size_t index = 0; index < seed.Members.size(); ++index) {
        // Falls by 80 from each member to the next, and the last still has 80 more than the guild
        // requires. Five members with no requirement get 400, 320, 240, 160 and 80; six with 400
        // required run from 880 down to 480.
        const int trophies = seed.RequiredTrophies + 80 * static_cast<int>(seed.Members.size() - index);
        const char* rank = index == 0 ? "leader" : index == 1 ? "officer" : "member";
        // The leader was seen 2 hours ago, the next 5, then 8 and so on.
        AddBot(db, id, guild, seed.Members[index], rank, trophies, 2 + 3 * static_cast<int>(index));
    }
}

}  // namespace

// Empty when the player has no guild or the id is not a string; callers here take that as being in
// no guild.
std::string GuildIdOf(const Dict& player) {
    const Value& id = player["guild"]["guildID"];
    return id.IsString() ? id.AsString() : "";
}

// The join time is in Unix seconds. Rank is stored as given, with no check; Seed uses "leader",
// "officer" and "member".
Dict MemberRecord(const std::string& name, const char* rank, int trophies, std::int64_t joinedAt) {
    return {{"name", name}, {"rank", rank}, {"trophies", trophies}, {"joinedAt", joinedAt}};
}

// The inviter must be a member of the guild, since the name in the letter comes from their member
// record.
void Invite(Store& db, const std::string& guildId, const Dict& guild, const std::string& inviter,
            const std::string& invitee) {
    constexpr int kGuildInviteMail = 8;
    // The inbox fills the body's term with the names, in the invitee's own language.
    const List names{guild["members"][inviter]["name"].AsString(), guild.GetString("name")};
    const Mail::Letter letter{.Type = "Inbox",
                              .AnalyticsName = "guild_invite",
                              .Data = {{"type", kGuildInviteMail},
                                       {"title", "Mail_GuildInvite_Title"},
                                       {"body", "Mail_GuildInvite_Body"},
                                       {"bodyArgs", names},
                                       {"guildID", guildId},
                                       {"inviterPlayerID", inviter}}};
    // The invitation is stored under the id that sending the letter returns, so that either one
    // leads to the other.
    db.Put(
        kInvites, Mail::Send(db, db.Player(invitee), letter),
        {{"to", invitee}, {"guildID", guildId}, {"inviterPlayerID", inviter}, {"at", db.Now.UnixSeconds()}});
}

// Writes the bot in three places: the guild's member list, a presence card and a join message in
// the chat. The guild must already have its "chatRoomID", or the post is refused. No player
// document is made, so the uid exists only in these records.
void AddBot(Store& db, const std::string& guildId, const Dict& guild, const std::string& name,
            const char* rank, int trophies, int hoursAway) {
    const std::string uid = "bot-" + db.NewId(12);
    guild.EnsureDict("members").Set(
        uid, MemberRecord(name, rank, trophies, static_cast<std::int64_t>(db.Now.UnixSeconds())));
    WriteBotPresence(db, uid, name, trophies, guildId, guild.GetString("name"), hoursAway);
    GuildChat::Post(db, guild, "guild_join", {{"id", uid}, {"name", name}});
}

void EnsureSeeded(Store& db) {
    // Looks for the mark and not for the guilds, so that bot guilds deleted later do not come
    // back.
    if (db.Find(kSeedMark, kSeedMark)) return;
    db.Put(kSeedMark, kSeedMark, {{"at", db.Now}});
    for (const SeedGuild& seed : kSeedGuilds) Seed(db, seed);
}

// The guild's own member list decides: a player whose document still names a guild that is gone,
// or that no longer lists them, gets an empty answer.
Dict ForStartUp(Store& db, const std::string& uid) {
    const std::string guildId = GuildIdOf(db.Player(uid));
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : db.Find(kGuilds, guildId);
    if (!guild || !guild->GetDict("members").Contains(uid)) return {};
    const Dict mine = guild->GetDict("members").GetDict(uid);
    // Brings the caller's record up to date before the guild is returned, so the answer already
    // has the current nickname and trophies. The other members' records stay as they were.
    mine.SetAll({{"name", db.Player(uid)["nickname"]}, {"trophies", db.Player(uid).GetInt("trophies")}});
    return *guild;
}

// Without isOnline the card keeps its earlier state, or starts offline when there was none. A
// guild that no longer exists leaves "g" and "gn" empty.
void WritePresence(Store& db, const std::string& uid, std::optional<bool> isOnline) {
    const Dict player = db.Player(uid);
    const std::string guildId = GuildIdOf(player);
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : db.Find(kGuilds, guildId);
    const std::string weapon = player.GetString("currentWeapon");
    // Read before the Put below, which writes the card whole: the friends under "f" are stored
    // nowhere else on the player's side and would be lost if they were not carried over.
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
