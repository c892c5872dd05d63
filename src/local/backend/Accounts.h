// Tokens and codes come from the system's secure source, are stored hashed, and are never logged.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vm {

class Database;
class Store;

/// A user who can sign in. One without an address is a guest; an address is always a verified one.
struct Account {
    std::string Uid;
    std::string Email;
};

enum class TokenKind {
    /// Names the caller on a connection.
    Session,
    /// What Auth::SignInWithCustomToken takes: good once, for an hour.
    Custom,
    /// What a device keeps in order to ask for custom tokens later.
    Persistent,
};

/// A letter that would be mailed.
struct OutgoingMail {
    std::string To;
    std::string Code;
};

/// The accounts, inside one transaction. Addresses are compared without case or surrounding space.
class AccountBook {
public:
    static constexpr double kCodeSeconds = 15 * 60;
    static constexpr int kCodeTries = 5;
    /// For one address and purpose, each within kCodeSeconds of the one before.
    static constexpr int kMostCodes = 5;

    AccountBook(Store& store, Database& database) : store(store), database(database) {}

    static bool IsEmailAddress(const std::string& text);

    Account CreateGuest();
    std::optional<Account> Find(const std::string& uid);
    std::optional<Account> FindByEmail(const std::string& email);
    /// Refuses an address that another account has.
    void LinkEmail(const std::string& uid, const std::string& email);
    /// With its tokens and its player document.
    void Delete(const std::string& uid);

    std::string IssueToken(const std::string& uid, TokenKind kind);
    /// Whose token it is, while it is good. This uses a custom token up.
    std::optional<Account> Redeem(const std::string& token, TokenKind kind);
    void Revoke(const std::string& token);

    /// Puts six new digits into the outbox once the transaction commits. `purpose` is any text that the check
    /// must repeat, such as "link " + uid. False, with nothing sent, when too many have been asked for.
    bool MailCode(const std::string& email, const std::string& purpose);
    /// A right code is used up. A wrong one costs a try, even if the transaction is then undone.
    bool CheckCode(const std::string& email, const std::string& purpose, const std::string& code);

private:
    friend class Backend;

    void ChargeWrongTries();

    Store& store;
    Database& database;
    std::vector<OutgoingMail> mail;
    std::vector<std::pair<std::string, std::string>> wrongTries;
};

}  // namespace vm
