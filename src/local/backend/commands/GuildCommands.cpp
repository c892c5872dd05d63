// Guild membership and management. A refusal is answered as {"validation_errors": {key: true}}, which changes
// nothing; the client shows its own message for each key. Ranks, cost, limits and the roster cap are all
// enforced here, whatever the client offered.
#include "core/Text.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/social/guilds/GuildRanks.h"
#include "game/social/guilds/GuildsSO.h"
#include "game/social/guilds/ProfanityFilterSO.h"
#include "local/backend/AccessRules.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Guilds.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

using namespace Guilds;

constexpr const char* kJoinRequests = "guild_requests";
constexpr int kMostResults = 30;
/// A search looks at so many guilds at most, however few of them pass its filters.
constexpr int kSearchSample = 200;
constexpr int kShortIdLength = 6;

const GuildsSO& Tuning() {
    return *ContentRoot().guilds;
}

[[noreturn]] void Refuse(std::string_view key) {
    throw Refusal::With({{"validation_errors", Dict{{std::string(key), true}}}});
}

void Check(bool condition, std::string_view key) {
    if (!condition) Refuse(key);
}

std::int64_t NowSeconds(const Store& db) {
    return static_cast<std::int64_t>(db.Now.UnixSeconds());
}

constexpr const char* kOpen = "open";

int RankValue(std::string_view rank) {
    return GuildRanks::Value(rank);
}

/// A guild with its id, read for the length of one command.
struct OpenGuild {
    std::string Id;
    Dict Data;

    Dict Members() const { return Data.GetDict("members"); }
    bool IsFull() const { return Members().Count() >= Tuning().maxMembers; }
    std::string RankOf(std::string_view uid) const {
        const Value& member = Members()[uid];
        return member.IsDict() ? member.AsDict().GetString("rank") : "";
    }
    Dict Reply() const { return {{"id", Id}, {"guild", Data}}; }
};

/// A member's name as the chat's notices carry it.
Value NameOf(Store& db, const std::string& uid) {
    return db.Player(uid)["nickname"];
}

/// Tells the guild's chat what happened.
std::string Notify(Store& db, const OpenGuild& guild, const std::string& type, const Dict& payload) {
    return GuildChat::Post(db, guild.Data, type, payload);
}

/// The notices of what one player does (joining, leaving, ranks and kicks): enough for anyone who changes
/// guilds or ranks by hand, and far too few to fill a room by joining and leaving over and over.
constexpr GuildChat::Pace kNoticePace{"notice", 4, 30};

/// Tells the guild's chat what the caller did, while the caller has notices left; beyond them the change is
/// made all the same, and the roster shows it.
void NotifyOfCaller(CommandCall& call, const OpenGuild& guild, const std::string& type, const Dict& payload) {
    if (GuildChat::Spend(call.Db, call.Uid, kNoticePace)) Notify(call.Db, guild, type, payload);
}

std::optional<OpenGuild> FindGuild(Store& db, const std::string& id) {
    if (id.empty()) return std::nullopt;
    const std::optional<Dict> data = db.Find(kGuilds, id);
    return data ? std::optional<OpenGuild>({id, *data}) : std::nullopt;
}

std::optional<OpenGuild> GuildOf(CommandCall& call) {
    return FindGuild(call.Db, GuildIdOf(call.Player()));
}

/// The caller's guild, in which the caller must be.
OpenGuild MyGuild(CommandCall& call) {
    std::optional<OpenGuild> guild = GuildOf(call);
    Check(guild && guild->Members().Contains(call.Uid), "not_in_guild");
    return *guild;
}

OpenGuild RequestedGuild(CommandCall& call) {
    std::optional<OpenGuild> guild = FindGuild(call.Db, call.Request["guildID"].AsString());
    Check(guild.has_value(), "guild_not_found");
    return *guild;
}

void Enter(Store& db, const std::string& uid, const OpenGuild& guild, const char* rank) {
    const Dict player = db.Player(uid);
    guild.Members().Set(
        uid, MemberRecord(player.GetString("nickname"), rank, player.GetInt("trophies"), NowSeconds(db)));
    player.EnsureDict("guild").Set("guildID", guild.Id);
    WritePresence(db, uid);
}

/// Takes a member out; the guild goes with its last member. A leader who leaves hands over to the highest
/// rank, and among equals to whoever joined first.
void Remove(Store& db, const std::string& uid, const OpenGuild& guild) {
    const bool wasLeader = guild.RankOf(uid) == GuildRanks::kLeader;
    guild.Members().Remove(uid);
    db.Player(uid).EnsureDict("guild").Set("guildID", "");
    WritePresence(db, uid);
    if (guild.Members().IsEmpty()) {
        GuildChat::Close(db, guild.Data);
        return db.Delete(kGuilds, guild.Id);
    }
    if (!wasLeader) return;
    std::string heir;
    for (const auto& [id, member] : guild.Members()) {
        const Dict candidate = member.AsDict();
        if (heir.empty() || RankValue(candidate.GetString("rank")) > RankValue(guild.RankOf(heir)) ||
            (RankValue(candidate.GetString("rank")) == RankValue(guild.RankOf(heir)) &&
             candidate.GetLong("joinedAt") < guild.Members().GetDict(heir).GetLong("joinedAt"))) {
            heir = id;
        }
    }
    guild.Members().GetDict(heir).Set("rank", GuildRanks::kLeader);
}

/// The guild's set-up from a create or modify request; the name only when it is given.
void ApplyOptions(const Dict& options, const Dict& guild) {
    const std::string description =
        options["description"].HasValue() ? options["description"].AsString() : "";
    const int descriptionLength = Text::Length(description);
    const Ptr<ProfanityFilterSO::ProfanityFilter> filter =
        Tuning().profanityFilter ? Tuning().profanityFilter->CreateFilter() : nullptr;
    Check(descriptionLength >= Tuning().descriptionLengthMin &&
              descriptionLength <= Tuning().descriptionLengthMax &&
              (!filter || filter->Filter(description) == description),
          "invalid_description");
    const std::string badge = options["badgeID"].HasValue() ? options["badgeID"].AsString() : "";
    const std::string visibility = options["visibility"].HasValue() ? options["visibility"].AsString() : "";
    const Value& location = options["filters"]["location"];
    const Value& trophies = options["requirements"]["trophy"];
    Check(Tuning().IsBadge(badge) && std::ranges::count(GuildsSO::VisibilityTypes(), visibility) == 1 &&
              location.IsString() && Tuning().IsLocation(location.AsString()) &&
              trophies.IsWholeIn(0, Tuning().trophyFilterMax),
          "invalid_options");
    guild.SetAll({{"description", description},
                  {"badgeID", badge},
                  {"visibility", visibility},
                  {"requirements", Dict{{"trophy", trophies.AsInt()}}},
                  {"filters", Dict{{"location", location}}}});
}

List FoldedName(const Dict& guild) {
    return {Text::ToLower(guild.GetString("name"))};
}

/// A name is searched for from the start of each of its words.
List NameFromEachWord(const Dict& guild) {
    const std::string name = Text::ToLower(guild.GetString("name"));
    List keys;
    for (std::size_t word = name.find_first_not_of(' '); word != std::string::npos;
         word = name.find_first_not_of(' ', name.find(' ', word))) {
        keys.Add(name.substr(word));
    }
    return keys;
}

List FoldedShortId(const Dict& guild) {
    return {Text::ToLower(guild.GetString("shortID"))};
}

/// Every guild under one key, so that a search without a text walks them in the order of their ids, as the
/// search has always listed them.
List OneKeyForAll(const Dict&) {
    return {""};
}

const DocumentIndex kGuildsByName{kGuilds, "foldedName", FoldedName};
const DocumentIndex kAllGuilds{kGuilds, "all", OneKeyForAll};
const DocumentIndex kGuildsByWord{kGuilds, "nameWords", NameFromEachWord};
const DocumentIndex kGuildsByShortId{kGuilds, "foldedShortID", FoldedShortId};

/// A name is refused when it breaks the pattern, holds a rude word, or is taken.
std::string ValidName(Store& db, const Value& requested) {
    const std::string name = requested.IsString() ? Text::Trim(requested.AsString()) : "";
    const Ptr<ProfanityFilterSO::ProfanityFilter> filter =
        Tuning().profanityFilter ? Tuning().profanityFilter->CreateFilter() : nullptr;
    Check(Tuning().IsNameShapeValid(name) && (!filter || filter->Filter(name) == name), "invalid_name");
    Check(db.IdsWith(kGuildsByName, Text::ToLower(name)).empty(), "invalid_name");
    return name;
}

void RequireNotInGuild(CommandCall& call) {
    const std::optional<OpenGuild> guild = GuildOf(call);
    Check(!guild || !guild->Members().Contains(call.Uid), "already_in_guild");
}

Dict Create(CommandCall& call) {
    RequireNotInGuild(call);
    const Dict options = call.Request.GetDict("options");
    const std::string name = ValidName(call.Db, options["name"]);
    OpenGuild guild{call.Db.NewId(), Dict{{"shortID", call.Db.NewId(kShortIdLength)}, {"name", name}}};
    ApplyOptions(options, guild.Data);
    const ShopCost& cost = Tuning().createCost;
    Check(Wallet::Amount(call.Player(), cost.currency->Name()) >= cost.amount, "cannot_afford");
    Wallet::Add(call.Player(), cost.currency->Name(), -cost.amount);
    guild.Data.SetAll({{"members", Dict()},
                       {"chatRoomID", GuildChat::RoomIdFor(guild.Id)},
                       {"createdAt", NowSeconds(call.Db)}});
    call.Db.Put(kGuilds, guild.Id, guild.Data);
    guild.Data = *call.Db.Find(kGuilds, guild.Id);
    Enter(call.Db, call.Uid, guild, GuildRanks::kLeader);
    // The room starts with this, so that a reader always finds its first and latest message.
    Notify(call.Db, guild, "guild_join", {{"id", call.Uid}, {"name", NameOf(call.Db, call.Uid)}});
    return guild.Reply();
}

Dict Modify(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    Check(RankValue(guild.RankOf(call.Uid)) >= RankValue(GuildRanks::kCoLeader), "not_allowed");
    ApplyOptions(call.Request.GetDict("options"), guild.Data);
    return guild.Reply();
}

bool PassesFilters(const Dict& guild, const CommandCall& call) {
    const Value& trophies = call.Request["requirements"]["trophy"];
    const Value& location = call.Request["filters"]["location"];
    const Value& visibility = call.Request["visibility"];
    return (!trophies.HasValue() || guild["requirements"]["trophy"].AsInt() >= trophies.AsInt()) &&
           (!location.HasValue() || guild["filters"]["location"] == location) &&
           (!visibility.HasValue() || guild["visibility"] == visibility);
}

/// The guilds that a search looks at: the one whose id or short id it is, then those with a word of the name
/// that starts with it in the order of the names, or every guild for no text; kSearchSample at most.
std::vector<std::string> SearchedGuilds(CommandCall& call) {
    const std::string sent = Text::Trim(call.Request["nameOrID"].AsString());
    const std::string text = Text::ToLower(sent);
    // No character of a text is the byte 0xFF, so a span to it holds every text that starts with the search.
    const IndexSpan named{text.empty() ? kAllGuilds : kGuildsByWord, text, text + '\xff'};
    std::vector<std::string> ids = call.Db.FirstIn(named, kSearchSample);
    const std::vector<std::string> byShortId = call.Db.IdsWith(kGuildsByShortId, text);
    ids.insert(ids.begin(), byShortId.begin(), byShortId.end());
    if (!sent.empty() && call.Db.Find(kGuilds, sent)) ids.insert(ids.begin(), sent);
    return ids;
}

Dict Find(CommandCall& call) {
    const Value& trophies = call.Request["requirements"]["trophy"];
    Check(trophies.IsAbsent() || trophies.IsWholeIn(0, Tuning().trophyFilterMax), "invalid_options");
    EnsureSeeded(call.Db);
    if (const std::optional<OpenGuild> mine = GuildOf(call); mine && mine->Members().Contains(call.Uid))
        return mine->Reply();
    Dict results;
    for (const std::string& id : SearchedGuilds(call)) {
        if (results.Count() == kMostResults) break;
        const std::optional<Dict> guild = call.Db.Find(kGuilds, id);
        if (guild && PassesFilters(*guild, call)) results.Set(id, *guild);
    }
    return {{"results", results}};
}

void RequireRoomFor(CommandCall& call, const OpenGuild& guild) {
    Check(!guild.IsFull(), "guild_full");
    Check(call.Player().GetInt("trophies") >= guild.Data["requirements"]["trophy"].AsInt(),
          "unmet_requirements");
}

Dict Join(CommandCall& call) {
    RequireNotInGuild(call);
    const OpenGuild guild = RequestedGuild(call);
    Check(!guild.IsFull(), "guild_full");
    Check(guild.Data["visibility"] == Value(kOpen), "guild_not_open");
    RequireRoomFor(call, guild);
    Enter(call.Db, call.Uid, guild, GuildRanks::kMember);
    NotifyOfCaller(call, guild, "guild_join", {{"id", call.Uid}, {"name", NameOf(call.Db, call.Uid)}});
    return guild.Reply();
}

/// A join request is kept under its guild and the key of the chat message that shows it.
std::string JoinRequestId(const std::string& guildId, const std::string& messageKey) {
    return guildId + "-" + messageKey;
}

/// The requests of one player that are still within the limit's period.
int RecentRequests(CommandCall& call) {
    const double since = call.Db.Now.UnixSeconds() - Tuning().joinRequestLimitPeriodSeconds;
    const std::vector<DocumentSnapshot> mine =
        call.Db.Query(DocumentQuery::WhereEqual(kJoinRequests, "from", call.Uid));
    return static_cast<int>(std::ranges::count_if(
        mine, [&](const DocumentSnapshot& request) { return request.Data.GetDouble("at") >= since; }));
}

Dict RequestJoin(CommandCall& call) {
    RequireNotInGuild(call);
    const OpenGuild guild = RequestedGuild(call);
    Check(!guild.IsFull(), "guild_full");
    Check(GuildsSO::IsJoinable(guild.Data.GetString("visibility")), "requests_disallowed");
    RequireRoomFor(call, guild);
    if (guild.Data["visibility"] == Value(kOpen)) {
        Enter(call.Db, call.Uid, guild, GuildRanks::kMember);
        NotifyOfCaller(call, guild, "guild_join", {{"id", call.Uid}, {"name", NameOf(call.Db, call.Uid)}});
        return guild.Reply();
    }
    for (const DocumentSnapshot& request :
         call.Db.Query(DocumentQuery::WhereEqual(kJoinRequests, "from", call.Uid))) {
        Check(request.Data["guildID"] != Value(guild.Id) || request.Data.GetBool("answered"),
              "already_requested");
    }
    Check(RecentRequests(call) < Tuning().joinRequestLimitCount, "too_many_requests");
    const std::string key = Notify(call.Db, guild, "guild_join_request",
                                   {{"id", call.Uid},
                                    {"name", NameOf(call.Db, call.Uid)},
                                    {"level", call.Player().GetInt("level", 1)},
                                    {"trophies", call.Player().GetInt("trophies")}});
    call.Db.Put(
        kJoinRequests, JoinRequestId(guild.Id, key),
        {{"from", call.Uid}, {"guildID", guild.Id}, {"at", call.Db.Now.UnixSeconds()}, {"answered", false}});
    return {};
}

Dict Leave(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    Remove(call.Db, call.Uid, guild);
    if (call.Db.Find(kGuilds, guild.Id))
        NotifyOfCaller(call, guild, "guild_leave", {{"id", call.Uid}, {"name", NameOf(call.Db, call.Uid)}});
    return {};
}

/// The member whom a rank command names, who may not be the caller.
std::string Target(CommandCall& call, const OpenGuild& guild) {
    const std::string target = call.Request["id"].AsString();
    Check(target != call.Uid && guild.Members().Contains(target), "not_member");
    return target;
}

/// A rank up; a leader who makes a co-leader leader becomes co-leader.
Dict Promote(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    const std::string target = Target(call, guild);
    const std::string mine = guild.RankOf(call.Uid), theirs = guild.RankOf(target);
    const bool isLeader = mine == GuildRanks::kLeader;
    Check(isLeader || (mine == GuildRanks::kCoLeader && theirs == GuildRanks::kMember), "not_allowed");
    static const std::map<std::string, const char*, std::less<>> kNext{
        {GuildRanks::kMember, GuildRanks::kOfficer},
        {GuildRanks::kOfficer, GuildRanks::kCoLeader},
        {GuildRanks::kCoLeader, GuildRanks::kLeader}};
    const auto next = kNext.find(theirs);
    Check(next != kNext.end(), "not_allowed");
    guild.Members().GetDict(target).Set("rank", next->second);
    if (next->second == std::string_view(GuildRanks::kLeader))
        guild.Members().GetDict(call.Uid).Set("rank", GuildRanks::kCoLeader);
    NotifyOfCaller(call, guild, "guild_promote",
                   {{"promotedID", target},
                    {"promotedName", NameOf(call.Db, target)},
                    {"rank", next->second},
                    {"promoterID", call.Uid},
                    {"promoterName", NameOf(call.Db, call.Uid)}});
    return {};
}

Dict Demote(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    const std::string target = Target(call, guild);
    const std::string mine = guild.RankOf(call.Uid), theirs = guild.RankOf(target);
    Check(RankValue(mine) >= RankValue(GuildRanks::kCoLeader) && RankValue(theirs) < RankValue(mine) &&
              RankValue(theirs) > RankValue(GuildRanks::kMember),
          "not_allowed");
    const char* rank = theirs == GuildRanks::kCoLeader ? GuildRanks::kOfficer : GuildRanks::kMember;
    guild.Members().GetDict(target).Set("rank", rank);
    NotifyOfCaller(call, guild, "guild_demote",
                   {{"demotedID", target},
                    {"demotedName", NameOf(call.Db, target)},
                    {"rank", rank},
                    {"demoterID", call.Uid},
                    {"demoterName", NameOf(call.Db, call.Uid)}});
    return {};
}

/// Mail of the inbox: {"type": kind, "title": term, "body": term, "bodyArgs": what fills the body's places},
/// which the inbox translates into the reader's language.
Mail::Letter InboxLetter(int kind, const char* analyticsName, const char* title, const char* body,
                         const List& bodyArgs) {
    return {.Type = "Inbox",
            .AnalyticsName = analyticsName,
            .Data = {{"type", kind}, {"title", title}, {"body", body}, {"bodyArgs", bodyArgs}}};
}

constexpr int kNormalMail = 1;

/// The kicking officer's words to the kicked member, held to what a chat line may be.
std::string KickReason(const CommandCall& call) {
    const Value& sent = call.Request["reason"];
    const std::string reason = Text::Trim(
        Tuning().RemoveChatPattern(Text::Encode(Text::Decode(sent.IsString() ? sent.AsString() : ""))));
    Check(Text::Length(reason) <= Tuning().maxChatLength, "invalid_message");
    return reason;
}

Dict Kick(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    const std::string target = Target(call, guild);
    Check(guild.RankOf(call.Uid) != GuildRanks::kMember && guild.RankOf(target) == GuildRanks::kMember,
          "not_allowed");
    const std::string reason = KickReason(call);
    Remove(call.Db, target, guild);
    NotifyOfCaller(call, guild, "guild_kick",
                   {{"kickedID", target},
                    {"kickedName", NameOf(call.Db, target)},
                    {"kickerID", call.Uid},
                    {"kickerName", NameOf(call.Db, call.Uid)}});
    const List bodyArgs{call.Player().GetString("nickname"), guild.Data.GetString("name")};
    if (!reason.empty()) bodyArgs.Add(reason);
    Mail::Send(
        call.Db, call.Db.Player(target),
        InboxLetter(kNormalMail, "guild_kicked", "Mail_GuildRemoved_Title",
                    reason.empty() ? "Mail_GuildRemoved_Body" : "Mail_GuildRemoved_Body_Reason", bodyArgs));
    return {};
}

Dict InviteJoin(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    const std::string invitee = call.Request["id"].AsString();
    Check(guild.RankOf(call.Uid) != GuildRanks::kMember, "not_allowed");
    Check(!guild.IsFull(), "guild_full");
    Check(call.Db.HasPlayer(invitee) && !guild.Members().Contains(invitee), "invalid_invitee");
    Invite(call.Db, guild.Id, guild.Data, call.Uid, invitee);
    return {};
}

/// An invitation that is answered is gone, whatever the answer, and its mail is collected.
Dict RespondInvite(CommandCall& call) {
    const std::string id = call.Request["messageID"].AsString();
    if (const Value mail = Mail::Find(call.Player(), id); mail.IsDict()) mail.AsDict().Set("collected", true);
    const std::optional<Dict> invite = call.Db.Find(kInvites, id);
    const bool isMine = invite && invite->GetString("to") == call.Uid;
    const bool isLive =
        isMine && call.Db.Now.UnixSeconds() - invite->GetDouble("at") < Tuning().invitationExpirySeconds;
    const std::optional<OpenGuild> guild =
        isLive ? FindGuild(call.Db, invite->GetString("guildID")) : std::nullopt;
    if (!call.Request["accept"].AsBool()) {
        if (isMine) call.Db.Delete(kInvites, id);
        return {};
    }
    Dict errors;
    if (!guild) errors.Set("invite_expired", true);
    if (const std::optional<OpenGuild> mine = GuildOf(call); mine && mine->Members().Contains(call.Uid))
        errors.Set("already_in_guild", true);
    // A full guild may have room later: the invitation stays, though the inbox has put its mail away.
    if (errors.IsEmpty() && guild->IsFull())
        return {{"validation_errors", Dict{{"guild_full", true}}}, {"resolved", false}};
    if (isMine) call.Db.Delete(kInvites, id);
    if (!errors.IsEmpty()) return {{"validation_errors", errors}, {"resolved", true}};
    Enter(call.Db, call.Uid, *guild, GuildRanks::kMember);
    const std::string inviter = invite->GetString("inviterPlayerID");
    NotifyOfCaller(call, *guild, "guild_invite_response",
                   {{"invitedID", call.Uid},
                    {"invitedName", NameOf(call.Db, call.Uid)},
                    {"inviterID", inviter},
                    {"inviterName", NameOf(call.Db, inviter)}});
    return guild->Reply();
}

Dict RespondJoinRequest(CommandCall& call) {
    const OpenGuild guild = MyGuild(call);
    Check(guild.RankOf(call.Uid) != GuildRanks::kMember, "not_allowed");
    const std::string key = call.Request["messageID"].AsString();
    const std::optional<Dict> request = call.Db.Find(kJoinRequests, JoinRequestId(guild.Id, key));
    Check(request && !request->GetBool("answered"), "request_already_processed");
    const bool accept = call.Request["accept"].AsBool();
    const std::string from = request->GetString("from");
    if (accept) {
        Check(!guild.IsFull(), "guild_full");
        const std::optional<OpenGuild> theirs = FindGuild(call.Db, GuildIdOf(call.Db.Player(from)));
        Check(!theirs || !theirs->Members().Contains(from), "already_in_guild");
        Enter(call.Db, from, guild, GuildRanks::kMember);
    }
    request->Set("answered", true);
    // The request leaves the chat; its answer takes its place at the end.
    GuildChat::Delete(call.Db, guild.Data, key);
    Notify(call.Db, guild, "guild_join_request_response",
           {{"accepted", accept},
            {"responderID", call.Uid},
            {"responderName", NameOf(call.Db, call.Uid)},
            {"requesterID", from},
            {"requesterName", NameOf(call.Db, from)}});
    return {};
}

const CommandSet kCommands{{"guilds-create", Create},
                           {"guilds-modify", Modify},
                           {"guilds-find", Find},
                           {"guilds-join", Join},
                           {"guilds-requestJoin", RequestJoin},
                           {"guilds-leave", Leave},
                           {"guilds-promoteMember", Promote},
                           {"guilds-demoteMember", Demote},
                           {"guilds-kickMember", Kick},
                           {"guilds-inviteJoin", InviteJoin},
                           {"guilds-respondInvite", RespondInvite},
                           {"guilds-respondJoinRequest", RespondJoinRequest}};

/// Guild pages are public; only commands write them.
const DocumentRule kGuildRule{kGuilds, AnyPlayer};
const DocumentIndex kJoinRequestsBySender{kJoinRequests, "from"};

// The development menu's actions on guilds.

/// The leader of the seeded guild that the parameter names invites the player.
void InviteFromSeededGuild(CommandCall& call) {
    EnsureSeeded(call.Db);
    const std::string name = call.Request["param"].IsString() ? call.Request["param"].AsString() : "";
    for (const std::string& id : call.Db.IdsWith(kGuildsByName, Text::ToLower(name))) {
        const Dict guild = *call.Db.Find(kGuilds, id);
        if (guild["name"] != Value(name)) continue;
        for (const auto& [member, record] : guild.GetDict("members")) {
            if (record["rank"] == Value(GuildRanks::kLeader))
                return Invite(call.Db, id, guild, member, call.Uid);
        }
    }
    throw Refusal("No such guild");
}

OpenGuild CallersGuild(CommandCall& call) {
    const std::optional<OpenGuild> guild = GuildOf(call);
    Require(guild && guild->Members().Contains(call.Uid), "The player is in no guild");
    return *guild;
}

/// Bots join the player's guild until it is full.
void FillWithBots(CommandCall& call) {
    const OpenGuild guild = CallersGuild(call);
    for (int number = 1; !guild.IsFull(); ++number)
        AddBot(call.Db, guild.Id, guild.Data, fmt::format("Dummy{}", number), GuildRanks::kMember,
               100 * number, number);
}

/// The player leads the guild, and whoever led it before becomes a co-leader.
void BecomeLeader(CommandCall& call) {
    const OpenGuild guild = CallersGuild(call);
    for (const auto& [uid, member] : guild.Members()) {
        if (member["rank"] == Value(GuildRanks::kLeader)) member.AsDict().Set("rank", GuildRanks::kCoLeader);
    }
    guild.Members().GetDict(call.Uid).Set("rank", GuildRanks::kLeader);
}

const DevelopmentActionSet kDevelopmentActions{{"guildinvite", InviteFromSeededGuild},
                                               {"guildFillUsers", FillWithBots},
                                               {"guildBecomeLeader", BecomeLeader}};

}  // namespace
}  // namespace vm
