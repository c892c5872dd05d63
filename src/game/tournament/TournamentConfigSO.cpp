/*
 * Registers the fields of the tournament's authored assets and implements what is asked of them:
 * loading a modifier's icon, checking the equipped weapon and looking definitions up. Tiers are
 * found by number; tournaments, modifiers and requirements are found by name. The lookups read the
 * config's own lists and change nothing.
 */
#include "game/tournament/TournamentConfigSO.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/RewardDefinition.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"

namespace vm {

VM_DESCRIBE(TournamentTierSO, PCGSerializedAsset) {
    VM_FIELDS(iconRef, title, idealParticipantCount, minimumParticipantCount, daysToCreateNewTournaments,
              promoteRank, demotionRank, shouldPromote, shouldDemote, hpMult, damageMult);
}

VM_DESCRIBE(TournamentModifierSO, PCGSerializedAsset) {
    VM_FIELDS(title, description, iconRef, playerEffects, playerPerks, enemyEffects, mapEffects);
}

VM_DESCRIBE(TournamentRequirementSO, PCGSerializedAsset) {
    VM_FIELDS(iconRef, title, description, weaponRequirements);
}

VM_DESCRIBE_RECORD(TournamentRewardsConfig) {
    VM_FIELDS(firstReward, secondReward, thirdReward, promoteReward, maintainReward, demoteReward);
}

VM_DESCRIBE(TournamentDaySO, PCGSerializedAsset) {
    VM_FIELDS(map, requirements, bonus, challenge);
}

VM_DESCRIBE(TournamentSO, PCGSerializedAsset) {
    VM_FIELDS(developerComment, keyArtOverrideRef, days, rewardOverrides);
}

VM_DESCRIBE_RECORD(TournamentMultipliers) {
    VM_FIELDS(hpMult, damageMult, xpMult, scoreMult);
}

VM_DESCRIBE(TournamentGlobalConfigSO, PCGSerializedAsset) {
    VM_FIELDS(replayTokenCost, matchTimeLimitSeconds, startingTokens, processingDurationSeconds, tiers,
              multipliersByRoom, tournaments, days, modifiers, requirements);
    VM_FIELDS(firstReward, secondReward, thirdReward, promoteReward, maintainReward, demoteReward,
              timedCosmeticCrowns);
}

Task<Ptr<LoadedTournamentModifier>> TournamentModifierSO::LoadAsync() const {
    const auto loaded = New<LoadedTournamentModifier>();
    // Set before the wait, because the loaded modifier reads its title, type and description
    // through Config without a null check.
    loaded->Config = this;
    loaded->icon = co_await iconRef.LoadOrDefaultAsync();
    co_return loaded;
}

// An unset list passes, while a list that is set but has no items fails, since any_of finds
// nothing in an empty range.
bool TournamentRequirementSO::IsRequirementMet() const {
    if (!weaponRequirements) return true;
    const std::string equipped = PlayerManager::inst->GetCurrentEquippedWeapon();
    return std::ranges::any_of(weaponRequirements->items, [&](const Asset<IDisplayableRewardLoadable>& item) {
        // Weapons match by asset name, and the null test passes over an empty entry instead of
        // dereferencing it.
        return item && item->name() == equipped;
    });
}

bool TournamentRewardsConfig::IsDefault() const {
    return !firstReward && !secondReward && !thirdReward && !promoteReward && !maintainReward &&
           !demoteReward;
}

// Tiers count from 1: with five authored, tier 5 gives entry 4, while 0 and 6 give none. The range
// test must come before the index, since the number comes from backend data.
Asset<TournamentTierSO> TournamentGlobalConfigSO::GetTierSOByTier(int tier) const {
    if (tier < 1 || tier > std::ssize(tiers)) return {};
    return tiers[tier - 1];
}

Asset<TournamentSO> TournamentGlobalConfigSO::GetTournamentSOByName(std::string_view name) const {
    return FindByName(tournaments, name);
}

Asset<TournamentModifierSO> TournamentGlobalConfigSO::GetModifierSOByName(std::string_view name) const {
    return FindByName(modifiers, name);
}

Asset<TournamentRequirementSO> TournamentGlobalConfigSO::GetRequirementSOByName(std::string_view name) const {
    return FindByName(requirements, name);
}

}  // namespace vm
