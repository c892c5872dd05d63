// The client of the game server's rooms. A room is announced by RoomAdded, then its join completes, then its
// messages arrive. OnLeft is its last notice, and comes before the completion of Leave.
#pragma once

#include "core/Signal.h"
#include "core/Value.h"
#include "online/Online.h"

namespace vm {

/// The server refused a join. The text holds "onAuth failed", "Update Required" or "seat reservation
/// expired" where that is the reason. A server that cannot be reached gives a plain OnlineError.
class MatchmakeError : public OnlineError {
public:
    using OnlineError::OnlineError;
};

/// A command and its payload, in either direction.
struct RoomMessage {
    std::string Type;
    Value Payload;
};

std::string EncodeRoomMessage(std::string_view type, const Value& payload);
RoomMessage DecodeRoomMessage(const List& frame);

/// This client's seat in a room. It stays connected until it is left or closed, whoever holds it.
class RoomConnection : public Object {
public:
    explicit RoomConnection(Ptr<Channel> channel) : channel(std::move(channel)) {}

    const std::string& Id() const { return id; }
    const std::string& SessionId() const { return sessionId; }
    /// Its connection has ended; a room that was joined has raised OnLeft.
    bool HasLeft() const { return hasEnded; }

    /// Does nothing once the room is left.
    void Send(std::string_view type, const Value& payload = {});
    /// With consent the seat is given up and the code is 1000; `force` then does not wait for the server to
    /// agree. Without, the server holds the seat for a reconnect and the code is 1006.
    Task<> Leave(bool consented = true, bool force = false);

    /// The command, its payload (absent when it has none) and its size in bytes.
    Signal<const std::string&, const Value&, int> OnMessage;
    Signal<int, const std::string&> OnError;
    /// With the close code.
    Signal<int> OnLeft;

private:
    friend class RoomClient;

    void Update(double seconds);
    void AwaitJoin();
    void Dispatch(const std::string& bytes);
    void End(int code);

    Ptr<Channel> channel;
    std::string id;
    std::string sessionId;
    std::optional<TaskSource<Ptr<RoomConnection>>> joining;
    std::optional<TaskSource<>> leaving;
    double secondsWaited = 0;
    bool hasEnded = false;
};

/// Joins rooms on one game server, as the signed-in user.
class RoomClient {
public:
    using Joining = Task<Ptr<RoomConnection>>;

    /// "ws://HOST:PORT" or "wss://HOST:PORT".
    explicit RoomClient(std::string address = {}) : address(std::move(address)) {}

    /// Raised for every room that any client joins.
    static Signal<Ptr<RoomConnection>>& RoomAdded();
    /// Part of Online::Update.
    static void UpdateRooms(double seconds);

    Joining JoinOrCreate(const std::string& roomName, const Dict& options) const;
    Joining Create(const std::string& roomName, const Dict& options) const;
    Joining JoinById(const std::string& roomId, const Dict& options) const;
    /// The reservation is {"room": {"roomId"}, "sessionId"}.
    Joining ConsumeSeatReservation(const Dict& reservation) const;
    Joining Reconnect(const std::string& roomId, const std::string& sessionId) const;

private:
    Joining Join(const Dict& request) const;

    std::string address;
};

}  // namespace vm
