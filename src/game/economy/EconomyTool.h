#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// For tuning the economy in development builds: has the backend simulate won or lost matches for the
/// signed-in player, and counts them with the unlock time of the chests they gave, as a measure of play time.
/// One simulation runs at a time. Outside development builds nothing is sent and it stays waiting.
class EconomyTool : public PCGBehaviour {
public:
    static inline Ref<EconomyTool> inst;

    bool SendingCommand = false;
    int WinCount = 0;
    int LossCount = 0;
    /// `Hours` in days, to two decimals.
    float DaysPlayed = 0;
    /// The chest of the last simulated match.
    std::string RecentChestType;
    int Tier = 1;
    int Trophies = 1;
    /// The unlock time of the chests won, summed.
    float Hours = 0;

    void SimulateWin() { Simulate(true); }
    void SimulateLoss() { Simulate(false); }

private:
    void OnCreate() override;
    void Simulate(bool isWin);
    void HandleReply(bool isWin, int tierBefore, const std::string& chestType);
    /// An empty or unknown chest type adds no time.
    void updatePlayerData(const std::string& chestType);
};

}  // namespace vm
