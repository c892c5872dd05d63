// The player's mail: reading it, marking it seen, deleting it and taking what it carries. A message that is
// gone, or whose loot was taken, pays nothing again and is answered without loot, so a repeated tap never
// reloads the game. Development builds can send mail of every kind.
#include "game/economy/RewardDefinition.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

bool Flag(const Value& message, std::string_view key) {
    return message[key].IsBool() && message[key].AsBool();
}

bool HasLoot(const Value& message) {
    return message["loot"]["item"].IsDict();
}

/// Grants the message's loot and gives the reply for it; an empty reply for a message without any.
Dict PayLoot(CommandCall& call, const Value& message) {
    if (!HasLoot(message)) return {};
    const Value& item = message["loot"]["item"];
    const Asset<RewardDefinition> reward =
        ContentRoot().FindReward(item["type"].ToString(), item["name"].ToString());
    Require(static_cast<bool>(reward), "Unknown item");
    return GrantReward(call.Db, call.Player(), *reward, message["loot"]["quantity"].AsInt(),
                       message["loot"]["tier"].IsNumber() ? message["loot"]["tier"].AsInt() : 0);
}

void Remove(const Dict& player, const Value& message) {
    player.GetList("messages").Remove(message);
}

std::string RequestedId(const CommandCall& call) {
    return call.Request["mailId"].AsString();
}

Dict MailGet(CommandCall& call) {
    return {{"messages", call.Player().EnsureList("messages").Clone()}};
}

Dict MailMarkSeen(CommandCall& call) {
    for (const Value& message : call.Player().GetList("messages")) {
        if (message.IsDict() && !Flag(message, "auto")) message.AsDict().Set("seen", true);
    }
    return {};
}

Dict MailDelete(CommandCall& call) {
    const Value message = Mail::Find(call.Player(), RequestedId(call));
    if (!message.IsDict()) return {};
    Require(!HasLoot(message) || Flag(message, "collected"), "Its loot has not been taken");
    Remove(call.Player(), message);
    return {};
}

Dict MailOpenAndDelete(CommandCall& call) {
    const Value message = Mail::Find(call.Player(), RequestedId(call));
    if (!message.IsDict()) return {};
    const Dict reply = Flag(message, "collected") ? Dict() : PayLoot(call, message);
    Remove(call.Player(), message);
    return reply;
}

Dict MailOpenAndCollect(CommandCall& call) {
    const Value message = Mail::Find(call.Player(), RequestedId(call));
    if (!message.IsDict() || Flag(message, "collected")) return {};
    const Dict reply = PayLoot(call, message);
    message.AsDict().Set("collected", true);
    return reply;
}

/// Sends the player a message as the live service would: {"type", "auto", "an", "data", "loot"}.
Dict DebugSendMail(CommandCall& call) {
    const Dict& request = call.Request;
    Mail::Letter letter{.Type = request["type"].AsString(),
                        .AnalyticsName = request["an"].IsString() ? request["an"].AsString() : "debug",
                        .AutoResolve = Flag(request, "auto")};
    if (request["data"].IsDict()) letter.Data = request["data"].AsDict().Clone();
    if (request["loot"].IsDict()) letter.Loot = request["loot"].AsDict().Clone();
    if (HasLoot(Dict{{"loot", letter.Loot}})) {
        const Value& item = letter.Loot["item"];
        Require(static_cast<bool>(ContentRoot().FindReward(item["type"].ToString(), item["name"].ToString())),
                "Unknown item");
    }
    return {{"mailId", Mail::Send(call.Db, call.Player(), letter)}};
}

const CommandSet kCommands{{"mailGet", MailGet},
                           {"mailMarkSeen", MailMarkSeen},
                           {"mailDelete", MailDelete},
                           {"mailOpenAndDelete", MailOpenAndDelete},
                           {"mailOpenAndCollect", MailOpenAndCollect},
                           {"debugSendMail", DebugSendMail, CommandAccess::Development}};

}  // namespace
}  // namespace vm
