/*
 * Sends one simulated match at a time and, when the reply comes, counts it, adds up chest time and
 * updates the game. SendingCommand is set from Simulate until HandleReply, and the tier from
 * before the match travels with the callback for comparison.
 */
#include "game/economy/EconomyTool.h"

#include "game/economy/RewardSO.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(EconomyTool, PCGBehaviour) {
    VM_FIELDS(SendingCommand, WinCount, LossCount, DaysPlayed, RecentChestType, Tier, Trophies, Hours);
    VM_ACTIONS(SimulateWin, SimulateLoss);
}

void EconomyTool::OnCreate() {
    if (inst) return Destroy(GetObject());
    inst = this;
    DontDestroyOnLoad(GetObject());
    updatePlayerData("");
}

void EconomyTool::Simulate(bool isWin) {
    if (SendingCommand) return Log::Debug("A simulated match is still waiting for its reply");
    SendingCommand = true;
    const int tierBefore = PlayerManager::inst->GetCurrentTier();
    PlayerManager::inst->DebugSimulatMatch(isWin, {this, [this, isWin, tierBefore](std::string chestType) {
                                                       HandleReply(isWin, tierBefore, chestType);
                                                   }});
}

void EconomyTool::HandleReply(bool isWin, int tierBefore, const std::string& chestType) {
    SendingCommand = false;
    ++(isWin ? WinCount : LossCount);
    updatePlayerData(chestType);
    const bool isTierChanged = PlayerManager::inst->GetCurrentTier() != tierBefore;
    // The reload takes the place of the shop refresh, so a win that changes the tier does not
    // raise the event here.
    if (isTierChanged) return ApplicationManager::inst->ReloadGame();
    if (isWin) EventManager::TriggerEvent("RefreshShop");
}

void EconomyTool::updatePlayerData(const std::string& chestType) {
    if (!PlayerManager::inst) return;
    const PlayerManager& player = *PlayerManager::inst;
    Tier = player.GetCurrentTier();
    Trophies = player.GetTrophies();
    const Asset<RewardSO> chest = chestType.empty() ? nullptr : player.GetRewardConfig(chestType);
    if (!chest) return;
    // The cast keeps the fraction: 5400 seconds make 1.5 hours, where whole-number division would
    // give 1.
    Hours += static_cast<float>(chest->unlockTimeSeconds) / 60 / 60;
    // 3 hours are 0.125 days, or 12.5 hundredths, which round to 13 and give 0.13.
    DaysPlayed = std::round(Hours / 24 * 100) / 100;
    RecentChestType = chestType;
}

}  // namespace vm
