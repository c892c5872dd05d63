#pragma once

#include "local/backend/GuestAllowance.h"
#include "local/backend/Watches.h"
#include "online/Network.h"

namespace vm {

class Backend;

/// One client's connection to the backend: who it is, its requests and its listeners.
class BackendSession {
public:
    BackendSession(Backend& backend, Database& database, std::int64_t id, Ptr<Channel> channel)
        : backend(backend), database(database), id(id), channel(std::move(channel)) {}

    /// Answers the requests that have arrived.
    void Step();
    bool IsClosed() const { return channel->ClosedWith().has_value(); }
    void Publish(const StoreChanges& changes, Store& store);

    /// Makes the writes that a session left for its end, or those of all sessions.
    static void RunDisconnectWrites(Backend& backend, Database& database,
                                    std::optional<std::int64_t> session);
    std::int64_t Id() const { return id; }

private:
    using Operation = Value (BackendSession::*)(const PlayerAccess& access, const Dict& request);

    void Answer(std::int64_t requestId, const std::string& operation, const Dict& request);
    Value Perform(const std::string& operation, const Dict& request);
    void LogRefusal(const std::string& operation, const Dict& request, std::string_view reason) const;
    Value SignIn(const std::string& operation, const std::string& credential);
    bool MayMakeGuest(const Store& store);
    void Watch(std::int64_t watchId, const Dict& request);
    /// Why the watch has been refused; empty while it stands. Follows the changes where there are some.
    std::string CatchUp(std::int64_t watchId, HostedWatch& watch, Store& store,
                        const StoreChanges* changes = nullptr);
    /// Empty without a valid token.
    std::string CallerUid(Store& store) const;
    PlayerAccess Caller(Store& store) const;

    Value SignOut(const PlayerAccess& access, const Dict& request);
    Value SetEmail(const PlayerAccess& access, const Dict& request);
    Value DeleteAccount(const PlayerAccess& access, const Dict& request);
    Value GetConfig(const PlayerAccess& access, const Dict& request);
    Value GetDocument(const PlayerAccess& access, const Dict& request);
    Value WriteDocument(const PlayerAccess& access, const Dict& request);
    Value GetNode(const PlayerAccess& access, const Dict& request);
    Value GetChildren(const PlayerAccess& access, const Dict& request);
    Value WriteNodes(const PlayerAccess& access, const Dict& request);
    Value SwapNode(const PlayerAccess& access, const Dict& request);
    Value AddDisconnectWrites(const PlayerAccess& access, const Dict& request);
    Value CancelDisconnectWrites(const PlayerAccess& access, const Dict& request);

    Backend& backend;
    Database& database;
    std::int64_t id;
    Ptr<Channel> channel;
    /// Checked anew for every request and event, so that a revoked one stops working at once.
    std::string token;
    /// Whether the token was good when it was given.
    bool hasSignedIn = false;
    /// Whom the log names; the token may have been revoked since.
    std::string signedInUid;
    std::map<std::int64_t, Ptr<HostedWatch>> watches;
    Allowance newGuests = GuestAllowance::ForAConnection();
};

}  // namespace vm
