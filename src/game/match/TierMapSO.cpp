/*
 * Checks a map as soon as it has been read and ties its fields to the serializer. OnRead turns
 * down room categories with empty references and flow steps that name no category, so each step of
 * a map that passes has a category to draw from. LoadAsync wraps the asset in a LoadedTierMap.
 */
#include "game/match/TierMapSO.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/CurrencySO.h"
#include "game/match/Room.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {

VM_DESCRIBE_RECORD(FlowStep) {
    VM_FIELDS(category, damageMult, hpMult, xpMult);
}

VM_DESCRIBE_RECORD(RoomList) {
    VM_FIELDS(category, roomTemplateRefs);
}

VM_DESCRIBE(TierMapSO, PCGSerializedAsset) {
    VM_FIELDS(displayName, matchmakeType, singlePlayer, teamSize, otherTeamBots, shouldFlipSecondTeam,
              respawnDisabled, autoReturnHomePvpKills, bonusPortalProgressBuffer, roomDelay);
    VM_FIELDS(isEventMap, eventLossTip, eventTimeLimitSeconds, eventPlayerDeathLimit, eventTeamBotDeathLimit,
              eventWeapon, eventStartingPerks, shouldDelayStartingPerks, eventPlayerLevel, eventWeaponLevel,
              eventTalentLevel, eventIgnorePlayerRunes, eventMatchLevel, eventPerkChoiceOverrides,
              eventMaxPlayerLevel, eventMaxWeaponLevel, eventMaxTalentLevel);
    VM_FIELDS(tokensOnWin, tokensOnLoss, rewardType, rewardAmount);
    VM_FIELDS(mapDamageMult, mapHpMult, playerEffects, playerBotEffects, opponentEffects, enemyEffects,
              mapEffects);
    VM_FIELDS(minBotLevel, maxBotLevel, minBotWeaponLevel, maxBotWeaponLevel, minTrophy, maxTrophy,
              botProfiles, team1BotProfiles, team2BotProfiles, talentDefenseSlotLevels,
              talentOffenseSlotLevels);
    VM_FIELDS(teamLineupTemplate, roomStartTemplate, roomEndTemplate, roomTransition, finalRoomTransition,
              wallSize2, wallSize5, wallSize10, mapFlow, roomCategories);
}

// Throws at the first problem. An empty mapFlow passes, since there is no step to check.
void TierMapSO::OnRead() {
    if (!NoNullRooms(roomCategories)) throw Error("a room category lists an empty room");
    const std::vector<std::string> types = RoomTypes();
    for (const FlowStep& step : mapFlow) {
        // Names are compared exactly: with the categories "start" and "boss", a step "Boss"
        // throws. A category listed twice passes, as one match is enough.
        if (std::ranges::count(types, step.category) == 0)
            throw Error("no room category \"{}\"", step.category);
    }
}

std::vector<std::string> TierMapSO::RoomTypes() const {
    std::vector<std::string> types;
    for (const RoomList& list : roomCategories) types.push_back(list.category);
    return types;
}

// A category without rooms passes, because any_of over nothing is false; a null or invalid
// reference inside a list is what fails.
bool TierMapSO::NoNullRooms(const std::vector<RoomList>& lists) {
    return std::ranges::none_of(lists, [](const RoomList& list) {
        return std::ranges::any_of(list.roomTemplateRefs, &ComponentReference<Room>::IsNullOrInvalid);
    });
}

// Awaits nothing and loads no template; the templates stay references in the asset.
Task<Ptr<LoadedTierMap>> TierMapSO::LoadAsync() const {
    const auto loaded = New<LoadedTierMap>();
    loaded->Config = this;
    co_return loaded;
}

}  // namespace vm
