/*
 * Instantiates the lobby invites for parties and supplies what they ask of a party. Membership is
 * answered by PartyManager, with false when there is none; joining goes through the party panel.
 */
#include "game/social/PartyInviteManager.h"

#include "game/social/LobbyInvites.Impl.h"
#include "game/social/PartyManager.h"
#include "game/social/ui/PartyUIController.h"

namespace vm {

// The template bodies are in the Impl header, so code that includes only LobbyInvites.h links
// against these.
template class LobbyInviteManager<PartyInvites>;
template class IncomingLobbyInviteUIController<PartyInvites>;
template class LobbyInviteDeclinedUIController<PartyInvites>;

bool PartyInvites::IsInLobby() {
    return PartyManager::inst && PartyManager::inst->IsInParty();
}

bool PartyInvites::IsPlayerInLobby(const std::string& uid) {
    return PartyManager::inst && PartyManager::inst->IsPlayerInParty(uid);
}

bool PartyInvites::Join(const std::string& partyId, Action onJoined) {
    const Ref<PartyUIController> panel = PartyUIController::currentController;
    if (!panel) return false;
    panel->JoinParty(partyId, std::move(onJoined));
    // Says that the panel has taken the request; onJoined is handed on to report the join itself.
    return true;
}

VM_DESCRIBE(PartyInviteManager, PCGBehaviour) {}

VM_DESCRIBE(IncomingPartyInviteUIController, PCGBehaviour) {
    VM_FIELDS(ShouldClearInviteOnIgnore, PlayerNameTexts, OnShowInvite, OnHideInvite);
    VM_ACTIONS(AcceptInvite, IgnoreInvite, Rebuild);
}

VM_DESCRIBE(PartyInviteDeclinedUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameTexts, OnInviteDeclined);
    VM_ACTIONS(Rebuild);
}

}  // namespace vm
