// A small feature of the backend that only tests have: commands, access rules and a room.
#include "local/backend/AccessRules.h"
#include "local/backend/Backend.h"
#include "local/backend/Commands.h"
#include "local/backend/HostedRoom.h"

namespace vm {
namespace {

Dict Echo(CommandCall& call) {
    return {{"uid", call.Uid}, {"request", call.Request}};
}

/// Adds to two documents, which must always agree.
Dict Deposit(CommandCall& call) {
    const Dict ledger = call.Db.Ensure("ledgers", call.Uid);
    const int amount = call.Request.GetInt("amount");
    call.Player().Set("coins", call.Player().GetInt("coins") + amount);

    Require(amount >= 0, "No debts");
    ledger.Set("coins", ledger.GetInt("coins") + amount);
    return {{"player", call.Player()["coins"]}, {"ledger", ledger["coins"]}};
}

Dict IssueCustomToken(CommandCall& call) {
    call.Db.Accounts.LinkEmail(call.Uid, call.Request.GetString("email"));
    return {{"token", call.Db.Accounts.IssueToken(call.Uid, TokenKind::Custom)}};
}

/// Sets fields of the caller's player, as a test readies them: the request's "values", field by field.
Dict Give(CommandCall& call) {
    call.Player().SetAll(call.Request.GetDict("values").Clone());
    return {};
}

/// What is stored, free of the access rules: each of the "documents" [collection, id] and "nodes" [instance,
/// path] that the request lists, null for one that is not there.
Dict Snapshot(CommandCall& call) {
    const Dict documents;
    for (const Value& name : call.Request.GetList("documents")) {
        const std::string collection = name[0].AsString(), id = name[1].AsString();
        const std::optional<Dict> data = call.Db.Find(collection, id);
        documents.Set(collection + "/" + id, data ? Value(*data) : Value(nullptr));
    }
    const Dict nodes;
    for (const Value& name : call.Request.GetList("nodes")) {
        const Value node = call.Db.ReadNode(name[0].AsString(), name[1].AsString());
        nodes.Set(name[0].AsString() + " " + name[1].AsString(), node.HasValue() ? node : Value(nullptr));
    }
    return {{"documents", documents}, {"nodes", nodes}};
}

/// Tells everyone what happens in it.
class ProbeRoom : public HostedRoom {
    void OnCreate(const std::string&, const Dict& options) override {
        SeatHoldSeconds = options.GetDouble("hold", 60);
    }
    void Admit(const std::string&, const Dict& options) override {
        Require(!options.Contains("unwelcome"), "Not you");
    }
    void OnJoin(Ptr<RoomSeat> seat) override { Broadcast("joined", seat->Uid); }
    void OnDrop(Ptr<RoomSeat> seat) override { Broadcast("dropped", seat->Uid); }
    void OnRejoin(Ptr<RoomSeat> seat) override { Broadcast("rejoined", seat->Uid); }
    void OnLeave(Ptr<RoomSeat> seat, bool consented) override { Broadcast("left", consented); }
    void OnTick() override { ++ticks; }
    void OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) override {
        if (type == "close") return seat->Close(payload.AsInt());
        if (type == "reserve") return seat->Send(type, Reserve(payload.AsString(), {}));
        if (type == "ticks") return seat->Send(type, ticks);
        if (type == "pay") GetBackend().Call(seat->Uid, "probeDeposit", {{"amount", payload}});
        seat->Send(type, payload);
    }

    int ticks = 0;
};

const CommandSet kCommands{{"probeEcho", Echo},
                           {"probeGreet", Echo, CommandAccess::Anyone},
                           {"probeCheat", Echo, CommandAccess::Development},
                           {"probeDeposit", Deposit},
                           {"probeLink", IssueCustomToken},
                           {"probeGive", Give},
                           {"probeSnapshot", Snapshot}};
const DocumentRule kLedgers{"ledgers", IsOwn};
const DocumentRule kNotes{"notes", AnyPlayer, AnyPlayer};
const TreeRule kTables{"tables", AnyPlayer, AnyPlayer};
const TreeRule kDiaries{"diaries", IsOwn, IsOwn};
const RoomType kRoom{"probe", RoomType::Make<ProbeRoom>, "table"};

}  // namespace
}  // namespace vm
