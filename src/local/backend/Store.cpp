/*
 * Holds one transaction's view of two kinds of data, which reach the database at different times.
 * Documents are decoded once into a map, edited there in place, and written by Flush with their
 * index rows when their encoding has changed. Realtime trees are read and written straight in the
 * table of leaves, and each write is noted for Flush to report. Until Flush, the index table does
 * not know the transaction's document edits, so lookups that must see them lay the open documents
 * over the stored rows.
 */
#include "local/backend/Store.h"

#include "core/Codec.h"
#include "core/Text.h"
#include "local/backend/Database.h"

namespace vm {
namespace {

/// The player document's key for the seconds by which the player's own clock is ahead of the backend's.
constexpr const char* kClockOffset = "clockOffset";

/// Well inside the limits of a frame, so that nothing stored can close the connection of one who reads it.
constexpr CodecLimits kDocumentLimits{.Bytes = 1 << 20, .Depth = 32, .Values = kTrustedLimits.Values};

/// Asking for a player's document does not make a player.
bool IsUnusedPlayer(const std::string& collection, const Dict& data) {
    return collection == Store::kPlayers && data.IsEmpty();
}

// A tree is stored as its leaves. Each key of a leaf's path ends with a character that sorts before any in a
// key, so that the rows are in key order and the leaves of one node are one range.
constexpr char kKeyEnd = '\1';
// The character right after kKeyEnd, so that it closes the range of a key. The node a/b has the
// prefix "a\1b\1" and the end "a\1b\2", and every leaf at or below it sorts from the first up to,
// not including, the second.
constexpr char kPastKeyEnd = '\2';

std::string PrefixOf(std::span<const std::string> path) {
    std::string prefix;
    for (const std::string& key : path) prefix += key + kKeyEnd;
    return prefix;
}

std::string EndOf(std::string prefix) {
    prefix.back() = kPastKeyEnd;
    return prefix;
}

// Recurses down to the values and writes one row for each. A dictionary has no row of its own, so
// one without values below it leaves nothing stored. The depth counts from the root of the tree,
// not from the value being written.
void InsertLeaves(Database& database, const std::string& instance, const std::string& prefix,
                  const Value& stored, std::size_t depth) {
    if (depth > Tree::kDeepest) throw ValueError("The realtime value is nested too deeply");
    if (stored.IsDict()) {
        for (const auto& [key, child] : stored.AsDict()) {
            InsertLeaves(database, instance, prefix + key + kKeyEnd, child, depth + 1);
        }
    } else if (stored.HasValue()) {
        database.Run("INSERT INTO leaves VALUES (?, ?, ?)",
                     {instance, prefix, Blob{MessagePack::Encode(stored)}});
    }
}

// Rebuilds a node from its range of leaves, and gives an absent value when there are none.
Value ReadStored(Database& database, const std::string& instance, const std::string& prefix) {
    const auto leaves = database.Run(
        "SELECT path, data FROM leaves WHERE instance = ? AND path >= ? AND path < ? ORDER BY path",
        {instance, prefix, EndOf(prefix)});
    Dict root;
    for (const Database::Row& leaf : leaves) {
        // The node is itself a value. WriteNode keeps a leaf from having children, so there is
        // nothing else to gather.
        if (leaf[0] == prefix) return MessagePack::Decode(leaf[1], kTrustedLimits);
        // Cuts off the node's prefix and the last kKeyEnd, then splits the rest: under the prefix
        // "a\1" the leaf "a\1b\1c\1" becomes "b\1c", and so the keys b and c.
        TreePath keys =
            Text::Split(leaf[0].substr(prefix.size(), leaf[0].size() - prefix.size() - 1), kKeyEnd);
        Dict parent = root;
        // Dict refers to shared contents, so stepping down through `parent` builds the branches
        // inside `root`.
        for (const std::string& key : std::span(keys).first(keys.size() - 1)) parent = parent.EnsureDict(key);
        parent.Set(keys.back(), MessagePack::Decode(leaf[1], kTrustedLimits));
    }
    return root.IsEmpty() ? Value() : root;
}

/// Steps through a node's children in key order, from one end of a range of leaves, with one seek of the
/// index a child: a window costs what it holds, however many children the node has.
struct ChildWalk {
    /// 0 takes every child.
    std::vector<std::string> FromFirst(int most) {
        std::vector<std::string> keys;
        while (most == 0 || std::ssize(keys) < most) {
            const std::optional<std::string> leaf = database.One(
                "SELECT path FROM leaves WHERE instance = ? AND path >= ? AND path < ? ORDER BY path LIMIT 1",
                {instance, from, to});
            if (!leaf) break;
            keys.push_back(KeyOf(*leaf));
            // Jumps over everything below this child, so that the next seek lands on the following
            // one.
            from = prefix + keys.back() + kPastKeyEnd;
        }
        return keys;
    }

    /// In key order, as FromFirst.
    std::vector<std::string> FromLast(int most) {
        std::vector<std::string> keys;
        while (std::ssize(keys) < most) {
            const std::optional<std::string> leaf = database.One(
                "SELECT path FROM leaves WHERE instance = ? AND path >= ? AND path < ? "
                "ORDER BY path DESC LIMIT 1",
                {instance, from, to});
            if (!leaf) break;
            keys.push_back(KeyOf(*leaf));
            // The end is exclusive, so this leaves out the child's own leaf and all below it.
            to = prefix + keys.back() + kKeyEnd;
        }
        std::ranges::reverse(keys);
        return keys;
    }

    /// The key of the child that holds a leaf.
    std::string KeyOf(const std::string& leaf) const {
        // With the prefix "a\1", the leaf "a\1b\1c\1" gives "b": the text from the prefix to the
        // next kKeyEnd.
        return leaf.substr(prefix.size(), leaf.find(kKeyEnd, prefix.size()) - prefix.size());
    }

    Database& database;
    // This and the prefix refer to the caller's strings, which must outlive the walk.
    const std::string& instance;
    const std::string& prefix;
    /// The range of leaves that is left, from inclusive, to exclusive.
    std::string from;
    std::string to;
};

/// What an index holds of a value, or none for a kind that it does not hold.
std::optional<std::variant<std::int64_t, std::string>> IndexedValue(const Value& value) {
    // A bool is held as 0 or 1, so true and the integer 1 share a key. Query still tests each
    // document itself.
    if (value.IsInteger() || value.IsBool()) return value.IsBool() ? value.AsBool() : value.AsLong();
    if (value.IsString()) return value.AsString();
    if (value.IsTimestamp()) return value.AsDateTime().UnixMilliseconds;
    return std::nullopt;
}

// Adds a row for each key of a kind that can be indexed and passes over the rest. It removes
// nothing: Reindex clears the document's old rows first.
void InsertIndexRows(Database& database, const DocumentIndex& index, const std::string& id,
                     const Dict& data) {
    for (const Value& key : index.Keys(data)) {
        const auto indexed = IndexedValue(key);
        if (!indexed) continue;
        std::visit(
            [&](const auto& each) {
                database.Run("INSERT INTO document_fields VALUES (?, ?, ?, ?)",
                             {index.Collection, index.Field, each, id});
            },
            *indexed);
    }
}

/// The keys that a document of the transaction has now: none once it is deleted.
List KeysNow(const DocumentIndex& index, const std::optional<Dict>& data) {
    return data && !IsUnusedPlayer(index.Collection, *data) ? index.Keys(*data) : List();
}

std::vector<std::string> FirstColumn(const std::vector<Database::Row>& rows) {
    std::vector<std::string> values;
    for (const Database::Row& row : rows) values.push_back(row[0]);
    return values;
}

/// Every index that the features declare, as their files are loaded.
std::vector<const DocumentIndex*>& Registered() {
    // Made on first use, because indexes in other files may register during static initialisation,
    // in no fixed order between files.
    static std::vector<const DocumentIndex*> all;
    return all;
}

}  // namespace

DocumentIndex::DocumentIndex(std::string collection, std::string field)
    : Collection(std::move(collection)), Field(std::move(field)) {
    // Keeps the address, so an index must stay in place for as long as the list is used.
    Registered().push_back(this);
}

DocumentIndex::DocumentIndex(std::string collection, std::string name, KeysOf keys)
    : DocumentIndex(std::move(collection), std::move(name)) {
    MakeKeys = keys;
}

List DocumentIndex::Keys(const Dict& data) const {
    // Without a function, a list field gives a key for each of its items, and any other value is
    // the one key.
    if (MakeKeys) return MakeKeys(data);
    const Value& value = data[Field];
    return value.IsList() ? value.AsList() : List{value};
}

bool DocumentIndex::Serves(const std::string& collection, const std::string& field) const {
    // Keys made by a function are not the field's values, so such an index never answers a query,
    // even if its name is that of a field.
    return !MakeKeys && Collection == collection && Field == field;
}

const std::vector<const DocumentIndex*>& DocumentIndex::All() {
    return Registered();
}

// The rows and the mark in "indexed_fields" are committed together, so an index is marked only
// once it is filled. The mark holds just the collection and the name: a changed key function under
// the same name does not bring a rebuild.
void DocumentIndex::Build(Database& database) {
    database.Begin();
    for (const DocumentIndex* index : All()) {
        if (database.One("SELECT 1 FROM indexed_fields WHERE collection = ? AND field = ?",
                         {index->Collection, index->Field}))
            continue;
        for (const Database::Row& row :
             database.Run("SELECT id, data FROM documents WHERE collection = ?", {index->Collection}))
            InsertIndexRows(database, *index, row[0], MessagePack::Decode(row[1]).AsDict());
        database.Run("INSERT INTO indexed_fields VALUES (?, ?)", {index->Collection, index->Field});
    }
    database.Commit();
}

// Members are made in the order of their declaration, so Accounts receives this store before
// `documents` and `nodeChanges` exist. Its constructor must not use them.
Store::Store(Database& database, const ServerSettings& settings, Random& chance)
    : Now(Time::UtcNow()),
      Settings(settings),
      Chance(chance),
      Accounts(*this, database),
      database(database) {}

DateTime Store::NowOf(const Dict& player) const {
    return Now.AddSeconds(player.GetDouble(kClockOffset));
}

void Store::SetNowOf(const Dict& player, DateTime time) const {
    // Kept as a difference and not as a time, so the player's clock runs on in later transactions:
    // set to an hour past Now, it stores 3600 and stays an hour ahead.
    const double offset = time.SecondsSince(Now);
    if (offset == 0) {
        // Without an offset the key goes, so that an otherwise empty player document still counts
        // as unused.
        player.Remove(kClockOffset);
    } else {
        player.Set(kClockOffset, offset);
    }
}

// Reads a document at most once in a transaction, and remembers a missing one too, with empty
// Bytes and no Data. The reference stays valid while other documents are opened, since a map does
// not move its entries.
Store::OpenDocument& Store::Open(const std::string& collection, const std::string& id) {
    if (const auto found = documents.find({collection, id}); found != documents.end()) return found->second;
    OpenDocument document;
    if (auto bytes =
            database.One("SELECT data FROM documents WHERE collection = ? AND id = ?", {collection, id})) {
        document = {*bytes, MessagePack::Decode(*bytes, kTrustedLimits).AsDict()};
    }
    return documents[{collection, id}] = std::move(document);
}

Dict Store::Player(const std::string& uid) {
    return Ensure(kPlayers, uid);
}

bool Store::HasPlayer(const std::string& uid) {
    // The open copy decides when there is one, as the transaction may have made or deleted the
    // player since.
    if (const auto open = documents.find({kPlayers, uid}); open != documents.end())
        return open->second.Data && !open->second.Data->IsEmpty();
    // A row is enough here, because Flush never stores an empty player document.
    return database.One("SELECT 1 FROM documents WHERE collection = ? AND id = ?", {kPlayers, uid})
        .has_value();
}

std::optional<Dict> Store::Find(const std::string& collection, const std::string& id) {
    return Open(collection, id).Data;
}

Dict Store::Ensure(const std::string& collection, const std::string& id) {
    // A reference to the open entry, so that a new Dict is put into the document itself. The Dict
    // returned shares its contents, which is how later edits reach Flush.
    std::optional<Dict>& data = Open(collection, id).Data;
    return data ? *data : data.emplace();
}

void Store::Put(const std::string& collection, const std::string& id, Dict data) {
    // Replaces the contents, so a Dict handed out earlier is no longer the document and edits to
    // it are not saved. Open still reads the stored bytes, which Flush compares with.
    Open(collection, id).Data = std::move(data);
}

void Store::Delete(const std::string& collection, const std::string& id) {
    // The entry stays open without Data, so that later reads find the document gone and Flush
    // deletes its row.
    Open(collection, id).Data.reset();
}

// Joins stored and open ids, including those of documents deleted in this transaction. Callers
// must look at each with Find.
std::set<std::string> Store::IdsIn(const std::string& collection) {
    std::set<std::string> ids;
    for (const auto& row : database.Run("SELECT id FROM documents WHERE collection = ?", {collection})) {
        ids.insert(row[0]);
    }
    for (const auto& [name, document] : documents) {
        if (name.first == collection) ids.insert(name.second);
    }
    return ids;
}

std::vector<DocumentSnapshot> Store::All(const std::string& collection) {
    std::vector<DocumentSnapshot> found;
    for (const std::string& id : IdsIn(collection)) {
        const std::optional<Dict> data = Find(collection, id);
        if (data && !IsUnusedPlayer(collection, *data)) found.push_back({id, true, *data});
    }
    return found;
}

// May give too many ids, even of documents that do not exist, since Query checks each one.
std::set<std::string> Store::CandidatesFor(const DocumentQuery& query) {
    if (query.Kind == DocumentQuery::Test::IdIn) {
        const std::vector<std::string> ids = query.Operand.AsList().ToStrings();
        return {ids.begin(), ids.end()};
    }
    const auto index = std::ranges::find_if(DocumentIndex::All(), [&](const DocumentIndex* each) {
        return each->Serves(query.Collection, query.Field);
    });
    // An operand of a kind that is not indexed, such as null, has no rows to be found by, so the
    // whole collection has to be read.
    if (!IndexedValue(query.Operand) || index == DocumentIndex::All().end()) return IdsIn(query.Collection);
    const std::vector<std::string> ids = IdsWith(**index, query.Operand);
    return {ids.begin(), ids.end()};
}

// Find gives the open copy of a document, so the transaction's own edits count in the match. The
// results come in the order of their ids, as the candidates are a set.
std::vector<DocumentSnapshot> Store::Query(const DocumentQuery& query) {
    std::vector<DocumentSnapshot> found;
    for (const std::string& id : CandidatesFor(query)) {
        const std::optional<Dict> data = Find(query.Collection, id);
        if (data && !IsUnusedPlayer(query.Collection, *data) && query.Matches(id, *data))
            found.push_back({id, true, *data});
    }
    return found;
}

// Sees only what has been flushed. A document whose field is a list has a row for each item, so
// its id can come more than once, and each counts towards `most`.
std::vector<std::string> Store::LatestBy(const std::string& collection, const std::string& field, int most) {
    return FirstColumn(
        database.Run("SELECT id FROM document_fields WHERE collection = ? AND field = ? "
                     "ORDER BY value DESC LIMIT ?",
                     {collection, field, std::int64_t{most}}));
}

std::vector<std::string> Store::IdsWith(const DocumentIndex& index, const Value& key) {
    const auto indexed = IndexedValue(key);
    if (!indexed) return {};
    std::set<std::string> ids;
    std::visit(
        [&](const auto& each) {
            for (const Database::Row& row : database.Run(
                     "SELECT id FROM document_fields WHERE collection = ? AND field = ? AND value = ?",
                     {index.Collection, index.Field, each}))
                ids.insert(row[0]);
        },
        *indexed);
    // What this transaction has written is not in the index until it commits.
    for (const auto& [name, document] : documents) {
        if (name.first != index.Collection) continue;
        // For an open document the stored rows may be out of date, so its id is dropped and judged
        // again by its present keys. One changed from "a" to "b" is no longer found by "a", but is
        // by "b".
        ids.erase(name.second);
        for (const Value& each : KeysNow(index, document.Data)) {
            if (IndexedValue(each) == indexed) ids.insert(name.second);
        }
    }
    return {ids.begin(), ids.end()};
}

std::vector<std::string> Store::FirstIn(const IndexSpan& span, int most) {
    const auto isInSpan = [&](const Value& key) {
        return key.IsString() && key.AsString() >= span.From && key.AsString() < span.To;
    };
    // Key and id: what this transaction has written, and what is stored of the rest.
    std::vector<std::pair<std::string, std::string>> keyed;
    std::set<std::string> open;
    // Rows of open documents are read but then skipped, so the limit below is raised by their
    // number. With `most` 10 and 3 such rows, 13 are read and 10 usable ones can still remain.
    std::int64_t openRowsStored = 0;
    for (const auto& [name, document] : documents) {
        if (name.first != span.Index.Collection) continue;
        open.insert(name.second);
        for (const Value& key : KeysNow(span.Index, document.Data)) {
            if (isInSpan(key)) keyed.emplace_back(key.AsString(), name.second);
        }
        // Bytes is the document as last written, and so gives the keys that its index rows have
        // now, whatever was edited since.
        if (!document.Bytes.empty())
            openRowsStored += std::ranges::count_if(
                span.Index.Keys(MessagePack::Decode(document.Bytes, kTrustedLimits).AsDict()), isInSpan);
    }
    for (const Database::Row& row : database.Run(
             "SELECT value, id FROM document_fields WHERE collection = ? AND field = ? AND value >= ? "
             "AND value < ? ORDER BY value, id LIMIT ?",
             {span.Index.Collection, span.Index.Field, span.From, span.To, most + openRowsStored})) {
        if (!open.contains(row[1])) keyed.emplace_back(row[0], row[1]);
    }
    // Merges the two sources into one order, by key and then by id, before the cut. Cutting either
    // one earlier could lose a key that belongs among the first.
    std::ranges::sort(keyed);
    keyed.resize(std::min<std::size_t>(keyed.size(), most));
    std::vector<std::string> ids;
    for (const auto& [key, id] : keyed) {
        // Repeats go only after the cut, so fewer than `most` ids may come back: of the keys (a,
        // x), (b, x) and (c, y) with `most` 2, only x is left.
        if (std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// Adds the smaller keys of the span to the equal keys with a smaller id. Among (a, x), (b, x) and
// (b, y), the last has 1 + 1 = 2 before it, so the first place is 0.
std::int64_t Store::CountBefore(const IndexSpan& span, const std::string& key, const std::string& id) {
    const auto count = [&](const std::optional<std::string>& found) { return std::stoll(found.value()); };
    return count(database.One("SELECT count(*) FROM document_fields WHERE collection = ? AND field = ? AND "
                              "value >= ? AND value < ?",
                              {span.Index.Collection, span.Index.Field, span.From, key})) +
           count(database.One("SELECT count(*) FROM document_fields WHERE collection = ? AND field = ? AND "
                              "value = ? AND id < ?",
                              {span.Index.Collection, span.Index.Field, key, id}));
}

// Needs no look at open entries, because WriteNode changes the leaves at once.
Value Store::ReadNode(const std::string& instance, std::string_view path) {
    return Tree::FromStored(ReadStored(database, instance, PrefixOf(Tree::ParsePath(path))));
}

std::vector<std::string> Store::ChildKeys(const std::string& instance, std::string_view path,
                                          const KeyRange& range) {
    const std::string prefix = PrefixOf(Tree::ParsePath(path));
    // Both ends are inclusive: "b" to "d" takes b, c and d with all below them. An empty StartAt
    // begins at the prefix plus kKeyEnd, before every child but after the node's own leaf, so a
    // plain value shows no children.
    ChildWalk walk{database, instance, prefix, prefix + range.StartAt + kKeyEnd,
                   range.EndAt.empty() ? EndOf(prefix) : prefix + range.EndAt + kPastKeyEnd};
    // With only Last given, the walk starts at the far end and does not pass the children before
    // the window.
    if (range.First == 0 && range.Last > 0) return walk.FromLast(range.Last);
    std::vector<std::string> keys = walk.FromFirst(range.First);
    // With both given, Last counts within the first First children: 10 and 3 give the eighth to
    // the tenth.
    if (range.Last > 0 && std::ssize(keys) > range.Last) keys.erase(keys.begin(), keys.end() - range.Last);
    return keys;
}

void Store::RemoveChildrenUpTo(const std::string& instance, std::string_view pathText,
                               const std::string& lastKey) {
    const TreePath path = Tree::ParsePath(pathText);
    const std::string prefix = PrefixOf(path);
    // Starts past the node's own leaf and ends past everything under `lastKey`, so one statement
    // takes whole children: of a, b and c, with "b" given, only c stays.
    database.Run("DELETE FROM leaves WHERE instance = ? AND path >= ? AND path < ?",
                 {instance, prefix + kKeyEnd, prefix + lastKey + kPastKeyEnd});
    // One change stands for all the removed children, with the last key to tell how far it went.
    nodeChanges.push_back({instance, path, false, lastKey});
}

Dict Store::ReadChildren(const std::string& instance, std::string_view path, const KeyRange& range) {
    Dict children;
    for (const std::string& key : ChildKeys(instance, path, range)) {
        // Each child is read on its own, so a window costs its keys and then a range of leaves for
        // each.
        children.Set(key, ReadNode(instance, fmt::format("{}/{}", path, key)));
    }
    return children;
}

void Store::WriteNode(const std::string& instance, std::string_view pathText, const Value& value) {
    const TreePath path = Tree::ParsePath(pathText);
    const std::string prefix = PrefixOf(path);
    // Every timestamp filled in is the transaction's Now, so all writes of one transaction carry
    // the same time.
    const Value stored = Tree::ToStored(FillServerTimestamps(value, Now.UnixMilliseconds));
    // The old node goes first, with all below it. Otherwise children missing from the new value
    // would live on beside it.
    database.Run("DELETE FROM leaves WHERE instance = ? AND path >= ? AND path < ?",
                 {instance, prefix, EndOf(prefix)});
    // Goes over the ancestors only: for a/b/c these are a and a/b. A removal adds no child, so it
    // leaves them alone.
    for (std::size_t length = 1; stored.HasValue() && length < path.size(); ++length) {
        // A leaf that gets a child stops being one.
        database.Run("DELETE FROM leaves WHERE instance = ? AND path = ?",
                     {instance, PrefixOf(std::span(path).first(length))});
    }
    // Throws for a value that is too deep, when the old leaves are already deleted, so the
    // transaction must then be rolled back.
    InsertLeaves(database, instance, prefix, stored, path.size());
    nodeChanges.push_back({instance, path, stored.HasValue()});
}

// Replaces all index rows of one document. It has to go with every write of the document, as
// IdsWith and FirstIn rely on the rows matching the stored bytes.
void Store::Reindex(const std::string& collection, const std::string& id, const std::optional<Dict>& data) {
    if (std::ranges::none_of(DocumentIndex::All(),
                             [&](const DocumentIndex* index) { return index->Collection == collection; }))
        return;
    // Clears the rows of every index at once, so keys that the document no longer has do not
    // remain.
    database.Run("DELETE FROM document_fields WHERE collection = ? AND id = ?", {collection, id});
    if (!data) return;
    for (const DocumentIndex* index : DocumentIndex::All()) {
        if (index->Collection == collection) InsertIndexRows(database, *index, id, *data);
    }
}

std::string Store::NewId(int length) {
    return RandomId(Chance, length);
}

std::string RandomId(Random& chance, int length) {
    constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string id(length, ' ');
    for (char& character : id) character = chance.Pick(kAlphabet);
    return id;
}

// Finds edits by encoding each open document again and comparing it with its stored bytes, so no
// caller has to report a change. It does not commit.
StoreChanges Store::Flush() {
    // Takes the noted changes out, so that a second Flush reports only what came after.
    StoreChanges changes{.Nodes = std::exchange(nodeChanges, {})};
    for (auto& [name, document] : documents) {
        const auto& [collection, id] = name;
        const bool exists = document.Data && !IsUnusedPlayer(collection, *document.Data);
        std::string bytes = exists ? MessagePack::Encode(*document.Data) : "";
        // Also passes over a document that was looked for but never existed, or was made and
        // deleted in this transaction, as both sides are then empty.
        if (bytes == document.Bytes) continue;
        if (exists) {
            MessagePack::Decode(bytes, kDocumentLimits);  // Throws for one beyond the limits.
            database.Run("REPLACE INTO documents VALUES (?, ?, ?)", {collection, id, Blob{bytes}});
        } else {
            database.Run("DELETE FROM documents WHERE collection = ? AND id = ?", {collection, id});
        }
        Reindex(collection, id, exists ? document.Data : std::nullopt);
        // From here on this is the stored state, against which a later Flush and FirstIn compare.
        document.Bytes = std::move(bytes);
        changes.Documents.push_back({collection, id, document.Data});
    }
    return changes;
}

}  // namespace vm
