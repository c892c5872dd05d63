/*
 * Supplies the custom match's side of the shared lobby invites: whether the player or another is
 * in the lobby, and how to join one. The invite logic itself comes from the templates, which are
 * instantiated here for this kind of lobby.
 */
#include "game/social/custom/CustomMatchInviteManager.h"

#include "game/social/LobbyInvites.Impl.h"
#include "game/social/custom/CustomMatchManager.h"
#include "game/social/custom/ui/CustomMatchUIController.h"

namespace vm {

// The template bodies come in through the Impl header, and these lines generate them in this one
// place. Another templated class for custom matches needs its own line here.
template class LobbyInviteManager<CustomMatchInvites>;
template class IncomingLobbyInviteUIController<CustomMatchInvites>;
template class LobbyInviteDeclinedUIController<CustomMatchInvites>;

bool CustomMatchInvites::IsInLobby() {
    return CustomMatchManager::inst && CustomMatchManager::inst->IsInCustomMatch();
}

bool CustomMatchInvites::IsPlayerInLobby(const std::string& uid) {
    return CustomMatchManager::inst && CustomMatchManager::inst->IsPlayerInCustomMatch(uid);
}

bool CustomMatchInvites::Join(const std::string& customMatchId, Action onJoined) {
    const Ref<CustomMatchUIController> screen = CustomMatchUIController::currentController;
    // False tells the caller that no join was begun and onJoined will not run.
    if (!screen) return false;
    screen->JoinCustomMatch(customMatchId, std::move(onJoined));
    return true;
}

VM_DESCRIBE(CustomMatchInviteManager, PCGBehaviour) {}

VM_DESCRIBE(IncomingCustomMatchInviteUIController, PCGBehaviour) {
    VM_FIELDS(ShouldClearInviteOnIgnore, PlayerNameTexts, OnShowInvite, OnHideInvite);
    VM_ACTIONS(AcceptInvite, IgnoreInvite, Rebuild);
}

VM_DESCRIBE(CustomMatchInviteDeclinedUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameTexts, OnInviteDeclined);
    VM_ACTIONS(Rebuild);
}

}  // namespace vm
