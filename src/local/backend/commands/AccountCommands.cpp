// Linking an e-mail address to an account, and signing in with it. Their refusals are "err" and "invalid".
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Friends.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

// The same purpose text must be given when a code is mailed and when it is checked. Logging in
// uses this fixed one, while LinkPurpose puts the uid in its own: "link abc" for uid "abc".
constexpr const char* kLoginPurpose = "login";

// Never returns, so code after a failed check's branch may rely on the check, as RequireAccountOf
// does when it dereferences the account.
[[noreturn]] void RefuseWith(std::string_view text) {
    throw Refusal::With({{"err", text}});
}

std::string RequestedEmail(const CommandCall& call) {
    std::string email = call.Request.GetString("email");
    if (!AccountBook::IsEmailAddress(email)) RefuseWith("That is not an e-mail address.");
    return email;
}

/// A link code is good only for the player who asked for it.
std::string LinkPurpose(const CommandCall& call) {
    return "link " + call.Uid;
}

// The empty reply means that the code was accepted for mailing; a false from the account book
// becomes an "err".
Dict MailCode(CommandCall& call, const std::string& email, const std::string& purpose) {
    if (!call.Db.Accounts.MailCode(email, purpose))
        RefuseWith("Too many codes were requested. Try again later.");
    return {};
}

// A wrong code is answered with "invalid" alone, whereas RequireLinkable adds "data" to it for an
// address that is taken.
void RequireCode(CommandCall& call, const std::string& email, const std::string& purpose) {
    if (call.Db.Accounts.CheckCode(email, purpose, call.Request.GetString("linkCode"))) return;
    throw Refusal::With({{"invalid", true}});
}

// The persistent token is the one that ReloginEmail later redeems for a new custom token, without
// another code.
Dict TokensFor(AccountBook& accounts, const std::string& uid) {
    return {{"authToken", accounts.IssueToken(uid, TokenKind::Custom)},
            {"persistentToken", accounts.IssueToken(uid, TokenKind::Persistent)}};
}

Account RequireAccountOf(CommandCall& call, const std::string& email) {
    const std::optional<Account> account = call.Db.Accounts.FindByEmail(email);
    if (!account) RefuseWith("No account has that address.");
    return *account;
}

// An address on the caller's own account is refused with "err". One that another account holds is
// refused with "invalid" and a short summary of that account's player.
void RequireLinkable(CommandCall& call, const std::string& email) {
    if (!call.Db.Accounts.Find(call.Uid).value().Email.empty())
        RefuseWith("This account has an address already.");
    const std::optional<Account> owner = call.Db.Accounts.FindByEmail(email);
    if (!owner) return;
    const Dict other = call.Db.Player(owner->Uid);
    const Dict summary{
        {"nickname", other["nickname"]}, {"level", other["level"]}, {"trophies", other["trophies"]}};
    throw Refusal::With({{"invalid", true}, {"data", summary}});
}

// Linkability is checked before mailing, so no code goes out for a link that would be refused. The
// "newsOk" choice is stored now, not when the link is completed.
Dict GenerateLinkEmail(CommandCall& call) {
    const std::string email = RequestedEmail(call);
    RequireLinkable(call, email);
    call.Db.Ensure("bookkeeping", call.Uid).Set("newsOk", call.Request.GetBool("newsOk"));
    return MailCode(call, email, LinkPurpose(call));
}

Dict LinkEmail(CommandCall& call) {
    const std::string email = RequestedEmail(call);
    RequireCode(call, email, LinkPurpose(call));
    // Checked again because the address may have been linked elsewhere, or this account may have
    // gained one, since the code was mailed.
    RequireLinkable(call, email);
    call.Db.Accounts.LinkEmail(call.Uid, email);
    return TokensFor(call.Db.Accounts, call.Uid);
}

Dict GenerateLoginEmail(CommandCall& call) {
    const std::string email = RequestedEmail(call);
    // Called only for its refusal; the account that it returns is not needed until LoginEmail.
    RequireAccountOf(call, email);
    return MailCode(call, email, kLoginPurpose);
}

Dict LoginEmail(CommandCall& call) {
    const std::string email = RequestedEmail(call);
    RequireCode(call, email, kLoginPurpose);
    // The tokens are for the account that owns the address, which need not be call.Uid.
    return TokensFor(call.Db.Accounts, RequireAccountOf(call, email).Uid);
}

Dict ReloginEmail(CommandCall& call) {
    AccountBook& accounts = call.Db.Accounts;
    const std::optional<Account> holder =
        accounts.Redeem(call.Request.GetString("token"), TokenKind::Persistent);
    const std::optional<Account> owner = accounts.FindByEmail(call.Request.GetString("email"));
    // The token and the address must lead to the same account. An unusable token, an unknown
    // address and a mismatch all get one message.
    if (!holder || !owner || holder->Uid != owner->Uid) RefuseWith("Please log in again.");
    return {{"authToken", accounts.IssueToken(holder->Uid, TokenKind::Custom)}};
}

// Only records the time of the request; the account itself is left as it is.
Dict MarkUserForDeletion(CommandCall& call) {
    call.Db.Ensure("bookkeeping", call.Uid).Set("markedForDeletionAt", call.Db.Now);
    return {};
}

// The relogin is open to anyone because it rests on the persistent token and does not use
// call.Uid.
const CommandSet kCommands{{"generateLinkEmail", GenerateLinkEmail},
                           {"linkEmail", LinkEmail},
                           {"generateLoginEmail", GenerateLoginEmail},
                           {"loginEmail", LoginEmail},
                           {"reloginEmail", ReloginEmail, CommandAccess::Anyone},
                           {"markUserForDeletion", MarkUserForDeletion}};

/// The player's card is online while a device holds the account.
void FollowDeviceRecord(const AccessRequest& request) {
    // A status that is empty or not a string counts as offline.
    const Value& status = request.After["status"];
    Friends::SetOnline(request.Db, request.Id, status.IsString() && !status.AsString().empty());
}

/// Which device has an account online.
const TreeRule kPresence{"users", IsOwn, IsOwn, FollowDeviceRecord};

}  // namespace
}  // namespace vm
