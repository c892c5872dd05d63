// The stand-in for the hosted backend and the host of the game server's rooms. It works only inside Step and
// Transact, takes its time from the real and calendar clocks, and is no process state.
#pragma once

#include <filesystem>
#include <functional>

#include "local/backend/GuestAllowance.h"
#include "local/backend/Store.h"
#include "online/Network.h"

namespace vm {

class BackendSession;
class HostedRoom;
class RoomHost;
struct BackendCommand;

/// Accounts, commands, both databases and rooms, behind either form of the network.
class Backend : public NetworkService {
public:
    /// What a ticket names as its "host". Clients take it for the server that they joined.
    static constexpr const char* kMatchHost = "match.vaultmarch.example";

    /// Keeps its database and outbox in `folder`, or in memory when that is empty. Throws when another
    /// process has the folder.
    Backend(const std::filesystem::path& folder, std::uint64_t seed);
    ~Backend() override;

    /// Answers what has arrived, and runs the rooms and jobs that are due.
    void Step();
    /// Commits all of `work` and tells the listeners, or none of it if it throws. Does not nest.
    void Transact(const std::function<void(Store&)>& work);
    /// The work that the database has done so far: what shows that a request costs the same however much is
    /// stored.
    std::int64_t StepsTaken() const;
    /// Runs a command as a client's call would, and gives the reply. Throws where the call would fail.
    Dict Call(const std::string& uid, const std::string& name, const Dict& request);

    /// The latest letters, oldest first.
    const std::vector<OutgoingMail>& Outbox() const { return outbox; }
    /// The open room of that type whose key option has that value, or none.
    Ptr<HostedRoom> FindRoom(const std::string& typeName, const Value& key) const;

    void Accept(std::string_view path, Ptr<Channel> channel) override;
    HttpResponse Get(std::string_view path) override;

    ServerSettings Settings;
    Random Chance;
    /// Of every address that has connected.
    GuestAllowance NewGuests;

private:
    std::optional<Dict> ReplyInsteadOf(const BackendCommand& command, const std::string& uid,
                                       const Dict& request) const;
    void Publish(const StoreChanges& changes);
    Dict StartupDocument() const;
    void Post(const OutgoingMail& mail);
    void RunJobs();

    std::filesystem::path folder;
    std::unique_ptr<Database> database;
    std::unique_ptr<RoomHost> rooms;
    std::vector<Ptr<BackendSession>> sessions;
    std::vector<OutgoingMail> outbox;
    std::vector<double> nextJobTimes;
    std::int64_t lastSessionId = 0;
};

}  // namespace vm
