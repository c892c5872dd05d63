/*
 * Puts a signed-in player's reads and writes through the access rules before they reach the store.
 * Document calls look up the rule of a collection, node calls the rule of the tree that the path
 * starts with, and a failed check throws. A write is judged on the value as it would be
 * afterwards, beside the one stored now. WriteNodes checks the whole batch through
 * RequireWritable, writes it, then runs the hooks of the nodes it touched.
 */
#include "local/backend/PlayerAccess.h"

#include "core/Codec.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Instances.h"

namespace vm {
namespace {

constexpr const char* kDenied = "Permission denied";
/// Of a document or a ruled node that a client writes. Others will be sent it.
constexpr std::size_t kMostWrittenBytes = 64 << 10;
/// Rules are about the nodes this far below the top of a tree.
constexpr std::size_t kRuledDepth = 2;

// A null test denies, so a rule that leaves out its read or write test closes that access.
bool Allows(AccessTest test, const AccessRequest& request) {
    return test && test(request);
}

// Measures the MessagePack encoding, so keys and nesting count too. Exactly 65536 bytes still
// pass.
void RequireSmall(const Value& value) {
    Require(MessagePack::Encode(value).size() <= kMostWrittenBytes, "The data is too large");
}

/// In an instance that clients may name.
TreePath ParseRuledPath(const std::string& instance, std::string_view text) {
    Require(Instances::IsNamed(instance), kDenied);
    TreePath path = Tree::ParsePath(text);
    // A single segment such as "parties" would name a whole tree. The callers index path[0] and
    // path[1] on the strength of this check.
    Require(path.size() >= kRuledDepth, kDenied);
    return path;
}

}  // namespace

Value PlayerAccess::Stored(const std::string& collection, const std::string& id) const {
    const std::optional<Dict> data = Db.Find(collection, id);
    return data ? Value(*data) : Value();
}

Value PlayerAccess::ReadDocument(const std::string& collection, const std::string& id) const {
    const Value data = Stored(collection, id);
    // The test gets the data too, since a rule may depend on it: an invite slot is readable by the
    // inviter that it names. A missing document is still put to the rule, as an absent value.
    Require(Allows(DocumentRule::For(collection).MayRead, {Db, Uid, id, data}), kDenied);
    return data;
}

Dict PlayerAccess::Query(const DocumentQuery& query) const {
    const AccessTest mayRead = DocumentRule::For(query.Collection).MayRead;
    // A collection without a read test refuses the query, instead of answering with nothing found.
    Require(mayRead, kDenied);
    Dict found;
    for (const DocumentSnapshot& document : Db.Query(query)) {
        // A document that the rule forbids is left out silently; the rest of the result still
        // comes.
        if (mayRead({Db, Uid, document.Id, document.Data})) found.Set(document.Id, document.Data);
    }
    return found;
}

void PlayerAccess::SetDocument(const std::string& collection, const std::string& id,
                               const Value& data) const {
    // Timestamps are filled in before the rule is asked, because rules compare them: an invite's
    // time must equal Db.Now.
    const Value after = data.HasValue() ? FillServerTimestamps(data, Db.Now) : Value();
    Require(Allows(DocumentRule::For(collection).MayWrite, {Db, Uid, id, Stored(collection, id), after}),
            kDenied);
    RequireSmall(after);
    after.HasValue() ? Db.Put(collection, id, after.AsDict()) : Db.Delete(collection, id);
}

void PlayerAccess::UpdateDocument(const std::string& collection, const std::string& id,
                                  const Dict& fields) const {
    const Value before = Stored(collection, id);
    // A Dict is a handle that can be changed even through a const one, so the merge works on a
    // clone and leaves the Dict from Stored as it was.
    const Dict merged = before.HasValue() ? before.AsDict().Clone() : Dict();
    merged.SetAll(fields);
    // The rule speaks first, so that an outsider does not learn what exists. A refusal undoes the write.
    SetDocument(collection, id, merged);
    Require(before.HasValue(), "There is no document to update");
}

void PlayerAccess::RequireReadable(const std::string& instance, std::string_view text) const {
    const TreePath path = ParseRuledPath(instance, text);
    // However deep the path goes, the rule judges the node of its first two segments. The request
    // carries no data here, so a read rule for a tree has to decide by the id and the player.
    Require(Allows(TreeRule::For(path[0]).MayRead, {Db, Uid, path[1]}), kDenied);
}

// Builds each touched node in memory with the whole batch applied, then judges it once. A join
// that sends "parties/X/players/<uid>" and "parties/X/size" together must be seen as one change,
// as the party rule accepts a new size only along with the new member.
void PlayerAccess::RequireWritable(const std::string& instance, const Dict& valuesByPath) const {
    const auto read = [&](const TreePath& node) { return Db.ReadNode(instance, node[0] + "/" + node[1]); };
    std::map<TreePath, Value> nodesAfter;
    for (const auto& [text, value] : valuesByPath) {
        const TreePath path = ParseRuledPath(instance, text);
        const auto [node, isNew] = nodesAfter.try_emplace({path[0], path[1]});
        // The first path into a node loads its stored state; later paths of the batch build on the
        // result so far.
        if (isNew) node->second = Tree::ToStored(read(path));
        node->second = Tree::With(node->second, std::span(path).subspan(kRuledDepth),
                                  Tree::ToStored(FillServerTimestamps(value, Db.Now.UnixMilliseconds)));
    }
    for (const auto& [node, after] : nodesAfter) {
        // Nothing has been written yet, so reading the node again gives the state before the
        // batch.
        Require(Allows(TreeRule::For(node[0]).MayWrite,
                       {Db, Uid, node[1], read(node), Tree::FromStored(after), instance}),
                kDenied);
        RequireSmall(after);
    }
}

void PlayerAccess::WriteNodes(const std::string& instance, const Dict& valuesByPath) const {
    // The whole batch is judged before the first write, so one forbidden path stops the others
    // too.
    RequireWritable(instance, valuesByPath);
    std::set<TreePath> nodes;
    for (const auto& [path, value] : valuesByPath) {
        Db.WriteNode(instance, path, value);
        const TreePath parsed = Tree::ParsePath(path);
        nodes.insert({parsed[0], parsed[1]});
    }
    // Hooks wait until every path is written, so they see the finished node, and the set runs them
    // once per node however many paths touched it. Their request has an empty Before.
    for (const TreePath& node : nodes) {
        const WriteHook afterWrite = TreeRule::For(node[0]).AfterWrite;
        if (afterWrite)
            afterWrite({Db, Uid, node[1], {}, Db.ReadNode(instance, node[0] + "/" + node[1]), instance});
    }
}

}  // namespace vm
