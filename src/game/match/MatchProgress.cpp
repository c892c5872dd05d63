/*
 * Works out how far each team has come, as the HUD shows it. The server's "pfp" list gives values
 * for both teams, while the defaults are built from the tiers instead. Overall is computed apart
 * from either, so it needs its own call.
 */
#include "game/match/MatchProgress.h"

#include <algorithm>
#include <cmath>

namespace vm {
namespace {

// A value that raises ValueError also falls back, so one bad number does not lose the rest.
float GetFloat(const Dict& data, std::string_view key, float fallback) {
    try {
        return data.GetFloat(key, fallback);
    } catch (const ValueError&) {
        return fallback;
    }
}

float WayThroughMap(const MatchProgress& progress, bool ourTeam, int mapLength) {
    const float tiers = ourTeam ? static_cast<float>(progress.Tier) + progress.TierProgress
                                : static_cast<float>(progress.OtherTier) + progress.OtherTierProgress;
    // Two tiers done and half of the third, out of 5, give 2.5 / 5 = 0.5.
    return tiers / static_cast<float>(std::max(mapLength, 1));
}

}  // namespace

float PlayerFacingProgress::Current() const {
    // 0.996 becomes 0.99, so nothing looks complete too early.
    return std::floor(current * 100) / 100;
}

std::optional<PlayerFacingProgress> PlayerFacingProgress::Create(const Dict& data) {
    if (data["type"] != Value("counter")) return std::nullopt;
    PlayerFacingProgress progress;
    progress.Style = PlayerFacingProgressStyle::Counter;
    progress.MinValue = GetFloat(data, "min", 0);
    progress.MaxValue = GetFloat(data, "max", 1);
    progress.current = GetFloat(data, "current", 0);
    return progress;
}

PlayerFacingProgress::ByTeam PlayerFacingProgress::ParseArray(const Dict& data, std::string_view key) {
    ByTeam byTeam;
    if (!data[key].IsList()) return byTeam;
    for (const Value& entry : data[key].AsList()) {
        // The index is the team, so an unusable entry still takes its place.
        byTeam.push_back(entry.IsDict() ? Create(entry.AsDict()) : std::nullopt);
    }
    return byTeam;
}

void MatchProgress::ReadPlayerFacingProgress(const Dict& message, int teamId) {
    // The qualifier is needed, as the bare name means the member inside MatchProgress.
    const auto byTeam = vm::PlayerFacingProgress::ParseArray(message, "pfp");
    const auto of = [&](size_t team) { return team < byTeam.size() ? byTeam[team] : std::nullopt; };
    PlayerFacingProgress = of(teamId);
    OtherPlayerFacingProgress = of(OtherSide(teamId));
}

PlayerFacingProgress MatchProgress::CreateDefaultPlayerFacingProgress(bool ourTeam, int mapLength) const {
    vm::PlayerFacingProgress progress;
    // With 5 tiers, Tier 4 is the last: a TierProgress of 0.25 then shows as 0.25, not as 0.85 of
    // the map.
    if ((ourTeam ? Tier : OtherTier) < mapLength - 1) {
        progress.SetCurrent(WayThroughMap(*this, ourTeam, mapLength));
    } else {
        progress.Style = PlayerFacingProgressStyle::DefaultBoss;
        progress.SetCurrent(ourTeam ? TierProgress : OtherTierProgress);
    }
    return progress;
}

void MatchProgress::SetPlayerFacingOverallProgress(vm::PlayerFacingProgress& progress, bool ourTeam,
                                                   int mapLength) const {
    progress.Overall = WayThroughMap(*this, ourTeam, mapLength);
}

}  // namespace vm
