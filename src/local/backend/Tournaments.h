// The weekly tournament as the backend runs it. Tournaments start every Monday at midnight UTC and last a
// week. A player joins a group of their tier when their document is fetched, and bots fill the group; a bot
// scores day by day as the week goes on. The group's "participants" hold every member's points per day.
#pragma once

#include "local/backend/Store.h"

namespace vm {

class TournamentDaySO;

namespace Tournaments {

/// Where the tournament instances are kept, by id.
constexpr const char* kInstances = "tournaments";

/// Moves the player into this week's tournament, and gives the start-up reply's "weeklyTournaments".
Dict Refresh(Store& db, const std::string& uid);
/// The instance with its bots' points brought up to that time. Refuses an unknown id.
Dict Instance(Store& db, const std::string& id, DateTime now);
/// The 1-based day of the instance at that time.
int DayAt(const Dict& instance, DateTime now);
/// The player's running tournament, or none.
std::optional<std::string> ActiveId(const Dict& player);
/// By the rule that the client ranks with; the size of the group for one who is not in it.
int RankOf(const Dict& instance, const std::string& uid);
bool IsBot(std::string_view uid);
/// A bot's public card, in the short keys of a presence document.
Dict BotSummary(const std::string& id, const Dict& instance, const std::string& bot);
/// Keeps the best score of a day.
void RecordPoints(Store& db, const std::string& uid, const std::string& id, int day, int points);

}  // namespace Tournaments
}  // namespace vm
