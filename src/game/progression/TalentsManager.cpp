/*
 * Applies talent and loadout changes to the local player data, announces some of them through
 * events and sends the matching command to the backend. Analytics and completions run from the
 * reply handler, except that marking an already seen talent completes at once. Creating a loadout
 * does not change the list first: its id comes with the reply, so the copy is added then. The
 * loadouts are shared objects, so an edit shows to everyone who got one from GetLoadoutForId or
 * GetLoadouts.
 */
#include "game/progression/TalentsManager.h"

#include "game/economy/CostsConfigSO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

/// A backend command with the code that is shown when it cannot be sent.
struct TalentCommand {
    const char* Name;
    const char* ErrorCode;
    bool IsBlocking = true;

    /// `onReply` owns what it captures: the reply may come after a new fetch has replaced the manager.
    template <class Handler>
    void Send(const Dict& parameters, Handler onReply) const {
        PlayerManager::inst->CallUpdateCommand(Name, IsBlocking, parameters, ErrorCode,
                                               Unowned(std::move(onReply)));
    }

    void SendAndLog(const Dict& parameters, std::string event, Dict details, Action onComplete = {}) const {
        // The captures are copies, so the details hold the values from the time of sending, not of
        // the reply. The event is logged before the completion runs. Renaming, equipping and
        // deleting a loadout pass no completion, which relies on an empty Action being callable.
        Send(parameters, [=] {
            AnalyticsManager::LogEvent(event, details);
            onComplete();
        });
    }
};

constexpr TalentCommand kEquip{"equipTalent", TalentsManager::kErrorCode_Equip};
constexpr TalentCommand kUpgrade{"upgradeTalent", TalentsManager::kErrorCode_Upgrade};
// The one command sent with IsBlocking false.
constexpr TalentCommand kMarkSeen{"markTalentSeen", TalentsManager::kErrorCode_MarkSeen, false};
constexpr TalentCommand kCreateLoadout{"createTalentLoadout", TalentsManager::kErrorCode_CreateLoadout};
constexpr TalentCommand kRenameLoadout{"renameTalentLoadout", TalentsManager::kErrorCode_RenameLoadout};
constexpr TalentCommand kEquipLoadout{"equipTalentLoadout", TalentsManager::kErrorCode_EquipLoadout};
constexpr TalentCommand kDeleteLoadout{"deleteTalentLoadout", TalentsManager::kErrorCode_DeleteLoadout};

std::vector<std::string> ReadSlots(const List& raw) {
    std::vector<std::string> slots;
    // An entry that is not a string becomes an empty slot instead of being dropped, because a
    // slot's index is what EquipTalent sends as ndx and later entries must not move up.
    for (const Value& entry : raw) slots.push_back(entry.IsString() ? entry.AsString() : "");
    return slots;
}

int CountFilled(const std::vector<std::string>& slots) {
    return static_cast<int>(std::ssize(slots) - std::ranges::count(slots, ""));
}

void RecordUpgrade(const TalentSO& talent, const UpgradeStep& step, int playerLevelBefore,
                   const Dict& reply) {
    // The logged level is the one in the reply, not the local one. The single transaction id in
    // source ties the costs, the level event and the XP together.
    const std::string level = std::to_string(reply["talents"][talent.Name()]["level"].AsInt());
    const ResourceSource source{PlayerManager::NewTransactionId(), "talent_level", "", talent.Name(), level};
    PlayerManager::inst->RecordUpgradeCosts(source, talent, step);
    AnalyticsManager::LogEvent(
        "talent_level", {{"trans_id", source.TransId}, {"talent", talent.Name()}, {"talent_level", level}});
    PlayerManager::inst->RecordXpEarned(source, step.XpReward, playerLevelBefore);
}

}  // namespace

TalentLoadoutData::TalentLoadoutData(std::string id, const Dict& raw)
    : ID(std::move(id)),
      Name(raw.GetString("name")),
      Offense(ReadSlots(raw.GetList(TalentSO::OFFENSE))),
      Defense(ReadSlots(raw.GetList(TalentSO::DEFENSE))) {}

// The slot lists are copied by value, so editing the new loadout later leaves its source alone.
TalentLoadoutData::TalentLoadoutData(std::string id, std::string name, const TalentLoadoutData& source)
    : ID(std::move(id)), Name(std::move(name)), Offense(source.Offense), Defense(source.Defense) {}

bool TalentLoadoutData::IsTalentEquipped(const std::string& talentName) const {
    return std::ranges::count(Offense, talentName) + std::ranges::count(Defense, talentName) > 0;
}

TalentsManager::ServerValues::ServerValues(const Dict& playerData) {
    // Player data without a loadout dictionary gives an empty list, and GetLoadoutForId then finds
    // nothing.
    if (!playerData["talentLoadouts"].IsDict()) return;
    for (const auto& [id, raw] : playerData.GetDict("talentLoadouts")) {
        TalentLoadoutDatas.push_back(New<TalentLoadoutData>(id, raw.AsDict()));
    }
}

TalentsManager::TalentsManager(const VaultmarchConfigRootSO& contentRoot, const UIConfigSO& uiConfig,
                               ServerValues serverValues)
    : playerConfig(contentRoot.player), talentLoadoutDatas(std::move(serverValues.TalentLoadoutDatas)) {
    // The gear groups are flattened in their own order, which is also the order of the titles in
    // GetEquipWeaponListForLoadout.
    for (const GearGroup& group : uiConfig.Gear)
        std::ranges::copy(group.weapons, std::back_inserter(weaponConfigList));
    if (uiConfig.LoadoutsProfanityFilter)
        loadoutsNameFilter = uiConfig.LoadoutsProfanityFilter->CreateFilter();
}

Ptr<TalentLoadoutData> TalentsManager::GetLoadoutForId(std::string_view id) const {
    const auto found = std::ranges::find(talentLoadoutDatas, id, &TalentLoadoutData::ID);
    return found == talentLoadoutDatas.end() ? nullptr : *found;
}

int TalentsManager::GetMaxLoadouts() const {
    return playerConfig->maxLoadouts;
}

LevelTalents TalentsManager::GetNumTalentSlots() const {
    return Levelling::TalentSlots(*playerConfig, PlayerManager::inst->GetPlayerLevel());
}

std::string TalentsManager::FilterLoadoutName(const std::string& name) const {
    return loadoutsNameFilter ? loadoutsNameFilter->Filter(name) : name;
}

std::vector<Asset<WeaponSO>> TalentsManager::OwnedWeaponsBoundTo(const std::string& id) const {
    std::vector<Asset<WeaponSO>> weapons = weaponConfigList;
    std::erase_if(weapons,
                  [&](const auto& weapon) { return !weapon->isOwned() || weapon->currentLoadoutId() != id; });
    return weapons;
}

bool TalentsManager::IsLoadoutEquippedOnAnyWeapon(const std::string& id) const {
    return !OwnedWeaponsBoundTo(id).empty();
}

std::string TalentsManager::GetEquipWeaponListForLoadout(const std::string& id) const {
    std::vector<std::string> titles;
    for (const Asset<WeaponSO>& weapon : OwnedWeaponsBoundTo(id)) titles.push_back(weapon->displayTitle());
    return Text::Join(titles, ", ");
}

bool TalentsManager::DoesLoadoutHaveAllSlotsFilled(const std::string& id) const {
    const Ptr<TalentLoadoutData> loadout = GetLoadoutForId(id);
    const LevelTalents open = GetNumTalentSlots();
    // With two offense slots and one defense slot open, a loadout with two and one filled passes,
    // but one with three and none does not: the categories do not make up for each other. An
    // unknown id gives false.
    return loadout && CountFilled(loadout->Offense) >= open.offense &&
           CountFilled(loadout->Defense) >= open.defense;
}

void TalentsManager::EquipTalent(const std::string& loadoutId, int slot, const Asset<TalentSO>& talent,
                                 Action onComplete) {
    const Ptr<TalentLoadoutData> loadout = GetLoadoutForId(loadoutId);
    if (!loadout) return;
    std::vector<std::string>& slots =
        talent->category == TalentSO::OFFENSE ? loadout->Offense : loadout->Defense;
    // Putting the same talent into its slot again ends here too, without events, command or
    // completion.
    if (slot < 0 || slot >= std::ssize(slots) || slots[slot] == talent->Name()) return;

    // The old name is kept for analytics, since the slot is overwritten before the command goes
    // out. The events follow the write so that listeners read the new slot.
    const std::string oldTalent = std::exchange(slots[slot], talent->Name());
    EventManager::TriggerEvent("TalentChanged");
    EventManager::TriggerEvent("PlayerStatsUpdated");
    kEquip.SendAndLog({{"loadout", loadout->ID}, {"talent", talent->Name()}, {"ndx", slot}}, "talent_equip",
                      {{"loadout_id", loadout->ID},
                       {"talent_id", talent->Name()},
                       {"talent_category", talent->category},
                       {"talent_slot", slot},
                       {"old_talent_id", oldTalent}},
                      std::move(onComplete));
}

void TalentsManager::UpgradeTalent(const Asset<CostsConfigSO>& costs, const Asset<TalentSO>& talent,
                                   Action onComplete, Callback<void(int)> onXPGrant) {
    const Ref<PlayerManager> player = PlayerManager::inst;
    const std::optional<UpgradeStep> step = Levelling::Upgrade(*costs, *talent, player->GetRawData());
    // No step means that nothing was upgraded, and the call ends without running onComplete.
    if (!step) return;
    EventManager::TriggerEvent("CurrenciesUpdated");
    // Must be read before GrantPlayerXp, which can raise the level; RecordXpEarned is given the
    // one from before.
    const int playerLevelBefore = player->GetPlayerLevel();
    player->GrantPlayerXp(step->XpReward, onXPGrant);
    EventManager::TriggerEvent("PlayerStatsUpdated");
    // The talent and the step are captured by value because this call may have returned when the
    // reply comes.
    kUpgrade.Send({{"talent", talent->Name()}}, [=](const Dict& reply) {
        RecordUpgrade(*talent, *step, playerLevelBefore, reply);
        onComplete();
    });
}

void TalentsManager::MarkTalentSeen(const Asset<TalentSO>& talent, Action onComplete) {
    if (!talent->isNew()) return onComplete();
    PlayerManager::inst->GetTalentState(talent->Name()).Set("seen", true);
    kMarkSeen.SendAndLog({{"talent", talent->Name()}}, "talent_mark_seen", {{"talent", talent->Name()}},
                         std::move(onComplete));
}

void TalentsManager::CreateLoadout(const std::string& sourceId, const std::string& name,
                                   Callback<void(std::string)> onComplete) {
    const Ptr<TalentLoadoutData> source = GetLoadoutForId(sourceId);
    if (!source) return;
    // Matched by PopNetworkWait in the reply handler. The return for an unknown source stands
    // before it, so that no wait is left open.
    ApplicationManager::inst->PushNetworkWait();
    // Sharing this keeps the manager alive until the reply, and source keeps the copied loadout
    // readable even if it is deleted meanwhile. Its slots are copied at the reply, so edits made
    // while waiting are included.
    kCreateLoadout.Send(
        {{"sourceLoadout", sourceId}, {"name", name}}, [=, self = Share(this)](const Dict& reply) {
            const std::string id = reply["loadout"].AsString();
            self->talentLoadoutDatas.push_back(New<TalentLoadoutData>(id, name, *source));
            AnalyticsManager::LogEvent(
                "talent_loadout_create",
                {{"loadout_id", id}, {"count", self->talentLoadoutDatas.size()}, {"name", name}});
            ApplicationManager::inst->PopNetworkWait();
            onComplete(id);
        });
}

void TalentsManager::RenameLoadout(const std::string& loadoutId, const std::string& name) {
    const Ptr<TalentLoadoutData> loadout = GetLoadoutForId(loadoutId);
    if (!loadout) return;
    loadout->Name = name;
    kRenameLoadout.SendAndLog({{"name", name}, {"loadout", loadoutId}}, "talent_loadout_rename",
                              {{"loadout_id", loadoutId}, {"name", name}});
}

void TalentsManager::EquipLoadout(const Asset<WeaponSO>& weapon, const std::string& loadoutId) {
    if (!GetLoadoutForId(loadoutId)) return;
    // The weapon is bound before the event below, so that listeners to PlayerStatsUpdated find the
    // new loadout.
    weapon->SetCurrentLoadoutId(loadoutId);
    kEquipLoadout.SendAndLog({{"weapon", weapon->Name()}, {"loadout", loadoutId}}, "talent_loadout_equip",
                             {{"loadout_id", loadoutId}, {"weapon", weapon->Name()}});
    EventManager::TriggerEvent("PlayerStatsUpdated");
}

void TalentsManager::DeleteLoadout(const std::string& loadoutId) {
    const Ptr<TalentLoadoutData> loadout = GetLoadoutForId(loadoutId);
    if (!loadout) return;
    // The local pointer keeps the loadout alive after it leaves the list, as its ID is still read
    // below. The count is taken after the removal: deleting one of three logs 2.
    std::erase(talentLoadoutDatas, loadout);
    kDeleteLoadout.SendAndLog({{"loadout", loadout->ID}}, "talent_loadout_delete",
                              {{"loadout_id", loadout->ID}, {"count", talentLoadoutDatas.size()}});
}

}  // namespace vm
