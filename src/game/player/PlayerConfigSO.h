#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class CosmeticSO;
class TalentSO;
class WeaponSO;

/// The player's own values at one level.
struct LevelPower {
    int damage = 0;
    int health = 0;
    int armor = 0;
    /// To reach this level from the one before.
    int xpNeeded = 0;
};

/// The talent slots that are open at one player level.
struct LevelTalents {
    int offense = 0;
    int defense = 0;
};

/// The tuning of the player's character and account. Times are seconds.
class PlayerConfigSO : public PCGSerializedAsset {
public:
    // Movement, which the client predicts.
    float radius = 0.5f;
    float runSpeed = 5;
    float dodgeMultiplier = 1.6f;
    float dodgeCooldown = 1;
    float dodgeTime = 0.5f;

    // For the match server.
    float respawnTime = 5;
    float portalDeathRespawnTime = 1;
    float pvpKillMaxRecallTime = 3;
    float agroRange = 10;
    float sightRange = 10;
    float blockChance = 0.1f;
    float blockMax = 0.8f;
    float attackRate = 0.5f;
    float maxNoTargetRange = 3;
    int xpReward = 100;
    int invadingXpReward = 50;
    float pvpIncomingDamageModifier = 1;
    float pvpOutgoingDamageModifier = 1;
    float portalImmuneTime = 2;
    float portalMoveLockTime = 1;
    float respawnMoveLockTime = 0.5f;
    float maxSpeedModifier = 1;
    float pickupTimeSmall = 5;
    float pickupTimeBig = 10;
    float pickupTimeTeam = 10;
    /// The experience that each level inside a match takes.
    std::vector<int> weaponLevelXpNeeded = std::vector<int>(10);
    std::vector<std::string> brainFilenames;

    // The account.
    int lossesPerChest = 3;
    int maxDailyRewards = 20;
    int maxFriends = 50;
    int maxLoadouts = 30;
    int minNameLength = 4;
    int maxNameLength = 13;
    /// Anchored. It is tested as the player types, so it accepts every start of a name.
    TunableString nameRegex;
    /// From level 1; the last row holds for all higher levels.
    std::vector<LevelTalents> talentSlotsByLevel;
    /// From level 1; the row count is the highest level.
    std::vector<LevelPower> levelPower;

    /// It is short enough, and matches the pattern.
    bool CanStartName(std::string_view text) const;
    bool IsValidName(std::string_view name) const;
};

/// Who a bot player is, and what it wears and wields.
class PlayerBotProfileSO : public PCGSerializedAsset {
public:
    std::string brainFilenameOverride;
    std::string botName;
    Asset<WeaponSO> weapon;
    Asset<CosmeticSO> head;
    Asset<CosmeticSO> body;
    Asset<CosmeticSO> trail;
    std::vector<Asset<TalentSO>> defenseTalents;
    std::vector<Asset<TalentSO>> offenseTalents;
};

}  // namespace vm
