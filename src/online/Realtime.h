// The realtime database: trees by instance name. Null and empty containers are not stored, and children come
// in key order. Writes wait for a connection and apply in order; reads and transactions fail without one.
// Listeners outlast a lost connection. Every task fails with OnlineError.
#pragma once

#include "online/DocumentTypes.h"
#include "online/Online.h"
#include "online/Tree.h"

namespace vm {

/// What a listener hears.
struct RealtimeEvent {
    /// The last key of the node's path.
    std::string Key;
    /// Absent when the node does not exist.
    Value Data;
    /// Not empty when the database has refused the listener, which then hears no more.
    std::string Error;
};

/// How a transaction that did not fail ended.
struct RealtimeOutcome {
    /// False when it was aborted.
    bool IsCommitted = false;
    /// The node's value in the end.
    Value Data;
};

/// Names one node: `RealtimeRef(instance).Child("users").Child(uid)`.
class RealtimeRef {
public:
    using Listener = Callback<void(const RealtimeEvent&)>;

    explicit RealtimeRef(std::string instance) : instance(std::move(instance)) {}
    /// A key, or several joined by "/". A bad key fails whatever is done with the node.
    RealtimeRef Child(std::string_view path) const;
    /// The database that holds the node, and the node's path in it.
    const std::string& Instance() const { return instance; }
    const std::string& Path() const { return path; }

    Task<Value> Get() const;
    /// The children in the window, by key.
    Task<Dict> GetChildren(const KeyRange& range) const;

    Task<> Set(const Value& value) const;
    /// Sets several children, named by key or path, at once.
    Task<> Update(const Dict& children) const;
    Task<> Remove() const { return Set(nullptr); }
    /// `body` edits the node's value (absent when there is none) and answers true to commit or false to
    /// abort. It runs again whenever the node changed before its write arrived.
    Task<RealtimeOutcome> RunTransaction(Callback<bool(Value&)> body) const;
    /// Sets children of the node, or of its part at that path, only while that part is there: a writer that
    /// the others may have left behind brings back no stray piece of what has gone. It aborts otherwise.
    Task<RealtimeOutcome> UpdateExisting(TreePath part, const Dict& children) const;

    // The server makes these writes when the present connection ends. The next connection starts with none.
    Task<> SetOnDisconnect(const Value& value) const;
    Task<> UpdateOnDisconnect(const Dict& children) const;
    Task<> RemoveOnDisconnect() const { return SetOnDisconnect(nullptr); }
    /// Cancels those of this node and below.
    Task<> CancelOnDisconnect() const;

    /// The current value, then every change. This client's own writes show without waiting for the server.
    Subscription OnValue(Listener listener) const;
    /// Every child in the window, then each one that enters it.
    Subscription OnChildAdded(const KeyRange& range, Listener listener) const;
    /// The key of each child that is deleted while there is a connection.
    Subscription OnChildRemoved(Listener listener) const;

private:
    static Task<RealtimeOutcome> Transact(RealtimeRef node, Callback<bool(Value&)> body);

    Dict Request(std::string_view operation, const Dict& arguments = {}) const;
    Dict ByFullPath(const Dict& children) const;
    Task<> Write(const Dict& valuesByPath) const;

    std::string instance;
    std::string path;
};

}  // namespace vm
