// A kind of room is a subclass of HostedRoom, registered as a constant at namespace scope:
//
//     const RoomType kRaid{"raid", RoomType::Make<RaidRoom>, "matchId"};
//
// Hooks run one at a time from Backend::Step. Like commands, rooms outlive a restart of the client: no Task,
// Timers, ProcessState or Random::Shared here.
#pragma once

#include "core/Value.h"
#include "online/Network.h"

namespace vm {

class Backend;

/// One player's place in a room. It outlasts a lost connection for as long as the room holds it.
class RoomSeat {
public:
    bool IsConnected() const { return state == State::Connected; }
    /// 0 unless the connection is lost and the seat is held.
    double SecondsStillHeld() const;
    /// Does nothing while the player is away.
    void Send(std::string_view type, const Value& payload = {});
    /// Ends the connection. With kTryAgain or kAbnormal the seat is held; any other code gives it up.
    /// OnDrop or OnLeave follows in the next step.
    void Close(int code = CloseCode::kNormal);

    /// From the player's token, whatever the options claim.
    std::string Uid;
    std::string SessionId;
    /// Of the latest join.
    Dict Options;

private:
    friend class HostedRoom;
    friend class RoomHost;
    enum class State { Reserved, Connected, Held, Gone };

    State state = State::Reserved;
    Ptr<Channel> channel;
    /// When a reserved or held seat is given up, on the real clock.
    double expiry = 0;
    std::optional<int> closedByRoom;
};

/// A room of the game server. A player has at most one seat in it: joining again takes that seat over.
class HostedRoom : public Object {
public:
    const std::string& Id() const { return id; }
    /// Connected, held and reserved, in the order they were taken.
    const std::vector<Ptr<RoomSeat>>& Seats() const { return seats; }
    Ptr<RoomSeat> FindSeat(const std::string& uid) const;

    /// Encodes the message once for all.
    void Broadcast(std::string_view type, const Value& payload = {});
    /// Keeps a seat for a short while; gives what RoomClient::ConsumeSeatReservation takes.
    Dict Reserve(const std::string& uid, const Dict& options);
    /// Closes every connection and ends the room, with no OnLeave.
    void Close(int code = CloseCode::kNormal);

protected:
    /// For Transact, Settings and Chance. Not yet there in the constructor.
    Backend& GetBackend() const { return *backend; }

    // These two refuse a join by throwing Refusal, which the client reads as "onAuth failed".
    /// Comes first, with the options of the player whose join makes the room.
    virtual void OnCreate(const std::string& uid, const Dict& options) {}
    /// Before every join but a reconnect or a reservation.
    virtual void Admit(const std::string& uid, const Dict& options) {}

    virtual void OnJoin(Ptr<RoomSeat> seat) {}
    /// The connection is lost, and the seat is held.
    virtual void OnDrop(Ptr<RoomSeat> seat) {}
    /// The seat has a new connection, by a reconnect or by another join of its player.
    virtual void OnRejoin(Ptr<RoomSeat> seat) {}
    /// The seat is gone: given up, or held for too long.
    virtual void OnLeave(Ptr<RoomSeat> seat, bool consented) {}
    /// Whatever this throws closes that player's connection. What any other hook throws ends the room.
    virtual void OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) {}
    virtual void OnTick() {}

    double TickSeconds = 0.1;
    double SeatHoldSeconds = 60;
    /// How long the room goes on without any seat.
    double EmptySeconds = 0;

private:
    friend class RoomHost;

    Ptr<RoomSeat> AddSeat(const std::string& uid, const Dict& options);

    Backend* backend = nullptr;
    std::string id;
    std::string typeName;
    Value key;
    std::vector<Ptr<RoomSeat>> seats;
    double nextTick = 0;
    double lastOccupied = 0;
    bool isClosed = false;
};

/// Registers a kind of room.
struct RoomType {
    using Factory = Ptr<HostedRoom> (*)();

    template <class T>
    static Ptr<HostedRoom> Make() {
        return New<T>();
    }

    /// Join-or-create brings together the players whose options agree under `keyOption`. Options without
    /// that key get a room of their own.
    RoomType(const std::string& name, Factory create, std::string keyOption);
    static const RoomType* Find(const std::string& name);

    Factory Create;
    std::string KeyOption;
};

}  // namespace vm
