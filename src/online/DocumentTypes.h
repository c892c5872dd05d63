// What the client and the backend both know about documents.
#pragma once

#include "core/Value.h"

namespace vm {

/// Written as a value, it becomes the server's time: a timestamp in a document, Unix milliseconds in a tree.
Value ServerTimestamp();
/// A deep copy with `now` in place of every ServerTimestamp.
Value FillServerTimestamps(const Value& value, const Value& now);

/// A document as it was at one moment.
struct DocumentSnapshot {
    std::string Id;
    bool Exists = false;
    /// Empty for a missing document.
    Dict Data;
};

/// Selects documents of one collection. They come in the order of their ids.
struct DocumentQuery {
    static constexpr int kMostIds = 10;

    static DocumentQuery WhereEqual(std::string collection, std::string field, Value value);
    /// The field is a list that holds the value.
    static DocumentQuery WhereContains(std::string collection, std::string field, Value value);
    /// Throws for more than kMostIds.
    static DocumentQuery WhereIdIn(std::string collection, const std::vector<std::string>& ids);

    static DocumentQuery FromWire(const Dict& wire);
    Dict ToWire() const;
    bool Matches(const std::string& id, const Dict& data) const;

    enum class Test { Equal, Contains, IdIn };
    std::string Collection;
    Test Kind = Test::Equal;
    std::string Field;
    Value Operand;
};

}  // namespace vm
