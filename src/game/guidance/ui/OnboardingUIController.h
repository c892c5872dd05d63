#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Opens the menu up step by step: each rule shows its objects from a trophy tier, or a number of matches in
/// it, and shows others while they are locked. It also sends a brand-new player straight into the first
/// match. It decides when the menu is built, not on later changes.
class OnboardingUIController : public PCGBehaviour {
public:
    /// One rule.
    struct UnlockTierList {
        int UnlockTier = 1;
        /// Unlocked only while the highest tier reached is UnlockTier.
        bool OnlyInTier = false;
        /// Matches to play in UnlockTier first; negative for none.
        int MatchCount = -1;
        std::vector<Ref<GameObject>> ObjectsToUnlock;
        std::vector<Ref<GameObject>> ObjectsWhileLocked;
    };

    std::vector<UnlockTierList> UnlockList;
    /// This one never starts the first match.
    bool IgnoreSkipOnboardingCheck = false;
    /// The first match must be started.
    bool EnsureInPlay = false;

    /// Whether a rule is unlocked for a player at that highest tier with so many matches in it.
    static bool IsUnlocked(const UnlockTierList& rule, int tier, int battleCount, bool skipOnboarding);

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void StartFirstMatch();
};

/// Shows objects only at one exact point: a tier and a number of matches in it.
class OnboardingVisibilityUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> ObjectsVisibleWhenTrue;
    int Tier = 1;
    int MatchCount = 1;

private:
    void OnCreate() override;
};

}  // namespace vm
