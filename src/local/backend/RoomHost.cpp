/*
 * Takes in new connections, finds out which player and room each is for, and drives the rooms by
 * polling. Accept queues a channel, and Step answers its greeting through Join, which checks the
 * player, finds or makes a room and hands a seat to Connect. From then on Step goes through
 * StepRoom, which reads the seats' channels, passes messages to the room's hooks and runs the
 * ticks that are due. A seat starts as Reserved, becomes Connected, may be Held while a broken
 * connection can come back, and ends as Gone.
 */
#include "local/backend/RoomHost.h"

#include "core/Codec.h"
#include "core/Log.h"
#include "local/backend/Backend.h"
#include "local/backend/Commands.h"
#include "online/Rooms.h"

namespace vm {
namespace {

constexpr double kArrivalSeconds = 30;
constexpr int kRoomIdLength = 9;
/// A room that is further behind than this skips the lost time instead of racing through it.
constexpr double kLongestCatchUp = 1;
/// Frames that add up to a tick's length must not fall short of it by rounding.
constexpr double kTickTolerance = 1e-6;

/// Runs hooks of a room. A failure ends that room and no other.
void Guard(HostedRoom& room, const std::function<void()>& hooks) {
    try {
        hooks();
    } catch (const std::exception& failure) {
        Log::Error("Room {} failed: {}", room.Id(), failure.what());
        room.Close(CloseCode::kServerError);
    }
}

}  // namespace

void RoomHost::Accept(Ptr<Channel> channel) {
    arrivals.push_back({std::move(channel), Time::Real() + kArrivalSeconds});
}

// Rooms go first, so that a player who left and came straight back is seen to do so in that order.
void RoomHost::Step() {
    for (const Ptr<HostedRoom>& room : rooms) Guard(*room, [&] { StepRoom(*room); });
    // Closed rooms are erased only after the loop, since a room can close while it is being
    // stepped. One that closes later, while arrivals are answered, stays listed until the next
    // Step, so the Find methods test isClosed as well.
    std::erase_if(rooms, [](const Ptr<HostedRoom>& room) { return room->isClosed; });
    std::erase_if(arrivals, [this](const Arrival& arrival) { return Answer(arrival); });
}

bool RoomHost::Answer(const Arrival& arrival) {
    const Ptr<Channel>& channel = arrival.Channel;
    const std::optional<std::string> message = channel->Receive();
    // Receive is tried first, so a greeting that came just before the channel closed or the
    // deadline passed still gets its answer.
    if (!message) return channel->ClosedWith() || Time::Real() > arrival.Deadline;
    if (message->size() > kLongestGreeting) {
        channel->Close(CloseCode::kTooBig);
        return true;
    }
    try {
        Join(channel, MessagePack::Decode(*message, kRequestLimits).AsDict());
    } catch (const Refusal& refusal) {
        channel->Send(MessagePack::Encode(Dict{{"error", refusal.what()}}));
        channel->Close(CloseCode::kNormal);
    } catch (const std::exception& failure) {
        Log::Warning("A join failed: {}", failure.what());
        channel->Close(CloseCode::kMalformed);
    }
    return true;
}

void RoomHost::Join(const Ptr<Channel>& channel, const Dict& request) {
    const std::string uid = Identify(request);
    if (request.GetString("op") == "takeSeat") {
        const Ptr<HostedRoom> room = FindById(request.GetString("roomId"));
        const Ptr<RoomSeat> seat = room->FindSeat(uid);
        // The room's id is not enough to come back: the request must also carry the session id
        // that Connect sent for this seat.
        Require(seat && seat->SessionId == request.GetString("sessionId"), "seat reservation expired");
        return Connect(*room, seat, channel);
    }
    const Dict options = request.GetDict("options");
    Require(!backend.Settings.IsTooOld(options.GetString("appv")), "Update Required");
    const Ptr<HostedRoom> room = ChooseRoom(request.GetString("op"), request);
    // A new room is listed only after OnCreate and Admit have passed, so a refusal leaves no
    // half-made room to be stepped or joined.
    const bool isNew = std::ranges::find(rooms, room) == rooms.end();
    try {
        if (isNew) room->OnCreate(uid, options);
        room->Admit(uid, options);
    } catch (const Refusal& refusal) {
        throw Refusal("onAuth failed: {}", refusal.what());
    }
    if (isNew) {
        room->nextTick = Time::Real() + room->TickSeconds;
        rooms.push_back(room);
    }
    Connect(*room, room->AddSeat(uid, options), channel);
}

std::string RoomHost::Identify(const Dict& request) const {
    std::optional<Account> account;
    backend.Transact([&](Store& store) {
        account = store.Accounts.Redeem(request.GetString("token"), TokenKind::Session);
    });
    Require(account && !backend.Settings.BannedPlayers.contains(account->Uid), "onAuth failed");
    return account->Uid;
}

Ptr<HostedRoom> RoomHost::FindById(const std::string& id) const {
    for (const Ptr<HostedRoom>& room : rooms) {
        if (room->id == id && !room->isClosed) return room;
    }
    throw Refusal("There is no such room");
}

Ptr<HostedRoom> RoomHost::FindByKey(const std::string& typeName, const Value& key) const {
    for (const Ptr<HostedRoom>& room : rooms) {
        // A key without a value matches no room, so such requests get a new room each time.
        if (key.HasValue() && room->key == key && room->typeName == typeName && !room->isClosed) return room;
    }
    return nullptr;
}

Ptr<HostedRoom> RoomHost::ChooseRoom(const std::string& operation, const Dict& request) const {
    if (operation == "joinById") return FindById(request.GetString("roomId"));
    Require(operation == "joinOrCreate" || operation == "create", "Unknown operation");

    const std::string typeName = request.GetString("name");
    const RoomType* type = RoomType::Find(typeName);
    Require(type, "There is no such kind of room");
    const Value key = request["options"][type->KeyOption];
    if (const Ptr<HostedRoom> existing = FindByKey(typeName, key)) {
        // A second room under one key would let one match be played, and paid, twice.
        Require(operation == "joinOrCreate", "The room exists already");
        return existing;
    }
    const Ptr<HostedRoom> room = type->Create();
    room->backend = &backend;
    room->id = RandomId(backend.Chance, kRoomIdLength);
    room->typeName = typeName;
    room->key = key;
    return room;
}

void RoomHost::Connect(HostedRoom& room, const Ptr<RoomSeat>& seat, const Ptr<Channel>& channel) {
    // The old channel is closed and replaced at once, so StepSeat does not see its close code and
    // a takeover counts neither as a drop nor as a leave.
    if (seat->channel) seat->channel->Close(CloseCode::kSeatTakenOver);
    seat->channel = channel;
    // A code left from the previous connection would make StepSeat vacate the seat early, or deny
    // that a later normal close was consented.
    seat->closedByRoom.reset();
    room.lastOccupied = Time::Real();
    const bool isFirst = std::exchange(seat->state, RoomSeat::State::Connected) == RoomSeat::State::Reserved;
    channel->Send(MessagePack::Encode(Dict{{"roomId", room.id}, {"sessionId", seat->SessionId}}));
    Guard(room, [&] { isFirst ? room.OnJoin(seat) : room.OnRejoin(seat); });
}

void RoomHost::StepRoom(HostedRoom& room) {
    // A copy, since seats come and go on the way.
    for (const Ptr<RoomSeat>& seat : std::vector(room.seats)) {
        if (!room.isClosed) StepSeat(room, seat);
    }
    RunTicks(room);
    if (!room.seats.empty()) {
        room.lastOccupied = Time::Real();
    } else if (Time::Real() >= room.lastOccupied + room.EmptySeconds) {
        room.Close();
    }
}

void RoomHost::StepSeat(HostedRoom& room, const Ptr<RoomSeat>& seat) {
    const auto holdsSeat = [](int code) {
        return code == CloseCode::kAbnormal || code == CloseCode::kTryAgain;
    };
    if (!seat->channel) {
        const bool isDismissed = seat->closedByRoom && !holdsSeat(*seat->closedByRoom);
        if (isDismissed || Time::Real() >= seat->expiry) Vacate(room, seat, false);
        return;
    }
    // Messages are read before the close code, so that those sent just ahead of a close still
    // reach the room.
    ReceiveMessages(room, seat);
    const std::optional<int> code = seat->channel->ClosedWith();
    if (!code || room.isClosed) return;
    seat->channel = nullptr;
    if (!holdsSeat(*code)) return Vacate(room, seat, *code == CloseCode::kNormal && !seat->closedByRoom);
    seat->state = RoomSeat::State::Held;
    seat->expiry = Time::Real() + room.SeatHoldSeconds;
    room.OnDrop(seat);
}

void RoomHost::ReceiveMessages(HostedRoom& room, const Ptr<RoomSeat>& seat) {
    while (const std::optional<std::string> bytes = seat->channel->Receive()) {
        if (bytes->size() > kRoomMessageLimits.Bytes) return seat->Close(CloseCode::kTooBig);
        try {
            const List frame = MessagePack::Decode(*bytes, kRoomMessageLimits).AsList();
            if (frame.IsEmpty()) return seat->channel->Close(CloseCode::kNormal);
            const RoomMessage message = DecodeRoomMessage(frame);
            // A throw from this hook ends up in the catch below and costs the sender the
            // connection; it does not reach Guard, which would close the whole room.
            room.OnMessage(seat, message.Type, message.Payload);
        } catch (const std::exception& failure) {
            Log::Warning("Room {} could not take a message: {}", room.id, failure.what());
            seat->Close(CloseCode::kMalformed);
        }
    }
}

void RoomHost::Vacate(HostedRoom& room, const Ptr<RoomSeat>& seat, bool consented) {
    // The seat is out of the list before OnLeave runs, and a seat that never got its OnJoin gets
    // no OnLeave. The reference outlives the erase because StepRoom walks a copy of the list.
    std::erase(room.seats, seat);
    const bool hadJoined = std::exchange(seat->state, RoomSeat::State::Gone) != RoomSeat::State::Reserved;
    if (hadJoined) room.OnLeave(seat, consented);
}

void RoomHost::RunTicks(HostedRoom& room) {
    const double now = Time::Real();
    // With ticks of 0.05 s, a room that is 0.12 s behind runs three ticks to catch up. One that is
    // 3 s behind has nextTick set to now and runs a single tick.
    if (now - room.nextTick > kLongestCatchUp) room.nextTick = now;
    while (!room.isClosed && now + kTickTolerance >= room.nextTick) {
        // Adding the tick's length, rather than counting from now, keeps late frames from shifting
        // the schedule.
        room.nextTick += room.TickSeconds;
        room.OnTick();
    }
}

}  // namespace vm
