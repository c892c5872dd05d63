/*
 * Appends messages to the list in the player's document and finds them again by the id that Send
 * returns.
 */
#include "local/backend/Mail.h"

#include "local/backend/Store.h"

namespace vm::Mail {

std::string Send(Store& db, const Dict& player, const Letter& letter) {
    const std::string id = db.NewId();
    const Dict message{{"id", id},
                       {"type", letter.Type},
                       {"an", letter.AnalyticsName},
                       {"auto", letter.AutoResolve},
                       {"seen", false},
                       {"collected", false},
                       {"createdAt", db.NowOf(player).UnixMilliseconds / 1000}};
    // "data" and "loot" are left out when empty, so readers must allow for a missing key.
    if (!letter.Data.IsEmpty()) message.Set("data", letter.Data);
    if (!letter.Loot.IsEmpty()) message.Set("loot", letter.Loot);
    player.EnsureList("messages").Add(message);
    return id;
}

Value Find(const Dict& player, const std::string& id) {
    for (const Value& message : player.GetList("messages")) {
        // Entries of the wrong shape are skipped, not treated as errors.
        if (message.IsDict() && message["id"].IsString() && message["id"].AsString() == id) return message;
    }
    return {};
}

}  // namespace vm::Mail
