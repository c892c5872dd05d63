#pragma once

#include "local/backend/Store.h"

namespace vm {

/// Both databases as one signed-in player may use them. What the access rules forbid throws Refusal.
class PlayerAccess {
public:
    PlayerAccess(Store& store, std::string uid) : Db(store), Uid(std::move(uid)) {}

    /// Absent for a missing document.
    Value ReadDocument(const std::string& collection, const std::string& id) const;
    /// The readable documents, by id.
    Dict Query(const DocumentQuery& query) const;
    /// Deletes it when there is no data.
    void SetDocument(const std::string& collection, const std::string& id, const Value& data) const;
    void UpdateDocument(const std::string& collection, const std::string& id, const Dict& fields) const;

    void RequireReadable(const std::string& instance, std::string_view path) const;
    void RequireWritable(const std::string& instance, const Dict& valuesByPath) const;
    void WriteNodes(const std::string& instance, const Dict& valuesByPath) const;

    Store& Db;
    const std::string Uid;

private:
    Value Stored(const std::string& collection, const std::string& id) const;
};

}  // namespace vm
