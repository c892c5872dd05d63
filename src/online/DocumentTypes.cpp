/*
 * Builds document queries and a marker for the server's time, both of which travel as plain
 * dictionaries. The factories fill a DocumentQuery, ToWire lays it out as a dictionary, FromWire
 * rebuilds it, and Matches tests one document against it. FillServerTimestamps walks a value and
 * swaps the markers that ServerTimestamp made for a given time.
 */
#include "online/DocumentTypes.h"

namespace vm {
namespace {

constexpr const char* kPlaceholderKey = ".server";
// Indexed by DocumentQuery::Test, so the order must be that of the enum: "contains" is at 1, as is
// Test::Contains.
constexpr std::array<std::string_view, 3> kTestNames{"equal", "contains", "idIn"};

}  // namespace

Value ServerTimestamp() {
    return Dict{{kPlaceholderKey, "time"}};
}

Value FillServerTimestamps(const Value& value, const Value& now) {
    if (value.IsList()) {
        List filled;
        for (const Value& item : value.AsList()) filled.Add(FillServerTimestamps(item, now));
        return filled;
    }
    if (!value.IsDict()) return value;
    // The key alone makes a marker: such a dictionary is replaced whole, with whatever else it
    // holds.
    if (value.AsDict().Contains(kPlaceholderKey)) return now;
    Dict filled;
    for (const auto& [key, item] : value.AsDict()) filled.Set(key, FillServerTimestamps(item, now));
    return filled;
}

DocumentQuery DocumentQuery::WhereEqual(std::string collection, std::string field, Value value) {
    return {std::move(collection), Test::Equal, std::move(field), std::move(value)};
}

DocumentQuery DocumentQuery::WhereContains(std::string collection, std::string field, Value value) {
    return {std::move(collection), Test::Contains, std::move(field), std::move(value)};
}

DocumentQuery DocumentQuery::WhereIdIn(std::string collection, const std::vector<std::string>& ids) {
    if (std::ssize(ids) > kMostIds) throw ValueError("A query takes at most {} ids", kMostIds);
    // Field stays empty, since Matches compares the document's id for this kind.
    return {std::move(collection), Test::IdIn, {}, List::From(ids)};
}

DocumentQuery DocumentQuery::FromWire(const Dict& wire) {
    const auto name = std::ranges::find(kTestNames, wire.GetString("test"));
    if (name == kTestNames.end()) throw ValueError("Unknown kind of query");
    const auto test = static_cast<Test>(name - kTestNames.begin());
    // Goes through the factory so that the limit on ids holds for a query off the wire too.
    if (test == Test::IdIn)
        return WhereIdIn(wire.GetString("collection"), wire.GetList("operand").ToStrings());
    return {wire.GetString("collection"), test, wire.GetString("field"), wire.At("operand")};
}

Dict DocumentQuery::ToWire() const {
    return {{"collection", Collection},
            {"test", kTestNames[static_cast<int>(Kind)]},
            {"field", Field},
            {"operand", Operand}};
}

bool DocumentQuery::Matches(const std::string& id, const Dict& data) const {
    if (Kind == Test::IdIn) return Operand.AsList().Contains(id);
    const Value& field = data[Field];
    return Kind == Test::Equal ? field == Operand : field.IsList() && field.AsList().Contains(Operand);
}

}  // namespace vm
