// A player has one ticket, the document "tickets"/uid. The backend makes it and later writes a match into it;
// the client watches it, and deletes it once it is used or cancelled.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Online.h"

namespace vm {

class Label;
struct DocumentSnapshot;

/// What a player asks the matchmaker for, and who hears the outcome.
struct MatchRequest {
    /// For tournament play, the day's index.
    std::string MapName;
    std::string MatchmakeType;
    // Only a direct request sends these two.
    int Tier = 1;
    int Trophies = 0;
    Dict Options;
    /// The other players who come along.
    std::vector<std::string> Uids;

    /// The host has no scheme. The join data are the room's join options.
    Callback<void(std::string host, std::string matchId, Dict joinData)> OnSuccess;
    Action OnFail;
    Action OnCancel;
};

/// Turns a request to play into a match on a game server.
class MatchmakerManager : public PCGBehaviour {
public:
    static constexpr float kDefaultWaitTimeSeconds = 30;
    static constexpr const char* kErrorCode_CreateMatchTicket = "MM00";
    static constexpr const char* kMatchFoundEvent = "MatchmakerMatchFound";

    static inline Ref<MatchmakerManager> inst;

    void CreateMatchRequest(MatchRequest newRequest);
    /// Writes the ticket itself, and has the backend force a match once the time-out has passed.
    void CreateForceMatchRequest(MatchRequest newRequest);
    /// Too late once the match is made, which is then delivered as usual. Only `forced` repeats a cancel.
    void CancelMatchRequest(bool forced);

    /// -1 until the ticket gives one.
    float EstimatedWaitTimeSeconds() const { return estimatedWaitTimeSeconds; }
    void setEstimatedWait(float waitTimeSeconds) { estimatedWaitTimeSeconds = waitTimeSeconds; }
    static float getMatchmakeTimeout(std::string_view matchmakeType);

    /// The join options that every way into a match starts from.
    static Dict JoinDataFor(const std::string& matchId);

private:
    void OnCreate() override;
    void OnDestroy() override { forceCancelMatchmake(); }
    void OnApplicationQuit() override { forceCancelMatchmake(); }
    void OnApplicationPause(bool isPaused) override;

    void Begin(MatchRequest newRequest, const Dict& analytics, void (MatchmakerManager::*makeTicket)());
    Dict TicketFields() const;
    void SendTicketCommand();
    void HandleTicketReply(const Dict& reply);
    void WriteTicket();
    Routine Escalate();
    Task<bool> ForceTicket() const;

    void startTicketListener();
    void stopTicketListener();
    void HandleTicket(const DocumentSnapshot& ticket);
    void ConsumeTicket(const Dict& ticket);

    void FinishCancel(const Task<bool>& deletion);
    void ReportCancel();
    void forceCancelMatchmake();

    MatchRequest request;
    /// Joins the request's analytics events.
    std::string requestId;
    Subscription ticketListener;
    RoutineHandle escalation;
    /// The ticket exists.
    bool isOkToListen = false;
    bool matchForce = false;
    bool ticketConsumed = false;
    bool attemptingToCancel = false;
    float estimatedWaitTimeSeconds = kDefaultWaitTimeSeconds;
};

/// The matchmaking screen's countdown of the estimated wait, and its cancel.
class MatchmakerProgressUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> EstimatedWaitRemainingTexts;
    BetterEvent OnMatchFound;
    BetterEvent OnMatchCancelSuccess;

    void CancelMatchmaking();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleMatchFound();
    void ShowWait(const std::string& text) const;

    float predictedWaitTimeSeconds = 0;
    float lastSeenWaitTimeSeconds = 0;
};

}  // namespace vm
