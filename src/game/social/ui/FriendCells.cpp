/*
 * Fills the cells for friends and for incoming friend requests, and shows a timed notice when
 * somebody new sends a request. Each cell stores the data it was given, so a later tap acts on the
 * entry being shown. The notice compares every refresh of the request list with the uids seen
 * before; HandleRefresh raises it and Update takes it down.
 */
#include "game/social/ui/FriendCells.h"

#include "engine/ui/Button.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"

namespace vm {

VM_DESCRIBE(FriendCellUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameTexts, PlayerGuildText, PlayerLevelText, WeaponIcon, WeaponLevelText, TrophiesText,
              OnlineBadge, CellButton);
}

void FriendCellUIController::OnCreate() {
    // Initialize uses the assigner without a test, so OnCreate has to run before it.
    spriteAssigner = New<AsyncSpriteAssigner>();
    if (CellButton) CellButton->OnClick.Add({this, &FriendCellUIController::Clicked});
}

void FriendCellUIController::Initialize(const PlayerPresenceData& shown, ClickAction action) {
    card = shown;
    onClick = std::move(action);
    ShowPlainText(PlayerNameTexts, card.PlayerName);
    ShowPlainText(PlayerGuildText, card.PlayerGuildName);
    ShowNumber(PlayerLevelText, card.PlayerLevel);
    ShowNumber(WeaponLevelText, card.WeaponLevel);
    ShowNumber(TrophiesText, card.Trophies);
    ShowIf(OnlineBadge, card.IsOnline);
    if (card.WeaponName.empty() || !WeaponIcon) return;
    // An id with no weapon config leaves the icon as it is. The sprite loads in the background, so
    // Initialize returns without waiting for it.
    if (const Asset<WeaponSO> weapon = PlayerManager::inst->GetWeaponConfigById(card.WeaponName))
        spriteAssigner->AssignAsync(WeaponIcon, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
}

void FriendCellUIController::Clicked() {
    // Called without a test, so Initialize must have supplied an action before the cell can be
    // tapped.
    onClick(this);
}

VM_DESCRIBE(FriendRequestCellUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameTexts, GuildNameTexts, PlayerLevelText, TrophiesText);
    VM_ACTIONS(AcceptRequest, RejectRequest);
}

void FriendRequestCellUIController::Initialize(const IncomingFriendRequestData& request) {
    incomingFriendRequest = request;
    // Lets a cell that is filled again with another request be answered again.
    isAnswered = false;
    ShowPlainText(PlayerNameTexts, request.RequestorName);
    ShowPlainText(GuildNameTexts, request.RequestorGuildName);
    ShowNumber(PlayerLevelText, request.RequestorLevel);
    ShowNumber(TrophiesText, request.RequestorTrophies);
}

// A request is answered once: its row stays until the list next refreshes. A row that is drawn again before
// the answer shows in the list may send a second one, which the backend finds gone.
void FriendRequestCellUIController::AcceptRequest() {
    if (!std::exchange(isAnswered, true))
        FriendRequestManager::inst->AcceptFriendRequest(incomingFriendRequest.FriendRequestId);
}

void FriendRequestCellUIController::RejectRequest() {
    // Shares the flag with AcceptRequest, so whichever answer is tapped first is the only one
    // sent.
    if (!std::exchange(isAnswered, true))
        FriendRequestManager::inst->RejectFriendRequest(incomingFriendRequest.FriendRequestId);
}

VM_DESCRIBE(IncomingFriendRequestUIController, PCGBehaviour) {
    VM_FIELDS(AutoHideSeconds, PlayerNameTexts, OnShowInvite, OnHideInvite);
}

std::vector<std::string> IncomingFriendRequestUIController::RequestorsNow() {
    std::vector<std::string> uids;
    for (const IncomingFriendRequestData& request : FriendRequestManager::inst->GetIncomingRequests())
        uids.push_back(request.RequestorUid);
    return uids;
}

void IncomingFriendRequestUIController::OnEnable() {
    if (!FriendRequestManager::inst) return;
    FriendRequestManager::inst->OnIncomingRequestsRefresh.Add(
        {this, &IncomingFriendRequestUIController::HandleRefresh});
    requestShowing = false;
    // Requests already waiting when this is enabled count as seen and raise no notice.
    previouslySeenUids = RequestorsNow();
}

void IncomingFriendRequestUIController::OnDisable() {
    if (FriendRequestManager::inst) FriendRequestManager::inst->OnIncomingRequestsRefresh.RemoveAllOf(this);
}

void IncomingFriendRequestUIController::HandleRefresh() {
    const std::vector<IncomingFriendRequestData>& requests =
        FriendRequestManager::inst->GetIncomingRequests();
    // Finds the first request whose sender was not in the previous list. Senders are compared, not
    // request ids.
    const auto fresh = std::ranges::find_if(requests, [this](const IncomingFriendRequestData& request) {
        return std::ranges::find(previouslySeenUids, request.RequestorUid) == previouslySeenUids.end();
    });
    // Must follow the search above, or nothing would ever be fresh, and precede the return below,
    // so that requests arriving during a notice also count as seen. With A seen and A, B, C now
    // listed, B is announced and C gets no notice at the next refresh. A sender who drops off the
    // list for one refresh is new again afterwards.
    previouslySeenUids = RequestorsNow();
    if (requestShowing || fresh == requests.end()) return;
    ShowPlainText(PlayerNameTexts, fresh->RequestorName);
    OnShowInvite.Invoke();
    requestShowing = true;
    autoHideTimer = AutoHideSeconds;
}

void IncomingFriendRequestUIController::Update() {
    if (!requestShowing) return;
    // Counts down by frame time, so the notice goes on the first frame at which AutoHideSeconds
    // have passed; a value of 0 hides it at the next Update.
    autoHideTimer -= Time::Delta();
    if (autoHideTimer > 0) return;
    requestShowing = false;
    OnHideInvite.Invoke();
}

}  // namespace vm
