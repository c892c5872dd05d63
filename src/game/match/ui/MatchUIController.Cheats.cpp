/*
 * Turns the debug actions of the match screen into requests to the network controller, and changes
 * no state of the screen itself. Starting and ending a match have calls of their own, simple
 * cheats go out as a command name, and the perk cheats share one helper that adds a rarity. The
 * network controller must exist before any of these is called, as none of them checks for it.
 */
#include "game/match/ui/MatchUIController.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {
namespace {

void ForcePerkRarity(PerkRarities rarity) {
    // The rarity travels as the enum's number, so renumbering PerkRarities would change what these
    // cheats ask for.
    RaidNetworkController::inst->CheatCommandGeneric(
        Dict{{"command", "forceperkrarity"}, {"rarity", static_cast<int>(rarity)}});
}

}  // namespace

void MatchUIController::ForceStartMatch() {
    RaidNetworkController::inst->ForceStartMatch();
}

void MatchUIController::ForceStartMatchWithBots() {
    RaidNetworkController::inst->ForceStartMatchWithBots();
}

void MatchUIController::CheatInvincible() {
    RaidNetworkController::inst->CheatCommand("invincible");
}

void MatchUIController::CheatNextLevel() {
    RaidNetworkController::inst->CheatCommand("nextlevel");
}

void MatchUIController::CheatMaxLevel() {
    RaidNetworkController::inst->CheatCommand("maxlevel");
}

void MatchUIController::CheatPortal() {
    RaidNetworkController::inst->CheatCommand("portal");
}

void MatchUIController::CheatMaxDamage() {
    // The string is what goes out, so renaming a method here leaves its command unchanged.
    RaidNetworkController::inst->CheatCommand("damage");
}

void MatchUIController::CheatForceCommonPerks() {
    ForcePerkRarity(PerkRarities::Common);
}

void MatchUIController::CheatForceUncommonPerks() {
    ForcePerkRarity(PerkRarities::Uncommon);
}

void MatchUIController::CheatForceRarePerks() {
    ForcePerkRarity(PerkRarities::Rare);
}

void MatchUIController::CheatForceEpicPerks() {
    ForcePerkRarity(PerkRarities::Epic);
}

void MatchUIController::CheatForceLegendaryPerks() {
    ForcePerkRarity(PerkRarities::Legendary);
}

void MatchUIController::ForceWinMatch() {
    RaidNetworkController::inst->ForceWinMatch();
}

void MatchUIController::ForceLoseMatch() {
    RaidNetworkController::inst->ForceLoseMatch();
}

void MatchUIController::ForceTieMatch() {
    RaidNetworkController::inst->ForceTieMatch();
}

void MatchUIController::ConcludeMatch() {
    RaidNetworkController::inst->ConcludeMatch();
}

}  // namespace vm
