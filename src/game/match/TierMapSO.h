#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class CurrencySO;
class PerkSO;
class PlayerBotProfileSO;
class Room;
class StatusEffectSO;
class TierMapSO;
class WeaponSO;

/// Why an event's match was lost.
enum class EventFailReason { TimesUp = 1, PlayerDeath = 2, TeammateDeath = 3 };

/// One room on the way through a map.
struct FlowStep {
    /// One of the map's room categories.
    std::string category;
    float damageMult = 1;
    float hpMult = 1;
    float xpMult = 1;
};

/// The rooms that a step of one category is chosen from.
struct RoomList {
    std::string category;
    std::vector<ComponentReference<Room>> roomTemplateRefs;
};

/// A map; its templates are loaded by the match.
class LoadedTierMap : public Object {
public:
    Asset<TierMapSO> Config;
};

/// A dungeon together with the mode played in it. Its address is "Design/Maps/" + its name.
class TierMapSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedTierMap> {
public:
    std::string displayName;
    /// The matchmaking pool: "solo", "map" or "trophy".
    std::string matchmakeType = "trophy";
    bool singlePlayer = false;
    int teamSize = 3;
    bool otherTeamBots = false;
    /// The second team plays with the view turned round.
    bool shouldFlipSecondTeam = false;
    bool respawnDisabled = false;
    int autoReturnHomePvpKills = 3;
    float bonusPortalProgressBuffer = 0.1f;
    /// Seconds between rooms.
    float roomDelay = 3;

    // The rules of a timed event. A limit or level of 0 is none.
    bool isEventMap = false;
    Term eventLossTip{"Event_Fail_Tip_Generic"};
    int eventTimeLimitSeconds = 0;
    int eventPlayerDeathLimit = 0;
    int eventTeamBotDeathLimit = 0;
    Asset<WeaponSO> eventWeapon;
    std::vector<Asset<PerkSO>> eventStartingPerks;
    bool shouldDelayStartingPerks = false;
    int eventPlayerLevel = 0;
    int eventWeaponLevel = 0;
    int eventTalentLevel = 0;
    bool eventIgnorePlayerRunes = false;
    int eventMatchLevel = 0;
    std::vector<Asset<PerkSO>> eventPerkChoiceOverrides;
    int eventMaxPlayerLevel = 0;
    int eventMaxWeaponLevel = 0;
    int eventMaxTalentLevel = 0;

    int tokensOnWin = 20;
    int tokensOnLoss = 10;
    Asset<CurrencySO> rewardType;
    int rewardAmount = 0;

    float mapDamageMult = 1;
    float mapHpMult = 1;
    std::vector<Asset<StatusEffectSO>> playerEffects;
    std::vector<Asset<StatusEffectSO>> playerBotEffects;
    std::vector<Asset<StatusEffectSO>> opponentEffects;
    std::vector<Asset<StatusEffectSO>> enemyEffects;
    std::vector<Asset<StatusEffectSO>> mapEffects;

    int minBotLevel = 1;
    int maxBotLevel = 1;
    int minBotWeaponLevel = 1;
    int maxBotWeaponLevel = 1;
    int minTrophy = 1;
    int maxTrophy = 1;
    std::vector<Asset<PlayerBotProfileSO>> botProfiles;
    std::vector<Asset<PlayerBotProfileSO>> team1BotProfiles;
    std::vector<Asset<PlayerBotProfileSO>> team2BotProfiles;
    std::vector<int> talentDefenseSlotLevels = std::vector<int>(4);
    std::vector<int> talentOffenseSlotLevels = std::vector<int>(4);

    AssetReference<GameObject> teamLineupTemplate;
    AssetReference<GameObject> roomStartTemplate;
    AssetReference<GameObject> roomEndTemplate;
    ComponentReference<Room> roomTransition;
    ComponentReference<Room> finalRoomTransition;
    // Wall pieces, by their length.
    AssetReference<GameObject> wallSize2;
    AssetReference<GameObject> wallSize5;
    AssetReference<GameObject> wallSize10;
    /// Its count less one is the length that both teams' progress is measured on.
    std::vector<FlowStep> mapFlow;
    std::vector<RoomList> roomCategories;

    bool isPVEOnly() const { return singlePlayer; }
    std::vector<std::string> RoomTypes() const;
    static bool NoNullRooms(const std::vector<RoomList>& lists);

    Task<Ptr<LoadedTierMap>> LoadAsync() const override;

private:
    void OnRead() override;
};

}  // namespace vm
