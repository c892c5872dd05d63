/*
 * Each link is kept under a random code, and the code is also listed with the player who made it.
 * That list lets Shorten find a link again and cap their number, and lets Forget delete them all,
 * while Resolve needs only the code.
 */
#include "local/backend/ShortLinks.h"

#include "core/Codec.h"
#include "local/backend/Commands.h"
#include "local/backend/Store.h"

namespace vm::ShortLinks {
namespace {

constexpr const char* kLinks = "short_links";
constexpr const char* kBookkeeping = "bookkeeping";
constexpr const char* kCodes = "shortLinks";
constexpr int kCodeLength = 10;
/// Of a link with its parameters, as they are stored.
constexpr std::size_t kLongestLink = 4 << 10;

/// Makes room for one more code, deleting the oldest links beyond the player's share.
void DropOldest(Store& db, const List& codes) {
    // The list runs from oldest to newest, so index 0 goes first: with 32 codes one is dropped,
    // which leaves 31 and room for the new one.
    while (codes.Count() >= kMostPerPlayer) {
        db.Delete(kLinks, codes[0].AsString());
        codes.RemoveAt(0);
    }
}

}  // namespace

std::string Shorten(Store& db, const std::string& uid, const std::string& link, const Dict& parameters) {
    Require(!link.empty(), "There is no link to shorten");
    const Dict stored{{"link", link}, {"parameters", parameters}};
    Require(MessagePack::Encode(stored).size() <= kLongestLink, "The link is too long");
    const List codes = db.Ensure(kBookkeeping, uid).EnsureList(kCodes);
    for (const Value& code : codes) {
        const std::optional<Dict> found = db.Find(kLinks, code.AsString());
        if (found && Value(*found) == Value(stored)) return code.AsString();
    }
    // Only after the search above, so that asking again for a kept link deletes nothing.
    DropOldest(db, codes);
    const std::string code = db.NewId(kCodeLength);
    db.Put(kLinks, code, stored);
    codes.Add(code);
    return code;
}

std::string Resolve(Store& db, const std::string& code) {
    const std::optional<Dict> found = db.Find(kLinks, code);
    return found ? found->GetString("link") : "";
}

void Forget(Store& db, const std::string& uid) {
    // Find, unlike Ensure, leaves no empty document behind for a player who has none.
    const std::optional<Dict> bookkeeping = db.Find(kBookkeeping, uid);
    if (!bookkeeping) return;
    for (const Value& code : bookkeeping->GetList(kCodes)) db.Delete(kLinks, code.AsString());
    bookkeeping->Remove(kCodes);
}

}  // namespace vm::ShortLinks
