/*
 * Reads, writes and watches nodes of a tree through BackendLink, and shows this client's own
 * writes to its value listeners before the server has answered. RealtimeRef::Write records a write
 * in the shared LocalView under a number and then sends it; the completion removes it by that
 * number. Each ValueWatch keeps the server's latest value and lays the recorded writes over it
 * whenever either changes. Child listeners, transactions and disconnect requests do not use this
 * view.
 */
#include "online/Realtime.h"

#include "core/ProcessState.h"
#include "online/BackendLink.h"

namespace vm {
namespace {

constexpr int kMostAttempts = 25;

/// One node of a write that the server has not answered yet.
struct UnansweredWrite {
    // Shared by all nodes of one write, so that Answered removes them together.
    int Number;
    std::string Instance;
    TreePath Path;
    Value Stored;
};

class ValueWatch;

/// What lets this client's writes show in its own listeners at once.
struct LocalView {
    void Add(const std::string& instance, const Dict& valuesByPath);
    void Answered(int number);
    void Refresh();

    std::vector<UnansweredWrite> Writes;
    // An entry tests false once its watch is gone, and Refresh then sweeps it out.
    std::vector<Ref<ValueWatch>> Watches;
    int LastNumber = 0;
};

ProcessState<LocalView> localView;

// The counterpart of NullIfAbsent: requests and answers carry null where callers see an absent
// value.
Value AbsentIfNull(const Value& value) {
    return value.HasValue() ? value : Value();
}

/// A listener of single children: each event is a key with its value.
class ChildWatch : public BackendWatch {
public:
    explicit ChildWatch(RealtimeRef::Listener listener) : listener(std::move(listener)) {}

    void OnEvent(const Value& event) override {
        listener({event["key"].AsString(), AbsentIfNull(event["value"])});
    }
    void OnRefused(const std::string& error) override { listener({.Error = error}); }

private:
    RealtimeRef::Listener listener;
};

/// A listener of a node's value: the server's latest, with the unanswered writes laid over it.
class ValueWatch : public BackendWatch {
public:
    ValueWatch(std::string instance, std::string path, RealtimeRef::Listener listener)
        : instance(std::move(instance)), pathText(std::move(path)), listener(std::move(listener)) {}

    void OnEvent(const Value& event) override {
        // Parsed when an event comes and not in the constructor, so that a path that cannot be
        // parsed does not throw out of OnValue. Refresh touches `path` only after fromServer is
        // set, just below.
        path = Tree::ParsePath(pathText);
        fromServer = Tree::ToStored(event);
        Refresh();
    }
    void OnRefused(const std::string& error) override {
        // Without a server value Refresh does nothing, so local writes no longer reach a refused
        // listener.
        fromServer.reset();
        Deliver({.Error = error});
    }
    // Lays the writes over the server's value in the order they were made, so the latest wins. If
    // the server has 5 and writes of 6 and 7 are unanswered, the listener sees 7; when the 6 is
    // removed the view is still 7, and nothing is delivered.
    void Refresh() {
        // A local write alone is not shown before the first event, since the rest of the node is
        // not known yet.
        if (!fromServer) return;
        Value view = *fromServer;
        for (const UnansweredWrite& write : localView->Writes) {
            if (write.Instance == instance) view = Overlay(view, write);
        }
        // `delivered` is empty at first, so the first view goes out even if the node is absent.
        if (delivered && *delivered == view) return;
        delivered = view;
        Deliver({path.back(), Tree::FromStored(view)});
    }

private:
    // For a watch on "a/b", a write to "a/b/c" replaces that part of the view, a write to "a"
    // supplies the whole of it from what was written there, and a write to "a/x" leaves it alone.
    // Equal paths take the first case with nothing left of the path.
    Value Overlay(const Value& view, const UnansweredWrite& write) const {
        if (Tree::StartsWith(write.Path, path)) {
            return Tree::With(view, std::span(write.Path).subspan(path.size()), write.Stored);
        }
        if (Tree::StartsWith(path, write.Path)) {
            return Tree::At(write.Stored, std::span(path).subspan(write.Path.size()));
        }
        return view;
    }
    void Deliver(const RealtimeEvent& event) {
        // Deferred because Write refreshes the watches before it returns, and a direct call would
        // run the listener inside the writer's own call.
        BackendLink::Get().Defer({this, [this, event] { listener(event); }});
    }

    std::string instance;
    std::string pathText;
    TreePath path;
    RealtimeRef::Listener listener;
    std::optional<Value> fromServer;
    std::optional<Value> delivered;
};

void LocalView::Add(const std::string& instance, const Dict& valuesByPath) {
    // Taken before anything can throw, so that LastNumber belongs to this write even if none of
    // its nodes is kept.
    const int number = ++LastNumber;
    try {
        // All nodes are kept or none: if the third path throws, Answered takes back the two
        // already added.
        for (const auto& [path, value] : valuesByPath) {
            // A guess by this device's clock. If the server's time differs, listeners get a second
            // event with it.
            const Value estimate = FillServerTimestamps(value, Time::UtcNow().UnixMilliseconds);
            Writes.push_back({number, instance, Tree::ParsePath(path), Tree::ToStored(estimate)});
        }
        // Called once after the loop, so that a write of several children shows as one change.
        Refresh();
    } catch (const ValueError&) {
        // The server refuses a bad key too, and that is how the writer hears of it.
        Answered(number);
    }
}

void LocalView::Answered(int number) {
    std::erase_if(Writes, [number](const UnansweredWrite& write) { return write.Number == number; });
    // Without the write, the view falls back on the server's last value. An accepted write
    // therefore stays visible without a gap only if its event came before the answer.
    Refresh();
}

void LocalView::Refresh() {
    std::erase_if(Watches, [](const Ref<ValueWatch>& watch) { return !watch; });
    for (const Ref<ValueWatch>& watch : Watches) watch->Refresh();
}

Task<Value> ReadValue(Task<Value> answer) {
    co_return AbsentIfNull(co_await answer);
}

Task<Dict> ReadDict(Task<Value> answer) {
    co_return (co_await answer).AsDict();
}

/// A dictionary cannot hold an absent value.
Value NullIfAbsent(const Value& value) {
    return value.HasValue() ? value : nullptr;
}

}  // namespace

RealtimeRef RealtimeRef::Child(std::string_view childPath) const {
    RealtimeRef child = *this;
    // No slash after an empty path: "" and "a" give "a", while "a" and "b/c" give "a/b/c".
    child.path += path.empty() ? "" : "/";
    child.path += childPath;
    return child;
}

Dict RealtimeRef::Request(std::string_view operation, const Dict& arguments) const {
    const Dict request{{"op", operation}, {"instance", instance}, {"path", path}};
    request.SetAll(arguments);
    return request;
}

Dict RealtimeRef::ByFullPath(const Dict& children) const {
    Dict values;
    // On a node at "a", the entry "x" becomes "a/x", as the requests name nodes by their full
    // path.
    for (const auto& [key, value] : children) values.Set(Child(key).path, value);
    return values;
}

Task<Value> RealtimeRef::Get() const {
    return ReadValue(BackendLink::Get().Ask(Request("tree.get")));
}

Task<Dict> RealtimeRef::GetChildren(const KeyRange& range) const {
    return ReadDict(BackendLink::Get().Ask(Request("tree.children", range.ToWire())));
}

Task<> RealtimeRef::Set(const Value& value) const {
    return Write({{path, NullIfAbsent(value)}});
}

Task<> RealtimeRef::Update(const Dict& children) const {
    return Write(ByFullPath(children));
}

Task<> RealtimeRef::Write(const Dict& valuesByPath) const {
    // Must come first, as the completion below captures LastNumber. Listeners are deferred, so
    // none can start another write in between. The request carries the values as given, with any
    // time markers unfilled.
    localView->Add(instance, valuesByPath);
    return BackendLink::Get().Write(
        Request("tree.write", {{"values", valuesByPath}}),
        Unowned([number = localView->LastNumber] { localView->Answered(number); }));
}

Task<RealtimeOutcome> RealtimeRef::RunTransaction(Callback<bool(Value&)> body) const {
    return Transact(*this, std::move(body));
}

Task<RealtimeOutcome> RealtimeRef::UpdateExisting(TreePath part, const Dict& children) const {
    return RunTransaction(Unowned([part = std::move(part), children](Value& node) {
        const Value stored = Tree::ToStored(node);
        const Value before = Tree::At(stored, part);
        // A part that is missing or is no dictionary ends the transaction uncommitted, so this
        // never creates the part.
        if (!before.IsDict()) return false;
        // Set changes a Dict in place, even a const one, so the edits go into a clone.
        const Dict after = before.AsDict().Clone();
        for (const auto& [key, value] : children) after.Set(key, Tree::ToStored(value));
        node = Tree::FromStored(Tree::With(stored, part, after));
        return true;
    }));
}

// Swaps the node only against the value that `body` saw. Say it read 5 and made 6, but the node is
// 7 by then: the answer is not written and brings 7, and `body` runs again on that without a new
// read. The ref is taken by value because it must outlive the caller's own while the coroutine
// waits.
Task<RealtimeOutcome> RealtimeRef::Transact(RealtimeRef node, Callback<bool(Value&)> body) {
    Value current = co_await node.Get();
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        // Cloned so that `current` keeps the value from before the edit, for the comparison and
        // for "expect".
        Value edited = current.Clone();
        const bool commits = body(edited);
        // A body that agrees but changes nothing counts as committed, without a request.
        if (!commits || edited == current) co_return RealtimeOutcome{commits, current};

        const Dict swap{{"expect", NullIfAbsent(current)}, {"value", NullIfAbsent(edited)}};
        const Value answer = co_await BackendLink::Get().Ask(node.Request("tree.swap", swap));
        current = AbsentIfNull(answer["value"]);
        if (answer["written"].AsBool()) co_return RealtimeOutcome{true, current};
    }
    throw OnlineError("The node kept changing during the transaction");
}

Task<> RealtimeRef::SetOnDisconnect(const Value& value) const {
    // Not added to localView, so listeners here do not show these values as if they were written
    // now.
    const Dict values{{path, NullIfAbsent(value)}};
    return BackendLink::Get().Write(Request("tree.onDisconnect", {{"values", values}}));
}

Task<> RealtimeRef::UpdateOnDisconnect(const Dict& children) const {
    return BackendLink::Get().Write(Request("tree.onDisconnect", {{"values", ByFullPath(children)}}));
}

Task<> RealtimeRef::CancelOnDisconnect() const {
    return BackendLink::Get().Write(Request("tree.cancelOnDisconnect"));
}

Subscription RealtimeRef::OnValue(Listener listener) const {
    const auto watch = New<ValueWatch>(instance, path, std::move(listener));
    // Joins the list before the server is asked, and stays silent until its first event, which
    // then gets the writes still unanswered laid over it.
    localView->Watches.push_back(watch);
    return BackendLink::Get().Watch(Request("watch.value"), watch);
}

Subscription RealtimeRef::OnChildAdded(const KeyRange& range, Listener listener) const {
    // A ChildWatch passes on server events alone, so this client's own writes show here only when
    // the server reports them.
    return BackendLink::Get().Watch(Request("watch.added", range.ToWire()), New<ChildWatch>(listener));
}

Subscription RealtimeRef::OnChildRemoved(Listener listener) const {
    return BackendLink::Get().Watch(Request("watch.removed"), New<ChildWatch>(listener));
}

}  // namespace vm
