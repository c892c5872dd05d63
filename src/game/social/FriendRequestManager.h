// Friend requests are documents of "friend_requests", written by the backend in reply to three commands. The
// manager listens to those the player sent and to those sent to the player.
#pragma once

#include "core/Signal.h"
#include "core/Time.h"
#include "game/foundation/PCGBehaviour.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// A request to the local player that is not answered yet.
struct IncomingFriendRequestData {
    std::string FriendRequestId;
    std::string RequestorUid;
    std::string RequestorName;
    std::string RequestorGuildId;
    std::string RequestorGuildName;
    int RequestorTrophies = 0;
    int RequestorLevel = 0;
    std::string TargetUid;
    DateTime InviteTime;
};

/// A request that the local player sent.
struct OutgoingFriendRequestData {
    /// An answered request blocks another to the same player for this long.
    float kRequestRejectionHours = 168;
    std::string FriendRequestId;
    std::string TargetUid;
    /// The minimum while the request is open.
    DateTime RejectionTime;

    bool HasRejectionExpired() const;
};

/// Sends and answers friend requests. Listens from "PlayerInitialized" on, while the app is in front.
class FriendRequestManager : public PCGBehaviour {
public:
    static inline Ref<FriendRequestManager> inst;

    static constexpr const char* kErrorCode_FriendRequestGenerate = "FR01";
    static constexpr const char* kErrorCode_FriendRequestAccept = "FR02";
    static constexpr const char* kErrorCode_FriendRequestReject = "FR03";

    /// False while a request to that player is open or was answered lately.
    bool CanSendFriendRequest(std::string_view playerId) const;
    /// `onComplete` runs once the command is queued; not at all when the friends list is full.
    void SendFriendRequest(const std::string& playerId, Action onComplete = {});
    /// Says so when either list has no room; the request then stays open.
    void AcceptFriendRequest(const std::string& requestId);
    void RejectFriendRequest(const std::string& requestId);
    const std::vector<IncomingFriendRequestData>& GetIncomingRequests() const {
        return incomingFriendRequests;
    }

    Signal<> OnIncomingRequestsRefresh;
    Signal<> OnOutgoingRequestsRefresh;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void HandlePlayerInitialized();
    bool MayListen() const;
    void StartListeners();
    void StopListeners();
    void HandleIncoming(const std::vector<DocumentSnapshot>& requests);
    void HandleOutgoing(const std::vector<DocumentSnapshot>& requests);
    void HandleSendReply(const std::string& playerId, const Dict& reply);

    Subscription incomingRequestListener;
    Subscription outgoingRequestListener;
    bool isOkToListen = false;
    std::vector<OutgoingFriendRequestData> outgoingFriendRequests;
    std::vector<IncomingFriendRequestData> incomingFriendRequests;
};

}  // namespace vm
