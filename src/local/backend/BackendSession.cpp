/*
 * Serves one client's connection: it decodes each message, performs the operation named in it and
 * answers under the request's id. Signing in leaves a session token here, and later operations and
 * listener events redeem it again, so that rights follow the stored accounts and not what the
 * session remembers. Listeners catch up once when they are set, and are then fed by Publish after
 * a commit. Writes left for a disconnect wait in the database until RunDisconnectWrites makes
 * them, when the session is dropped or at the next start.
 */
#include "local/backend/BackendSession.h"

#include "core/Codec.h"
#include "core/Log.h"
#include "core/Text.h"
#include "local/backend/Backend.h"
#include "local/backend/Commands.h"
#include "local/backend/Database.h"
#include "online/Auth.h"

namespace vm {
namespace {

constexpr std::size_t kMostWatches = 256;
/// Left by one player for the ends of all its connections. The game leaves a few on each.
constexpr int kMostDisconnectWrites = 32;
/// Of a collection, document, instance or path in the log.
constexpr int kLongestLoggedName = 120;

/// What a client is told of the failure that is being handled.
std::string DescribeFailure() {
    try {
        // Throws the current exception again in order to sort it by type, so this may be called
        // only from inside a catch block; with nothing being handled, the program would end. Only
        // the first three kinds are told to the client in their own words.
        throw;
    } catch (const Refusal& refusal) {
        return refusal.what();
    } catch (const ValueError& failure) {
        return failure.what();
    } catch (const CodecError& failure) {
        return failure.what();
    } catch (const std::exception& failure) {
        Log::Error("A backend request failed: {}", failure.what());
        return "Internal server error";
    }
}

/// Any whole number, which the answer repeats.
std::int64_t RequestId(const Dict& request) {
    const Value& id = request.At("id");
    if (!id.IsInteger()) throw ValueError("A request's id is no whole number");
    return id.AsLong();
}

bool IsExpected(const Value& actual, const Value& expected) {
    // An expected null means that nothing should be there: absent against null is true, absent
    // against 5 is false.
    return actual.HasValue() ? actual == expected : !expected.HasValue();
}

}  // namespace

void BackendSession::Step() {
    while (const std::optional<std::string> message = channel->Receive()) {
        // A frame longer than a request is not even read, nor a stranger's beyond what signing in takes.
        if (message->size() > (hasSignedIn ? kRequestLimits.Bytes : kLongestGreeting))
            return channel->Close(CloseCode::kTooBig);
        try {
            const Dict request = MessagePack::Decode(*message, kRequestLimits).AsDict();
            // The id is read out here because a message without a usable one cannot be answered,
            // so it closes the connection. Once the id is known, Answer turns failures of the
            // operation into an error reply.
            Answer(RequestId(request), request.At("op").AsString(), request);
        } catch (const Error&) {
            channel->Close(CloseCode::kMalformed);
        }
    }
}

void BackendSession::Answer(std::int64_t requestId, const std::string& operation, const Dict& request) {
    const Dict reply{{"id", requestId}};
    try {
        // Here the id is that of the earlier watch request, not a new one. No reply is sent, and
        // an unknown id does nothing.
        if (operation == "unwatch") return void(watches.erase(requestId));
        // A listener sends its own events, so there is no reply on success. What Watch throws is
        // still caught below and answered under the same id.
        if (operation.starts_with("watch.")) return Watch(requestId, request);
        const Value result = Perform(operation, request);
        // An empty result is sent as an explicit null, so that a success always carries "result".
        reply.Set("result", result.HasValue() ? result : nullptr);
    } catch (const Refusal& refusal) {
        LogRefusal(operation, request, refusal.what());
        reply.Set("error", DescribeFailure());
    } catch (const std::exception&) {
        reply.Set("error", DescribeFailure());
    }
    channel->Send(MessagePack::Encode(reply));
}

// What was asked for, and of whom; never what was written, nor a token.
void BackendSession::LogRefusal(const std::string& operation, const Dict& request,
                                std::string_view reason) const {
    // Sign-in requests can hold tokens, and Backend::Call logs the refusals of commands itself.
    if (operation.starts_with("auth.") || operation == "call") return;
    const auto named = [](const Value& name) {
        return name.IsString() ? Text::Truncate(name.AsString(), kLongestLoggedName) : std::string("?");
    };
    // A query's listener has its collection one level down, under "query". Names come from the
    // client, so long ones are cut and anything but a string shows as "?": a query on "players"
    // without a document is logged as "players/?".
    const Dict query = request["query"].IsDict() ? request["query"].AsDict() : request;
    const std::string place = query.Contains("collection")
                                  ? fmt::format("{}/{}", named(query["collection"]), named(query["document"]))
                                  : fmt::format("{} {}", named(request["instance"]), named(request["path"]));
    Log::Warning("Session {} of {} was refused {} on {}: {}", id,
                 signedInUid.empty() ? "nobody" : signedInUid, operation, place, reason);
}

Value BackendSession::Perform(const std::string& operation, const Dict& request) {
    static const std::map<std::string_view, Operation> kOperations{
        {"auth.signOut", &BackendSession::SignOut},
        {"auth.setEmail", &BackendSession::SetEmail},
        {"auth.delete", &BackendSession::DeleteAccount},
        {"config", &BackendSession::GetConfig},
        {"document.get", &BackendSession::GetDocument},
        {"document.write", &BackendSession::WriteDocument},
        {"tree.get", &BackendSession::GetNode},
        {"tree.children", &BackendSession::GetChildren},
        {"tree.write", &BackendSession::WriteNodes},
        {"tree.swap", &BackendSession::SwapNode},
        {"tree.onDisconnect", &BackendSession::AddDisconnectWrites},
        {"tree.cancelOnDisconnect", &BackendSession::CancelDisconnectWrites},
    };
    // These stand outside the table because its operations need a caller who is signed in, and
    // here there may be none yet.
    if (operation == "auth.guest" || operation == "auth.custom" || operation == "auth.resume") {
        return SignIn(operation, request.GetString("token"));
    }
    if (operation == "call") {
        std::string uid;
        // This transaction must end before Call opens its own, since they do not nest. An empty
        // uid is passed on, because some commands are open to anyone and Call decides that.
        backend.Transact([&](Store& store) { uid = CallerUid(store); });
        return backend.Call(uid, request.GetString("name"), request.GetDict("data"));
    }
    const auto found = kOperations.find(operation);
    Require(found != kOperations.end(), "Unknown operation");
    Value result;
    // Caller and the operation share one transaction, so what an operation checks still holds when
    // it writes. A throw undoes everything and reaches Answer, and the result is returned only
    // after the commit.
    backend.Transact([&](Store& store) { result = (this->*found->second)(Caller(store), request); });
    return result;
}

std::string BackendSession::CallerUid(Store& store) const {
    // A token that is no longer good gives an empty Account and so an empty uid, which Caller
    // refuses.
    return store.Accounts.Redeem(token, TokenKind::Session).value_or(Account()).Uid;
}

PlayerAccess BackendSession::Caller(Store& store) const {
    const PlayerAccess access(store, CallerUid(store));
    Require(!access.Uid.empty(), "Not signed in");
    return access;
}

Value BackendSession::SignIn(const std::string& operation, const std::string& credential) {
    std::optional<Account> account;
    // A client that comes back with a good session token keeps that token; only the other ways in
    // replace it below.
    std::string newToken = credential;
    backend.Transact([&](Store& store) {
        AccountBook& accounts = store.Accounts;
        if (operation == "auth.custom") {
            account = accounts.Redeem(credential, TokenKind::Custom);
            // The earlier sign-in's token stays good: a client that never heard this answer comes back with
            // it.
            Require(account.has_value(), "The sign-in token is not valid");
        } else {
            account = accounts.Redeem(credential, TokenKind::Session);
            // A guest request with a good session token gets its old account back, not a second
            // guest. A resume ends here either way and never makes an account.
            if (account || operation == "auth.resume") return;
            Require(MayMakeGuest(store), std::string(Auth::kTooManyNewGuests));
            account = accounts.CreateGuest();
        }
        newToken = accounts.IssueToken(account->Uid, TokenKind::Session);
    });
    // The session changes only after the commit, so a refused or failed sign-in leaves the earlier
    // one in force.
    token = newToken;
    hasSignedIn = account.has_value();
    signedInUid = account ? account->Uid : "";
    // A resume with a stale token is no error: the client gets a null result.
    if (!account) return {};
    return Dict{{"uid", account->Uid}, {"email", account->Email}, {"token", token}};
}

// A development backend makes guests as fast as a script asks, and so does one in the player's own process,
// whose one client is the player's game.
bool BackendSession::MayMakeGuest(const Store& store) {
    const std::string address = channel->PeerAddress();
    if (store.Settings.AllowsDevelopmentCommands || address.empty()) return true;
    return backend.NewGuests.TryTake(address, newGuests, store.Now.UnixSeconds());
}

Value BackendSession::SignOut(const PlayerAccess& access, const Dict&) {
    access.Db.Accounts.Revoke(std::exchange(token, {}));
    // From the next message on, the smaller size limit for strangers applies again.
    hasSignedIn = false;
    signedInUid.clear();
    return {};
}

// Only a mailed code links an address, so all that is left to do here is to agree.
Value BackendSession::SetEmail(const PlayerAccess& access, const Dict& request) {
    const std::optional<Account> owner = access.Db.Accounts.FindByEmail(request.GetString("email"));
    Require(owner && owner->Uid == access.Uid, "The address has not been verified");
    return {};
}

Value BackendSession::DeleteAccount(const PlayerAccess& access, const Dict&) {
    // The account's tokens are deleted with it, so the token still held here names nobody at the
    // next request.
    access.Db.Accounts.Delete(access.Uid);
    return {};
}

Value BackendSession::GetConfig(const PlayerAccess& access, const Dict&) {
    return Dict{{"values", access.Db.Settings.RemoteConfig}};
}

Value BackendSession::GetDocument(const PlayerAccess& access, const Dict& request) {
    return access.ReadDocument(request.GetString("collection"), request.GetString("document"));
}

Value BackendSession::WriteDocument(const PlayerAccess& access, const Dict& request) {
    // Optional, and a mismatch answers false instead of an error. With an "expect" of null, the
    // document is written only if there is none yet. Reading and writing share Perform's
    // transaction, so no other write comes between them.
    if (request.Contains("expect") && !IsExpected(GetDocument(access, request), request["expect"]))
        return false;
    const std::string collection = request.GetString("collection");
    const std::string document = request.GetString("document");
    if (request.Contains("update")) {
        access.UpdateDocument(collection, document, request.GetDict("update"));
    } else {
        access.SetDocument(collection, document, request.At("set"));
    }
    return true;
}

Value BackendSession::GetNode(const PlayerAccess& access, const Dict& request) {
    // The store's own read is not told who is asking, so the right must be checked before it.
    access.RequireReadable(request.GetString("instance"), request.GetString("path"));
    return access.Db.ReadNode(request.GetString("instance"), request.GetString("path"));
}

Value BackendSession::GetChildren(const PlayerAccess& access, const Dict& request) {
    access.RequireReadable(request.GetString("instance"), request.GetString("path"));
    return access.Db.ReadChildren(request.GetString("instance"), request.GetString("path"),
                                  KeyRange::FromWire(request));
}

Value BackendSession::WriteNodes(const PlayerAccess& access, const Dict& request) {
    access.WriteNodes(request.GetString("instance"), request.GetDict("values"));
    return {};
}

Value BackendSession::SwapNode(const PlayerAccess& access, const Dict& request) {
    const std::string instance = request.GetString("instance");
    const std::string path = request.GetString("path");
    // With 3 stored, expecting 3 and writing 4 gives written true and value 4. Expecting 2 gives
    // written false and value 3, from which the client can try again. GetNode also checks the
    // right to read.
    const bool isUnchanged = IsExpected(GetNode(access, request), request["expect"]);
    if (isUnchanged) access.WriteNodes(instance, {{path, request.At("value")}});
    return Dict{{"written", isUnchanged}, {"value", access.Db.ReadNode(instance, path)}};
}

// They are stored, so that a server that is killed makes them at its next start.
Value BackendSession::AddDisconnectWrites(const PlayerAccess& access, const Dict& request) {
    const std::string instance = request.GetString("instance");
    // Checked now, while the player can still be told, and again when the write is made, since
    // rights may change in between.
    access.RequireWritable(instance, request.GetDict("values"));
    for (const auto& [path, value] : request.GetDict("values")) {
        database.Run("REPLACE INTO disconnect_writes VALUES (?, ?, ?, ?, ?)",
                     {id, instance, path, access.Uid, Blob{MessagePack::Encode(value)}});
    }
    const std::optional<std::string> kept =
        database.One("SELECT count(*) FROM disconnect_writes WHERE uid = ?", {access.Uid});
    // Counted after the inserts and over all the player's sessions. With 30 kept and 3 more asked
    // for, the count is 33, and the throw undoes all 3 with the transaction.
    Require(std::stoi(kept.value_or("0")) <= kMostDisconnectWrites,
            "Too many writes are left for a disconnect");
    return {};
}

Value BackendSession::CancelDisconnectWrites(const PlayerAccess&, const Dict& request) {
    database.Run(
        "DELETE FROM disconnect_writes WHERE session = ? AND instance = ? AND instr(path || '/', ?) = 1",
        {id, request.GetString("instance"), request.GetString("path") + "/"});
    return {};
}

void BackendSession::RunDisconnectWrites(Backend& backend, Database& database,
                                         std::optional<std::int64_t> session) {
    // With a session, both bounds are its id. Without one, they span 0 to the largest number and
    // so take in every stored session.
    const std::int64_t first = session.value_or(0);
    const std::int64_t last = session.value_or(std::numeric_limits<std::int64_t>::max());
    backend.Transact([&](Store& store) {
        for (const Database::Row& row :
             database.Run("SELECT uid, instance, path, data FROM disconnect_writes "
                          "WHERE session BETWEEN ? AND ? ORDER BY rowid",
                          {first, last})) {
            try {
                // Made with the rights of the player who left the write, as they are now, and in
                // the order in which the rows were stored.
                PlayerAccess(store, row[0])
                    .WriteNodes(row[1], {{row[2], MessagePack::Decode(row[3], kTrustedLimits)}});
            } catch (const DatabaseError&) {
                // A failing database must undo the whole transaction, which leaves the rows for
                // the next start. A mere refusal, caught below, skips only its own write.
                throw;
            } catch (const Error& refusal) {
                // The player has lost the right since, and is not there to be told.
                Log::Info("A write left for a disconnect is refused: {}", refusal.what());
            }
        }
        // Deleted in the transaction that makes the writes, so a server killed midway has done
        // neither and can begin again.
        database.Run("DELETE FROM disconnect_writes WHERE session BETWEEN ? AND ?", {first, last});
    });
}

void BackendSession::Watch(std::int64_t watchId, const Dict& request) {
    // Counted before the id is looked at, so at 256 listeners even a request that reuses an id is
    // refused.
    Require(watches.size() < kMostWatches, "Too many listeners");
    const Ptr<HostedWatch> watch = HostedWatch::Create(request);
    Require(static_cast<bool>(watch), "Unknown operation");
    // Made outside a transaction, because a listener only reads through it and nothing is flushed.
    Store store(database, backend.Settings, backend.Chance);
    const std::string failure = CatchUp(watchId, *watch, store);
    if (failure.empty()) {
        // Kept only once the first events have gone out; on failure CatchUp has already sent the
        // error. A listener set earlier under the same id is replaced.
        watches[watchId] = watch;
    } else {
        LogRefusal(request.GetString("op"), request, failure);
    }
}

std::string BackendSession::CatchUp(std::int64_t watchId, HostedWatch& watch, Store& store,
                                    const StoreChanges* changes) {
    try {
        // The token is redeemed for every delivery, so after a sign-out a listener fails at the
        // next change that concerns it.
        const PlayerAccess access = Caller(store);
        // Without `changes` the listener sends where things stand now; with them, only what
        // follows from that commit.
        for (const Value& event : changes ? watch.Follow(access, *changes) : watch.CatchUp(access)) {
            channel->Send(MessagePack::Encode(Dict{{"id", watchId}, {"event", event}}));
        }
        return "";
    } catch (const std::exception&) {
        const std::string failure = DescribeFailure();
        channel->Send(MessagePack::Encode(Dict{{"id", watchId}, {"error", failure}}));
        return failure;
    }
}

void BackendSession::Publish(const StoreChanges& changes, Store& store) {
    std::erase_if(watches, [&](const auto& entry) {
        const auto& [watchId, watch] = entry;
        // The cheap test comes first, so a listener that the commit does not concern costs no
        // token lookup and no read. One that fails has told its client and is erased, so it sends
        // nothing more.
        return watch->IsAffectedBy(changes) && !CatchUp(watchId, *watch, store, &changes).empty();
    });
}

}  // namespace vm
