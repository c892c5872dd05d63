/*
 * Builds one tournament group from its backend record and keeps its participants ranked. The
 * constructor reads the participants, sorts and ranks them, derives the local player's rank, days
 * and points from that order, and last takes the rank limits and rewards of the tier.
 * MergeLeaderboard later replaces participants' points with those of a leaderboard result and
 * ranks everyone again. Day numbers count from 1, while the lists behind them start at 0.
 */
#include "game/tournament/WeeklyTournamentData.h"

#include "game/economy/RewardSO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

Asset<TournamentModifierSO> ModifierNamed(const TournamentGlobalConfigSO& settings, const Value& name) {
    return name.IsString() ? settings.GetModifierSOByName(name.AsString()) : Asset<TournamentModifierSO>{};
}

std::string LocalUid() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : std::string{};
}

}  // namespace

TournamentPlayerData::TournamentPlayerData(int numDays, std::string uid, const Dict& record)
    : UID(std::move(uid)) {
    const Value& points = record["points"];
    // Without a list the player gets no day entries, and GetPointsForDay then answers 0 for every
    // day.
    if (!points.IsList()) return;
    const List list = points.AsList();
    for (int day = 0; day < numDays; ++day) {
        // Days missing from the list count as 0 and entries past numDays are ignored: 50, 20 over
        // three days becomes 50, 20, 0 with a total of 70.
        const int dayPoints = day < list.Count() ? list[day].AsInt() : 0;
        DayPoints.push_back(dayPoints);
        Points += dayPoints;
        DaysComplete.push_back(dayPoints > 0);
    }
}

int TournamentPlayerData::GetPointsForDay(int day) const {
    return day >= 1 && day <= std::ssize(DayPoints) ? DayPoints[day - 1] : 0;
}

void TournamentPlayerData::AddLeaderboardInfo(const List& points, std::optional<PlayerPresenceData> card) {
    // The new list replaces the old one; without this reset its points would be added on top of
    // the loaded total.
    DayPoints.clear();
    DaysComplete.clear();
    Points = 0;
    for (const Value& entry : points) {
        DayPoints.push_back(entry.AsInt());
        DaysComplete.push_back(entry.AsInt() > 0);
        Points += entry.AsInt();
    }
    PlayerSummaryInfo = std::move(card);
}

TournamentDayData::TournamentDayData(const TournamentGlobalConfigSO& settings, const Dict& record, int points)
    : Points(points),
      BonusModifier(ModifierNamed(settings, record["bonus"])),
      ChallengeModifier(ModifierNamed(settings, record["challenge"])) {
    if (!record["requirements"].IsList()) return;
    for (const Value& name : record["requirements"].AsList()) {
        // A name that is not a string still takes a place, as an empty asset, so whoever reads the
        // list has to expect empty entries.
        Requirements.push_back(name.IsString() ? settings.GetRequirementSOByName(name.AsString())
                                               : Asset<TournamentRequirementSO>{});
    }
}

WeeklyTournamentData::WeeklyTournamentData(const TournamentGlobalConfigSO& settings, int tokens,
                                           int lastFreePlayDay, bool hasCollectedReward, bool hasSeen,
                                           std::string id, const Dict& record)
    : Id(std::move(id)),
      Tokens(tokens),
      LastFreePlayDay(lastFreePlayDay),
      TournamentTier(record.GetInt("tier")),
      HasCollectedReward(hasCollectedReward),
      HasSeen(hasSeen),
      TournamentConfig(settings.GetTournamentSOByName(record.GetString("configID"))) {
    if (record["dayConfigs"].IsList()) {
        const List dayRecords = record["dayConfigs"].AsList();
        if (record["participants"].IsDict()) {
            for (const auto& [uid, participant] : record["participants"].AsDict()) {
                // A participant whose record is not a dictionary is kept without points and so
                // still counts towards the group's size.
                Participants.emplace_back(dayRecords.Count(), uid,
                                          participant.IsDict() ? participant.AsDict() : Dict{});
            }
        }
        // Has to come before LocalPlayer, which returns a pointer into Participants: sorting
        // afterwards would leave that pointer on whichever player moved into the place.
        SortPlayersAndSetRank();
        const TournamentPlayerData* local = LocalPlayer();
        // A local player who is not in the group is shown at the last rank.
        Rank = local ? local->Rank : static_cast<int>(Participants.size());
        for (int day = 1; day <= dayRecords.Count(); ++day) {
            const Value& dayRecord = dayRecords[day - 1];
            const int points = local ? local->GetPointsForDay(day) : 0;
            Days.emplace_back(settings, dayRecord.IsDict() ? dayRecord.AsDict() : Dict{}, points);
            Points += points;
        }
    }
    TournamentTierConfig = settings.GetTierSOByTier(TournamentTier);
    // For a tier outside the authored ones both limits keep their initial values.
    if (TournamentTierConfig) {
        PromotionRank = TournamentTierConfig->promoteRank;
        DemotionRank = TournamentTierConfig->demotionRank;
    }
    if (record["tierConfig"].IsDict()) ReadRewards(record["tierConfig"].AsDict());
}

void WeeklyTournamentData::ReadRewards(const Dict& tierConfig) {
    const std::pair<const char*, Asset<RewardSO>*> keys[] = {
        {"firstReward", &FirstReward},       {"secondReward", &SecondReward},
        {"thirdReward", &ThirdReward},       {"promoteReward", &PromoteReward},
        {"maintainReward", &MaintainReward}, {"demoteReward", &DemoteReward}};
    for (const auto& [key, reward] : keys) {
        // A band that the record leaves out keeps the reward it had. One that is present without a
        // name stops a development build with an error and is passed over in other builds.
        if (!tierConfig[key].IsDict()) continue;
        const Value& name = tierConfig[key]["name"];
        if (name.IsString()) {
            *reward = PlayerManager::inst->GetRewardConfig(name.AsString());
        } else if (ApplicationConstants::DevelopmentBuild) {
            throw Error("Missing Tournament Reward");
        }
    }
}

// The pointer goes into Participants, so it must not be kept across a sort or a merge.
const TournamentPlayerData* WeeklyTournamentData::LocalPlayer() const {
    const std::string uid = LocalUid();
    const auto local = std::ranges::find(Participants, uid, &TournamentPlayerData::UID);
    return local == Participants.end() ? nullptr : &*local;
}

std::vector<TournamentPlayerData> WeeklyTournamentData::Players() const {
    const std::string uid = LocalUid();
    std::vector<TournamentPlayerData> shown;
    for (const TournamentPlayerData& participant : Participants) {
        // The local player is listed even without points; others need at least one.
        if (participant.Points > 0 || participant.UID == uid) shown.push_back(participant);
    }
    return shown;
}

void WeeklyTournamentData::SortPlayersAndSetRank() {
    // Equal points keep the order they had, so that a re-sort does not shuffle ties on screen.
    std::ranges::stable_sort(Participants, std::greater{}, &TournamentPlayerData::Points);
    std::vector<int> points;
    for (const TournamentPlayerData& participant : Participants) points.push_back(participant.Points);
    const std::vector<int> ranks = TournamentRules::RanksOfSorted(points);
    // RanksOfSorted returns one rank per total in the same order, so the index fits both lists.
    for (std::size_t i = 0; i < Participants.size(); ++i) Participants[i].Rank = ranks[i];
}

void WeeklyTournamentData::MergeLeaderboard(const List& entries) {
    // These are copies, so the set of players allowed to take part stays fixed while the loop
    // changes points.
    const std::vector<TournamentPlayerData> shown = Players();
    for (const Value& entry : entries) {
        if (!entry.IsDict()) continue;
        const std::string uid = entry["id"].IsString() ? entry["id"].AsString() : std::string{};
        const PlayerPresenceData card = PlayerPresenceData::FromFunctionResult(
            uid, entry["summary"].IsDict() ? entry["summary"].AsDict() : Dict{});
        if (!entry["points"].IsList()) continue;
        // Only those shown before the merge take part: one who was scoreless at load stays out.
        if (std::ranges::find(shown, uid, &TournamentPlayerData::UID) == shown.end()) continue;
        // This search cannot miss, since the shown players were copied from Participants and
        // nothing is removed here; hence no check before the use.
        const auto participant = std::ranges::find(Participants, uid, &TournamentPlayerData::UID);
        participant->AddLeaderboardInfo(entry["points"].AsList(), card);
    }
    // Ranks depend on everyone's totals, so they are set once, after the last entry is merged.
    SortPlayersAndSetRank();
}

TournamentBand WeeklyTournamentData::BandForRank(int rank) const {
    return TournamentRules::BandForRank(rank, PromotionRank, DemotionRank);
}

Asset<RewardSO> WeeklyTournamentData::RewardForBand(TournamentBand band) const {
    switch (band) {
        case TournamentBand::First: return FirstReward;
        case TournamentBand::Second: return SecondReward;
        case TournamentBand::Third: return ThirdReward;
        case TournamentBand::Promote: return PromoteReward;
        case TournamentBand::Maintain: return MaintainReward;
        case TournamentBand::Demote: return DemoteReward;
    }
    // Reached for a value outside the six bands, which an enum can hold through a cast.
    return {};
}

}  // namespace vm
