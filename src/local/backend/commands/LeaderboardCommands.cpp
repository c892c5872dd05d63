// The season's and the events' leaderboards. They rank every account that the backend knows, and bots make up
// the numbers while there are few; a bot's standing follows from its place alone, so that every call agrees.
#include "game/player/PlayerConfigSO.h"
#include "game/progression/Levelling.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Guilds.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

/// How many leaders a reply lists.
constexpr int kLeaderCount = 100;
/// Below this many ranked players, bots join the board; the switch "leaderboardBots" sets another number.
constexpr int kFewestRanked = 20;
constexpr int kBotTopTrophies = 640;
constexpr int kBotTrophyStep = 31;
constexpr int kBotBestTimeMS = 95'000;
constexpr int kBotTimeStepMS = 7'300;

/// One place on a board, as the client reads it, and what it is sorted by.
struct Standing {
    Dict Record;
    int Score = 0;
    /// The shorter time is the better one where the scores are even.
    int TimeMS = 0;
    std::string Id;
};

Dict PublicRecord(Store& db, const std::string& id, const Dict& player) {
    const std::string weapon = player.GetString("currentWeapon");
    const Asset<WeaponSO> definition = FindByName(ContentRoot().weapons, weapon);
    const int weaponLevel = definition ? Levelling::StateOf(*definition, player).GetInt("level", 1) : 1;
    const std::string guildId = Guilds::GuildIdOf(player);
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : db.Find(Guilds::kGuilds, guildId);
    return {{"name", player.GetString("nickname")},
            {"id", id},
            {"guildId", guild ? guildId : ""},
            {"guildName", guild ? guild->GetString("name") : ""},
            {"level", player.GetInt("level", 1)},
            {"weapon", weapon},
            {"weaponLevel", weaponLevel}};
}

/// The bot in a place from the top, counted from 0.
Dict BotRecord(int place) {
    const auto& bots = ContentRoot().botProfiles;
    const PlayerBotProfileSO& bot = *bots[place % bots.size()];
    const int round = place / static_cast<int>(bots.size());
    const std::string name = round == 0 ? bot.botName : fmt::format("{}{}", bot.botName, round + 1);
    return {{"name", name},
            {"id", fmt::format("bot-{}", place)},
            {"guildName", ""},
            {"level", std::max(1, 20 - place / 2)},
            {"weapon", bot.weapon ? bot.weapon->Name() : ""},
            {"weaponLevel", std::max(1, 45 - place * 2)}};
}

/// Adds bots until the board holds enough, each placed by `score` and `timeMS` of its place.
void FillWithBots(const Store& db, std::vector<Standing>& board, int (*score)(int place),
                  int (*timeMS)(int place)) {
    if (ContentRoot().botProfiles.empty()) return;
    const std::int64_t fewest = db.Settings.Switches.GetLong("leaderboardBots", std::int64_t{kFewestRanked});
    for (int place = 0; std::ssize(board) < fewest; ++place) {
        Standing bot{BotRecord(place), score(place), timeMS(place), fmt::format("bot-{}", place)};
        board.push_back(std::move(bot));
    }
}

/// Sorts the board and answers with its top and the caller's place in it.
Dict Reply(std::vector<Standing> board, const std::string& uid) {
    std::ranges::sort(board, [](const Standing& a, const Standing& b) {
        if (a.Score != b.Score) return a.Score > b.Score;
        if (a.TimeMS != b.TimeMS) return a.TimeMS < b.TimeMS;
        return a.Id < b.Id;
    });
    List leaders;
    Dict reply;
    for (int place = 0; place < std::ssize(board); ++place) {
        if (place < kLeaderCount) leaders.Add(board[place].Record);
        if (board[place].Id != uid) continue;
        reply.Set("rank", place);
        reply.Set("player", board[place].Record);
    }
    reply.Set("leaders", leaders);
    return reply;
}

/// Everyone who has played, by trophies.
Dict SeasonLeaderboard(CommandCall& call) {
    std::vector<Standing> board;
    for (const DocumentSnapshot& player : call.Db.All(Store::kPlayers)) {
        if (player.Data.GetString("nickname").empty()) continue;
        Dict record = PublicRecord(call.Db, player.Id, player.Data);
        const int trophies = player.Data.GetInt("trophies");
        record.Set("score", trophies);
        board.push_back({record, trophies, 0, player.Id});
    }
    FillWithBots(
        call.Db, board, [](int place) { return std::max(0, kBotTopTrophies - place * kBotTrophyStep); },
        [](int) { return 0; });
    for (Standing& bot : board) {
        if (!bot.Record.Contains("score")) bot.Record.Set("score", bot.Score);
    }
    Dict reply = Reply(std::move(board), call.Uid);
    reply.Remove("player");
    return reply;
}

/// The stand-in keeps no finished seasons, so there is nobody on the last one's board.
Dict PreviousSeasonLeaderboard(CommandCall&) {
    return {{"leaders", List()}};
}

/// The player's record of that instance of the event, or none.
std::optional<Dict> EventRecord(const Dict& player, const std::string& name, const std::string& instanceId) {
    const Value record = player["events"][name];
    if (!record.IsDict() || record.AsDict().GetString("instanceId") != instanceId) return std::nullopt;
    return record.AsDict();
}

/// `stage` is a tower's 0-based stage, or -1 for the whole event. A stage's board holds those who beat it.
Dict EventLeaderboard(CommandCall& call, int stage) {
    const std::string name = call.Request.At("name").AsString();
    const std::string instanceId = call.Request.At("instanceId").AsString();
    std::vector<Standing> board;
    for (const DocumentSnapshot& player : call.Db.All(Store::kPlayers)) {
        const std::optional<Dict> record = EventRecord(player.Data, name, instanceId);
        if (!record) continue;
        const int progress = record->GetInt("progress");
        if (progress <= std::max(stage, 0)) continue;
        const int timeMS = stage < 0 ? record->GetInt("timeMS")
                                     : record->GetDict("stageTimesMS").GetInt(std::to_string(stage));
        Dict row = PublicRecord(call.Db, player.Id, player.Data);
        row.SetAll({{"stage", stage < 0 ? progress : stage + 1}, {"timeMS", timeMS}});
        board.push_back({row, stage < 0 ? progress : 1, timeMS, player.Id});
    }
    FillWithBots(
        call.Db, board, [](int) { return 1; },
        [](int place) { return kBotBestTimeMS + place * kBotTimeStepMS; });
    for (Standing& bot : board) {
        if (!bot.Record.Contains("stage"))
            bot.Record.SetAll({{"stage", stage < 0 ? 1 : stage + 1}, {"timeMS", bot.TimeMS}});
    }
    return Reply(std::move(board), call.Uid);
}

Dict WholeEventLeaderboard(CommandCall& call) {
    return EventLeaderboard(call, -1);
}

Dict StageLeaderboard(CommandCall& call) {
    // More than any tower has, and far from where counting the stage from 1 would overflow.
    constexpr int kMostStages = 10'000;
    return EventLeaderboard(call, RequireWhole(call.Request["stage"], 0, kMostStages, "Unknown stage"));
}

const CommandSet kCommands{{"getSeasonLeaderboard", SeasonLeaderboard},
                           {"getPrevSeasonLeaderboard", PreviousSeasonLeaderboard},
                           {"getEventLeaderboard", WholeEventLeaderboard},
                           {"getEventStageLeaderboard", StageLeaderboard}};

}  // namespace
}  // namespace vm
