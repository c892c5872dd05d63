// The document database. Writes wait for a connection and apply in order; reads and transactions fail
// without one. A listener always gets a first snapshot, which reflects every command already answered, and
// outlasts a lost connection. One that the rules refuse ends with a warning in the log.
#pragma once

#include "online/DocumentTypes.h"
#include "online/Online.h"

namespace vm {

/// One attempt of a transaction: the document as it was read, and what to do with it.
class DocumentTransaction {
public:
    void Set(const Dict& data);
    void Update(const Dict& fields);
    void Delete();

    DocumentSnapshot Snapshot;

private:
    friend class Documents;
    Dict write;
};

/// Every task fails with OnlineError.
class Documents {
public:
    static Task<DocumentSnapshot> Get(std::string collection, std::string id);
    static Task<> Set(const std::string& collection, const std::string& id, const Dict& data);
    /// Replaces the given fields only. Fails on a missing document.
    static Task<> Update(const std::string& collection, const std::string& id, const Dict& fields);
    static Task<> Delete(const std::string& collection, const std::string& id);
    /// Runs `body` again whenever the document changed before its write arrived. Gives its last answer.
    static Task<bool> RunTransaction(std::string collection, std::string id,
                                     Callback<bool(DocumentTransaction&)> body);

    static Subscription Listen(const std::string& collection, const std::string& id,
                               Callback<void(const DocumentSnapshot&)> onSnapshot);
    static Subscription Listen(const DocumentQuery& query,
                               Callback<void(const std::vector<DocumentSnapshot>&)> onSnapshot);
};

}  // namespace vm
