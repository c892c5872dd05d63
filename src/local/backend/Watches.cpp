/*
 * Turns changes in the store into the events that one listener should hear. HostedWatch::Create
 * picks the kind of watch from the request; IsAffectedBy then tells cheaply whether a set of
 * changes could matter, and CatchUp reads through the player's access and returns what is new.
 * Each watch remembers what it last told, so a needless CatchUp costs a read but repeats no event.
 * RemovedWatch can also work from the changes themselves through Follow.
 */
#include "local/backend/Watches.h"

namespace vm {
namespace {

using Events = std::vector<Value>;

/// The whole state that a listener last heard.
class LastHeard {
public:
    // The first call always gives an event, even for an empty state, because nothing has been
    // heard yet. After that only a state that differs from the last one is told.
    Events Tell(const Value& state) {
        if (heard && *heard == state) return {};
        heard = state;
        return {state};
    }
    bool Holds(const std::string& key) const { return heard && (*heard)[key].HasValue(); }

private:
    std::optional<Value> heard;
};

/// Hears one document.
class DocumentWatch : public HostedWatch {
public:
    explicit DocumentWatch(const Dict& request)
        : collection(request.GetString("collection")), id(request.GetString("document")) {}

    bool IsAffectedBy(const StoreChanges& changes) const override {
        return std::ranges::any_of(changes.Documents, [this](const DocumentChange& change) {
            return change.Collection == collection && change.Id == id;
        });
    }
    Events CatchUp(const PlayerAccess& access) override {
        return last.Tell(access.ReadDocument(collection, id));
    }

private:
    std::string collection;
    std::string id;
    LastHeard last;
};

/// Hears the documents that a query selects.
class QueryWatch : public HostedWatch {
public:
    explicit QueryWatch(const Dict& request) : query(DocumentQuery::FromWire(request.GetDict("query"))) {}

    bool IsAffectedBy(const StoreChanges& changes) const override {
        return std::ranges::any_of(changes.Documents, [this](const DocumentChange& change) {
            // A document already in the last result matters even if it no longer matches or was
            // deleted, since the listener must hear it leave. Deleted documents carry no Data,
            // which is why that is tested before Matches.
            return change.Collection == query.Collection &&
                   (last.Holds(change.Id) || (change.Data && query.Matches(change.Id, *change.Data)));
        });
    }
    Events CatchUp(const PlayerAccess& access) override { return last.Tell(access.Query(query)); }

private:
    DocumentQuery query;
    LastHeard last;
};

/// Hears of one node of a tree.
class NodeWatch : public HostedWatch {
public:
    explicit NodeWatch(const Dict& request)
        : instance(request.GetString("instance")),
          path(request.GetString("path")),
          keys(Tree::ParsePath(path)) {}

    bool IsAffectedBy(const StoreChanges& changes) const override {
        return std::ranges::any_of(changes.Nodes, [this](const NodeChange& change) {
            // A write matters at the node, below it or above it. For a watch on rooms/a, writes to
            // rooms/a/x and to rooms both count, but one to rooms/b does not.
            return change.Instance == instance &&
                   (Tree::StartsWith(change.Path, keys) || Tree::StartsWith(keys, change.Path));
        });
    }
    // Final, so that no kind of node watch can skip the access check before its Compare reads the
    // store directly.
    Events CatchUp(const PlayerAccess& access) final {
        access.RequireReadable(instance, path);
        return Compare(access.Db);
    }

protected:
    virtual Events Compare(Store& store) = 0;

    std::string instance;
    // Must stay declared before keys, whose initializer parses this member.
    std::string path;
    TreePath keys;
};

/// Hears a node's value.
class ValueWatch : public NodeWatch {
public:
    using NodeWatch::NodeWatch;

private:
    Events Compare(Store& store) override { return last.Tell(store.ReadNode(instance, path)); }

    LastHeard last;
};

/// Hears the children that enter a window.
class AddedWatch : public NodeWatch {
public:
    explicit AddedWatch(const Dict& request) : NodeWatch(request), range(KeyRange::FromWire(request)) {}

private:
    Events Compare(Store& store) override {
        // The first call starts from an empty window, so it tells every child in range. Later,
        // going from {a, b} to {b, c} tells only c; a changed value under b is not told.
        const auto before = std::exchange(window, store.ChildKeys(instance, path, range));
        Events events;
        for (const std::string& key : window) {
            // The binary search relies on ChildKeys returning its keys in order.
            if (std::ranges::binary_search(before, key)) continue;
            events.push_back(Dict{{"key", key}, {"value", store.ReadNode(instance, path + "/" + key)}});
        }
        return events;
    }

    KeyRange range;
    std::vector<std::string> window;
};

/// Hears the children that are deleted. It follows what the writes below the node did, so that a post into a
/// long room, or its trimming, reads no key; only a write to the node itself or above it reads them all
/// again.
class RemovedWatch : public NodeWatch {
public:
    using NodeWatch::NodeWatch;

    Events Follow(const PlayerAccess& access, const StoreChanges& changes) override {
        // Follow does not pass through CatchUp, so it makes the access check itself.
        access.RequireReadable(instance, path);
        Events events;
        for (const NodeChange& change : changes.Nodes) {
            if (change.Instance != instance) continue;
            if (change.Path.size() > keys.size() && Tree::StartsWith(change.Path, keys)) {
                FollowBelow(access.Db, change, events);
            } else if (change.Path == keys && !change.RemovedUpTo.empty()) {
                ForgetUpTo(change.RemovedUpTo, events);
            } else if (Tree::StartsWith(keys, change.Path)) {
                std::ranges::move(Compare(access.Db), std::back_inserter(events));
            }
        }
        return events;
    }

private:
    Events Compare(Store& store) override {
        Events events;
        // Swaps in the current keys while looping over the old ones. The first call finds no old
        // keys and so tells nothing, but it fills the list that Follow needs to recognise later
        // removals.
        for (const std::string& key : std::exchange(children, store.ChildKeys(instance, path, {}))) {
            if (!std::ranges::binary_search(children, key)) events.push_back(Dict{{"key", key}});
        }
        return events;
    }

    /// A put makes the child stand; a removal below it may have taken its last value.
    void FollowBelow(Store& store, const NodeChange& change, Events& events) {
        // The element just past the node's own path is the child: for keys rooms/a and a change at
        // rooms/a/m1/text, index 2 gives m1.
        const std::string& key = change.Path[keys.size()];
        const auto known = std::ranges::lower_bound(children, key);
        const bool isKnown = known != children.end() && *known == key;
        if (change.IsPut) {
            // Inserting at the lower bound keeps the list sorted for the binary searches.
            if (!isKnown) children.insert(known, key);
        } else if (isKnown && store.ChildKeys(instance, path, {.StartAt = key, .EndAt = key}).empty()) {
            children.erase(known);
            // The key belongs to the change, not to children, so it is still valid after the
            // erase.
            events.push_back(Dict{{"key", key}});
        }
    }

    void ForgetUpTo(const std::string& lastKey, Events& events) {
        // The last key is included: with m1, m2 and m3 known, trimming up to m2 tells m1 and m2
        // and keeps m3.
        const auto end = std::ranges::upper_bound(children, lastKey);
        for (auto key = children.begin(); key != end; ++key) events.push_back(Dict{{"key", *key}});
        children.erase(children.begin(), end);
    }

    /// In key order.
    std::vector<std::string> children;
};

}  // namespace

Ptr<HostedWatch> HostedWatch::Create(const Dict& request) {
    const std::string operation = request.GetString("op");
    if (operation == "watch.document") return New<DocumentWatch>(request);
    if (operation == "watch.query") return New<QueryWatch>(request);
    if (operation == "watch.value") return New<ValueWatch>(request);
    if (operation == "watch.added") return New<AddedWatch>(request);
    if (operation == "watch.removed") return New<RemovedWatch>(request);
    // An operation that names no watch gives null, which the caller must check for.
    return nullptr;
}

}  // namespace vm
