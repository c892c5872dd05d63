/*
 * Names the fields of the player tuning, level row and bot profile types for the describe macros,
 * and holds the two name checks. CanStartName tests what can still grow into a name, and
 * IsValidName adds the lower length bound for a finished one.
 */
#include "game/player/PlayerConfigSO.h"

#include "core/Pattern.h"
#include "core/Text.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {

VM_DESCRIBE_RECORD(LevelPower) {
    VM_FIELDS(damage, health, armor, xpNeeded);
}

VM_DESCRIBE_RECORD(LevelTalents) {
    VM_FIELDS(offense, defense);
}

VM_DESCRIBE(PlayerConfigSO, PCGSerializedAsset) {
    VM_FIELDS(radius, runSpeed, dodgeMultiplier, dodgeCooldown, dodgeTime);
    VM_FIELDS(respawnTime, portalDeathRespawnTime, pvpKillMaxRecallTime, agroRange, sightRange, blockChance,
              blockMax, attackRate, maxNoTargetRange, xpReward, invadingXpReward, pvpIncomingDamageModifier,
              pvpOutgoingDamageModifier, portalImmuneTime, portalMoveLockTime, respawnMoveLockTime,
              maxSpeedModifier, pickupTimeSmall, pickupTimeBig, pickupTimeTeam, weaponLevelXpNeeded,
              brainFilenames);
    VM_FIELDS(lossesPerChest, maxDailyRewards, maxFriends, maxLoadouts, minNameLength, maxNameLength,
              nameRegex, talentSlotsByLevel, levelPower);
}

bool PlayerConfigSO::CanStartName(std::string_view text) const {
    // The length is tested first, so text above maxNameLength does not reach the pattern.
    return Text::Length(text) <= maxNameLength && Pattern(nameRegex.Get()).IsMatch(text);
}

bool PlayerConfigSO::IsValidName(std::string_view name) const {
    // Both bounds are inclusive. With the defaults 4 and 13, a three-character text can pass
    // CanStartName but fails here.
    return Text::Length(name) >= minNameLength && CanStartName(name);
}

VM_DESCRIBE(PlayerBotProfileSO, PCGSerializedAsset) {
    VM_FIELDS(brainFilenameOverride, botName, weapon, head, body, trail, defenseTalents, offenseTalents);
}

}  // namespace vm
