/*
 * Turns an event's definition into a loaded event with its pictures, minimum tier and stages.
 * EventConfigSO loads its own assets and then asks its mode, through the virtual
 * LoadEventModeAsync, to load the stages, each of which loads its reward. Every loaded object
 * points back to its definition through Config and reads plain settings from there. A failure at
 * any depth passes up to EventConfigSO, which rethrows it with the event's name.
 */
#include "game/events/EventConfigSO.h"

#include "game/economy/RewardDefinition.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"

namespace vm {

VM_DESCRIBE(BaseEventMode, Object) {}

VM_DESCRIBE(EventChallengeStage, Object) {
    VM_FIELDS(stage, damageMult, hpMult, reward, count);
}

VM_DESCRIBE(EventModeChallenge, BaseEventMode) {
    VM_FIELDS(tierMap, unlockDifficultyInterval, stages);
}

VM_DESCRIBE(EventTowerStage, Object) {
    VM_FIELDS(title, description, iconRef, replayable, unlockDelayHours, tierMap, reward, count,
              requirementDescription, requiredWeaponList);
}

VM_DESCRIBE(EventModeTower, BaseEventMode) {
    VM_FIELDS(stages);
}

VM_DESCRIBE(EventConfigSO, PCGSerializedAsset) {
    VM_FIELDS(title, shortDescription, detailedDescription, AdditionalDescriptionTemplates, iconRef,
              bannerRef, startNotif, hasStageLeaderboards, eventMode, leaderboardUsesCounter,
              leaderboardScoreLabel, minimumTier, displayPriority);
}

Task<Ptr<LoadedEventChallengeStage>> EventChallengeStage::LoadAsync() const {
    const auto loaded = New<LoadedEventChallengeStage>();
    // Only the reward is loaded; RewardCount() reads the count from this definition through
    // Config.
    loaded->Config = this;
    loaded->LoadedReward =
        co_await DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(reward);
    co_return loaded;
}

Task<Ptr<ILoadedEventMode>> EventModeChallenge::LoadEventModeAsync() const {
    const auto loaded = New<LoadedEventModeChallenge>();
    loaded->Config = this;
    loaded->Stages = co_await LoadAllAsync(stages);
    co_return loaded;
}

bool EventTowerStage::DoesMeetEquipmentRequirements() const {
    return AllowsWeapon(PlayerManager::inst->GetCurrentEquippedWeapon());
}

// Compares asset names exactly and passes over unset entries. No list allows every weapon, but a
// list without entries allows none, since any_of over nothing is false.
bool EventTowerStage::AllowsWeapon(std::string_view weaponId) const {
    if (!requiredWeaponList) return true;
    const auto isEquipped = [&](const Asset<IDisplayableRewardLoadable>& item) {
        return item && item->name() == weaponId;
    };
    return std::ranges::any_of(requiredWeaponList->items, isEquipped);
}

Task<Ptr<LoadedEventTowerStage>> EventTowerStage::LoadAsync() const {
    // Checked before anything is loaded. The title's key, not its translation, tells which stage
    // of the event is at fault.
    if (iconRef.IsNullOrInvalid()) {
        throw EventConfigurationException("Configuration error with EventTowerStage with name \"{}\": {}",
                                          title.Key, "iconRef is missing or invalid");
    }
    const auto loaded = New<LoadedEventTowerStage>();
    loaded->Config = this;
    loaded->icon = co_await iconRef.LoadOrDefaultAsync();
    loaded->LoadedReward =
        co_await DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(reward);
    co_return loaded;
}

Task<Ptr<ILoadedEventMode>> EventModeTower::LoadEventModeAsync() const {
    const auto loaded = New<LoadedEventModeTower>();
    loaded->Config = this;
    loaded->Stages = co_await LoadAllAsync(stages);
    co_return loaded;
}

Task<Ptr<LoadedEvent>> EventConfigSO::LoadAsync() const {
    const auto loaded = New<LoadedEvent>();
    loaded->Config = this;
    // The loads run one after the other, and the first to fail ends the rest; the half-filled
    // LoadedEvent is then dropped. An event without a mode loads with EventMode left null.
    try {
        loaded->icon = co_await iconRef.LoadOrDefaultAsync();
        loaded->banner = co_await bannerRef.LoadOrDefaultAsync();
        loaded->MinimumTier = co_await LoadOrDefaultAsync(minimumTier);
        if (eventMode) loaded->EventMode = co_await eventMode->LoadEventModeAsync();
    } catch (const std::exception& failure) {
        throw EventConfigurationException("Failed to load EventConfigSO \"{}\": {}", Name(), failure.what());
    }
    co_return loaded;
}

}  // namespace vm
