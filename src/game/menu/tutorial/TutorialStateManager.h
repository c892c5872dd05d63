// The menu guidance: after the first matches the menu highlights one thing to do at a time. The manager works
// out, from the player's state, which step has priority, and announces it on EVENT_TUTORIAL_STATE_UPDATE;
// listeners on menu objects switch their highlights for their own step.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class LoadedRewardRowList;
class RewardRowListSO;

/// Decides the current step of the menu guidance. It lives in "Load", so that a reload starts it afresh.
class TutorialStateManager : public PCGBehaviour {
public:
    /// The values are stored in content; the order of the tests is in GetCurrentPriorityStep.
    enum class TutorialStep {
        None = 0,
        ROCNotCollected = 1,
        NewWeaponNotSeen = 2,
        GetBackInTheArena = 3,
        FirstUpgradeAvailable = 4,
        FirstBattlePassNotCollected = 5,
        FirstBattlePassJustCollected = 6,
        FirstFreeShopItem = 7,
        FirstWeeklyTournament = 8,
    };

    static constexpr const char* EVENT_TUTORIAL_STATE_UPDATE = "EVENT_TUTORIAL_STATE_UPDATE";
    static constexpr const char* kFirstWeaponToUpgrade = "Sword_Neutral";
    static inline Ref<TutorialStateManager> inst;

    AssetReference<const RewardRowListSO> FirstTierRewardsRef;
    /// The remote-configuration switch that turns the guidance off.
    std::string SplitTestKeyDisableTutorial = "ResponsiveTutorialDisabled";
    /// The last step computed, in development builds.
    std::string debugCurrentStep;
    /// Forced while the guidance is on.
    TutorialStep OverrideStep = TutorialStep::None;

    TutorialStep GetCurrentPriorityStep();
    bool IsTutorialActive() const;
    bool IsInBattlePassTutorial();
    /// From the season pass, on every collect.
    void NotifyBattlePassCollected(int level, bool isPremium);
    void SetStepComplete(TutorialStep step);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandlePlayerInitialized();
    void HandleNameChanged();
    void HandlePlayerUpdate();
    Routine LoadFirstTierRewards();
    TutorialStep ActiveStep() const;
    bool IsRoadRewardWaiting() const;
    bool IsFirstUpgradeAvailable() const;
    bool IsBackInTheArenaDue() const;
    bool IsFirstPassRewardWaiting() const;

    bool isActive = false;
    TutorialStep stepAtLastPlayerUpdate = TutorialStep::None;
    bool postBattlePassCollectActive = false;
    bool hasSeenNameChange = false;
    AssetHandle<const RewardRowListSO> firstTierRoad;
    Ptr<LoadedRewardRowList> firstTierRewards;
};

}  // namespace vm
