// The season's and the events' leaderboards. They rank every account that the backend knows, and bots make up
// the numbers while there are few; a bot's standing follows from its place alone, so that every call agrees.
// Each player's places are kept in an index of the boards, so that a board reads its top and counts the
// caller's rank without reading every player.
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

int FewestRanked(const Store& db) {
    return static_cast<int>(db.Settings.Switches.GetLong("leaderboardBots", std::int64_t{kFewestRanked}));
}

/// How bots stand on a board while the players are few: by their place alone, with the board's own columns.
struct BotRule {
    int (*Score)(int place);
    int (*TimeMS)(int place);
    std::function<Dict(const Standing& bot)> Columns;
};

/// Adds bots until the board holds enough.
void FillWithBots(const Store& db, std::vector<Standing>& board, const BotRule& rule) {
    if (ContentRoot().botProfiles.empty()) return;
    for (int place = 0; std::ssize(board) < FewestRanked(db); ++place) {
        Standing bot{BotRecord(place), rule.Score(place), rule.TimeMS(place), fmt::format("bot-{}", place)};
        bot.Record.SetAll(rule.Columns(bot));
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

/// A player's key on one board: the board's name, then its order written as text, so that a board is one
/// span of the index and sorts as Reply does (the score highest first, then the time shortest first).
std::string BoardKey(const std::string& board, int score, int timeMS) {
    // Offsets turn any int into a count from 0 that ten digits hold, so that the texts sort as the numbers.
    constexpr std::int64_t kOffset = std::int64_t{1} << 31;
    return fmt::format("{}\1{:010}\1{:010}", board, kOffset - 1 - score, kOffset + timeMS);
}

/// Where a player stands on a board, and the row that shows it; none for one who is not on the board.
using StandingOf = std::function<std::optional<Standing>(const std::string& id, const Dict& player)>;

/// One board in an index of boards.
struct Board {
    const DocumentIndex& Index;
    std::string Name;
    StandingOf Of;
};

/// The board's leaders from its index, and the caller's row with its rank counted there. While the players
/// are fewer than the bots make up to, all of them are read, and the bots join them.
Dict ReadBoard(CommandCall& call, const Board& board, const BotRule& bots) {
    const IndexSpan span{board.Index, board.Name + '\1', board.Name + '\2'};
    const auto standingOf = [&](const std::string& id) -> std::optional<Standing> {
        const std::optional<Dict> player = call.Db.Find(Store::kPlayers, id);
        return player ? board.Of(id, *player) : std::nullopt;
    };
    std::vector<Standing> standings;
    for (const std::string& id : call.Db.FirstIn(span, std::max(kLeaderCount, FewestRanked(call.Db)))) {
        if (std::optional<Standing> standing = standingOf(id)) standings.push_back(std::move(*standing));
    }
    FillWithBots(call.Db, standings, bots);
    Dict reply = Reply(std::move(standings), call.Uid);
    if (reply.Contains("rank")) return reply;
    if (const std::optional<Standing> own = standingOf(call.Uid)) {
        reply.Set("rank", call.Db.CountBefore(span, BoardKey(board.Name, own->Score, own->TimeMS), call.Uid));
        reply.Set("player", own->Record);
    }
    return reply;
}

/// Every player who has a name, by trophies, on the board without a name.
std::optional<Standing> SeasonStanding(Store& db, const std::string& id, const Dict& player) {
    if (player.GetString("nickname").empty()) return std::nullopt;
    const int trophies = player.GetInt("trophies");
    Dict record = PublicRecord(db, id, player);
    record.Set("score", trophies);
    return Standing{record, trophies, 0, id};
}

List SeasonKeys(const Dict& player) {
    if (player.GetString("nickname").empty()) return {};
    return {BoardKey("", player.GetInt("trophies"), 0)};
}

const DocumentIndex kSeasonBoard{Store::kPlayers, "seasonBoard", SeasonKeys};

Dict SeasonLeaderboard(CommandCall& call) {
    const Board board{kSeasonBoard, "", [&](const std::string& id, const Dict& player) {
                          return SeasonStanding(call.Db, id, player);
                      }};
    const BotRule bots{[](int place) { return std::max(0, kBotTopTrophies - place * kBotTrophyStep); },
                       [](int) { return 0; }, [](const Standing& bot) { return Dict{{"score", bot.Score}}; }};
    Dict reply = ReadBoard(call, board, bots);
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
struct EventBoard {
    std::string Name;
    std::string InstanceId;
    int Stage = -1;

    std::string BoardName() const { return fmt::format("{}\1{}\1{}", Name, InstanceId, Stage); }

    /// The score and the time of a player on the board, or none.
    std::optional<std::pair<int, int>> PlaceOf(const Dict& player) const {
        const std::optional<Dict> record = EventRecord(player, Name, InstanceId);
        if (!record) return std::nullopt;
        const int progress = record->GetInt("progress");
        if (progress <= std::max(Stage, 0)) return std::nullopt;
        if (Stage < 0) return std::pair{progress, record->GetInt("timeMS")};
        return std::pair{1, record->GetDict("stageTimesMS").GetInt(std::to_string(Stage))};
    }

    std::optional<Standing> StandingOf(Store& db, const std::string& id, const Dict& player) const {
        const auto place = PlaceOf(player);
        if (!place) return std::nullopt;
        Dict row = PublicRecord(db, id, player);
        row.SetAll({{"stage", Stage < 0 ? place->first : Stage + 1}, {"timeMS", place->second}});
        return Standing{row, place->first, place->second, id};
    }
};

/// A player's keys on the boards of every event instance in the player's record: the whole event's and each
/// stage's.
List EventKeys(const Dict& player) {
    List keys;
    const Value& events = player["events"];
    if (!events.IsDict()) return keys;
    for (const auto& [name, record] : events.AsDict()) {
        if (!record.IsDict()) continue;
        EventBoard board{name, record.AsDict().GetString("instanceId")};
        for (; board.Stage < record.AsDict().GetInt("progress"); ++board.Stage) {
            if (const auto place = board.PlaceOf(player))
                keys.Add(BoardKey(board.BoardName(), place->first, place->second));
        }
    }
    return keys;
}

const DocumentIndex kEventBoards{Store::kPlayers, "eventBoards", EventKeys};

Dict EventLeaderboard(CommandCall& call, int stage) {
    const EventBoard event{call.Request.At("name").AsString(), call.Request.At("instanceId").AsString(),
                           stage};
    const Board board{kEventBoards, event.BoardName(), [&](const std::string& id, const Dict& player) {
                          return event.StandingOf(call.Db, id, player);
                      }};
    const BotRule bots{[](int) { return 1; },
                       [](int place) { return kBotBestTimeMS + place * kBotTimeStepMS; },
                       [&](const Standing& bot) {
                           return Dict{{"stage", stage < 0 ? 1 : stage + 1}, {"timeMS", bot.TimeMS}};
                       }};
    return ReadBoard(call, board, bots);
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
