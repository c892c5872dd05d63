// What a signed-in client may read and write directly. Whatever no rule allows is refused. A feature
// registers its rules beside its commands, as constants at namespace scope:
//
//     const DocumentRule kTickets{"tickets", IsOwn, IsOwn};
#pragma once

#include "local/backend/Store.h"

namespace vm {

/// A client's attempt on one document, or on one node just below a tree's root such as "parties/<Id>".
struct AccessRequest {
    Store& Db;
    std::string Uid;
    std::string Id;
    /// The whole document or node; absent when there is none. A read of a node leaves it absent.
    Value Before;
    /// What a write would make of it; absent for a deletion.
    Value After;
    /// The realtime instance of a node; empty for a document and for a read.
    std::string Instance;
};

/// Null allows nobody.
using AccessTest = bool (*)(const AccessRequest& request);
/// What the backend does itself once a client's write of a node has been made.
using WriteHook = void (*)(const AccessRequest& request);

bool AnyPlayer(const AccessRequest& request);
/// The id is the caller's uid.
bool IsOwn(const AccessRequest& request);

/// Who may read and who may write.
struct AccessRule {
    AccessTest MayRead = nullptr;
    AccessTest MayWrite = nullptr;
    WriteHook AfterWrite = nullptr;
};

/// Registers the rule of a collection. A query leaves out the documents that its caller may not read.
struct DocumentRule {
    DocumentRule(const std::string& collection, AccessTest mayRead, AccessTest mayWrite = nullptr);
    static AccessRule For(const std::string& collection);
};

/// Registers the rule of the nodes under one root key, in every instance.
struct TreeRule {
    TreeRule(const std::string& root, AccessTest mayRead, AccessTest mayWrite = nullptr,
             WriteHook afterWrite = nullptr);
    static AccessRule For(const std::string& root);
};

}  // namespace vm
