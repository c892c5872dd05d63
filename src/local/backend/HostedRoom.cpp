/*
 * Keeps the seats of a room and the table of room kinds. A join or a reservation goes through
 * AddSeat, which looks the player up first, so one uid never fills two seats. Messages go out
 * through each seat's channel, which is null while the player is away. Closing only notes the code
 * and closes the channel: no method here changes a seat's state or takes it off the list.
 */
#include "local/backend/HostedRoom.h"

#include "local/backend/Backend.h"
#include "online/Rooms.h"

namespace vm {
namespace {

constexpr double kReservationSeconds = 15;
constexpr int kSessionIdLength = 9;

// Held inside a function because rooms register from constants in other source files, whose set-up
// may run before this file's. The first call builds the map.
std::map<std::string, RoomType>& RoomTypes() {
    static std::map<std::string, RoomType> types;
    return types;
}

}  // namespace

double RoomSeat::SecondsStillHeld() const {
    return state == State::Held ? std::max(expiry - Time::Real(), 0.0) : 0;
}

void RoomSeat::Send(std::string_view type, const Value& payload) {
    if (channel) channel->Send(EncodeRoomMessage(type, payload));
}

void RoomSeat::Close(int code) {
    // Noted even when there is no channel to close.
    closedByRoom = code;
    if (channel) channel->Close(code);
}

Ptr<RoomSeat> HostedRoom::FindSeat(const std::string& uid) const {
    const auto found = std::ranges::find(seats, uid, [](const Ptr<RoomSeat>& seat) { return seat->Uid; });
    return found == seats.end() ? nullptr : *found;
}

void HostedRoom::Broadcast(std::string_view type, const Value& payload) {
    const std::string message = EncodeRoomMessage(type, payload);
    for (const Ptr<RoomSeat>& seat : seats) {
        if (seat->channel) seat->channel->Send(message);
    }
}

// A player who already has a seat keeps its SessionId and expiry; only the options are replaced.
Ptr<RoomSeat> HostedRoom::AddSeat(const std::string& uid, const Dict& options) {
    Ptr<RoomSeat> seat = FindSeat(uid);
    if (!seat) {
        seat = seats.emplace_back(New<RoomSeat>());
        seat->Uid = uid;
        seat->SessionId = RandomId(backend->Chance, kSessionIdLength);
        seat->expiry = Time::Real() + kReservationSeconds;
    }
    seat->Options = options;
    return seat;
}

Dict HostedRoom::Reserve(const std::string& uid, const Dict& options) {
    return {{"room", Dict{{"roomId", id}}}, {"sessionId", AddSeat(uid, options)->SessionId}};
}

void HostedRoom::Close(int code) {
    isClosed = true;
    for (const Ptr<RoomSeat>& seat : seats) seat->Close(code);
}

RoomType::RoomType(const std::string& name, Factory create, std::string keyOption)
    : Create(create), KeyOption(std::move(keyOption)) {
    // Copies the finished object, so both members must be set by now.
    if (!RoomTypes().emplace(name, *this).second) throw Error("There are two room types named \"{}\"", name);
}

const RoomType* RoomType::Find(const std::string& name) {
    const auto found = RoomTypes().find(name);
    return found == RoomTypes().end() ? nullptr : &found->second;
}

}  // namespace vm
