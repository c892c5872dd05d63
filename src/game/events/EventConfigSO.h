// A timed event: its texts and art, who may play it, and its mode, a tower of stages or a challenge of rising
// levels. The definition's name is the event's id in the schedule, in the player's records and in commands.
#pragma once

#include "engine/assets/Localization.h"
#include "engine/render/Sprite.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"
#include "game/liveops/season/LocalNotificationTexts.h"

namespace vm {

class ILoadedEventMode;
class LoadedEvent;
class LoadedEventChallengeStage;
class LoadedEventTowerStage;
class LoadedTier;
class RewardItemValueList;
class TierMapSO;
class TierSO;

/// A stage, a level or an event whose content cannot be loaded as it stands.
class EventConfigurationException : public Error {
public:
    using Error::Error;
};

enum class EventTypeType { Tower = 0, Challenge = 1 };

/// How an event is played.
class BaseEventMode : public Object, public IRuntimeLoadable<ILoadedEventMode> {
public:
    virtual EventTypeType EventType() const = 0;
    virtual Task<Ptr<ILoadedEventMode>> LoadEventModeAsync() const = 0;

    Task<Ptr<ILoadedEventMode>> LoadAsync() const override { return LoadEventModeAsync(); }
};

/// One row of a challenge: a level's difficulty and, perhaps, the milestone reward for beating it.
class EventChallengeStage : public Object, public IRuntimeLoadable<LoadedEventChallengeStage> {
public:
    /// From 1; no two rows of a challenge share one.
    int stage = 1;
    /// Read by the match server.
    float damageMult = 1;
    float hpMult = 1;
    Asset<IDisplayableRewardLoadable> reward;
    int count = 1;

    Task<Ptr<LoadedEventChallengeStage>> LoadAsync() const override;
};

/// One map played at levels from 1 to the last row's.
class EventModeChallenge : public BaseEventMode {
public:
    Asset<TierMapSO> tierMap;
    /// How many levels above the highest one beaten are open.
    int unlockDifficultyInterval = 10;
    /// By rising level.
    std::vector<Ptr<EventChallengeStage>> stages{New<EventChallengeStage>()};

    EventTypeType EventType() const override { return EventTypeType::Challenge; }
    /// The highest level; 1 without rows.
    int GetMaxDifficulty() const { return stages.empty() ? 1 : stages.back()->stage; }
    Task<Ptr<ILoadedEventMode>> LoadEventModeAsync() const override;
};

/// One floor of a tower, on a map of its own.
class EventTowerStage : public Object, public IRuntimeLoadable<LoadedEventTowerStage> {
public:
    Term title;
    Term description;
    AssetReference<const Sprite> iconRef;
    bool replayable = false;
    /// After the event's start.
    float unlockDelayHours = 0;
    Asset<TierMapSO> tierMap;
    Asset<IDisplayableRewardLoadable> reward;
    int count = 1;
    Term requirementDescription;
    /// One of these must be equipped; none asks for nothing.
    Asset<RewardItemValueList> requiredWeaponList;

    std::string DisplayTitle() const { return title.Translate(); }
    std::string DisplayDescription() const { return description.Translate(); }
    std::string DisplayRequirementDescription() const { return requirementDescription.Translate(); }
    float UnlockDelaySeconds() const { return unlockDelayHours * 60.0f * 60.0f; }
    /// Against the weapon that the player has equipped.
    bool DoesMeetEquipmentRequirements() const;
    /// The same rule for any weapon, as the backend applies it.
    bool AllowsWeapon(std::string_view weaponId) const;
    Task<Ptr<LoadedEventTowerStage>> LoadAsync() const override;
};

/// Stages played one after the other, from index 0.
class EventModeTower : public BaseEventMode {
public:
    std::vector<Ptr<EventTowerStage>> stages{New<EventTowerStage>()};

    EventTypeType EventType() const override { return EventTypeType::Tower; }
    Task<Ptr<ILoadedEventMode>> LoadEventModeAsync() const override;
};

/// A timed event.
class EventConfigSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedEvent> {
public:
    Term title;
    Term shortDescription;
    Term detailedDescription;
    /// Further panels of the event's information.
    std::vector<AssetReference<GameObject>> AdditionalDescriptionTemplates;
    AssetReference<const Sprite> iconRef;
    AssetReference<const Sprite> bannerRef;
    LocalNotificationTexts startNotif;
    bool hasStageLeaderboards = false;
    Ptr<BaseEventMode> eventMode;
    bool leaderboardUsesCounter = false;
    /// Empty or "-" keeps the leaderboard's own term.
    std::string leaderboardScoreLabel;
    /// Against the highest tier reached; none is no limit.
    Asset<TierSO> minimumTier;
    /// Higher first among events that start together.
    int displayPriority = 0;

    std::string DisplayTitle() const { return title.Translate(); }
    std::string DisplayShortDescription() const { return shortDescription.Translate(); }
    std::string DisplayDetailedDescription() const { return detailedDescription.Translate(); }
    bool HasStageLeaderboards() const { return hasStageLeaderboards; }

    Task<Ptr<LoadedEvent>> LoadAsync() const override;
};

/// What a stage of either kind pays.
class IEventRewardable {
public:
    virtual ~IEventRewardable() = default;
    virtual Ptr<ILoadedDisplayableReward> Reward() const = 0;
    virtual int RewardCount() const = 0;
};

/// A loaded tower or challenge; tell them apart by their class.
class ILoadedEventMode : public Object {};

class LoadedEventChallengeStage : public Object, public IEventRewardable {
public:
    Asset<EventChallengeStage> Config;
    Ptr<ILoadedDisplayableReward> LoadedReward;

    Ptr<ILoadedDisplayableReward> Reward() const override { return LoadedReward; }
    int RewardCount() const override { return Config->count; }
    bool HasReward() const { return static_cast<bool>(LoadedReward); }
};

class LoadedEventTowerStage : public Object, public IEventRewardable {
public:
    Asset<EventTowerStage> Config;
    Ptr<ILoadedDisplayableReward> LoadedReward;

    Asset<Sprite> Icon() const { return icon.Asset(); }
    Ptr<ILoadedDisplayableReward> Reward() const override { return LoadedReward; }
    int RewardCount() const override { return Config->count; }

private:
    friend class EventTowerStage;

    AssetHandle<const Sprite> icon;
};

class LoadedEventModeChallenge : public ILoadedEventMode {
public:
    Asset<EventModeChallenge> Config;
    std::vector<Ptr<LoadedEventChallengeStage>> Stages;

    int MaxDifficultyLevel() const { return Config->GetMaxDifficulty(); }
    int UnlockDifficultyInterval() const { return Config->unlockDifficultyInterval; }
};

class LoadedEventModeTower : public ILoadedEventMode {
public:
    Asset<EventModeTower> Config;
    std::vector<Ptr<LoadedEventTowerStage>> Stages;
};

/// An event with its pictures, minimum tier and stages in memory.
class LoadedEvent : public Object {
public:
    Asset<EventConfigSO> Config;
    Ptr<LoadedTier> MinimumTier;
    Ptr<ILoadedEventMode> EventMode;

    std::string DisplayTitle() const { return Config->DisplayTitle(); }
    std::string DisplayShortDescription() const { return Config->DisplayShortDescription(); }
    std::string DisplayDetailedDescription() const { return Config->DisplayDetailedDescription(); }
    Asset<Sprite> Icon() const { return icon.Asset(); }
    Asset<Sprite> Banner() const { return banner.Asset(); }

private:
    friend class EventConfigSO;

    AssetHandle<const Sprite> icon;
    AssetHandle<const Sprite> banner;
};

}  // namespace vm
