/*
 * Keeps two local lists of friend requests in step with the backend's documents and sends the
 * commands that create, accept or reject a request. The two listeners start once
 * "PlayerInitialized" has come and a uid is known; pause, quit and destruction stop them, and a
 * resume starts them again. A snapshot replaces its whole list and then raises that list's refresh
 * signal. Sending puts a provisional entry into the outgoing list at once, which lasts until the
 * next outgoing snapshot or a reply that refuses the request.
 */
#include "game/social/FriendRequestManager.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"
#include "game/social/SocialPresenceManager.h"
#include "online/Documents.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

constexpr const char* kPlayerInitialized = "PlayerInitialized";
constexpr const char* kRequests = "friend_requests";

/// A pending server timestamp reads as absent.
std::optional<DateTime> TimeOf(const Dict& request, std::string_view key) {
    // The callers choose what absence means: the incoming list takes the present time, the
    // outgoing list the minimum, which reads as still open.
    const Value& time = request[key];
    return time.IsTimestamp() ? std::optional(time.AsDateTime()) : std::nullopt;
}

}  // namespace

bool OutgoingFriendRequestData::HasRejectionExpired() const {
    // Without this test the minimum plus a week would lie far in the past, and an open request
    // would count as expired.
    if (RejectionTime == DateTime{}) return false;
    // 168 hours times 3600 is 604800 seconds, so a request answered on the 1st at noon stops
    // blocking just after noon on the 8th.
    return Time::UtcNow() > RejectionTime.AddSeconds(kRequestRejectionHours * 3600.0);
}

VM_DESCRIBE(FriendRequestManager, PCGBehaviour) {}

void FriendRequestManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void FriendRequestManager::OnEnable() {
    EventManager::StartListening(kPlayerInitialized, {this, &FriendRequestManager::HandlePlayerInitialized});
}

void FriendRequestManager::OnDisable() {
    if (EventManager::instance())
        EventManager::StopListening(kPlayerInitialized,
                                    {this, &FriendRequestManager::HandlePlayerInitialized});
}

void FriendRequestManager::OnDestroy() {
    StopListeners();
}

void FriendRequestManager::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListeners();
    // A resume before the player is initialized does nothing, because StartListeners asks
    // MayListen first.
    StartListeners();
}

void FriendRequestManager::OnApplicationQuit() {
    StopListeners();
}

void FriendRequestManager::HandlePlayerInitialized() {
    // Stays set from here on, so a later resume needs no second event to listen again.
    isOkToListen = true;
    StartListeners();
}

bool FriendRequestManager::MayListen() const {
    return isOkToListen && PlayerManager::inst && !PlayerManager::inst->GetUID().empty();
}

void FriendRequestManager::StartListeners() {
    if (!MayListen()) return;
    const std::string uid = PlayerManager::inst->GetUID();
    // A listener that already runs is kept, so the event and a resume may both call this without
    // listening twice. The restart after a pause relies on Stop leaving the subscription empty.
    if (!incomingRequestListener) {
        // "tp" holds the uid of the player asked and "rp" that of the one who asks, so the two
        // queries see the same documents from opposite ends.
        incomingRequestListener = Documents::Listen(DocumentQuery::WhereEqual(kRequests, "tp", uid),
                                                    {this, &FriendRequestManager::HandleIncoming});
    }
    if (!outgoingRequestListener) {
        outgoingRequestListener = Documents::Listen(DocumentQuery::WhereEqual(kRequests, "rp", uid),
                                                    {this, &FriendRequestManager::HandleOutgoing});
    }
}

void FriendRequestManager::StopListeners() {
    incomingRequestListener.Stop();
    outgoingRequestListener.Stop();
}

void FriendRequestManager::HandleIncoming(const std::vector<DocumentSnapshot>& requests) {
    incomingFriendRequests.clear();
    for (const DocumentSnapshot& request : requests) {
        const Dict& data = request.Data;
        // A request with "ut" has been answered and no longer belongs among the incoming ones.
        // HandleOutgoing keeps such requests, as their time is what blocks a new one.
        if (data.GetString("tp").empty() || data.Contains("ut")) continue;
        incomingFriendRequests.push_back({.FriendRequestId = request.Id,
                                          .RequestorUid = data.GetString("rp"),
                                          .RequestorName = data.GetString("rn"),
                                          .RequestorGuildId = data.GetString("rg"),
                                          .RequestorGuildName = data.GetString("rgn"),
                                          .RequestorTrophies = data.GetInt("rt"),
                                          .RequestorLevel = data.GetInt("rl"),
                                          .TargetUid = data.GetString("tp"),
                                          .InviteTime = TimeOf(data, "ct").value_or(Time::UtcNow())});
    }
    OnIncomingRequestsRefresh.Invoke();
}

void FriendRequestManager::HandleOutgoing(const std::vector<DocumentSnapshot>& requests) {
    // This drops the provisional entries of SendFriendRequest too; a request that the backend has
    // written comes back here under its document's id.
    outgoingFriendRequests.clear();
    for (const DocumentSnapshot& request : requests) {
        const std::string target = request.Data.GetString("tp");
        if (target.empty()) continue;
        // While "ut" has no readable time the entry gets the minimum and goes on blocking.
        outgoingFriendRequests.push_back({.FriendRequestId = request.Id,
                                          .TargetUid = target,
                                          .RejectionTime = TimeOf(request.Data, "ut").value_or(DateTime{})});
    }
    OnOutgoingRequestsRefresh.Invoke();
}

bool FriendRequestManager::CanSendFriendRequest(std::string_view playerId) const {
    // One blocking entry is enough. If the player's request was answered 100 hours ago the result
    // is false; at 169 hours that entry no longer counts.
    return std::ranges::none_of(outgoingFriendRequests, [&](const OutgoingFriendRequestData& request) {
        return request.TargetUid == playerId && !request.HasRejectionExpired();
    });
}

// This does not ask CanSendFriendRequest, so a caller that wants the block respected must ask it
// first.
void FriendRequestManager::SendFriendRequest(const std::string& playerId, Action onComplete) {
    if (SocialPresenceManager::inst && SocialPresenceManager::inst->HasMaxFriends())
        return ApplicationManager::inst->ShowSimpleError(TryGetTranslation("friends_list_full_label"));
    // Makes CanSendFriendRequest refuse this player before the backend has replied. The player's
    // id stands in as request id, which is how HandleSendReply finds the entry again.
    outgoingFriendRequests.push_back({.FriendRequestId = playerId, .TargetUid = playerId});
    PlayerManager::inst->CallUpdateCommand(
        "friendRequestGenerate", false, {{"targetId", playerId}}, kErrorCode_FriendRequestGenerate,
        {this, [this, playerId](const Dict& reply) { HandleSendReply(playerId, reply); }});
    onComplete();
}

void FriendRequestManager::HandleSendReply(const std::string& playerId, const Dict& reply) {
    // Both ids must match, so only the provisional entry goes. For player "abc" that is the pair
    // "abc", "abc"; an entry from a snapshot, say "r1", "abc", stays. If a snapshot has already
    // replaced the list, nothing is erased.
    const auto dropOptimistic = [&] {
        std::erase_if(outgoingFriendRequests, [&](const OutgoingFriendRequestData& request) {
            return request.FriendRequestId == playerId && request.TargetUid == playerId;
        });
    };
    if (reply.Contains("listFull")) {
        dropOptimistic();
        ApplicationManager::inst->ShowSimpleError(TryGetTranslation("friends_list_full_label_2"));
    } else if (reply.Contains("incomingMax")) {
        dropOptimistic();
        ApplicationManager::inst->ShowSimpleError(TryGetTranslation("Friend_Max_Incoming MESSAGE"));
    } else {
        AnalyticsManager::LogEvent("friend_request_sent", {{"targetId", playerId}});
    }
    // The party panel redraws its friend buttons.
    if (PartyManager::inst && PartyManager::inst->IsInParty()) PartyManager::inst->ForceUpdate();
}

// The local list is not edited here; the request leaves it when the listener delivers a snapshot
// without it or with "ut" set.
void FriendRequestManager::AcceptFriendRequest(const std::string& requestId) {
    PlayerManager::inst->CallUpdateCommand(
        "friendRequestAccept", false, {{"requestId", requestId}}, kErrorCode_FriendRequestAccept,
        Unowned([requestId](const Dict& reply) {
            AnalyticsManager::LogEvent("friend_request_accepted", {{"requestId", requestId}});
            if (reply.Contains("listFull"))
                ApplicationManager::inst->ShowSimpleError(TryGetTranslation("friends_list_full_label_2"));
        }));
}

void FriendRequestManager::RejectFriendRequest(const std::string& requestId) {
    // The reply's content is not read, since the outcome arrives through the incoming listener.
    PlayerManager::inst->CallUpdateCommand("friendRequestReject", false, {{"requestId", requestId}},
                                           kErrorCode_FriendRequestReject, Unowned([requestId](const Dict&) {
                                               AnalyticsManager::LogEvent("friend_request_rejected",
                                                                          {{"requestId", requestId}});
                                           }));
}

}  // namespace vm
