/*
 * Keeps accounts, login tokens and mailed codes in the database. Tokens and codes are stored only
 * as hashes: IssueToken returns the plain token and MailCode puts the plain code in an outgoing
 * letter, while Redeem and CheckCode hash what they are given and look for a match. Addresses are
 * brought to one form before they are stored or compared. Wrong codes are only noted by CheckCode;
 * ChargeWrongTries must run afterwards for them to count.
 */
#include "local/backend/Accounts.h"

#include <limits>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "core/Text.h"
#include "local/backend/Commands.h"
#include "local/backend/Database.h"
#include "local/backend/ShortLinks.h"

namespace vm {
namespace {

constexpr double kCustomTokenSeconds = 60 * 60;
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t kLongestAddress = 254;

std::uint64_t SecureNumber() {
    std::array<unsigned char, 8> bytes{};
    // Fails outright, since tokens and codes must not be made from bytes that were never filled.
    if (RAND_bytes(bytes.data(), bytes.size()) != 1) throw Error("The secure random source failed");
    return std::bit_cast<std::uint64_t>(bytes);
}

// The result is 32 raw bytes and not text, which is why callers wrap it in a Blob.
std::string Hash(std::string_view secret) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest.data());
    return {digest.begin(), digest.end()};
}

std::string Canonical(const std::string& email) {
    return Text::ToLower(Text::Trim(email));
}

// Relies on the query selecting uid first and email second.
std::optional<Account> FirstAccount(const std::vector<Database::Row>& rows) {
    if (rows.empty()) return {};
    return Account{rows[0][0], rows[0][1]};
}

}  // namespace

bool AccountBook::IsEmailAddress(const std::string& text) {
    const std::string email = Canonical(text);
    const std::vector<std::string> halves = Text::Split(email, '@');
    return email.size() <= kLongestAddress && halves.size() == 2 && !halves[0].empty() &&
           Text::Contains(halves[1], ".") && !halves[1].starts_with('.') && !halves[1].ends_with('.') &&
           std::ranges::none_of(email, [](unsigned char character) { return character <= ' '; });
}

Account AccountBook::CreateGuest() {
    const Account account{store.NewId()};
    database.Run("INSERT INTO accounts (uid) VALUES (?)", {account.Uid});
    return account;
}

std::optional<Account> AccountBook::Find(const std::string& uid) {
    return FirstAccount(database.Run("SELECT uid, email FROM accounts WHERE uid = ?", {uid}));
}

std::optional<Account> AccountBook::FindByEmail(const std::string& email) {
    return FirstAccount(database.Run("SELECT uid, email FROM accounts WHERE email = ?", {Canonical(email)}));
}

void AccountBook::LinkEmail(const std::string& uid, const std::string& email) {
    Require(IsEmailAddress(email), "That is not an e-mail address");
    const std::optional<Account> owner = FindByEmail(email);
    // Linking an address the player already has passes, and leaves it as it was.
    Require(!owner || owner->Uid == uid, "That address belongs to another player");
    database.Run("UPDATE accounts SET email = ? WHERE uid = ?", {Canonical(email), uid});
}

void AccountBook::Delete(const std::string& uid) {
    database.Run("DELETE FROM accounts WHERE uid = ?", {uid});
    database.Run("DELETE FROM tokens WHERE uid = ?", {uid});
    store.Delete(Store::kPlayers, uid);
    ShortLinks::Forget(store, uid);
}

std::string AccountBook::IssueToken(const std::string& uid, TokenKind kind) {
    // Four 64-bit numbers, zero-padded to 16 hex digits each, make a token of always 64
    // characters.
    const std::string token = fmt::format("{:016x}{:016x}{:016x}{:016x}", SecureNumber(), SecureNumber(),
                                          SecureNumber(), SecureNumber());
    const std::int64_t expiry =
        kind == TokenKind::Custom ? store.Now.AddSeconds(kCustomTokenSeconds).UnixMilliseconds : kNever;
    database.Run("INSERT INTO tokens VALUES (?, ?, ?, ?)",
                 {Blob{Hash(token)}, uid, static_cast<int>(kind), expiry});
    return token;
}

std::optional<Account> AccountBook::Redeem(const std::string& token, TokenKind kind) {
    // The join means a token without an account row finds nothing, and a wrong kind or a passed
    // expiry gives the same empty result.
    const auto account = FirstAccount(database.Run(
        "SELECT uid, email FROM tokens JOIN accounts USING (uid) WHERE hash = ? AND kind = ? AND expiry > ?",
        {Blob{Hash(token)}, static_cast<int>(kind), store.Now.UnixMilliseconds}));
    // A custom token works once; other kinds stay valid until they are revoked or their account is
    // deleted.
    if (account && kind == TokenKind::Custom) Revoke(token);
    return account;
}

void AccountBook::Revoke(const std::string& token) {
    database.Run("DELETE FROM tokens WHERE hash = ?", {Blob{Hash(token)}});
}

bool AccountBook::MailCode(const std::string& email, const std::string& purpose) {
    Require(IsEmailAddress(email), "That is not an e-mail address");
    // The padding keeps leading zeros, so 42 is sent as "000042".
    const OutgoingMail letter{Canonical(email), fmt::format("{:06}", SecureNumber() % 1'000'000)};
    // Must precede the count below: removing an expired row is what sets the number of sent codes
    // back to zero.
    database.Run("DELETE FROM codes WHERE expiry <= ?", {store.Now.UnixMilliseconds});
    const int sent =
        std::stoi(database.One("SELECT sent FROM codes WHERE email = ? AND purpose = ?", {letter.To, purpose})
                      .value_or("0"));
    if (sent >= kMostCodes) return false;
    // Replaces the row for this address and purpose, so an earlier code stops working. Tries and
    // expiry start afresh, but the sent count carries on.
    database.Run("REPLACE INTO codes VALUES (?, ?, ?, ?, ?, ?)",
                 {letter.To, purpose, Blob{Hash(letter.Code)},
                  store.Now.AddSeconds(kCodeSeconds).UnixMilliseconds, kCodeTries, sent + 1});
    mail.push_back(letter);
    return true;
}

bool AccountBook::CheckCode(const std::string& email, const std::string& purpose, const std::string& code) {
    const std::string address = Canonical(email);
    // Checking and using up the code is one statement, so a code that matches cannot be accepted
    // twice.
    const auto used = database.Run(
        "DELETE FROM codes WHERE email = ? AND purpose = ? AND hash = ? "
        "AND expiry > ? AND tries_left > 0 RETURNING email",
        {address, purpose, Blob{Hash(code)}, store.Now.UnixMilliseconds});
    // Expired, exhausted and wrong codes all land here, and the caller cannot tell them apart.
    if (used.empty()) wrongTries.emplace_back(address, purpose);
    return !used.empty();
}

void AccountBook::ChargeWrongTries() {
    // The list is emptied as it is taken, so each wrong try is charged once.
    for (const auto& [address, purpose] : std::exchange(wrongTries, {})) {
        database.Run("UPDATE codes SET tries_left = tries_left - 1 WHERE email = ? AND purpose = ?",
                     {address, purpose});
    }
}

}  // namespace vm
