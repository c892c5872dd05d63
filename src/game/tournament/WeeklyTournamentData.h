// One weekly tournament group as the client holds it. The backend sends each instance inside the start-up
// reply; the client ranks the participants itself, and a fetch of the standings merges fresh points into it.
#pragma once

#include "core/Value.h"
#include "game/social/PlayerPresenceData.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/TournamentRules.h"

namespace vm {

/// One member of a group and their points, day by day.
class TournamentPlayerData {
public:
    TournamentPlayerData(int numDays, std::string uid, const Dict& record);

    /// 0 for a day not played yet.
    int GetPointsForDay(int day) const;
    void AddLeaderboardInfo(const List& points, std::optional<PlayerPresenceData> card);

    std::string UID;
    std::vector<int> DayPoints;
    int Points = 0;
    int Rank = 1;
    std::vector<bool> DaysComplete;
    /// None until the standings are fetched.
    std::optional<PlayerPresenceData> PlayerSummaryInfo;
};

/// One day: what it asks, what changes its match, and what the local player scored on it.
class TournamentDayData {
public:
    TournamentDayData(const TournamentGlobalConfigSO& settings, const Dict& record, int points);

    int GetNumRequirements() const { return static_cast<int>(Requirements.size()); }

    int Points = 0;
    /// A name that matches no definition stays in its place as none.
    std::vector<Asset<TournamentRequirementSO>> Requirements;
    Asset<TournamentModifierSO> BonusModifier;
    Asset<TournamentModifierSO> ChallengeModifier;
};

/// A group of the weekly tournament: its participants, days, tier and band rewards.
class WeeklyTournamentData {
public:
    static constexpr int kDisplayIdLength = 5;

    WeeklyTournamentData(const TournamentGlobalConfigSO& settings, int tokens, int lastFreePlayDay,
                         bool hasCollectedReward, bool hasSeen, std::string id, const Dict& record);

    /// Those who scored, and the local player in any case, in rank order.
    std::vector<TournamentPlayerData> Players() const;
    void SortPlayersAndSetRank();
    /// Takes the points and cards of a "getTournamentLeaderboard" reply, and ranks again.
    void MergeLeaderboard(const List& entries);
    std::string DisplayId() const { return Id.substr(0, kDisplayIdLength); }
    int NumDays() const { return static_cast<int>(Days.size()); }
    /// The band that a rank falls in, by the promotion and demotion ranks alone.
    TournamentBand BandForRank(int rank) const;
    Asset<RewardSO> RewardForBand(TournamentBand band) const;
    Asset<RewardSO> RewardForRank(int rank) const { return RewardForBand(BandForRank(rank)); }

    std::vector<TournamentPlayerData> Participants;
    std::string Id;
    int Tokens = 0;
    int LastFreePlayDay = 0;
    int Points = 0;
    int Rank = 0;
    int TournamentTier = 1;
    bool HasCollectedReward = false;
    bool HasSeen = false;
    Asset<TournamentSO> TournamentConfig;
    Asset<TournamentTierSO> TournamentTierConfig;
    std::vector<TournamentDayData> Days;
    int PromotionRank = 5;
    int DemotionRank = 25;
    Asset<RewardSO> FirstReward, SecondReward, ThirdReward, PromoteReward, MaintainReward, DemoteReward;

private:
    void ReadRewards(const Dict& tierConfig);
    const TournamentPlayerData* LocalPlayer() const;
};

}  // namespace vm
