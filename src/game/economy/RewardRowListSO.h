#pragma once

#include "game/economy/RewardContracts.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class LoadedRewardRowList;
class LoadedRewardStep;

/// A reward road. The player's record of it is "rewardLists"[its name].
class RewardRowListSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedRewardRowList> {
public:
    static constexpr const char* kBattles = "Battles";
    static constexpr const char* kWins = "Wins";
    static constexpr const char* kTrophies = "Trophies";

    /// An objective and what reaching it earns.
    class RewardStep : public Object, public IRuntimeLoadable<LoadedRewardStep> {
    public:
        std::string id = "INVALID";
        bool autoLoad = false;
        bool autoCollect = false;
        /// kBattles, kWins or kTrophies.
        std::string objective;
        int value = 0;
        Asset<IDisplayableRewardLoadable> reward;
        int count = 1;

        Task<Ptr<LoadedRewardStep>> LoadAsync() const override;
    };

    std::vector<Ptr<RewardStep>> steps;

    Task<Ptr<LoadedRewardRowList>> LoadAsync() const override;
};

using RewardStep = RewardRowListSO::RewardStep;

/// A step with its reward, if it has one.
class LoadedRewardStep : public Object {
public:
    Asset<RewardStep> Config;
    Ptr<ILoadedDisplayableReward> Reward;
};

/// A road with the rewards of all its steps.
class LoadedRewardRowList : public Object {
public:
    Asset<RewardRowListSO> Config;
    std::vector<Ptr<LoadedRewardStep>> Steps;
};

}  // namespace vm
