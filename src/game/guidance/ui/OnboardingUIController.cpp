#include "game/guidance/ui/OnboardingUIController.h"

#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {}  // namespace

VM_DESCRIBE_RECORD(OnboardingUIController::UnlockTierList) {
    VM_FIELDS(UnlockTier, OnlyInTier, MatchCount, ObjectsToUnlock, ObjectsWhileLocked);
}

VM_DESCRIBE(OnboardingUIController, PCGBehaviour) {
    VM_FIELDS(UnlockList, IgnoreSkipOnboardingCheck);
}

bool OnboardingUIController::IsUnlocked(const UnlockTierList& rule, int tier, int battleCount,
                                        bool skipOnboarding) {
    if (rule.OnlyInTier
            ? tier == rule.UnlockTier
            : tier > rule.UnlockTier ||
                  (tier == rule.UnlockTier && (rule.MatchCount < 0 || battleCount >= rule.MatchCount))) {
        return true;
    }
    return skipOnboarding;
}

void OnboardingUIController::OnCreate() {
    if (!PlayerManager::IsInitialized()) return;
    const int tier = PlayerManager::inst->GetCurrentTierHighest();
    int battleCount = -1;
    const auto counted = std::ranges::find_if(UnlockList, [tier](const UnlockTierList& rule) {
        return rule.UnlockTier == tier && rule.MatchCount > 0;
    });
    if (counted != UnlockList.end()) battleCount = PlayerManager::inst->GetTierMatchCount();
    for (const UnlockTierList& rule : UnlockList) {
        const bool isUnlocked = IsUnlocked(rule, tier, battleCount, PlayerManager::inst->SkipOnboarding);
        ShowAll(rule.ObjectsToUnlock, isUnlocked);
        ShowAll(rule.ObjectsWhileLocked, !isUnlocked);
    }
}

void OnboardingUIController::OnStart() {
    EnsureInPlay = false;
    if (IgnoreSkipOnboardingCheck || !PlayerManager::IsInitialized()) return;
    const PlayerManager& player = *PlayerManager::inst;
    if (player.SkipOnboarding || player.GetCurrentTierHighest() != 1 || player.GetTierMatchCount() != 0 ||
        PlayerAuthManager::IsGuestAfterSignOut())
        return;
    EnsureInPlay = true;
    StartFirstMatch();
}

void OnboardingUIController::Update() {
    if (EnsureInPlay && GameController::inst && !GameController::inst->IsConnecting) StartFirstMatch();
}

void OnboardingUIController::StartFirstMatch() {
    if (!GameController::inst) return;
    GameController::inst->onInitialLoadStart.Invoke();
    GameController::inst->HandleOnPlay();
}

VM_DESCRIBE(OnboardingVisibilityUIController, PCGBehaviour) {
    VM_FIELDS(ObjectsVisibleWhenTrue, Tier, MatchCount);
}

void OnboardingVisibilityUIController::OnCreate() {
    if (!PlayerManager::IsInitialized()) return;
    const bool isVisible = PlayerManager::inst->GetCurrentTierHighest() == Tier &&
                           PlayerManager::inst->GetTierMatchCount() == MatchCount;
    ShowAll(ObjectsVisibleWhenTrue, isVisible);
}

}  // namespace vm
