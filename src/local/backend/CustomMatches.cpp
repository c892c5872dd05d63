// Who may read and write a custom match's lobby, "matches/<code>": anyone with its code reads it; its leader
// writes it, and the others only seat themselves, leave or change their own record. A leader's new lobby ends
// the one that it led before.
#include "game/social/custom/CustomMatchRules.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Parties.h"

namespace vm {
namespace {

bool MayRead(const AccessRequest& request) {
    return CustomMatchRules::IsLobbyCode(request.Id);
}

bool MayWrite(const AccessRequest& request) {
    return MayRead(request) && CustomMatchRules::MayWrite(request.Uid, request.Before, request.After);
}

void EndEarlierLobby(const AccessRequest& request) {
    Parties::EndEarlierLobby(request, "matches");
}

const TreeRule kLobbies{"matches", MayRead, MayWrite, EndEarlierLobby};

}  // namespace
}  // namespace vm
