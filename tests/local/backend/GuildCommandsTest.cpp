/*
 * Runs the guild commands as four players against a fresh backend and checks the reply, the stored
 * documents, the mail and the chat notices that each command leaves. Most tests go through two
 * helpers: one demands that a command succeeds, the other that it is refused and leaves players
 * and guilds untouched. A test usually founds a guild, brings others in, and then reads ranks and
 * cards back from the store. Founding is paid from gems that the fixture hands out, and expiry and
 * pacing are tested by moving a virtual clock. Two tests call for more than behaviour: one
 * compares the cost of searches as guilds multiply, another checks what players may read or write
 * directly.
 */
#include "core/Time.h"
#include "game/economy/CurrencySO.h"
#include "game/match/connection/ShardingManager.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Guilds.h"
#include "local/backend/PlayerAccess.h"
#include "local/backend/Rewards.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

// The price that the tests expect, in gems. It has to agree with what guilds-create charges.
constexpr int kCreateCost = 100;

/// Players who meet in guilds, each called as itself. The backend is fresh, so its bots' guilds are there.
class GuildCommandsTest : public OnlineTest {
protected:
    // Each player gets 250 gems, which pays for founding two guilds and leaves 50. The 500
    // trophies meet every requirement that the tests set, unless a test lowers them.
    GuildCommandsTest() {
        for (const std::string& uid : {ana, bo, cy, dee}) {
            backend.Call(uid, "getUserInitData", {});
            Give(uid, {{"trophies", 500}, {"currencies", Dict{{"Gems", 250}}}});
        }
    }

    // Writes to the player's document directly, past every command and its checks.
    void Give(const std::string& uid, const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(uid).SetAll(values); });
    }
    // Both kinds of failure are reported, but the test goes on and the reply is returned in any
    // case, so a caller may see later checks fail as well.
    Dict Accepted(const std::string& uid, const std::string& command, const Dict& request = {}) {
        const Dict reply = backend.Call(uid, command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        EXPECT_FALSE(reply.Contains("validation_errors")) << command << ": " << Value(reply).ToString();
        return reply;
    }
    /// The refusal's key; the refusal changes nothing.
    std::string Refused(const std::string& uid, const std::string& command, const Dict& request = {}) {
        // Compares full copies from before and after the call. They hold the four players and all
        // guilds, but not chat rooms, presence cards, requests or invitations, so a change there
        // has to be checked separately. An empty result means that the reply named no refusal.
        const Dict before = Everything();
        const Dict reply = backend.Call(uid, command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        EXPECT_EQ(Everything(), before) << command;
        return reply["validation_errors"].IsDict() ? reply.GetDict("validation_errors").Keys().at(0) : "";
    }
    // Players and guilds share one dictionary, keyed by their ids. Each is cloned, so the copy
    // taken before a command can be compared with the state after it.
    Dict Everything() {
        Dict all;
        backend.Transact([&](Store& db) {
            for (const std::string& uid : {ana, bo, cy, dee}) all.Set(uid, db.Player(uid).Clone());
            for (const DocumentSnapshot& guild : db.All(Guilds::kGuilds))
                all.Set(guild.Id, guild.Data.Clone());
        });
        return all;
    }
    // Empty when there is no such document, which is how a test sees that a guild has been closed.
    std::optional<Dict> Document(const std::string& collection, const std::string& id) {
        std::optional<Dict> found;
        backend.Transact([&](Store& db) {
            if (const std::optional<Dict> data = db.Find(collection, id)) found = data->Clone();
        });
        return found;
    }
    // A missing guild reads as an empty dictionary, so RankOf can look into it without a check of
    // its own.
    Dict Guild(const std::string& id) { return Document(Guilds::kGuilds, id).value_or(Dict()); }
    // An empty string stands both for a player who is not a member and for a guild that no longer
    // exists.
    std::string RankOf(const std::string& guildId, const std::string& uid) {
        return Guild(guildId)["members"][uid]["rank"].IsString()
                   ? Guild(guildId)["members"][uid]["rank"].AsString()
                   : "";
    }
    // A full set of options that is valid as long as the name is. Tests spoil one field at a time,
    // so that a refusal can have only one cause. An empty name serves for guilds-modify.
    static Dict Options(const std::string& name, const std::string& visibility = "open", int trophies = 0) {
        return {{"name", name},
                {"description", "We delve together."},
                {"badgeID", "art/guilds/Star"},
                {"visibility", visibility},
                {"requirements", Dict{{"trophy", trophies}}},
                {"filters", Dict{{"location", "europe"}}}};
    }
    // Founds a guild and gives its id. The founder pays each time and must not be in a guild
    // already.
    std::string Found(const std::string& founder, const std::string& name,
                      const std::string& visibility = "open") {
        return Accepted(founder, "guilds-create", {{"options", Options(name, visibility)}}).GetString("id");
    }
    Dict Search(const std::string& uid, const Dict& request) {
        // The command gets all three of these fields each time; what the caller passes replaces
        // the empty defaults.
        Dict full{{"nameOrID", ""}, {"requirements", Dict()}, {"filters", Dict()}};
        full.SetAll(request);
        return Accepted(uid, "guilds-find", full);
    }
    // Results are keyed by guild id, whose order says nothing about names, so the names are sorted
    // to be compared with a fixed list. Works only for a player in no guild, as a member's empty
    // search returns the own guild and no results.
    std::vector<std::string> NamesFound(const std::string& uid, const Dict& request) {
        std::vector<std::string> names;
        for (const auto& [id, guild] : Search(uid, request).GetDict("results"))
            names.push_back(guild["name"].AsString());
        std::ranges::sort(names);
        return names;
    }

    /// The keys of a guild's chat room, oldest first.
    /// The last message of the player's mail.
    Value LastMail(const std::string& uid) {
        // An empty Value stands for a player without mail.
        const List mail = StoredPlayer(uid).GetList("messages");
        return mail.IsEmpty() ? Value() : mail[mail.Count() - 1];
    }
    /// The keys of the guild's chat messages of one type, in order.
    std::vector<std::string> ChatKeys(const std::string& guildId, const std::string& type) {
        // Reads the room from the store as a whole, without going through any player's rights. The
        // number of keys is the number of notices of that type.
        std::vector<std::string> keys;
        backend.Transact([&](Store& db) {
            const Value room =
                db.ReadNode(ShardingManager::ChatInstanceName(0), fmt::format("chatrooms/{}/ms", guildId));
            for (const DictEntry& message : room.AsDict())
                if (message.Value["t"] == Value(type)) keys.push_back(message.Key);
        });
        return keys;
    }

    const std::string ana = "ana", bo = "bo", cy = "cy", dee = "dee";
};

TEST_F(GuildCommandsTest, FoundingPaysOnceAndMakesTheFounderLeaderEverywhere) {
    const Dict reply = Accepted(ana, "guilds-create", {{"options", Options("  Lantern Keepers ")}});
    const std::string id = reply.GetString("id");
    // The spaces around the name are trimmed before it is stored.
    EXPECT_EQ(reply["guild"]["name"], Value("Lantern Keepers"));
    EXPECT_EQ(RankOf(id, ana), "leader");
    // 250 gems less the price of 100 leave 150.
    EXPECT_EQ(StoredPlayer(ana)["currencies"]["Gems"], Value(250 - kCreateCost));
    EXPECT_EQ(StoredPlayer(ana)["guild"]["guildID"], Value(id));
    // The guild's id and name are also copied to the founder's presence card, which must agree
    // with the guild itself.
    const Dict presence = Document(Guilds::kPresence, ana).value();
    EXPECT_EQ(presence["g"], Value(id));
    EXPECT_EQ(presence["gn"], Value("Lantern Keepers"));
    // Checks only that these keys are there, not what they hold.
    for (const char* key : {"n", "l", "w", "wl", "t", "lc", "s", "f"})
        EXPECT_TRUE(presence.Contains(key)) << key;

    EXPECT_EQ(backend.Call(ana, "getUserInitData", {})["guild"]["name"], Value("Lantern Keepers"));
    // The 150 gems left would pay for another guild, so it is membership that stands in the way.
    EXPECT_EQ(Refused(ana, "guilds-create", {{"options", Options("Second Lantern")}}), "already_in_guild");
}

TEST_F(GuildCommandsTest, AGuildThatCannotBeFoundedCostsNothing) {
    Found(dee, "Taken Name");
    // One gem short of the price. The options sent for Cy below are valid, so only the money can
    // be the reason.
    Give(cy, {{"currencies", Dict{{"Gems", kCreateCost - 1}}}});
    Dict badBadge = Options("Fine Name");
    badBadge.Set("badgeID", "art/icons/Gem");
    Dict rudeDescription = Options("Fine Name");
    rudeDescription.Set("description", "shit happens");
    // Ana has the gems and is in no guild, so each refusal comes from the options. The name "taken
    // name" differs from Dee's guild only in its capitals and still counts as taken. Refused also
    // compares the players before and after, which shows that no gems were spent.
    const std::pair<Dict, std::string> cases[] = {
        {Options("No"), "invalid_name"},
        {Options("A name far too long to fit"), "invalid_name"},
        {Options("Bad//Chars"), "invalid_name"},
        {Options("Double  Space"), "invalid_name"},
        {Options("Bastard Squad"), "invalid_name"},
        {Options("taken name"), "invalid_name"},
        {rudeDescription, "invalid_description"},
        {badBadge, "invalid_options"},
        {Options("Fine Name", "secret"), "invalid_options"},
    };
    for (const auto& [options, key] : cases)
        EXPECT_EQ(Refused(ana, "guilds-create", {{"options", options}}), key);
    EXPECT_EQ(Refused(cy, "guilds-create", {{"options", Options("Fine Name")}}), "cannot_afford");
}

TEST_F(GuildCommandsTest, ADoorOpensOnlyAsTheGuildAllows) {
    const std::string open = Found(ana, "Open Door");
    const std::string asking = Found(bo, "Knock First", "private");
    const std::string closed = Found(cy, "Locked Door", "closed");
    // With no trophies Dee fails the 100 that the open guild asks for from the next line on. The
    // private guild asks for none, so her request there is accepted later.
    Give(dee, {{"trophies", 0}});
    Accepted(ana, "guilds-modify", {{"options", Options("", "open", 100)}});
    // Each guild refuses for a reason of its own: too few trophies, a door that needs a request,
    // and a door that takes no requests.
    EXPECT_EQ(Refused(dee, "guilds-join", {{"guildID", open}}), "unmet_requirements");
    EXPECT_EQ(Refused(dee, "guilds-join", {{"guildID", asking}}), "guild_not_open");
    EXPECT_EQ(Refused(dee, "guilds-requestJoin", {{"guildID", closed}}), "requests_disallowed");

    Accepted(dee, "guilds-requestJoin", {{"guildID", asking}});
    EXPECT_EQ(Refused(dee, "guilds-requestJoin", {{"guildID", asking}}), "already_requested");
    // 500 trophies meet the 100 required, so the open guild is now within reach.
    Give(dee, {{"trophies", 500}});
    const Dict joined =
        Accepted(dee, "guilds-requestJoin", {{"guildID", open}});  // An open guild lets in at once.
    EXPECT_EQ(joined["id"], Value(open));
    EXPECT_EQ(RankOf(open, dee), "member");
    EXPECT_EQ(Refused(dee, "guilds-join", {{"guildID", open}}), "already_in_guild");
}

TEST_F(GuildCommandsTest, AnOfficerAnswersARequestOnce) {
    const std::string guild = Found(ana, "Knock First", "private");
    Accepted(dee, "guilds-requestJoin", {{"guildID", guild}});
    // The stored id is the guild's id, a dash and the message key, while the command wants the
    // message key alone.
    std::string requestId;
    backend.Transact([&](Store& db) {
        // Kept under the guild and the key of the chat message that shows the request.
        requestId = db.Query(DocumentQuery::WhereEqual("guild_requests", "from", dee)).at(0).Id;
    });
    // Stops here if the id has another form, since cutting off the prefix would then give a
    // meaningless key.
    ASSERT_TRUE(requestId.starts_with(guild + "-"));
    requestId = requestId.substr(guild.size() + 1);
    Accepted(ana, "guilds-respondJoinRequest", {{"messageID", requestId}, {"accept", true}});
    EXPECT_EQ(RankOf(guild, dee), "member");
    EXPECT_EQ(Document(Guilds::kPresence, dee).value()["g"], Value(guild));
    // The first answer settled the request, so repeating it is refused and leaves Dee's membership
    // as it is.
    EXPECT_EQ(Refused(ana, "guilds-respondJoinRequest", {{"messageID", requestId}, {"accept", true}}),
              "request_already_processed");
}

TEST_F(GuildCommandsTest, AnInvitationLetsIntoAClosedGuildAndIsAnsweredOnce) {
    const std::string guild = Found(ana, "Locked Door", "closed");
    Accepted(ana, "guilds-inviteJoin", {{"id", bo}});
    Accepted(ana, "guilds-inviteJoin", {{"id", cy}});
    // Maps each invited player to the id of the invitation. The backend is fresh, so the two just
    // sent are the only ones.
    std::map<std::string, std::string> invitations;
    backend.Transact([&](Store& db) {
        for (const DocumentSnapshot& invite : db.All("guild_invites"))
            invitations[invite.Data.GetString("to")] = invite.Id;
    });
    // An invitation is good only for the player it was sent to. Dee gets the same refusal as for
    // one that has run out.
    EXPECT_EQ(Refused(dee, "guilds-respondInvite", {{"messageID", invitations[bo]}, {"accept", true}}),
              "invite_expired");
    // Read before Bo answers, as his answer marks this same mail as collected, which is checked
    // further down.
    const Value invitation = LastMail(bo);
    EXPECT_EQ(invitation["id"], Value(invitations[bo]));  // The mail is the invitation.
    EXPECT_EQ(invitation["type"], Value("Inbox"));
    EXPECT_EQ(invitation["data"]["type"], Value(8));
    EXPECT_EQ(invitation["data"]["guildID"], Value(guild));
    EXPECT_EQ(invitation["data"]["inviterPlayerID"], Value(ana));
    // The inbox fills the body's term with the names, in the language that the invitee reads.
    EXPECT_EQ(invitation["data"]["body"], Value("Mail_GuildInvite_Body"));
    EXPECT_EQ(invitation["data"]["bodyArgs"],
              Value(List{StoredPlayer(ana).GetString("nickname"), "Locked Door"}));
    // Accepting gives back the guild's id and lets Bo in although the guild is closed.
    EXPECT_EQ(Accepted(bo, "guilds-respondInvite", {{"messageID", invitations[bo]}, {"accept", true}})["id"],
              Value(guild));
    EXPECT_TRUE(LastMail(bo)["collected"].AsBool());
    EXPECT_EQ(RankOf(guild, bo), "member");
    EXPECT_EQ(Refused(bo, "guilds-inviteJoin", {{"id", dee}}),
              "not_allowed");  // A plain member invites nobody.

    // Fifteen days, given in seconds, carry Cy's invitation past its term.
    Time::AdvanceVirtualClock(15 * 24 * 3600);
    // Called directly and not through Refused, which would also demand that no player changes.
    // This reply carries a refusal and at the same time says that the invitation is resolved.
    const Dict late =
        backend.Call(cy, "guilds-respondInvite", {{"messageID", invitations[cy]}, {"accept", true}});
    EXPECT_TRUE(late["validation_errors"]["invite_expired"].AsBool());
    EXPECT_TRUE(late["resolved"].AsBool());
    EXPECT_EQ(RankOf(guild, cy), "");
}

TEST_F(GuildCommandsTest, EachRankCommandsOnlyThoseBelowIt) {
    const std::string guild = Found(ana, "Chain of Command");
    for (const std::string& uid : {bo, cy, dee}) Accepted(uid, "guilds-join", {{"guildID", guild}});
    // The ranks rise from member to officer, coleader and leader. Two promotions make Bo a
    // coleader and one makes Cy an officer, while Dee stays a member, so every rank is filled.
    Accepted(ana, "guilds-promoteMember", {{"id", bo}});
    Accepted(ana, "guilds-promoteMember", {{"id", bo}});
    Accepted(ana, "guilds-promoteMember", {{"id", cy}});
    ASSERT_EQ(RankOf(guild, bo), "coleader");
    ASSERT_EQ(RankOf(guild, cy), "officer");

    // Besides acting on someone higher, these cases cover limits that are easy to miss. An officer
    // can neither promote nor demote a plain member, a coleader cannot raise an officer to his own
    // rank, and a member has no lower rank to be demoted to.
    const struct {
        const std::string& caller;
        const char* command;
        const std::string& target;
    } refused[] = {
        {dee, "guilds-kickMember", cy},   {cy, "guilds-kickMember", bo},    {cy, "guilds-promoteMember", dee},
        {bo, "guilds-promoteMember", cy}, {bo, "guilds-demoteMember", ana}, {cy, "guilds-demoteMember", dee},
        {bo, "guilds-demoteMember", dee}, {ana, "guilds-kickMember", ana},
    };
    for (const auto& [caller, command, target] : refused) {
        // One request carries the fields of all the commands tried. A leader who tries to kick
        // herself is told not_member, and every other case gives not_allowed.
        EXPECT_EQ(Refused(caller, command, {{"id", target}, {"reason", ""}, {"options", Options("")}}),
                  caller == target ? "not_member" : "not_allowed")
            << caller << " " << command << " " << target;
    }

    EXPECT_EQ(Refused(cy, "guilds-modify", {{"options", Options("")}}), "not_allowed");

    // A coleader may demote an officer, who stands below him.
    Accepted(bo, "guilds-demoteMember", {{"id", cy}});
    EXPECT_EQ(RankOf(guild, cy), "member");
    // The reason goes into the member's mail as a chat line would: no longer, and without what chat removes.
    EXPECT_EQ(Refused(bo, "guilds-kickMember", {{"id", dee}, {"reason", std::string(281, 'x')}}),
              "invalid_message");
    EXPECT_EQ(RankOf(guild, dee), "member");
    // The direction mark, the bell and the line break are removed and the spaces at the ends
    // trimmed, so the mail quotes "Never plays".
    Accepted(bo, "guilds-kickMember", {{"id", dee}, {"reason", " \u202eNever\a plays\r\n"}});
    // A kick has to clear the membership in three places: the guild's list, the player's document
    // and the presence card.
    EXPECT_EQ(RankOf(guild, dee), "");
    EXPECT_EQ(StoredPlayer(dee)["guild"]["guildID"], Value(""));
    EXPECT_EQ(Document(Guilds::kPresence, dee).value()["g"], Value(""));
    const Value removal = LastMail(dee);
    EXPECT_EQ(removal["type"], Value("Inbox"));
    // A kick with a reason uses a body term of its own, whose last argument is that reason.
    EXPECT_EQ(removal["data"]["body"], Value("Mail_GuildRemoved_Body_Reason"));
    EXPECT_EQ(removal["data"]["bodyArgs"],
              Value(List{StoredPlayer(bo).GetString("nickname"), "Chain of Command", "Never plays"}));

    Accepted(ana, "guilds-promoteMember", {{"id", bo}});  // A co-leader made leader takes over.
    // The old leader steps down to coleader in the same command, so the guild has one leader
    // throughout.
    EXPECT_EQ(RankOf(guild, bo), "leader");
    EXPECT_EQ(RankOf(guild, ana), "coleader");
}

TEST_F(GuildCommandsTest, ALeaderWhoLeavesHandsOverAndTheLastOneClosesTheGuild) {
    const std::string guild = Found(ana, "Passing Torch");
    Accepted(bo, "guilds-join", {{"guildID", guild}});
    Accepted(cy, "guilds-join", {{"guildID", guild}});
    // Cy joined after Bo but now outranks him, so rank and not time of joining decides who takes
    // over from Ana.
    Accepted(ana, "guilds-promoteMember", {{"id", cy}});
    Accepted(ana, "guilds-leave");
    EXPECT_EQ(RankOf(guild, cy), "leader");
    EXPECT_EQ(StoredPlayer(ana)["guild"]["guildID"], Value(""));
    // The login data no longer shows a guild either.
    EXPECT_TRUE(backend.Call(ana, "getUserInitData", {})["guild"].AsDict().IsEmpty());
    Accepted(cy, "guilds-leave");
    // Bo is a plain member and the only one left, and that is enough to make him leader.
    EXPECT_EQ(RankOf(guild, bo), "leader");
    Accepted(bo, "guilds-leave");
    // The guild's document is deleted with the last member and not kept with an empty list.
    EXPECT_FALSE(Document(Guilds::kGuilds, guild).has_value());
    EXPECT_EQ(Refused(bo, "guilds-leave"), "not_in_guild");
}

TEST_F(GuildCommandsTest, APlayerPostsFourNoticesAtOnceAndThenOneEveryHalfMinute) {
    // Turned off before any guild command runs, as the pacing is tested under this setting.
    backend.Settings.AllowsDevelopmentCommands = false;
    const std::string guild = Found(ana, "Revolving Door");
    // Joining and leaving are counted together, since they draw on the same allowance.
    const auto notices = [&] {
        return ChatKeys(guild, "guild_join").size() + ChatKeys(guild, "guild_leave").size();
    };
    // Ten rounds are twenty joins and leaves without any time passing. All of them take effect;
    // beyond the fourth, only the notice in the chat is left out.
    for (int round = 0; round < 10; ++round) {
        Accepted(bo, "guilds-join", {{"guildID", guild}});
        EXPECT_EQ(RankOf(guild, bo), "member") << round;
        Accepted(bo, "guilds-leave");
        EXPECT_EQ(RankOf(guild, bo), "") << round;
    }
    EXPECT_EQ(notices(), 1u + 4u) << "The founding's and four of Bo's";
    Time::AdvanceVirtualClock(30);
    // Thirty seconds earn one notice and two things happen, so the total grows by one and not by
    // two.
    Accepted(bo, "guilds-join", {{"guildID", guild}});
    Accepted(bo, "guilds-leave");
    EXPECT_EQ(notices(), 1u + 5u);
    // Another player's doings, and the founder's ranks, are counted apart from Bo's.
    Accepted(cy, "guilds-join", {{"guildID", guild}});
    // Ana's promotion of Cy is written as well, but under a type that notices does not count.
    Accepted(ana, "guilds-promoteMember", {{"id", cy}});
    EXPECT_EQ(notices(), 1u + 6u);
    EXPECT_EQ(ChatKeys(guild, "guild_promote").size(), 1u);
    // Notices leave the chat's own allowance alone.
    for (int line = 0; line < 10; ++line)
        EXPECT_FALSE(backend.Call(cy, "guilds-postChat", {{"message", "hi"}}).Contains("validation_errors"));
}

TEST_F(GuildCommandsTest, AFullGuildTakesNobodyMore) {
    const std::string guild = Found(ana, "Crowded Hall");
    // The development action fills it with bots, each listed with a card of its own.
    Accepted(ana, "debugAction", {{"action", "guildFillUsers"}});
    const Dict members = Guild(guild).GetDict("members");
    // Ana and 29 bots make 30. The test stops here otherwise, as the refusals below rest on the
    // guild being full.
    ASSERT_EQ(members.Count(), 30);
    for (const auto& [uid, member] : members) {
        EXPECT_EQ(Document(Guilds::kPresence, uid).value_or(Dict())["g"], Value(guild)) << uid;
    }
    // The guild is open and Bo has trophies enough, so only the lack of room can refuse him. An
    // invitation is refused for the same reason before it is sent.
    EXPECT_EQ(Refused(bo, "guilds-join", {{"guildID", guild}}), "guild_full");
    EXPECT_EQ(Refused(ana, "guilds-inviteJoin", {{"id", bo}}), "guild_full");
}

TEST_F(GuildCommandsTest, ASearchFindsTheBotsGuildsByNameAndFilters) {
    // An empty request lists all guilds of the fresh backend. Dee is in none, which is why she
    // gets a list at all.
    EXPECT_EQ(NamesFound(dee, {}),
              (std::vector<std::string>{"Crown of Dusk", "Ember Wardens", "Frost Vault", "Moonlit Blades"}));
    EXPECT_EQ(NamesFound(dee, {{"nameOrID", "frost"}}), std::vector<std::string>{"Frost Vault"});
    EXPECT_EQ(NamesFound(dee, {{"visibility", "private"}}), std::vector<std::string>{"Moonlit Blades"});
    // Both conditions have to hold together, and only one guild meets them.
    EXPECT_EQ(
        NamesFound(dee, {{"requirements", Dict{{"trophy", 100}}}, {"filters", Dict{{"location", "europe"}}}}),
        std::vector<std::string>{"Frost Vault"});
    const Dict none = Search(dee, {{"nameOrID", "nobody by that name"}});
    // Finding nothing still gives a dictionary, so a reader need not handle a missing field.
    EXPECT_TRUE(none["results"].IsDict() && none["results"].AsDict().IsEmpty());

    const Dict embers = Search(dee, {{"nameOrID", "ember"}}).GetDict("results");
    const std::string ember = embers.Keys().at(0);
    // The short id goes into the same field as a name and finds exactly its guild.
    EXPECT_EQ(NamesFound(dee, {{"nameOrID", embers[ember]["shortID"].AsString()}}),
              std::vector<std::string>{"Ember Wardens"});
    Accepted(dee, "guilds-join", {{"guildID", ember}});
    // For a member, the empty search answers with the own guild in place of a list.
    const Dict own = Search(dee, {});
    EXPECT_EQ(own["id"], Value(ember));
    EXPECT_FALSE(own.Contains("results"));
}

TEST_F(GuildCommandsTest, ASearchAndANameCheckCostTheSameAmongThreeHundredGuildsOrNineHundred) {
    // Puts guilds straight into the store, as founding hundreds would need as many players with
    // gems. Options lacks a short id and a member list, so they are added here.
    const auto addGuilds = [&](int from, int to) {
        backend.Transact([&](Store& db) {
            for (int guild = from; guild < to; ++guild) {
                Dict data = Options(fmt::format("Hall {:04}", guild));
                data.SetAll({{"shortID", fmt::format("H{:04}", guild)}, {"members", Dict()}});
                db.Put(Guilds::kGuilds, fmt::format("hall-{:04}", guild), data);
            }
        });
    };
    // The number of backend steps that one command takes, as the difference of the counter before
    // and after.
    const auto stepsOf = [&](const std::string& command, const Dict& request) {
        const std::int64_t before = backend.StepsTaken();
        backend.Call(dee, command, request);
        return backend.StepsTaken() - before;
    };
    // Covers a word of a name, a short id, a search by visibility alone and a name check. The last
    // asks for a name already taken and is refused, so measuring adds no guild and can be
    // repeated.
    const auto measure = [&] {
        return std::vector{stepsOf("guilds-find", {{"nameOrID", "vault"}}),
                           stepsOf("guilds-find", {{"nameOrID", "h0050"}}),
                           stepsOf("guilds-find", {{"nameOrID", ""}, {"visibility", "private"}}),
                           stepsOf("guilds-create", {{"options", Options("hall 0003")}})};
    };
    addGuilds(0, 300);
    const std::vector<std::int64_t> few = measure();
    addGuilds(300, 900);
    // Growth of a tenth is allowed. At 18 steps a guild, reading the 600 added ones would cost
    // 10,800 steps more and fail clearly.
    const std::vector<std::int64_t> many = measure();
    // Reading every guild took some 18 steps a guild.
    for (std::size_t each = 0; each < few.size(); ++each)
        EXPECT_LE(many[each], few[each] + few[each] / 10) << each;

    // A word of the name is found from its start, a short id whatever its case, and a taken name so too.
    EXPECT_EQ(NamesFound(dee, {{"nameOrID", "vau"}}), std::vector<std::string>{"Frost Vault"});
    EXPECT_EQ(NamesFound(dee, {{"nameOrID", "h0050"}}), std::vector<std::string>{"Hall 0050"});
    // The start "hall 059" fits Hall 0590 to Hall 0599, which makes ten.
    EXPECT_EQ(NamesFound(dee, {{"nameOrID", "hall 059"}}).size(), 10u);
    EXPECT_EQ(Refused(dee, "guilds-create", {{"options", Options("hall 0003")}}), "invalid_name");
}

TEST_F(GuildCommandsTest, PlayersReadGuildsAndCardsButOnlyCommandsWriteThem) {
    const std::string guild = Found(ana, "Read Only");
    backend.Transact([&](Store& db) {
        // Bo is in no guild, so what he can read here is open to any player.
        const PlayerAccess access(db, bo);
        EXPECT_TRUE(access.ReadDocument(Guilds::kGuilds, guild).IsDict());
        EXPECT_TRUE(access.ReadDocument(Guilds::kPresence, ana).IsDict());
        EXPECT_THROW(access.SetDocument(Guilds::kGuilds, guild, Dict{{"name", "Mine Now"}}), Refusal);
        // Not even the player's own card may be written, since it could then claim a guild that he
        // never joined.
        EXPECT_THROW(access.SetDocument(Guilds::kPresence, bo, Dict{{"g", guild}}), Refusal);
        // Being the leader gives no right to write the guild's document; changes go through
        // guilds-modify.
        EXPECT_THROW(PlayerAccess(db, ana).UpdateDocument(Guilds::kGuilds, guild, {{"visibility", "closed"}}),
                     Refusal);
        EXPECT_THROW(access.ReadDocument("guild_invites", "any"), Refusal);
    });
}

TEST_F(GuildCommandsTest, AMembersPremiumPassPaysEachOtherMemberOnce) {
    const std::string guild = Found(ana, "Shared Spoils");
    Accepted(bo, "guilds-join", {{"guildID", guild}});
    const std::string season = StoredPlayer(ana).GetString("cSeason");
    // Founding took 100 gems, so the purse is filled up again before the pass is bought.
    Give(ana, {{"currencies", Dict{{"Gems", 250}}}});
    Accepted(ana, "bpPurchasePass", {{"pass", season}});
    // Puts a minute between the pass and Cy's joining, so that he clearly joined after the
    // reward's message.
    Time::AdvanceVirtualClock(60);
    Accepted(cy, "guilds-join", {{"guildID", guild}});  // After the message.
    const std::vector<std::string> keys = ChatKeys(guild, "guild_bp_reward");
    ASSERT_EQ(keys.size(), 1u);
    // Returns the whole reply, because this command refuses with an error and not with
    // validation_errors, which Refused would count as a failure.
    const auto collect = [&](const std::string& uid, const std::string& key) {
        return backend.Call(uid, "bpCollectGuildReward", {{"messageID", key}});
    };

    // The amount before collecting, so that the check below measures only what the reward adds.
    const int gold = Wallet::Amount(StoredPlayer(bo), "Gold");
    EXPECT_FALSE(collect(bo, keys[0]).Contains("error"));
    // Collecting again is no error but pays nothing: the gold rises by 50 once. The pass remembers
    // the reward by the member who gave it, here Ana.
    const Dict again = collect(bo, keys[0]);
    EXPECT_FALSE(again.Contains("error"));
    EXPECT_EQ(Wallet::Amount(StoredPlayer(bo), "Gold"), gold + 50);
    EXPECT_EQ(again["battlepass"]["guildRewardsCollected"], Value(List{ana}));

    // Refused in turn are the giver herself, a member who joined after the message, a player
    // outside the guild, a key that no message has, and a key shaped like a path. None of them may
    // change a player or a guild.
    for (const auto& [uid, key] : std::vector<std::pair<std::string, std::string>>{
             {ana, keys[0]}, {cy, keys[0]}, {dee, keys[0]}, {bo, "nothing"}, {bo, "../../players"}}) {
        const Dict before = Everything();
        EXPECT_TRUE(collect(uid, key).Contains("error")) << uid << " " << key;
        EXPECT_EQ(Everything(), before);
    }
}

}  // namespace
}  // namespace vm
