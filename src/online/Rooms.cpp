/*
 * Joins game rooms and carries their messages as MessagePack over channels. RoomClient turns each
 * way of joining into one request, opens a channel and lists a RoomConnection that is still
 * joining. UpdateRooms must be called regularly, since it drives everything after that: a
 * connection first waits for the answer to its join, then dispatches messages, and finally reports
 * its end and is dropped from the list. Tasks for joining and leaving are completed from those
 * updates, or through the link's Defer when there is nothing to wait for.
 */
#include "online/Rooms.h"

#include "core/Codec.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "online/BackendLink.h"

namespace vm {
namespace {

constexpr double kLeaveTimeout = 3;

/// The rooms that are being joined or are open.
struct OpenRooms {
    std::vector<Ptr<RoomConnection>> Connections;
    Signal<Ptr<RoomConnection>> Added;
};

ProcessState<OpenRooms> rooms;

}  // namespace

// A message is an array of the type and, if there is one, the payload: "move" with 5 becomes
// ["move", 5], and without a payload ["move"].
std::string EncodeRoomMessage(std::string_view type, const Value& payload) {
    const List message{type};
    if (payload.HasValue()) message.Add(payload);
    return MessagePack::Encode(message);
}

RoomMessage DecodeRoomMessage(const List& frame) {
    return {frame[0].AsString(), frame.Count() > 1 ? frame[1] : Value()};
}

void RoomConnection::Send(std::string_view type, const Value& payload) {
    if (!leaving) channel->Send(EncodeRoomMessage(type, payload));
}

Task<> RoomConnection::Leave(bool consented, bool force) {
    // Later calls share the first call's task, and their arguments have no effect.
    if (leaving) return leaving->GetTask();
    leaving.emplace();
    secondsWaited = 0;
    // An ended room gets no more updates, so End will not complete this task.
    if (hasEnded) {
        BackendLink::Get().Defer(Unowned([source = *leaving] { source.SetResult(); }));
    } else if (consented && !force) {
        // An empty array asks the server to end the room, and the task waits for the channel to
        // close. Update closes it from this side after kLeaveTimeout.
        channel->Send(MessagePack::Encode(List()));
    } else {
        channel->Close(consented ? CloseCode::kNormal : CloseCode::kAbnormal);
    }
    return leaving->GetTask();
}

void RoomConnection::Update(double seconds) {
    secondsWaited += seconds;
    if (joining) return AwaitJoin();
    // Messages are read before the close is looked at, so those that came ahead of it are still
    // delivered before OnLeft. Once leaving, they are taken off the channel but dropped, even when
    // a listener called Leave partway through this loop.
    while (const std::optional<std::string> message = channel->Receive()) {
        if (!leaving) Dispatch(*message);
    }
    if (leaving && secondsWaited > kLeaveTimeout) channel->Close(CloseCode::kNormal);
    if (const std::optional<int> code = channel->ClosedWith()) End(*code);
}

// Messages wait for the next update, by when whoever awaits the join has gone on.
void RoomConnection::AwaitJoin() {
    const std::optional<std::string> message = channel->Receive();
    // Goes on once there is an answer, a closed channel or a timeout. An answer that has arrived
    // counts even if the channel has closed since.
    if (!message && !channel->ClosedWith() && secondsWaited < kAnswerTimeout) return;
    // Emptying joining sends the following updates down the normal message path.
    const TaskSource<Ptr<RoomConnection>> source = *std::exchange(joining, {});
    try {
        if (!message) throw OnlineError("The game server could not be reached");
        const Dict answer = MessagePack::Decode(*message, kServerMessageLimits).AsDict();
        if (answer.Contains("error")) throw MatchmakeError(answer.GetString("error"));
        id = answer.At("roomId").AsString();
        sessionId = answer.At("sessionId").AsString();
    } catch (const Error&) {
        // Makes UpdateRooms drop the connection after this pass.
        hasEnded = true;
        return source.SetFailure(std::current_exception());
    }
    // Listeners of Added hear of the room before the join task completes, so they can attach to it
    // before its first message is dispatched.
    Log::Guard("Room added", [this] { rooms->Added.Invoke(Share(this)); });
    source.SetResult(Share(this));
}

void RoomConnection::Dispatch(const std::string& bytes) {
    RoomMessage message;
    try {
        message = DecodeRoomMessage(MessagePack::Decode(bytes, kServerMessageLimits).AsList());
    } catch (const Error& failure) {
        // The room does not end here: a later look at the closed channel leads to End, so OnError
        // is heard before OnLeft.
        channel->Close(CloseCode::kMalformed);
        return Log::Guard("Room error", [&] { OnError.Invoke(CloseCode::kMalformed, failure.what()); });
    }
    Log::Guard("Room message",
               [&] { OnMessage.Invoke(message.Type, message.Payload, static_cast<int>(bytes.size())); });
}

void RoomConnection::End(int code) {
    hasEnded = true;
    // Listeners hear that the room was left before the task from Leave completes.
    Log::Guard("Room left", [&] { OnLeft.Invoke(code); });
    if (leaving) leaving->SetResult();
}

Signal<Ptr<RoomConnection>>& RoomClient::RoomAdded() {
    return rooms->Added;
}

void RoomClient::UpdateRooms(double seconds) {
    // A copy, since a listener may join another room.
    for (const Ptr<RoomConnection>& room : std::vector(rooms->Connections)) room->Update(seconds);
    // Removal waits until the loop is over. A room joined during the loop is in the list but not
    // in the copy, so its first update comes with the next call.
    std::erase_if(rooms->Connections, [](const Ptr<RoomConnection>& room) { return room->hasEnded; });
}

RoomClient::Joining RoomClient::JoinOrCreate(const std::string& roomName, const Dict& options) const {
    return Join({{"op", "joinOrCreate"}, {"name", roomName}, {"options", options}});
}

RoomClient::Joining RoomClient::Create(const std::string& roomName, const Dict& options) const {
    return Join({{"op", "create"}, {"name", roomName}, {"options", options}});
}

RoomClient::Joining RoomClient::JoinById(const std::string& roomId, const Dict& options) const {
    return Join({{"op", "joinById"}, {"roomId", roomId}, {"options", options}});
}

RoomClient::Joining RoomClient::ConsumeSeatReservation(const Dict& reservation) const {
    // The room id is nested under "room" while the session id is at the top level. From there a
    // reserved seat is taken exactly as in a reconnection.
    return Reconnect(reservation.GetDict("room").GetString("roomId"), reservation.GetString("sessionId"));
}

RoomClient::Joining RoomClient::Reconnect(const std::string& roomId, const std::string& sessionId) const {
    return Join({{"op", "takeSeat"}, {"roomId", roomId}, {"sessionId", sessionId}});
}

RoomClient::Joining RoomClient::Join(const Dict& request) const {
    BackendLink& link = BackendLink::Get();
    const TaskSource<Ptr<RoomConnection>> source;
    try {
        Endpoint endpoint = link.Resolve(address);
        endpoint.Path = "/rooms";
        const Ptr<Channel> channel = link.Connect(endpoint);
        if (!channel) throw OnlineError("The network is unreachable");
        // Another player can name the host, so the token goes to none but the deployment's own.
        if (endpoint.Authority() == link.Server.Authority()) request.Set("token", link.Token);
        channel->Send(MessagePack::Encode(request));
        // Listed only after the request was sent without an error, so a failed attempt leaves
        // nothing behind to update. The answer is picked up later by AwaitJoin.
        rooms->Connections.push_back(New<RoomConnection>(channel));
        rooms->Connections.back()->joining = source;
    } catch (const Error& failure) {
        // Failures go through the task as well, deferred, so callers have one place to handle them
        // and Join has returned first.
        link.Defer(Unowned([source, error = OnlineError(failure.what())] { source.SetFailure(error); }));
    }
    return source.GetTask();
}

}  // namespace vm
