#include "local/backend/Tournaments.h"

#include <fmt/format.h>

#include "game/economy/RewardSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/WeaponSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/TournamentRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

constexpr double kDaySeconds = 86400;
constexpr double kWeekSeconds = 7 * kDaySeconds;
/// The Unix epoch was a Thursday: weeks start four days later.
constexpr double kFirstMondaySeconds = 4 * kDaySeconds;
constexpr const char* kBotPrefix = "bot-";
/// A bot sits out about one day in this many.
constexpr std::uint64_t kBotRestDays = 5;
constexpr int kBotLeastPoints = 120;
constexpr int kBotMostPoints = 900;

const TournamentGlobalConfigSO& Settings() {
    return *ContentRoot().weeklyTournaments;
}

double WeekStart(DateTime now) {
    return std::floor((now.UnixSeconds() - kFirstMondaySeconds) / kWeekSeconds) * kWeekSeconds +
           kFirstMondaySeconds;
}

/// The same number for the same text on every run.
std::uint64_t Hash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

/// What a bot scores on a day it plays the whole of.
int BotDayPoints(const std::string& id, const std::string& bot, int day) {
    const std::uint64_t roll = Hash(fmt::format("{}/{}/{}", id, bot, day));
    if (roll % kBotRestDays == 0) return 0;
    return kBotLeastPoints + static_cast<int>((roll / kBotRestDays) % (kBotMostPoints - kBotLeastPoints));
}

Value NameOrNull(const Asset<TournamentModifierSO>& modifier) {
    return modifier ? Value(modifier->Name()) : Value();
}

List DayConfigs(const TournamentSO& tournament) {
    List days;
    for (const Asset<TournamentDaySO>& day : tournament.days) {
        List requirements;
        for (const Asset<TournamentRequirementSO>& requirement : day->requirements)
            requirements.Add(requirement->Name());
        days.Add(Dict{{"map", day->map->Name()},
                      {"bonus", NameOrNull(day->bonus)},
                      {"challenge", NameOrNull(day->challenge)},
                      {"requirements", requirements}});
    }
    return days;
}

Dict TierConfig(const TournamentSO& tournament) {
    const TournamentGlobalConfigSO& settings = Settings();
    const TournamentRewardsConfig own = tournament.rewardOverrides;
    const bool isOwn = !own.IsDefault();
    const std::pair<const char*, Asset<RewardSO>> rewards[] = {
        {"firstReward", isOwn ? own.firstReward : settings.firstReward},
        {"secondReward", isOwn ? own.secondReward : settings.secondReward},
        {"thirdReward", isOwn ? own.thirdReward : settings.thirdReward},
        {"promoteReward", isOwn ? own.promoteReward : settings.promoteReward},
        {"maintainReward", isOwn ? own.maintainReward : settings.maintainReward},
        {"demoteReward", isOwn ? own.demoteReward : settings.demoteReward}};
    Dict config;
    for (const auto& [key, reward] : rewards) {
        if (reward) config.Set(key, Dict{{"name", reward->Name()}});
    }
    return config;
}

/// The tournament of the week that starts then.
const TournamentSO& TournamentOfWeek(double start) {
    const TournamentGlobalConfigSO& settings = Settings();
    const auto week = static_cast<std::int64_t>(start / kWeekSeconds);
    return *settings.tournaments[week % std::ssize(settings.tournaments)];
}

std::string NewInstance(Store& db, double start, int tier, const TournamentSO& tournament,
                        std::string id = {}) {
    const TournamentGlobalConfigSO& settings = Settings();
    if (id.empty()) id = db.NewId(8);
    Dict participants;
    const Asset<TournamentTierSO> tierConfig = settings.GetTierSOByTier(tier);
    for (int bot = 1; bot < tierConfig->idealParticipantCount; ++bot)
        participants.Set(fmt::format("{}{}", kBotPrefix, bot), Dict{{"points", List()}});
    db.Put(Tournaments::kInstances, id,
           {{"start", static_cast<std::int64_t>(start)},
            {"end", static_cast<std::int64_t>(start + kWeekSeconds)},
            {"tier", tier},
            {"configID", tournament.Name()},
            {"dayConfigs", DayConfigs(tournament)},
            {"participants", participants},
            {"tierConfig", TierConfig(tournament)}});
    return id;
}

int HumansIn(const Dict& instance) {
    const std::vector<std::string> uids = instance.GetDict("participants").Keys();
    return static_cast<int>(
        std::ranges::count_if(uids, [](const std::string& uid) { return !Tournaments::IsBot(uid); }));
}

/// Seats the player in the group, where a bot gives up its seat when it is full.
void Seat(Store& db, const std::string& uid, const std::string& id, int tier) {
    const int size = Settings().GetTierSOByTier(tier)->idealParticipantCount;
    const Dict participants = db.Ensure(Tournaments::kInstances, id).EnsureDict("participants");
    if (participants.Count() >= size) {
        for (const std::string& member : participants.Keys()) {
            if (Tournaments::IsBot(member)) {
                participants.Remove(member);
                break;
            }
        }
    }
    participants.Set(uid, Dict{{"points", List()}});
}

std::string GroupKey(std::int64_t start, int tier) {
    return fmt::format("{}/{}", start, tier);
}

/// A group has room while a bot holds a seat, which a player takes: it is found by its week and tier.
List KeysOfGroupWithRoom(const Dict& instance) {
    const std::vector<std::string> uids = instance.GetDict("participants").Keys();
    if (std::ranges::none_of(uids, [](const std::string& uid) { return Tournaments::IsBot(uid); })) return {};
    return {GroupKey(instance.GetLong("start"), instance.GetInt("tier"))};
}

const DocumentIndex kGroupsWithRoom{Tournaments::kInstances, "groupWithRoom", KeysOfGroupWithRoom};

/// A group of the week and tier that is still on and has room for one more player, or a new one.
std::string JoinGroup(Store& db, const std::string& uid, DateTime now, int tier) {
    const double start = WeekStart(now);
    const int size = Settings().GetTierSOByTier(tier)->idealParticipantCount;
    std::string id;
    for (const std::string& candidate :
         db.IdsWith(kGroupsWithRoom, GroupKey(static_cast<std::int64_t>(start), tier))) {
        const Dict instance = *db.Find(Tournaments::kInstances, candidate);
        if (static_cast<double>(instance.GetLong("end")) > now.UnixSeconds() && HumansIn(instance) < size)
            id = candidate;
    }
    if (id.empty()) id = NewInstance(db, start, tier, TournamentOfWeek(start));
    Seat(db, uid, id, tier);
    return id;
}

/// A finished tournament moves the tier of a player who took part in it.
int NextTier(const Dict& instance, const std::string& uid, int tier) {
    const Asset<TournamentTierSO> config = Settings().GetTierSOByTier(tier);
    const int rank = Tournaments::RankOf(instance, uid);
    const int lastTier = static_cast<int>(Settings().tiers.size());
    if (config->shouldPromote && rank <= config->promoteRank) return std::min(tier + 1, lastTier);
    if (config->shouldDemote && rank >= config->demotionRank) return std::max(tier - 1, 1);
    return tier;
}

/// A tournament that the player entered becomes their last one, whose reward waits to be collected.
void RollOver(Store& db, const std::string& uid, const Dict& record) {
    const Dict active = record.GetDict("activeTournament");
    if (active.GetInt("lastFreeDay") > 0 && db.Find(Tournaments::kInstances, active.GetString("id"))) {
        const Dict finished = Tournaments::Instance(db, active.GetString("id"), db.NowOf(db.Player(uid)));
        record.Set("tier", NextTier(finished, uid, record.GetInt("tier", 1)));
        record.Set("lastTournament", Dict{{"id", active.GetString("id")}});
    }
    record.Remove("activeTournament");
}

}  // namespace

bool Tournaments::IsBot(std::string_view uid) {
    return uid.starts_with(kBotPrefix);
}

int Tournaments::RankOf(const Dict& instance, const std::string& uid) {
    std::vector<std::pair<int, std::string>> totals;
    for (const auto& [member, record] : instance.GetDict("participants")) {
        int total = 0;
        for (const Value& points : record["points"].AsList()) total += points.AsInt();
        totals.emplace_back(total, member);
    }
    std::ranges::stable_sort(totals, std::greater{}, &std::pair<int, std::string>::first);
    std::vector<int> sorted;
    for (const auto& total : totals) sorted.push_back(total.first);
    const std::vector<int> ranks = TournamentRules::RanksOfSorted(sorted);
    const auto member = std::ranges::find(totals, uid, &std::pair<int, std::string>::second);
    return member == totals.end() ? static_cast<int>(totals.size()) : ranks[member - totals.begin()];
}

Dict Tournaments::BotSummary(const std::string& id, const Dict& instance, const std::string& bot) {
    const int tier = instance.GetInt("tier", 1);
    const std::vector<Asset<PlayerBotProfileSO>>& profiles = ContentRoot().botProfiles;
    const std::uint64_t roll = Hash(id + bot);
    const PlayerBotProfileSO& profile = *profiles[roll % profiles.size()];
    return {{"n", fmt::format("{}{}", profile.botName, roll % 97)},
            {"g", ""},
            {"l", tier * 2 + static_cast<int>(roll % 7)},
            {"w", profile.weapon->Name()},
            {"wl", 1 + static_cast<int>(roll % 5)},
            {"t", tier * 150 + static_cast<int>(roll % 300)},
            {"s", false}};
}

Dict Tournaments::Instance(Store& db, const std::string& id, DateTime now) {
    const std::optional<Dict> found = db.Find(kInstances, id);
    Require(found.has_value(), "There is no such tournament");
    const Dict instance = db.Ensure(kInstances, id);
    const int days = instance.GetList("dayConfigs").Count();
    const double elapsed = now.UnixSeconds() - static_cast<double>(instance.GetLong("start"));
    for (const auto& [member, record] : instance.GetDict("participants")) {
        if (!IsBot(member)) continue;
        List points;
        for (int day = 0; day < days && day * kDaySeconds < elapsed; ++day) {
            const double share = std::min(1.0, (elapsed - day * kDaySeconds) / kDaySeconds);
            points.Add(static_cast<int>(BotDayPoints(id, member, day) * share));
        }
        record.AsDict().Set("points", points);
    }
    return instance;
}

int Tournaments::DayAt(const Dict& instance, DateTime now) {
    const double elapsed = now.UnixSeconds() - static_cast<double>(instance.GetLong("start"));
    const int days = instance.GetList("dayConfigs").Count();
    return std::clamp(static_cast<int>(elapsed / kDaySeconds) + 1, 1, days);
}

std::optional<std::string> Tournaments::ActiveId(const Dict& player) {
    const std::string id = player["weeklyTournament"]["activeTournament"]["id"].IsString()
                               ? player["weeklyTournament"]["activeTournament"]["id"].AsString()
                               : std::string{};
    if (id.empty()) return std::nullopt;
    return id;
}

Dict Tournaments::Refresh(Store& db, const std::string& uid) {
    const Dict record = db.Player(uid).EnsureDict("weeklyTournament");
    if (!record.Contains("tier")) record.Set("tier", 1);
    const DateTime now = db.NowOf(db.Player(uid));
    const double start = WeekStart(now);
    if (const std::optional<std::string> active = ActiveId(db.Player(uid))) {
        const std::optional<Dict> instance = db.Find(kInstances, *active);
        if (!instance || instance->GetLong("start") != static_cast<std::int64_t>(start))
            RollOver(db, uid, record);
    }
    if (!record.Contains("activeTournament")) {
        record.Set("activeTournament", Dict{{"id", JoinGroup(db, uid, now, record.GetInt("tier"))},
                                            {"tokens", Settings().startingTokens},
                                            {"lastFreeDay", 0}});
    }
    Dict instances;
    for (const char* key : {"activeTournament", "lastTournament"}) {
        const std::string id = record[key]["id"].IsString() ? record[key]["id"].AsString() : std::string{};
        if (!id.empty() && db.Find(kInstances, id)) instances.Set(id, Instance(db, id, now).Clone());
    }
    return {{"nextTournamentStartEpochTime", static_cast<std::int64_t>(start + kWeekSeconds)},
            {"instances", instances}};
}

void Tournaments::RecordPoints(Store& db, const std::string& uid, const std::string& id, int day,
                               int points) {
    const Dict participant = Instance(db, id, db.NowOf(db.Player(uid))).GetDict("participants").GetDict(uid);
    Require(!participant.IsEmpty(), "The player is not in that tournament");
    const List stored = participant.EnsureList("points");
    while (stored.Count() < day) stored.Add(0);
    stored.Set(day - 1, std::max(stored[day - 1].AsInt(), points));
}

namespace {

// The development menu's actions on the weekly tournament. They work on the player's running tournament, as
// the player's own clock sees it.

constexpr double kSecondsBeforeEnd = 5 * 60;

Dict Record(const CommandCall& call) {
    return call.Player().EnsureDict("weeklyTournament");
}

/// The player's running tournament, brought up to the player's time.
Dict ActiveInstance(CommandCall& call) {
    Tournaments::Refresh(call.Db, call.Uid);
    return Tournaments::Instance(call.Db, *Tournaments::ActiveId(call.Player()),
                                 call.Db.NowOf(call.Player()));
}

/// Takes the player's seat in the running tournament away, and forgets the entry.
void Leave(CommandCall& call) {
    if (const std::optional<std::string> id = Tournaments::ActiveId(call.Player())) {
        if (call.Db.Find(Tournaments::kInstances, *id))
            call.Db.Ensure(Tournaments::kInstances, *id).EnsureDict("participants").Remove(call.Uid);
    }
    Record(call).Remove("activeTournament");
}

/// The player starts afresh in the group of that id, made when there is none, for this week and tier.
void MoveToGroup(CommandCall& call, const TournamentSO& tournament, const std::string& id = {}) {
    Leave(call);
    const double start = WeekStart(call.Db.NowOf(call.Player()));
    const int tier = Record(call).GetInt("tier", 1);
    const std::string seat = !id.empty() && call.Db.Find(Tournaments::kInstances, id)
                                 ? id
                                 : NewInstance(call.Db, start, tier, tournament, id);
    Seat(call.Db, call.Uid, seat, tier);
    Record(call).Set("activeTournament",
                     Dict{{"id", seat}, {"tokens", Settings().startingTokens}, {"lastFreeDay", 0}});
}

void CreateNew(CommandCall& call) {
    MoveToGroup(call, TournamentOfWeek(WeekStart(call.Db.NowOf(call.Player()))));
}

/// A new group with the tournament of the week configuration that the parameter names.
void CreateWeekN(CommandCall& call) {
    MoveToGroup(call, *Requested(Settings().tournaments, call.Request["param"]));
}

/// One group of the week and tier that every development account joins, so that testers meet in it.
void JoinTest(CommandCall& call) {
    const double start = WeekStart(call.Db.NowOf(call.Player()));
    const int tier = Record(call).GetInt("tier", 1);
    MoveToGroup(call, TournamentOfWeek(start),
                fmt::format("test-{}-{}", static_cast<std::int64_t>(start), tier));
}

/// Bots take every empty seat of the player's group.
void FillWithBots(CommandCall& call) {
    const Dict instance = ActiveInstance(call);
    const Dict participants = instance.GetDict("participants");
    const int size = Settings().GetTierSOByTier(instance.GetInt("tier", 1))->idealParticipantCount;
    for (int bot = 1; participants.Count() < size; ++bot) {
        const std::string name = fmt::format("{}{}", kBotPrefix, bot);
        if (!participants.Contains(name)) participants.Set(name, Dict{{"points", List()}});
    }
}

void ResetTokens(CommandCall& call) {
    ActiveInstance(call);
    Record(call).GetDict("activeTournament").Set("tokens", Settings().startingTokens);
}

/// Today's free match may be played again.
void ResetFreeDay(CommandCall& call) {
    const int today = Tournaments::DayAt(ActiveInstance(call), call.Db.NowOf(call.Player()));
    const Dict active = Record(call).GetDict("activeTournament");
    if (active.GetInt("lastFreeDay") == today) active.Set("lastFreeDay", today - 1);
}

/// The player's clock stands shortly before the running tournament ends.
void JumpToEnd(CommandCall& call) {
    const auto end = static_cast<double>(ActiveInstance(call).GetLong("end"));
    call.Db.SetNowOf(call.Player(), DateTime::FromUnixSeconds(end - kSecondsBeforeEnd));
}

/// The player's clock stands at the start of the next tournament, which the next fetch moves the player into.
void JumpToNext(CommandCall& call) {
    const auto end = static_cast<double>(ActiveInstance(call).GetLong("end"));
    call.Db.SetNowOf(call.Player(), DateTime::FromUnixSeconds(end));
}

/// The running tournament ends now for the player's group, whose reward then waits to be collected; the next
/// fetch seats the player in a new group.
void RolloverReward(CommandCall& call) {
    const Dict instance = ActiveInstance(call);
    const Dict active = Record(call).GetDict("activeTournament");
    Require(active.GetInt("lastFreeDay") > 0, "The player has not played in this tournament");
    instance.Set("end", static_cast<std::int64_t>(call.Db.NowOf(call.Player()).UnixSeconds()));
    RollOver(call.Db, call.Uid, Record(call));
}

/// The player as one who has never taken part.
void ResetData(CommandCall& call) {
    Leave(call);
    call.Player().Remove("weeklyTournament");
}

const DevelopmentActionSet kDevelopmentActions{
    {"tournamentCreateNew", CreateNew},           {"tournamentJoinTest", JoinTest},
    {"tournamentFillUsers", FillWithBots},        {"tournamentResetTokens", ResetTokens},
    {"tournamentTimeJumpToEnd", JumpToEnd},       {"tournamentTimeJumpToNext", JumpToNext},
    {"tournamentResetFreeDay", ResetFreeDay},     {"tournamentCreateWeekN", CreateWeekN},
    {"tournamentRolloverReward", RolloverReward}, {"tournamentResetData", ResetData}};

}  // namespace
}  // namespace vm
