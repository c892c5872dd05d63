/*
 * Holds one room connection and passes its messages to the handlers registered under their command
 * names. A connect stores the close callback, joins through the room client, and makes the joined
 * room the current one. The room's signals are hooked up when it is announced, while the join is
 * still under way, so an early message or close code is heard too. Some commands have a built-in
 * answer for when no handler was registered, and development builds also pass messages to a
 * replay.
 */
#include "game/match/connection/NetworkController.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/InternalReplay.h"
#include "game/player/PlayerManager.h"
#include "online/Rooms.h"

namespace vm {
namespace {

constexpr int kMostJoinAttempts = 5;
// Serves both as the text looked for in a join failure and as the reason given to onClose.
constexpr const char* kUpdateRequired = "Update Required";

Dict PayloadOf(const Value& payload) {
    return payload.HasValue() ? payload.AsDict() : Dict();
}

std::string_view OrNone(std::string_view text) {
    return text.empty() ? "none" : text;
}

void LogRelayedEvent(const Dict& entry) {
    Dict parameters;
    std::vector<std::string> pairs;
    for (const auto& [key, value] : entry.At("data").AsDict()) {
        parameters.Set(key, value.ToString());
        pairs.push_back(key + ": " + value.ToString());
    }
    const std::string type = entry.At("type").AsString();
    CrashReports::SetCustomKey("Location", "SendEvent " + type);
    // The doubled braces print as single ones: type "win" with a score of 3 gives "Sent Event:
    // win: {score: 3}".
    Log::Info("Sent Event: {}: {{{}}}", type, Text::Join(pairs, ", "));
    AnalyticsManager::LogEvent(type, parameters);
}

}  // namespace

VM_DESCRIBE(NetworkController, PCGBehaviour) {}

void NetworkController::OnCreate() {
    RoomClient::RoomAdded().Add({this, &NetworkController::HandleRoomAdded});
    if (ApplicationConstants::DevelopmentBuild) internalReplay = New<InternalReplay>();
}

// A reload replaces the connection. The server then holds the seat, and the start-up takes it again.
void NetworkController::OnDestroy() {
    Disconnect(true, true);
}

void NetworkController::OnApplicationQuit() {
    Disconnect(true, true);
}

// Joining and leaving.

std::string NetworkController::SecureAddress(const std::string& hostURL) {
    return hostURL.ends_with(":443") ? Text::Replace(hostURL, "ws://", "wss://") : hostURL;
}

void NetworkController::ConnectToServer(const Dict& connectData, std::string hostURL, const Value& roomData,
                                        Action onConnect, CloseCallback closeCallback, Action onAuthError,
                                        ConnectionType connectionType) {
    // Stored before the join starts, because a failed join reports through it.
    onClose = std::move(closeCallback);
    hostURL = SecureAddress(hostURL);
    const auto finish = [=, this] {
        FinalizeRoomSetup(onConnect, hostURL, connectData.GetString("matchId"));
    };
    const auto fail = [=, this](const std::exception_ptr& failure) {
        HandleConnectFailure(failure, onAuthError);
    };
    AwaitRoom(Join(RoomClient(hostURL), connectionType, roomData, connectData), {this, finish}, {this, fail});
}

// Takes its parameters by value, since the coroutine may still need them after the caller has
// returned.
Task<Ptr<RoomConnection>> NetworkController::Join(RoomClient client, ConnectionType connectionType,
                                                  Value roomData, Dict connectData) {
    if (connectionType == ConnectionType::ConsumeSeat) {
        // A given reservation is tried once. The other types can ask for a new seat, so they get
        // the loop below.
        co_return co_await client.ConsumeSeatReservation(roomData.AsDict());
    }
    const auto join = connectionType == ConnectionType::JoinOrCreate ? &RoomClient::JoinOrCreate
                      : connectionType == ConnectionType::Create     ? &RoomClient::Create
                                                                     : &RoomClient::JoinById;
    for (int attempt = 1;; ++attempt) {
        try {
            co_return co_await (client.*join)(roomData.AsString(), connectData);
        } catch (const MatchmakeError& refusal) {
            // Only an expired reservation is retried, at once and with the same arguments. The
            // fifth refusal, or a different error, goes to the caller.
            if (attempt == kMostJoinAttempts || !Text::Contains(refusal.what(), "seat reservation expired"))
                throw;
            Log::Info("Seat reservation expired on attempt {}/{}, trying again", attempt, kMostJoinAttempts);
        }
    }
}

void NetworkController::AwaitRoom(const Task<Ptr<RoomConnection>>& joining, Action onJoined,
                                  Callback<void(std::exception_ptr)> onFailed) {
    // While this count is above zero, HandleRoomAdded takes an announced room for this
    // controller's own.
    ++joinsUnderWay;
    const auto onEnded = [=, this](const Task<Ptr<RoomConnection>>& ended) {
        // Comes first, so that success, failure and an early leave all lower the count.
        --joinsUnderWay;
        try {
            const Ptr<RoomConnection> joined = ended.Result();
            // A room that left before its join was heard here has had its outcome: its close code.
            if (joined->HasLeft()) return;
            // Set before onJoined, which may use the room: FinalizeRoomSetup logs its id.
            room = joined;
            onJoined();
        } catch (const std::exception&) {
            onFailed(std::current_exception());
        }
    };
    joining.Then({this, onEnded});
}

void NetworkController::HandleConnectFailure(const std::exception_ptr& failure, const Action& onAuthError) {
    const std::string message = MessageOf(failure);
    Log::Error("Could not join the room: {}", message);
    // The kind of failure is told by its text alone. One with neither text goes to onClose,
    // without an offer to reconnect.
    if (Text::Contains(message, "onAuth failed")) {
        onAuthError();
    } else if (Text::Contains(message, kUpdateRequired)) {
        ApplicationManager::inst->HandleUpdateRequired("");
    } else {
        onClose(message, false);
    }
}

void NetworkController::FinalizeRoomSetup(const Action& onConnect, const std::string& hostURL,
                                          const std::string& matchID) {
    Log::Info("Connect Info: {} | {} | {} | {}", OrNone(hostURL), OrNone(matchID), OrNone(GetRoomId()),
              room ? "session" : "none");
    onConnect();
}

void NetworkController::Disconnect(bool reconnect, bool clearCallbacks, bool force, Action onLeft) {
    if (clearCallbacks) onClose = {};
    // Emptied first, so that Send does nothing from here on and a second Disconnect finds nothing
    // to leave.
    const Ptr<RoomConnection> left = std::exchange(room, nullptr);
    if (!left) return onLeft();
    // The close code may come late, and must not pass for that of the next connection.
    if (clearCallbacks) left->OnLeft.RemoveAllOf(this);
    // Unowned, because OnDestroy also comes this way and the controller may be gone when the leave
    // ends.
    left->Leave(!reconnect, force).Then(Unowned([onLeft] { onLeft(); }));
}

std::string NetworkController::GetRoomId() const {
    return room ? room->Id() : "";
}

std::string NetworkController::GetClientId() const {
    return PlayerManager::inst->GetUID();
}

// What the room reports.

void NetworkController::HandleRoomAdded(const Ptr<RoomConnection>& added) {
    if (joinsUnderWay == 0) return;  // It is another connection's.
    added->OnError.Add({this, &NetworkController::HandleRoomError});
    added->OnLeft.Add({this, &NetworkController::HandleRoomLeft});
    added->OnMessage.Add({this, [this](const std::string& commandName, const Value& payload, int) {
                              HandleMessage(commandName, payload);
                          }});
}

void NetworkController::HandleRoomError(int code, const std::string& message) {
    Log::Error("RoomError {}: {}", code, message);
}

void NetworkController::HandleRoomLeft(int code) {
    Log::Info("Left the game room {}", code);
    // Only the abnormal and try-again codes suggest a reconnect. A code not listed here puts its
    // number in the reason.
    switch (code) {
        case CloseCode::kUpdateRequired:
            onClose(kUpdateRequired, false);
            return ApplicationManager::inst->HandleUpdateRequired("");
        case CloseCode::kAbnormal: return onClose("Something went wrong", true);
        case CloseCode::kTryAgain: return onClose("Reconnect", true);
        default: return onClose(fmt::format("Left Room - {}", code), false);
    }
}

// Messages.

void NetworkController::RegisterCommandHandler(std::string_view commandName, CommandHandler action) {
    // The entry made here stays after its last handler is removed. RunHandlers then still returns
    // true, so the built-in answers to "event" and "p" do not come back.
    commandHandlers[std::string(commandName)].Add(std::move(action));
}

void NetworkController::DeregisterHandler(const Owner& owner) {
    for (auto& [commandName, handlers] : commandHandlers) handlers.RemoveAllOf(owner);
}

void NetworkController::Send(std::string_view type, const Value& data) {
    if (!room) return;
    try {
        room->Send(type, data);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, fmt::format("Exception sending message {}of type {}",
                                                     data.HasValue() ? "(with data) " : "", type));
    }
}

void NetworkController::HandleMessage(const std::string& commandName, const Value& payload) {
    try {
        // Handlers may edit what they are given.
        const Value asReceived = internalReplay && internalReplay->IsCapturing ? payload.Clone() : Value();
        const Dict message = PayloadOf(payload);
        if (!RunHandlers(commandName, message)) {
            if (commandName == "event") RelayAnalytics(message);
            if (commandName == "p") Send("p");
        }
        // Reached only if nothing above threw, so a message whose handler failed is not passed to
        // the replay.
        if (internalReplay) internalReplay->OnMessage(commandName, asReceived);
    } catch (const std::exception& failure) {
        LogMessageFailure(commandName, failure, payload);
    }
}

/// False for a command that has never had a handler.
bool NetworkController::RunHandlers(std::string_view commandName, const Dict& message) {
    // Unlike the index operator, find adds no entry, which would make an unknown command count as
    // handled.
    const auto found = commandHandlers.find(commandName);
    if (found == commandHandlers.end()) return false;
    found->second.Invoke(message);
    return true;
}

void NetworkController::OnInternalReplayMessage(std::string_view commandName, const Value& message) {
    // Goes past HandleMessage, so a replayed "p" or "event" sets off no built-in answer.
    RunHandlers(commandName, PayloadOf(message));
}

void NetworkController::LogMessageFailure(std::string_view commandName, const std::exception& failure,
                                          const Value& payload) {
    GameUtils::LogException(failure, fmt::format("Exception on message {}", commandName));
    // Shows the payload as the handlers left it, which may differ from what was received.
    Log::Info("{}", payload);
}

/// The server repeats an event until it is acknowledged.
void NetworkController::RelayAnalytics(const Dict& message) {
    CrashReports::SetCustomKey("Location", "SendEvent");
    try {
        for (const auto& [id, entry] : message.At("events").AsDict()) {
            // An id that comes twice is logged once but acknowledged both times, in case the first
            // acknowledgement was lost. It is noted only after logging, so an event whose logging
            // throws is not acknowledged, and is tried again when the server repeats it.
            if (!sentEvents.contains(id)) LogRelayedEvent(entry.AsDict());
            sentEvents.insert(id);
            Send("event", Dict{{"uid", id}});
        }
    } catch (const std::exception& failure) {
        // A failing entry ends the loop, and those after it wait for the server to repeat them.
        GameUtils::LogException(failure, "Exception reporting event");
    }
    // Reached after a failure too, so that a later crash is not put down to an event.
    CrashReports::SetCustomKey("Location", "");
}

}  // namespace vm
