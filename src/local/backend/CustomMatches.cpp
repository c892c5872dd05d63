// Who may read and write a custom match's lobby, "matches/<code>": anyone with its code reads it; its leader
// writes it, and the others only seat themselves, leave or change their own record.
#include "game/social/custom/CustomMatchRules.h"
#include "local/backend/AccessRules.h"

namespace vm {
namespace {

bool MayRead(const AccessRequest& request) {
    return CustomMatchRules::IsLobbyCode(request.Id);
}

bool MayWrite(const AccessRequest& request) {
    return MayRead(request) && CustomMatchRules::MayWrite(request.Uid, request.Before, request.After);
}

const TreeRule kLobbies{"matches", MayRead, MayWrite};

}  // namespace
}  // namespace vm
