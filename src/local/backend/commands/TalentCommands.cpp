/*
 * Handles talents and the loadouts that hold them. Loadouts are kept on the player by id, and a
 * weapon's state names its loadout by that id under "talents". The small lookup helpers refuse
 * unknown input and hand back the stored loadout itself, so the commands change it in place.
 */
#include "core/Text.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/ProfanityFilterSO.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

constexpr int kLongestLoadoutName = 24;
constexpr int kLoadoutIdLength = 8;

Dict Loadouts(const CommandCall& call) {
    return call.Player().GetDict("talentLoadouts");
}

// The key lets a command read the id from another request field, as CreateLoadout does with
// "sourceLoadout". An id that is not stored yields no Dict and is refused.
Dict RequestedLoadout(const CommandCall& call, std::string_view key = "loadout") {
    const Value loadout = Loadouts(call)[call.Request[key].AsString()];
    Require(loadout.IsDict(), "Unknown loadout");
    return loadout.AsDict();
}

/// Stored with its profanity masked, as the client shows it.
std::string RequestedName(const CommandCall& call) {
    const std::string name = call.Request["name"].AsString();
    // The length is checked on the name as typed, before masking: 24 passes, 25 is refused.
    Require(!name.empty() && Text::Length(name) <= kLongestLoadoutName, "That name does not fit");
    const Asset<ProfanityFilterSO> filter =
        Assets::Get<const UIConfigSO>(UIConfigSO::kAddress)->LoadoutsProfanityFilter;
    return filter ? filter->CreateFilter()->Filter(name) : name;
}

Asset<TalentSO> RequestedTalent(const CommandCall& call) {
    return Requested(ContentRoot().talents, call.Request["talent"]);
}

Dict EquipTalent(CommandCall& call) {
    const Asset<TalentSO> talent = RequestedTalent(call);
    Require(Levelling::IsOwned(*talent, call.Player()), "That talent is not owned");

    // How many slots are open depends on the player's level and the talent's category. With 2
    // open, slots 0 and 1 pass; with none open, every slot is refused.
    const LevelTalents open = Levelling::TalentSlots(*ContentRoot().player, call.Player().GetInt("level"));
    const int openSlots = talent->category == TalentSO::OFFENSE ? open.offense : open.defense;
    const int slot = RequireWhole(call.Request["ndx"], 0, openSlots - 1, "That slot is locked");
    // The category comes from the talent's own content and picks the list, so a request cannot
    // place a talent in the other category's slots.
    RequestedLoadout(call).GetList(talent->category).Set(slot, talent->Name());
    return {};
}

Dict UpgradeTalent(CommandCall& call) {
    return UpgradeItem(call.Player(), *RequestedTalent(call));
}

/// This may overtake the command that grants the talent, so a talent that is not there is no fault.
Dict MarkTalentSeen(CommandCall& call) {
    Levelling::StateOf(*RequestedTalent(call), call.Player()).Set("seen", true);
    return {};
}

Dict CreateLoadout(CommandCall& call) {
    // Cloned so that renaming or editing the new loadout leaves its source untouched.
    const Dict loadout = RequestedLoadout(call, "sourceLoadout").Clone();
    // Counted before the new one is added: with a maximum of 5, a player who has 4 may create one
    // and a player who has 5 may not.
    Require(Loadouts(call).Count() < ContentRoot().player->maxLoadouts, "There are too many loadouts");
    loadout.Set("name", RequestedName(call));
    const std::string id = call.Db.NewId(kLoadoutIdLength);
    Loadouts(call).Set(id, loadout);
    return {{"loadout", id}};
}

Dict RenameLoadout(CommandCall& call) {
    RequestedLoadout(call).Set("name", RequestedName(call));
    return {};
}

Dict EquipLoadout(CommandCall& call) {
    // Called only for its check that the loadout exists; the result is not needed.
    RequestedLoadout(call);
    const Asset<WeaponSO> weapon = Requested(ContentRoot().weapons, call.Request["weapon"]);
    Require(Levelling::IsOwned(*weapon, call.Player()), "That weapon is not owned");
    // Stores the id, not a copy, so later edits to the loadout reach this weapon, and several
    // weapons may share one.
    Levelling::StateOf(*weapon, call.Player()).Set("talents", call.Request["loadout"]);
    return {};
}

Dict DeleteLoadout(CommandCall& call) {
    RequestedLoadout(call);
    const std::string id = call.Request.GetString("loadout");
    // Refuses while a weapon still names this id, which would otherwise point at a loadout that is
    // gone.
    for (const auto& [name, state] : call.Player().GetDict("weapons")) {
        Require(state["talents"] != id, "A weapon uses that loadout");
    }
    Loadouts(call).Remove(id);
    return {};
}

const CommandSet kCommands{{"equipTalent", EquipTalent},           {"upgradeTalent", UpgradeTalent},
                           {"markTalentSeen", MarkTalentSeen},     {"createTalentLoadout", CreateLoadout},
                           {"renameTalentLoadout", RenameLoadout}, {"equipTalentLoadout", EquipLoadout},
                           {"deleteTalentLoadout", DeleteLoadout}};

}  // namespace
}  // namespace vm
