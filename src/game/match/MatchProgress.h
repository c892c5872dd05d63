// How far a match and its teams have come.
#pragma once

#include <optional>

#include "core/Value.h"

namespace vm {

/// The phases of a match, as the server numbers them.
enum class MatchState { Init = 1, PlayersLoaded, LobbyReady, Countdown, Playing, Finish };

/// How the HUD draws a team's progress. Only Counter comes from the server.
enum class PlayerFacingProgressStyle { DefaultSegmented, DefaultBoss, Counter };

/// One team's progress as it is shown.
class PlayerFacingProgress {
public:
    /// By team; an entry that is no counter is none.
    using ByTeam = std::vector<std::optional<PlayerFacingProgress>>;

    PlayerFacingProgressStyle Style = PlayerFacingProgressStyle::DefaultSegmented;
    float MinValue = 0;
    float MaxValue = 1;
    /// The way through the whole map, from 0 to 1. Whoever shows it sets this.
    float Overall = 0;

    /// Cut down to hundredths.
    float Current() const;
    void SetCurrent(float value) { current = value; }

    /// None unless its "type" is "counter".
    static std::optional<PlayerFacingProgress> Create(const Dict& data);
    /// Empty unless the key holds a list.
    static ByTeam ParseArray(const Dict& data, std::string_view key);

private:
    float current = 0;
};

/// The progress of the local player's team and of the other one. A map's length is its count of tiers.
struct MatchProgress {
    /// The tiers completed, and the way through the next from 0 to 1.
    int Tier = 0;
    float TierProgress = 0;
    int OtherTier = 0;
    float OtherTierProgress = 0;
    std::optional<vm::PlayerFacingProgress> PlayerFacingProgress;
    std::optional<vm::PlayerFacingProgress> OtherPlayerFacingProgress;

    /// Takes both teams' display values from the "pfp" of a state or completion message.
    void ReadPlayerFacingProgress(const Dict& message, int teamId);
    /// What is shown when the server sends nothing: the way through the map, or through its last tier.
    vm::PlayerFacingProgress CreateDefaultPlayerFacingProgress(bool ourTeam, int mapLength) const;
    void SetPlayerFacingOverallProgress(vm::PlayerFacingProgress& progress, bool ourTeam,
                                        int mapLength) const;
};

/// Of two teams, or of their two layers.
constexpr int OtherSide(int side) {
    return (side + 1) % 2;
}

}  // namespace vm
