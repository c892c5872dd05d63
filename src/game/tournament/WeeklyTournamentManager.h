// - Built anew on every fetch of the player document, from the start-up reply's "weeklyTournaments" and the
//   document's "weeklyTournament": tokens, free plays and points change only through a fetch.
// - Now is always the server's clock, and days are 24-hour spans from the tournament's start.
// - Hold on to it only through PlayerManager::GetWeeklyTournamentManager.
#pragma once

#include "core/Time.h"
#include "engine/assets/Assets.h"
#include "engine/render/Sprite.h"
#include "game/tournament/WeeklyTournamentData.h"

namespace vm {

class VaultmarchConfigRootSO;

/// The weekly tournament: the running and the last group of the player, and what the player does in them.
class WeeklyTournamentManager : public Object {
public:
    static constexpr const char* Event_TournamentSeen = "TournamentSeen";
    static constexpr const char* kErrorCode = "WT00";
    static constexpr const char* kErrorCodeLeaderboard = "TOUR_02";
    static constexpr double kDaySeconds = 86400;

    /// What the two documents say, read once.
    class ServerValues {
    public:
        ServerValues(const Dict& startupReply, const Dict& playerData);

        int Tier = 1;
        int TokenBalance = 0;
        int LastFreePlayDay = 0;
        bool HasCollectedRewardFromLast = false;
        bool HasSeenCurrentTournament = false;
        std::int64_t CurrentTournamentStartEpochTime = -1;
        std::int64_t CurrentTournamentEndEpochTime = 0;
        std::int64_t NextTournamentStartEpochTime = 0;
        std::string CurrentTournamentId;
        std::optional<Dict> CurrentTournamentData;
        std::string LastTournamentId;
        std::optional<Dict> LastTournamentData;
        std::optional<std::int64_t> LastTournamentEndEpochTime;
    };

    WeeklyTournamentManager(const VaultmarchConfigRootSO& configRoot, const ServerValues& values);

    /// The key art of both tournaments, one after the other.
    Task<> PreloadAssets();

    bool IsActive() const { return HasCurrentTournamentData(); }
    bool HasCurrentTournamentData() const { return current != nullptr; }
    bool HasPreviousTournamentData() const { return last != nullptr; }
    const Ptr<WeeklyTournamentData>& GetCurrentTournamentData() const { return current; }
    const Ptr<WeeklyTournamentData>& GetPreviousTournamentData() const { return last; }
    const TournamentGlobalConfigSO& Settings() const { return *settings; }

    int GetTotalDays() const;
    /// From 1 to the number of days.
    int GetCurrentDay() const;
    /// The day from 1; none outside the days.
    const TournamentDayData* GetTournamentDay(int viewDay) const;
    /// Seconds, negative once it is over.
    double GetTournamentTimeRemaining() const;
    double GetDayTimeRemaining() const;
    double NextTournamentTimeRemaining() const;
    bool NeedsDataRefresh() const;
    bool IsWithinProcessingWindow() const;
    bool HaveUnplayedTournamentMap() const;
    bool HasUsedFreePlay() const;
    bool HasEnteredTournament() const;
    bool HasTokensToPlay() const;
    int GetTokenCost() const { return settings->replayTokenCost; }
    int GetTokenBalance() const;
    int GetTournamentPoints() const;
    int GetTournamentRank() const;
    int GetLastTournamentPoints() const;
    int GetLastTournamentRank() const;
    bool HasCollectedReward() const;
    Asset<RewardSO> GetRewardToCollect() const;
    std::string GetTournamentDisplayId() const;
    Asset<TournamentTierSO> GetCurrentTournamentTierConfig() const;
    Asset<TournamentTierSO> GetPreviousTournamentTierConfig() const;
    Asset<Sprite> GetCurrentTournamentKeyArtOverride() const { return currentKeyArt.Asset(); }
    Asset<Sprite> GetPreviousTournamentKeyArtOverride() const { return previousKeyArt.Asset(); }
    const std::vector<Asset<TimedCosmeticSO>>& GetTimedCosmeticCrowns() const;
    int CurrentTier = 1;

    /// Does nothing without a current tournament or once it is seen.
    void MarkSeen();
    /// Completes at once, sending nothing, when the last rank earns no reward.
    void CollectReward(Action onComplete);
    /// Merges the group's standings into the instance, which the completion gets back.
    void RetrieveLeaderboardForTournament(const Ptr<WeeklyTournamentData>& instance,
                                          Callback<void(Ptr<WeeklyTournamentData>)> onComplete);

private:
    static double Now();

    Asset<TournamentGlobalConfigSO> settings;
    Ptr<WeeklyTournamentData> current;
    Ptr<WeeklyTournamentData> last;
    double currentStart = 0;
    double currentEnd = 0;
    double nextStart = 0;
    std::optional<double> lastEnd;
    AssetHandle<const Sprite> currentKeyArt;
    AssetHandle<const Sprite> previousKeyArt;
};

}  // namespace vm
