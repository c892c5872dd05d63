// The authored side of the weekly tournament. The backend picks the tier, days, modifiers, requirements and
// rewards of each group and sends their names; the client looks them up here to show them.
#pragma once

#include "engine/assets/Localization.h"
#include "engine/render/Sprite.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class LoadedTournamentModifier;
class PerkSO;
class RewardItemValueList;
class RewardSO;
class StatusEffectSO;
class TierMapSO;
class TimedCosmeticSO;

/// One league of the tournament: its badge, and the ranks that move a player up or down.
class TournamentTierSO : public PCGSerializedAsset {
public:
    AssetReference<const Sprite> iconRef;
    Term title;
    int idealParticipantCount = 30;
    int minimumParticipantCount = 10;
    float daysToCreateNewTournaments = 1;
    /// The last rank that is promoted.
    int promoteRank = 5;
    /// The first rank that is demoted.
    int demotionRank = 25;
    bool shouldPromote = true;
    bool shouldDemote = true;
    float hpMult = 1;
    float damageMult = 1;

    std::string Title() const { return title.Translate(); }
    const AssetReference<const Sprite>& IconRef() const { return iconRef; }
};

/// A bonus or a challenge that changes a day's match.
class TournamentModifierSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedTournamentModifier> {
public:
    static constexpr const char* kType = "TournamentModifier";

    Term title;
    Term description;
    AssetReference<const Sprite> iconRef;
    std::vector<Asset<StatusEffectSO>> playerEffects;
    std::vector<Asset<PerkSO>> playerPerks;
    std::vector<Asset<StatusEffectSO>> enemyEffects;
    std::vector<Asset<StatusEffectSO>> mapEffects;

    std::string displayTitle() const { return title.Translate(); }
    std::string displayDescription() const { return description.Translate(); }
    std::string displayType() const { return kType; }
    std::string analyticsType() const { return kType; }

    /// A modifier without an icon, or whose icon fails to load, loads without one.
    Task<Ptr<LoadedTournamentModifier>> LoadAsync() const override;
};

/// A modifier with its icon loaded. The icon goes with it.
class LoadedTournamentModifier : public Object, public IDisplayableItem {
public:
    Asset<TournamentModifierSO> Config;

    void Dispose() { icon = {}; }
    Asset<Sprite> displayIcon() const override { return icon.Asset(); }
    Asset<Sprite> displayIconReward() const override { return {}; }
    std::string displayTitle() const override { return Config->displayTitle(); }
    std::string displayType() const override { return Config->displayType(); }
    std::string displayDescription() const override { return Config->displayDescription(); }
    std::string analyticsType() const { return Config->analyticsType(); }

private:
    friend class TournamentModifierSO;

    AssetHandle<const Sprite> icon;
};

/// What a day asks the player to bring: one of some weapons.
class TournamentRequirementSO : public PCGSerializedAsset {
public:
    AssetReference<const Sprite> iconRef;
    Term title;
    Term description;
    /// None: any weapon will do.
    Asset<RewardItemValueList> weaponRequirements;

    std::string Title() const { return title.Translate(); }
    std::string Description() const { return description.Translate(); }
    const AssetReference<const Sprite>& IconRef() const { return iconRef; }
    /// Against the weapon that the player has equipped.
    bool IsRequirementMet() const;
};

/// The chests of the six rank bands.
struct TournamentRewardsConfig {
    Asset<RewardSO> firstReward, secondReward, thirdReward, promoteReward, maintainReward, demoteReward;

    /// None of the six is set.
    bool IsDefault() const;
};

/// One day of a tournament as the backend builds it.
class TournamentDaySO : public PCGSerializedAsset {
public:
    Asset<TierMapSO> map;
    std::vector<Asset<TournamentRequirementSO>> requirements;
    Asset<TournamentModifierSO> bonus;
    Asset<TournamentModifierSO> challenge;
};

/// A named week of days, with its own key art.
class TournamentSO : public PCGSerializedAsset {
public:
    std::string developerComment;
    AssetReference<const Sprite> keyArtOverrideRef;
    std::vector<Asset<TournamentDaySO>> days;
    TournamentRewardsConfig rewardOverrides;
};

/// How hard the monsters of each room of a tournament match are.
struct TournamentMultipliers {
    float hpMult = 1;
    float damageMult = 1;
    float xpMult = 1;
    float scoreMult = 1;
};

/// The settings of the weekly tournament and every definition that an instance may name.
class TournamentGlobalConfigSO : public PCGSerializedAsset {
public:
    int replayTokenCost = 1;
    int matchTimeLimitSeconds = 240;
    int startingTokens = 5;
    int processingDurationSeconds = 300;
    /// Tier N is entry N - 1.
    std::vector<Asset<TournamentTierSO>> tiers;
    std::vector<TournamentMultipliers> multipliersByRoom;
    std::vector<Asset<TournamentSO>> tournaments;
    std::vector<Asset<TournamentDaySO>> days;
    std::vector<Asset<TournamentModifierSO>> modifiers;
    std::vector<Asset<TournamentRequirementSO>> requirements;
    Asset<RewardSO> firstReward, secondReward, thirdReward, promoteReward, maintainReward, demoteReward;
    std::vector<Asset<TimedCosmeticSO>> timedCosmeticCrowns;

    /// None outside the authored tiers.
    Asset<TournamentTierSO> GetTierSOByTier(int tier) const;
    Asset<TournamentSO> GetTournamentSOByName(std::string_view name) const;
    Asset<TournamentModifierSO> GetModifierSOByName(std::string_view name) const;
    Asset<TournamentRequirementSO> GetRequirementSOByName(std::string_view name) const;
};

}  // namespace vm
