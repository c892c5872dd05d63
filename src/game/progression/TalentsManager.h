// Every change is made locally first and then sent. Nothing is rolled back: a refused command reloads the
// game. A command on a loadout that does not exist changes nothing and sends nothing.
#pragma once

#include "core/Callback.h"
#include "core/Value.h"
#include "game/social/guilds/ProfanityFilterSO.h"

namespace vm {

class CostsConfigSO;
class PlayerConfigSO;
class TalentSO;
class UIConfigSO;
class VaultmarchConfigRootSO;
class WeaponSO;
struct LevelTalents;

/// A named set of talent slots. A slot holds a talent's name, or "" when it is empty.
struct TalentLoadoutData {
    TalentLoadoutData(std::string id, const Dict& raw);
    TalentLoadoutData(std::string id, std::string name, const TalentLoadoutData& source);

    bool IsTalentEquipped(const std::string& talentName) const;

    std::string ID;
    std::string Name;
    std::vector<std::string> Offense;
    std::vector<std::string> Defense;
};

/// Keeps the player's talent loadouts and carries out every change to talents.
class TalentsManager : public Object {
public:
    static constexpr const char* kErrorCode_Equip = "T01";
    static constexpr const char* kErrorCode_Upgrade = "T02";
    static constexpr const char* kErrorCode_MarkSeen = "T03";
    static constexpr const char* kErrorCode_CreateLoadout = "T04";
    static constexpr const char* kErrorCode_RenameLoadout = "T05";
    static constexpr const char* kErrorCode_EquipLoadout = "T06";
    static constexpr const char* kErrorCode_DeleteLoadout = "T07";

    /// What the player document says of loadouts.
    struct ServerValues {
        explicit ServerValues(const Dict& playerData);

        std::vector<Ptr<TalentLoadoutData>> TalentLoadoutDatas;
    };

    TalentsManager(const VaultmarchConfigRootSO& contentRoot, const UIConfigSO& uiConfig,
                   ServerValues serverValues);

    /// None for an unknown id.
    Ptr<TalentLoadoutData> GetLoadoutForId(std::string_view id) const;
    std::vector<Ptr<TalentLoadoutData>> GetLoadouts() const { return talentLoadoutDatas; }
    int GetMaxLoadouts() const;
    /// Those that are open at the player's level.
    LevelTalents GetNumTalentSlots() const;
    std::string FilterLoadoutName(const std::string& name) const;
    bool IsLoadoutEquippedOnAnyWeapon(const std::string& id) const;
    /// The titles of the owned weapons that are bound to it, joined by commas.
    std::string GetEquipWeaponListForLoadout(const std::string& id) const;
    bool DoesLoadoutHaveAllSlotsFilled(const std::string& id) const;

    // A completion runs on the reply, and not at all when there was nothing to change.
    void EquipTalent(const std::string& loadoutId, int slot, const Asset<TalentSO>& talent,
                     Action onComplete);
    void UpgradeTalent(const Asset<CostsConfigSO>& costs, const Asset<TalentSO>& talent, Action onComplete,
                       Callback<void(int)> onXPGrant);
    /// Completes at once for a talent that was seen before.
    void MarkTalentSeen(const Asset<TalentSO>& talent, Action onComplete);
    /// The copy exists, with the id that the backend gives it, only from the reply on.
    void CreateLoadout(const std::string& sourceId, const std::string& name,
                       Callback<void(std::string)> onComplete);
    void RenameLoadout(const std::string& loadoutId, const std::string& name);
    void EquipLoadout(const Asset<WeaponSO>& weapon, const std::string& loadoutId);
    void DeleteLoadout(const std::string& loadoutId);

private:
    std::vector<Asset<WeaponSO>> OwnedWeaponsBoundTo(const std::string& id) const;

    Asset<PlayerConfigSO> playerConfig;
    std::vector<Asset<WeaponSO>> weaponConfigList;
    std::vector<Ptr<TalentLoadoutData>> talentLoadoutDatas;
    Ptr<ProfanityFilterSO::ProfanityFilter> loadoutsNameFilter;
};

}  // namespace vm
