// - A connect ends in exactly one of its callbacks, or in the shell's update-required exit.
// - A handler that throws ends the dispatch of that message only.
// - The session id is the credential for a seat: it is never logged.
#pragma once

#include <map>
#include <set>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class InternalReplay;
class RoomClient;
class RoomConnection;

/// Hears why a connection ended or could not be made, and whether a reconnect is worth trying.
using CloseCallback = Callback<void(std::string reason, bool attemptReconnect)>;

/// A connection to one room of the game server, and the handlers of its commands.
class NetworkController : public PCGBehaviour {
public:
    /// Takes the payload, which is empty for a message that has none.
    using CommandHandler = Callback<void(const Dict&)>;

    /// The handlers of a command run in the order they were registered, each for as long as its owner lives:
    /// `RegisterCommandHandler("s", {this, &MatchController::HandleState})`.
    void RegisterCommandHandler(std::string_view commandName, CommandHandler action);
    /// Removes the owner's handlers of all commands.
    void DeregisterHandler(const Owner& owner);

    /// Does nothing without a room.
    void Send(std::string_view type, const Value& data = {});
    /// With `reconnect` the server holds the seat. With `clearCallbacks` nobody hears the close code.
    /// `onLeft` runs inside the call when there is no room.
    virtual void Disconnect(bool reconnect, bool clearCallbacks, bool force = false, Action onLeft = {});

    /// Empty without a room.
    std::string GetRoomId() const;
    std::string GetClientId() const;

    /// None outside development builds.
    const Ptr<InternalReplay>& GetInternalReplay() const { return internalReplay; }
    /// Runs the registered handlers alone. What they throw reaches the caller.
    void OnInternalReplayMessage(std::string_view commandName, const Value& message);

protected:
    enum class ConnectionType { JoinOrCreate, Create, JoinById, ConsumeSeat };

    void OnCreate() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    /// `roomData` is the room's name, its id, or the seat reservation, as the type of connection needs.
    void ConnectToServer(const Dict& connectData, std::string hostURL, const Value& roomData,
                         Action onConnect, CloseCallback closeCallback, Action onAuthError,
                         ConnectionType connectionType);
    /// Makes the room the current one once it is joined. What `onJoined` throws counts as a failure.
    void AwaitRoom(const Task<Ptr<RoomConnection>>& joining, Action onJoined,
                   Callback<void(std::exception_ptr)> onFailed);
    virtual void FinalizeRoomSetup(const Action& onConnect, const std::string& hostURL,
                                   const std::string& matchID);

    static std::string SecureAddress(const std::string& hostURL);
    static void LogMessageFailure(std::string_view commandName, const std::exception& failure,
                                  const Value& payload);

    Ptr<RoomConnection> room;
    CloseCallback onClose;

private:
    static Task<Ptr<RoomConnection>> Join(RoomClient client, ConnectionType connectionType, Value roomData,
                                          Dict connectData);
    void HandleConnectFailure(const std::exception_ptr& failure, const Action& onAuthError);

    void HandleRoomAdded(const Ptr<RoomConnection>& added);
    void HandleRoomError(int code, const std::string& message);
    void HandleRoomLeft(int code);
    void HandleMessage(const std::string& commandName, const Value& payload);
    bool RunHandlers(std::string_view commandName, const Dict& message);
    void RelayAnalytics(const Dict& message);

    std::map<std::string, Signal<const Dict&>, std::less<>> commandHandlers;
    /// The ids of the server's analytics events that have been logged.
    std::set<std::string> sentEvents;
    Ptr<InternalReplay> internalReplay;
    int joinsUnderWay = 0;
};

}  // namespace vm
