/*
 * Turns reads, writes, transactions and listeners on documents into request dictionaries for
 * BackendLink. Reads and both steps of a transaction go through Ask, plain writes through Write,
 * and listeners through Watch with a DocumentWatch that passes each event on. Data that comes back
 * becomes a DocumentSnapshot in ToSnapshot, where a value without content means a missing
 * document. A delete has no operation of its own: it is a "set" to null.
 */
#include "online/Documents.h"

#include "core/Log.h"
#include "online/BackendLink.h"

namespace vm {
namespace {

constexpr int kMostAttempts = 25;

Dict Request(std::string_view operation, const std::string& collection, const std::string& id) {
    return {{"op", operation}, {"collection", collection}, {"document", id}};
}

Dict WriteRequest(const std::string& collection, const std::string& id, const Dict& write) {
    const Dict request = Request("document.write", collection, id);
    // Being const does not freeze a Dict: SetAll still adds to it.
    request.SetAll(write);
    return request;
}

DocumentSnapshot ToSnapshot(const std::string& id, const Value& data) {
    return {id, data.HasValue(), data.HasValue() ? data.AsDict() : Dict()};
}

/// A listener of one document or of a query.
class DocumentWatch : public BackendWatch {
public:
    DocumentWatch(std::string collection, Callback<void(const Value&)> onEvent)
        : collection(std::move(collection)), onEvent(std::move(onEvent)) {}

    void OnEvent(const Value& event) override { onEvent(event); }
    // The callback is not told of a refusal; it reaches the log alone.
    void OnRefused(const std::string& error) override {
        Log::Warning("A listener on \"{}\" was refused: {}", collection, error);
    }

private:
    std::string collection;
    Callback<void(const Value&)> onEvent;
};

}  // namespace

void DocumentTransaction::Set(const Dict& data) {
    // Replaces whatever an earlier call in the same attempt chose, so the last of Set, Update and
    // Delete counts.
    write = Dict{{"set", data}};
}

void DocumentTransaction::Update(const Dict& fields) {
    write = Dict{{"update", fields}};
}

void DocumentTransaction::Delete() {
    write = Dict{{"set", nullptr}};
}

// The strings are taken by value because the coroutine uses the id after it resumes, when the
// caller's own may be gone.
Task<DocumentSnapshot> Documents::Get(std::string collection, std::string id) {
    co_return ToSnapshot(id, co_await BackendLink::Get().Ask(Request("document.get", collection, id)));
}

Task<> Documents::Set(const std::string& collection, const std::string& id, const Dict& data) {
    return BackendLink::Get().Write(WriteRequest(collection, id, {{"set", data}}));
}

Task<> Documents::Update(const std::string& collection, const std::string& id, const Dict& fields) {
    return BackendLink::Get().Write(WriteRequest(collection, id, {{"update", fields}}));
}

Task<> Documents::Delete(const std::string& collection, const std::string& id) {
    return BackendLink::Get().Write(WriteRequest(collection, id, {{"set", nullptr}}));
}

// Reads the document, lets `body` choose a write, and sends that write with the value read as
// "expect". A false answer leads to a new read and another run, so `body` may run up to 25 times
// and its side effects must bear repeating.
Task<bool> Documents::RunTransaction(std::string collection, std::string id,
                                     Callback<bool(DocumentTransaction&)> body) {
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        const Value read = co_await BackendLink::Get().Ask(Request("document.get", collection, id));
        DocumentTransaction transaction;
        // The body gets a clone, so that its edits cannot alter `read`, which is sent below as the
        // expected value.
        transaction.Snapshot = ToSnapshot(id, read.Clone());
        const bool answer = body(transaction);
        // The chosen write decides, not the answer: a body that calls Set and returns false still
        // has its write sent.
        if (transaction.write.IsEmpty()) co_return answer;

        const Dict request = WriteRequest(collection, id, transaction.write);
        request.Set("expect", read);
        const Value isWritten = co_await BackendLink::Get().Ask(request);
        if (isWritten.AsBool()) co_return answer;
    }
    throw OnlineError("The document kept changing during the transaction");
}

Subscription Documents::Listen(const std::string& collection, const std::string& id,
                               Callback<void(const DocumentSnapshot&)> onSnapshot) {
    const auto deliver = Unowned([id, onSnapshot](const Value& data) { onSnapshot(ToSnapshot(id, data)); });
    return BackendLink::Get().Watch(Request("watch.document", collection, id),
                                    New<DocumentWatch>(collection, deliver));
}

Subscription Documents::Listen(const DocumentQuery& query,
                               Callback<void(const std::vector<DocumentSnapshot>&)> onSnapshot) {
    const auto deliver = Unowned([onSnapshot](const Value& found) {
        std::vector<DocumentSnapshot> snapshots;
        // The event is a dictionary from id to data, and its entries go to the listener as one
        // list.
        for (const auto& [id, data] : found.AsDict()) snapshots.push_back(ToSnapshot(id, data));
        onSnapshot(snapshots);
    });
    return BackendLink::Get().Watch({{"op", "watch.query"}, {"query", query.ToWire()}},
                                    New<DocumentWatch>(query.Collection, deliver));
}

}  // namespace vm
