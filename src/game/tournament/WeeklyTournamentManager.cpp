/*
 * Turns the start-up reply and the player document into two groups, the running one and the last
 * one, and answers the game's questions about time, free play, tokens and rewards from them.
 * ServerValues reads the raw fields first, then the constructor builds the instances, and most
 * getters fall back to zero, false or none when their group is absent. Time questions compare the
 * server's clock with epoch seconds. MarkSeen and CollectReward change the local instance before
 * they send their command, so a repeated call finds the work done.
 */
#include "game/tournament/WeeklyTournamentManager.h"

#include "core/Codec.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// One week, 604800 seconds, counted from the moment the values are read. It applies only while the
// reply gives no positive next start.
constexpr double kNextStartDefaultSeconds = 7 * WeeklyTournamentManager::kDaySeconds;
/// How far the clocks of the client and the backend may disagree about the end of processing.
constexpr double kProcessingSlackSeconds = 120;

// Gives none for a value of another type, so callers can stop there instead of reading fields out
// of something that is not a dictionary.
std::optional<Dict> DictAt(const Dict& parent, std::string_view key) {
    if (!parent[key].IsDict()) return std::nullopt;
    return parent[key].AsDict();
}

std::string TierText(const Ptr<WeeklyTournamentData>& instance) {
    return std::to_string(instance->TournamentTier);
}

}  // namespace

// Each early return leaves the fields below it at their defaults. A player without a tournament
// block therefore stays at tier 1 with neither group, which the constructor takes as "nothing to
// build".
WeeklyTournamentManager::ServerValues::ServerValues(const Dict& startupReply, const Dict& playerData) {
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Weekly Player: " +
                          Json::Write(playerData["weeklyTournament"], Json::Layout::Indented));
        GameUtils::LogDev("Weekly Tournaments: " +
                          Json::Write(startupReply["weeklyTournaments"], Json::Layout::Indented));
    }
    // Set before the first return, so that a countdown to the next tournament exists even when the
    // reply has no tournaments block.
    NextTournamentStartEpochTime =
        static_cast<std::int64_t>(PlayerManager::inst->ServerTimeInSeconds() + kNextStartDefaultSeconds);
    const std::optional<Dict> tournaments = DictAt(startupReply, "weeklyTournaments");
    if (!tournaments) return;
    if (const std::int64_t next = tournaments->GetLong("nextTournamentStartEpochTime"); next > 0)
        NextTournamentStartEpochTime = next;
    const std::optional<Dict> player = DictAt(playerData, "weeklyTournament");
    const std::optional<Dict> instances = DictAt(*tournaments, "instances");
    if (!player || !instances) return;
    Tier = player->GetInt("tier");

    // The player document only names the group by id; its record comes from the reply's instances.
    // Without a matching record there is no current tournament, yet tokens and the last free day
    // are still taken, and the constructor hands both to the last group as well.
    if (const std::optional<Dict> active = DictAt(*player, "activeTournament")) {
        TokenBalance = active->GetInt("tokens");
        LastFreePlayDay = active->GetInt("lastFreeDay");
        const std::string id = active->GetString("id");
        if (const std::optional<Dict> record = DictAt(*instances, id)) {
            CurrentTournamentEndEpochTime = record->GetLong("end");
            CurrentTournamentStartEpochTime = record->GetLong("start");
            CurrentTournamentId = id;
            CurrentTournamentData = record;
            // The presence of the key decides, whatever its value; "collectedAt" below works the
            // same way.
            HasSeenCurrentTournament = active->Contains("seenAt");
        }
    }
    if (const std::optional<Dict> lastPlayed = DictAt(*player, "lastTournament")) {
        const std::string id = lastPlayed->GetString("id");
        if (const std::optional<Dict> record = DictAt(*instances, id)) {
            LastTournamentId = id;
            LastTournamentData = record;
            HasCollectedRewardFromLast = lastPlayed->Contains("collectedAt");
            LastTournamentEndEpochTime = record->GetLong("end");
        }
    }
}

WeeklyTournamentManager::WeeklyTournamentManager(const VaultmarchConfigRootSO& configRoot,
                                                 const ServerValues& values)
    : CurrentTier(values.Tier),
      settings(configRoot.weeklyTournaments),
      currentStart(static_cast<double>(values.CurrentTournamentStartEpochTime)),
      currentEnd(static_cast<double>(values.CurrentTournamentEndEpochTime)),
      nextStart(static_cast<double>(values.NextTournamentStartEpochTime)) {
    // Stays none without a last record, and IsWithinProcessingWindow relies on that to answer
    // false.
    if (values.LastTournamentEndEpochTime) lastEnd = static_cast<double>(*values.LastTournamentEndEpochTime);
    if (values.CurrentTournamentData) {
        // The collected flag is fixed to false for the running group, and the seen flag to true
        // for the last one; only the other flag of each comes from the player document.
        current = New<WeeklyTournamentData>(*settings, values.TokenBalance, values.LastFreePlayDay, false,
                                            values.HasSeenCurrentTournament, values.CurrentTournamentId,
                                            *values.CurrentTournamentData);
    }
    if (values.LastTournamentData) {
        last = New<WeeklyTournamentData>(*settings, values.TokenBalance, values.LastFreePlayDay,
                                         values.HasCollectedRewardFromLast, true, values.LastTournamentId,
                                         *values.LastTournamentData);
    }
}

// The second load starts after the first has finished. A group without a config is skipped, and
// its handle stays as constructed.
Task<> WeeklyTournamentManager::PreloadAssets() {
    if (current && current->TournamentConfig)
        currentKeyArt = co_await current->TournamentConfig->keyArtOverrideRef.LoadOrDefaultAsync();
    if (last && last->TournamentConfig)
        previousKeyArt = co_await last->TournamentConfig->keyArtOverrideRef.LoadOrDefaultAsync();
}

double WeeklyTournamentManager::Now() {
    return PlayerManager::inst->ServerTimeInSeconds();
}

int WeeklyTournamentManager::GetTotalDays() const {
    return current ? current->NumDays() : 0;
}

// Whole days since the start, plus one: 100000 seconds in gives 1 + 1, so day 2. After the end the
// day stays at the last one. The outer max comes last because without a current group the total is
// 0, and the result must still be at least 1.
int WeeklyTournamentManager::GetCurrentDay() const {
    const auto elapsedDays = static_cast<int>(std::trunc((Now() - currentStart) / kDaySeconds));
    return std::max(1, std::min(elapsedDays + 1, GetTotalDays()));
}

// Day 1 is Days[0]. The pointer leads into the current instance, so it must not outlive that
// instance.
const TournamentDayData* WeeklyTournamentManager::GetTournamentDay(int viewDay) const {
    if (!current || viewDay < 1 || viewDay > GetTotalDays()) return nullptr;
    return &current->Days[viewDay - 1];
}

double WeeklyTournamentManager::GetTournamentTimeRemaining() const {
    return currentEnd - Now();
}

// Counts to the next 24-hour mark from the start, not to midnight: 100000 seconds in, 13600 of the
// day are gone and 72800 remain. Once the tournament is over, the negative total is returned
// instead, so callers can test the sign here too.
double WeeklyTournamentManager::GetDayTimeRemaining() const {
    const double remaining = GetTournamentTimeRemaining();
    if (remaining <= 0) return remaining;
    return kDaySeconds - std::fmod(Now() - currentStart, kDaySeconds);
}

double WeeklyTournamentManager::NextTournamentTimeRemaining() const {
    return nextStart - Now();
}

// Waits out the processing time after the end of the running group, or after the next start when
// there is none. With a processing time of 600, it turns true once the remaining time reaches
// -600.
bool WeeklyTournamentManager::NeedsDataRefresh() const {
    const double remaining = current ? GetTournamentTimeRemaining() : NextTournamentTimeRemaining();
    return remaining <= -settings->processingDurationSeconds;
}

// Two checks on time: the last time got from the server must lie before the end of processing, and
// the running clock must be near the tournament's end. With a processing time of 600 and the slack
// of 120, whole seconds from -720 to 719 around the end qualify.
bool WeeklyTournamentManager::IsWithinProcessingWindow() const {
    if (!last || last->HasCollectedReward || !lastEnd) return false;
    const double processing = settings->processingDurationSeconds;
    if (PlayerManager::inst->GetLastTimeFromServerSeconds() >= *lastEnd + processing) return false;
    const double sinceEnd = std::trunc(Now() - *lastEnd);
    return -(processing + kProcessingSlackSeconds) <= sinceEnd &&
           sinceEnd < processing + kProcessingSlackSeconds;
}

// A last free day of 0 never equals the current day, which starts at 1, so a player who has not
// entered counts as unplayed. This is not the plain opposite of HasUsedFreePlay: both are false
// without a current group.
bool WeeklyTournamentManager::HaveUnplayedTournamentMap() const {
    return current && current->LastFreePlayDay != GetCurrentDay();
}

bool WeeklyTournamentManager::HasUsedFreePlay() const {
    return current && current->LastFreePlayDay == GetCurrentDay();
}

bool WeeklyTournamentManager::HasEnteredTournament() const {
    return current && current->LastFreePlayDay > 0;
}

bool WeeklyTournamentManager::HasTokensToPlay() const {
    return current && current->Tokens > 0;
}

int WeeklyTournamentManager::GetTokenBalance() const {
    return current ? current->Tokens : 0;
}

int WeeklyTournamentManager::GetTournamentPoints() const {
    return current ? current->Points : 0;
}

int WeeklyTournamentManager::GetTournamentRank() const {
    return current ? current->Rank : 0;
}

int WeeklyTournamentManager::GetLastTournamentPoints() const {
    return last ? last->Points : 0;
}

int WeeklyTournamentManager::GetLastTournamentRank() const {
    return last ? last->Rank : 0;
}

bool WeeklyTournamentManager::HasCollectedReward() const {
    return last && last->HasCollectedReward;
}

Asset<RewardSO> WeeklyTournamentManager::GetRewardToCollect() const {
    return last ? last->RewardForRank(last->Rank) : Asset<RewardSO>{};
}

std::string WeeklyTournamentManager::GetTournamentDisplayId() const {
    return current ? current->DisplayId() : std::string{};
}

// Prefers the tier the group was formed with; CurrentTier, from the player document, serves only
// when there is no group.
Asset<TournamentTierSO> WeeklyTournamentManager::GetCurrentTournamentTierConfig() const {
    return current ? current->TournamentTierConfig : settings->GetTierSOByTier(CurrentTier);
}

Asset<TournamentTierSO> WeeklyTournamentManager::GetPreviousTournamentTierConfig() const {
    return last ? last->TournamentTierConfig : settings->GetTierSOByTier(CurrentTier);
}

const std::vector<Asset<TimedCosmeticSO>>& WeeklyTournamentManager::GetTimedCosmeticCrowns() const {
    return settings->timedCosmeticCrowns;
}

void WeeklyTournamentManager::MarkSeen() {
    if (!current || current->HasSeen) return;
    // Set before the command goes out, so that a second call returns early. Listeners of the event
    // run at once and do not wait for the reply.
    current->HasSeen = true;
    EventManager::TriggerEvent(Event_TournamentSeen);
    // The callback holds its own pointer, since this manager may have been replaced by the time
    // the reply arrives.
    const Ptr<WeeklyTournamentData> instance = current;
    PlayerManager::inst->CallUpdateCommand(
        "markTournamentSeen", true, {{"id", instance->Id}}, kErrorCode, Unowned([instance](const Dict&) {
            AnalyticsManager::LogEvent("tournament_mark_seen", {{"tournament_id", instance->Id},
                                                                {"tournament_tier", TierText(instance)}});
        }));
}

void WeeklyTournamentManager::CollectReward(Action onComplete) {
    const Asset<RewardSO> reward = GetRewardToCollect();
    // The order of the tests matters: without a last group the reward is none, so last is not
    // dereferenced. Both cases still complete, so a caller waiting on the completion is not left
    // hanging.
    if (!reward || last->HasCollectedReward) return onComplete();
    last->HasCollectedReward = true;
    reward->award(PlayerManager::inst->GetRawData(), 1, {});
    const Ptr<WeeklyTournamentData> instance = last;
    PlayerManager::inst->CallUpdateCommand(
        "collectTournamentReward", true, {{"id", instance->Id}}, kErrorCode,
        Unowned([instance, onComplete](const Dict& reply) {
            // One id goes to both the analytics event and the loot handling, so the two can be
            // matched.
            const std::string transId = PlayerManager::NewTransactionId();
            AnalyticsManager::LogEvent("tournament_collect_reward",
                                       {{"trans_id", transId},
                                        {"tournament_id", instance->Id},
                                        {"tournament_tier", TierText(instance)},
                                        {"tournament_points", instance->Points}});
            PlayerManager::inst->HandleLootRewardResponse(
                {transId, "tournament_collect_reward", TierText(instance), "", ""}, reply);
            // Triggered after the reply has been handled, so listeners read the player's data with
            // the reward in it; the completion runs last.
            for (const char* event : {"CurrenciesUpdated", "PlayerDataUpdated", "OutfitChanged"})
                EventManager::TriggerEvent(event);
            onComplete();
        }));
}

void WeeklyTournamentManager::RetrieveLeaderboardForTournament(
    const Ptr<WeeklyTournamentData>& instance, Callback<void(Ptr<WeeklyTournamentData>)> onComplete) {
    PlayerManager::inst->CallUpdateCommand("getTournamentLeaderboard", false, {{"id", instance->Id}},
                                           kErrorCodeLeaderboard,
                                           Unowned([instance, onComplete](const Dict& reply) {
                                               // A reply without a list leaves points and ranks as
                                               // they were, but the completion still runs.
                                               // Otherwise the merge comes first, so the completion
                                               // sees the new ranks.
                                               if (reply["leaderboard"].IsList())
                                                   instance->MergeLeaderboard(reply["leaderboard"].AsList());
                                               onComplete(instance);
                                           }));
}

}  // namespace vm
