#pragma once

#include <map>

#include "core/Random.h"
#include "local/backend/Accounts.h"
#include "local/backend/ServerSettings.h"
#include "online/DocumentTypes.h"
#include "online/Tree.h"

namespace vm {

class Database;

/// Letters and digits from seeded chance. Not a secret.
std::string RandomId(Random& chance, int length);

/// A write to a realtime tree.
struct NodeChange {
    std::string Instance;
    TreePath Path;
    /// A value was put at the path, so that the node there stands, and nothing else is gone.
    bool IsPut = false;
    /// When a node's first children were removed: the key of the last of them.
    std::string RemovedUpTo;
};

/// A document that was written or deleted.
struct DocumentChange {
    std::string Collection;
    std::string Id;
    std::optional<Dict> Data;
};

/// What a transaction has changed, for those who listen.
struct StoreChanges {
    std::vector<DocumentChange> Documents;
    std::vector<NodeChange> Nodes;
};

/// A field of one collection's documents that the backend keeps an index of, so that a query by it, or the
/// documents latest by it, read only the documents that they give. A feature declares one beside its
/// commands, and an index that a database lacks is built when the backend opens it. Integers, texts and
/// timestamps are indexed, alone or in a list; a query for a value of any other kind reads the collection.
/// An index may instead hold the keys that a function makes of each document, under a name that no query
/// asks by: a ranking, or a text folded for lookup.
struct DocumentIndex {
    /// The keys of one document, in any order; a document may have none.
    using KeysOf = List (*)(const Dict& data);

    DocumentIndex(std::string collection, std::string field);
    DocumentIndex(std::string collection, std::string name, KeysOf keys);
    static const std::vector<const DocumentIndex*>& All();
    /// Fills the indexes that the database does not have yet from the documents stored before.
    static void Build(Database& database);

    List Keys(const Dict& data) const;
    /// Whether a query by the document field of that name may read this index.
    bool Serves(const std::string& collection, const std::string& field) const;

    std::string Collection;
    /// The document field, or the name of the keys.
    std::string Field;
    KeysOf MakeKeys = nullptr;
};

/// The keys of one index from `From` up to, not including, `To`, which are texts.
struct IndexSpan {
    const DocumentIndex& Index;
    std::string From;
    std::string To;
};

/// The backend's state inside one transaction, free of access rules. The documents that it hands out are
/// live: edit them in place, and they are saved when the transaction commits.
class Store {
public:
    static constexpr const char* kPlayers = "players";

    Store(Database& database, const ServerSettings& settings, Random& chance);

    /// A player's private document, which no client can read. Empty until something is put into it.
    Dict Player(const std::string& uid);
    /// Reads no document.
    bool HasPlayer(const std::string& uid);

    std::optional<Dict> Find(const std::string& collection, const std::string& id);
    /// Makes an empty document when there is none.
    Dict Ensure(const std::string& collection, const std::string& id);
    void Put(const std::string& collection, const std::string& id, Dict data);
    void Delete(const std::string& collection, const std::string& id);
    /// Reads only the documents that an index gives, where there is one.
    std::vector<DocumentSnapshot> Query(const DocumentQuery& query);
    /// The ids of the stored documents with the latest values of an indexed field, latest first.
    std::vector<std::string> LatestBy(const std::string& collection, const std::string& field, int most);
    /// The ids of the documents that have that key in the index.
    std::vector<std::string> IdsWith(const DocumentIndex& index, const Value& key);
    /// The ids of the documents with keys in the span, in the order of the keys and then of the ids,
    /// without repeats; at most `most` keys are read.
    std::vector<std::string> FirstIn(const IndexSpan& span, int most);
    /// How many keys of the span come before that key of that document, in the order of FirstIn. Counts
    /// the index alone, a few steps a key, and so sees only what has been committed.
    std::int64_t CountBefore(const IndexSpan& span, const std::string& key, const std::string& id);
    std::vector<DocumentSnapshot> All(const std::string& collection);

    /// A copy of a realtime node; absent when there is none.
    Value ReadNode(const std::string& instance, std::string_view path);
    Dict ReadChildren(const std::string& instance, std::string_view path, const KeyRange& range);
    /// The keys of a window on the children, read from the end that the window counts from.
    std::vector<std::string> ChildKeys(const std::string& instance, std::string_view path,
                                       const KeyRange& range);
    /// Removes the children whose keys come up to that one, and it too, at once however many they are.
    void RemoveChildrenUpTo(const std::string& instance, std::string_view path, const std::string& lastKey);
    /// Null removes the node.
    void WriteNode(const std::string& instance, std::string_view path, const Value& value);

    /// A RandomId.
    std::string NewId(int length = 20);

    /// Writes the edited documents, and tells what the transaction has changed.
    StoreChanges Flush();

    /// When the transaction began.
    const DateTime Now;
    /// The time on one player's own calendar: Now, moved on by the development actions that shift the
    /// player's clock. What counts down for that player alone (the season, quests, daily rewards, the
    /// tournament, events and shop rotations) reads this; what players share (tickets, matches, guilds, chat)
    /// keeps to Now.
    DateTime NowOf(const Dict& player) const;
    /// Sets the player's clock to show that time now, and to run on from there.
    void SetNowOf(const Dict& player, DateTime time) const;
    const ServerSettings& Settings;
    Random& Chance;
    AccountBook Accounts;

private:
    /// A document that the transaction has touched.
    struct OpenDocument {
        /// As it is stored; empty when it is not.
        std::string Bytes;
        std::optional<Dict> Data;
    };

    OpenDocument& Open(const std::string& collection, const std::string& id);
    std::set<std::string> IdsIn(const std::string& collection);
    /// The ids that may match: from an index when there is one, else every id of the collection.
    std::set<std::string> CandidatesFor(const DocumentQuery& query);
    void Reindex(const std::string& collection, const std::string& id, const std::optional<Dict>& data);

    Database& database;
    std::map<std::pair<std::string, std::string>, OpenDocument> documents;
    std::vector<NodeChange> nodeChanges;
};

}  // namespace vm
