#pragma once

#include "local/backend/HostedRoom.h"

namespace vm {

/// Seats arriving players in rooms, and runs the rooms.
class RoomHost {
public:
    explicit RoomHost(Backend& backend) : backend(backend) {}

    void Accept(Ptr<Channel> channel);
    void Step();
    Ptr<HostedRoom> FindByKey(const std::string& typeName, const Value& key) const;

private:
    /// A connection that has not yet said where it wants to go.
    struct Arrival {
        Ptr<vm::Channel> Channel;
        double Deadline;
    };

    /// False while there is nothing to answer.
    bool Answer(const Arrival& arrival);
    void Join(const Ptr<Channel>& channel, const Dict& request);
    std::string Identify(const Dict& request) const;
    Ptr<HostedRoom> FindById(const std::string& id) const;
    /// An open room, or a new one that is not listed yet.
    Ptr<HostedRoom> ChooseRoom(const std::string& operation, const Dict& request) const;

    static void Connect(HostedRoom& room, const Ptr<RoomSeat>& seat, const Ptr<Channel>& channel);
    static void StepRoom(HostedRoom& room);
    static void StepSeat(HostedRoom& room, const Ptr<RoomSeat>& seat);
    static void ReceiveMessages(HostedRoom& room, const Ptr<RoomSeat>& seat);
    static void Vacate(HostedRoom& room, const Ptr<RoomSeat>& seat, bool consented);
    static void RunTicks(HostedRoom& room);

    Backend& backend;
    std::vector<Arrival> arrivals;
    std::vector<Ptr<HostedRoom>> rooms;
};

}  // namespace vm
