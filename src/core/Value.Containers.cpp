/*
 * Implements List and Dict over storage behind a shared pointer, which is why const methods can
 * change it. Dict keeps its entries in the order they were added and finds a key by walking them,
 * or through an index once there are more than 32. Reads with a fallback go through GetOr and the
 * TryGet family through TryGet, and both name the key when a conversion fails. Set treats an
 * absent value as a removal. Adding or removing can move the elements, so references and pointers
 * to them must not be kept across a change.
 */
#include "core/Value.h"

#include <algorithm>
#include <map>

namespace vm {
namespace {

/// Up to this many keys, walking the entries beats keeping an index.
constexpr std::size_t kMaxUnindexedKeys = 32;

void CheckIndex(std::int64_t index, int count) {
    if (index < 0 || index >= count) throw ValueError("index {} is outside a list of {}", index, count);
}

/// Applies a conversion, naming the key if it fails.
template <class Convert>
auto Converted(std::string_view key, const Value& value, Convert convert) {
    try {
        // std::invoke takes a member function such as &Value::AsInt as well as a lambda, so all
        // getters can share this.
        return std::invoke(convert, value);
    } catch (const ValueError& failure) {
        throw ValueError("\"{}\": {}", key, failure.what());
    }
}

template <class T, class Convert>
T GetOr(const Dict& dict, std::string_view key, T fallback, Convert convert) {
    const Value& value = dict[key];
    // The fallback stands in only for a missing value. One that is there but fails to convert
    // throws.
    return value.HasValue() ? Converted(key, value, convert) : fallback;
}

template <class T, class Convert>
bool TryGet(const Dict& dict, std::string_view key, T& out, Convert convert) {
    const Value& value = dict[key];
    // Tests for absence alone, so a null still reaches the conversion, which TryGetString relies
    // on. `out` keeps its old content if the key is absent or the conversion throws.
    if (value.IsAbsent()) return false;
    out = Converted(key, value, convert);
    return true;
}

/// Keys are short, and mostly differ in their length or first letter: a loop settles it sooner than a call to
/// memcmp would.
bool IsKey(const std::string& key, std::string_view wanted) {
    if (key.size() != wanted.size()) return false;
    for (std::size_t at = 0; at < key.size(); ++at) {
        if (key[at] != wanted[at]) return false;
    }
    return true;
}

/// One of 64 bits for a key, from its length and its first and last letters, which tell most short keys
/// apart.
std::uint64_t KeyBit(std::string_view key) {
    // An empty key has no first or last letter to read, so it gets a fixed bit.
    if (key.empty()) return 1;
    const auto letter = [](char text) { return static_cast<unsigned>(static_cast<unsigned char>(text)); };
    // For "id" this is 2 * 7 + 105 * 3 + 100 = 429, and 429 % 64 gives bit 45. Keys that share a
    // bit only cost a walk over the entries.
    const unsigned mixed =
        static_cast<unsigned>(key.size()) * 7 + letter(key.front()) * 3 + letter(key.back());
    return std::uint64_t{1} << (mixed % 64);
}

}  // namespace

List::List() : items(std::make_shared<std::vector<Value>>()) {}

List::List(std::initializer_list<Value> values) : items(std::make_shared<std::vector<Value>>(values)) {}

int List::Count() const {
    return static_cast<int>(items->size());
}

const Value& List::operator[](std::int64_t index) const {
    CheckIndex(index, Count());
    return (*items)[index];
}

int List::IndexOf(const Value& value) const {
    const Value* found = std::find(begin(), end(), value);
    return found == end() ? -1 : static_cast<int>(found - begin());
}

std::vector<std::string> List::ToStrings() const {
    std::vector<std::string> texts;
    for (const Value& item : *items) texts.push_back(item.ToString());
    return texts;
}

// Taken by value, so an item of this same list can be added even if the vector moves its items to
// grow.
void List::Add(Value value) const {
    items->push_back(std::move(value));
}

void List::Insert(int index, Value value) const {
    // One more than the count, so an index equal to the count is allowed and appends.
    CheckIndex(index, Count() + 1);
    items->insert(items->begin() + index, std::move(value));
}

void List::Set(int index, Value value) const {
    CheckIndex(index, Count());
    (*items)[index] = std::move(value);
}

void List::RemoveAt(int index) const {
    CheckIndex(index, Count());
    items->erase(items->begin() + index);
}

bool List::Remove(const Value& value) const {
    // Only the first equal item goes. The value is not read after the search, so it may itself be
    // an item of this list.
    const int index = IndexOf(value);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
}

void List::Clear() const {
    items->clear();
}

void List::Reserve(int count) const {
    items->reserve(count);
}

List List::Clone() const {
    List copy;
    copy.items->reserve(items->size());
    for (const Value& item : *items) copy.Add(item.Clone());
    return copy;
}

const Value* List::begin() const {
    return items->data();
}

const Value* List::end() const {
    return items->data() + items->size();
}

// Compares the items in order, not whether both share the same storage.
bool List::operator==(const List& other) const {
    return *items == *other.items;
}

// The entries and two aids to finding them. Keys must be distinct, because the index counts on it
// to know how far it has come.
struct Dict::Table {
    DictEntry* Find(std::string_view key) {
        if (entries.size() <= kMaxUnindexedKeys) {
            // A bit that is off proves the key missing. One that is on proves nothing, so the walk
            // still has to compare.
            if ((keyBits & KeyBit(key)) == 0) return nullptr;
            for (DictEntry& entry : entries) {
                if (IsKey(entry.Key, key)) return &entry;
            }
            return nullptr;
        }
        // Entries are only appended while the index stands, so its size tells how many it covers:
        // with 33 indexed out of 40, places 33 to 39 are added. It holds places, not pointers,
        // because growth moves the entries. A search can therefore change the table, even from a
        // const method.
        for (std::size_t next = index.size(); next < entries.size(); ++next)
            index.emplace(entries[next].Key, next);
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second];
    }

    /// Made in place, since each value of a decoded message passes here. The key is copied first: it may lie
    /// in one of the entries, which a new one can move.
    void Add(std::string_view key, Value&& value) {
        // Does not look for the key, so the caller must know that it is new.
        std::string name(key);
        keyBits |= KeyBit(name);
        DictEntry& entry = entries.emplace_back();
        entry.Key = std::move(name);
        entry.Value = std::move(value);
    }

    std::vector<DictEntry> entries;
    /// The KeyBit of every key that is here, and perhaps of some that were. Most reads of a key that is
    /// missing, and the search that comes before each new key, end at it without a walk over the entries.
    std::uint64_t keyBits = 0;
    /// The places of the first so many entries; a search brings it up to date.
    std::map<std::string, std::size_t, std::less<>> index;
};

Dict::Dict() : table(std::make_shared<Table>()) {}

Dict::Dict(std::initializer_list<DictEntry> entries) : Dict() {
    table->entries.reserve(entries.size());
    // Goes through Set, so a repeated key keeps its first place and takes its last value: a=1,
    // b=2, a=3 becomes a=3, b=2.
    for (const auto& [key, value] : entries) Set(key, value);
}

int Dict::Count() const {
    return static_cast<int>(table->entries.size());
}

bool Dict::Contains(std::string_view key) const {
    return table->Find(key) != nullptr;
}

const Value& Dict::operator[](std::string_view key) const {
    // One absent value serves every missing key, so the result is a valid reference even when
    // nothing is found.
    static const Value kAbsent;
    const DictEntry* entry = table->Find(key);
    return entry ? entry->Value : kAbsent;
}

const Value& Dict::At(std::string_view key) const {
    const DictEntry* entry = table->Find(key);
    if (!entry) throw ValueError("the key \"{}\" is missing", key);
    return entry->Value;
}

std::vector<std::string> Dict::Keys() const {
    std::vector<std::string> keys;
    for (const DictEntry& entry : table->entries) keys.push_back(entry.Key);
    return keys;
}

bool Dict::GetBool(std::string_view key, bool fallback) const {
    return GetOr(*this, key, fallback, &Value::AsBool);
}

int Dict::GetInt(std::string_view key, int fallback) const {
    return GetOr(*this, key, fallback, &Value::AsInt);
}

std::int64_t Dict::GetLong(std::string_view key, std::int64_t fallback) const {
    return GetOr(*this, key, fallback, &Value::AsLong);
}

float Dict::GetFloat(std::string_view key, float fallback) const {
    return GetOr(*this, key, fallback, &Value::AsFloat);
}

double Dict::GetDouble(std::string_view key, double fallback) const {
    return GetOr(*this, key, fallback, &Value::AsDouble);
}

std::string Dict::GetString(std::string_view key, std::string_view fallback) const {
    return GetOr(*this, key, std::string(fallback), &Value::ToString);
}

DateTime Dict::GetDateTime(std::string_view key, DateTime fallback) const {
    return GetOr(*this, key, fallback, &Value::AsDateTime);
}

Dict Dict::GetDict(std::string_view key) const {
    const Value& value = (*this)[key];
    // The empty dictionary for a missing key is not stored, so what is added to it does not show
    // here. EnsureDict stores one first.
    return value.HasValue() ? Converted(key, value, &Value::AsDict) : Dict();
}

List Dict::GetList(std::string_view key) const {
    const Value& value = (*this)[key];
    return value.HasValue() ? Converted(key, value, &Value::AsList) : List();
}

bool Dict::TryGetValue(std::string_view key, Value& out) const {
    return TryGet(*this, key, out, std::identity());
}

bool Dict::TryGetBool(std::string_view key, bool& out) const {
    return TryGet(*this, key, out, &Value::AsBool);
}

bool Dict::TryGetInt(std::string_view key, int& out) const {
    return TryGet(*this, key, out, &Value::AsInt);
}

bool Dict::TryGetFloat(std::string_view key, float& out) const {
    return TryGet(*this, key, out, &Value::AsFloat);
}

bool Dict::TryGetFixedNumber(std::string_view key, float& out) const {
    return TryGet(*this, key, out, &Value::AsFixedNumber);
}

bool Dict::TryGetFixedNumber(std::string_view key, int& out) const {
    // Whole hundreds only, as integer division cuts towards zero: 250 gives 2 and -250 gives -2.
    return TryGet(*this, key, out, [](const Value& value) { return value.AsInt() / 100; });
}

bool Dict::TryGetString(std::string_view key, std::string& out) const {
    // A null counts as present and gives an empty string.
    return TryGet(*this, key, out, [](const Value& value) { return value.IsNull() ? "" : value.AsString(); });
}

void Dict::Set(std::string_view key, Value value) const {
    // Comes first, so that an absent value is never stored as an entry.
    if (value.IsAbsent()) {
        Remove(key);
    } else if (DictEntry* entry = table->Find(key)) {
        // The key keeps its place, so neither keyBits nor the index needs a change.
        entry->Value = std::move(value);
    } else {
        table->Add(key, std::move(value));
    }
}

void Dict::SetAll(const Dict& other) const {
    for (const auto& [key, value] : other) Set(key, value);
}

Dict Dict::EnsureDict(std::string_view key) const {
    // Only a missing value is replaced. Anything else stays and has to pass GetDict's conversion.
    if (!(*this)[key].HasValue()) Set(key, Dict());
    return GetDict(key);
}

List Dict::EnsureList(std::string_view key) const {
    if (!(*this)[key].HasValue()) Set(key, List());
    return GetList(key);
}

bool Dict::Remove(std::string_view key) const {
    const DictEntry* entry = table->Find(key);
    if (!entry) return false;
    // The entry's distance from the start of the vector is its place. Erasing there keeps the
    // others in order.
    table->entries.erase(table->entries.begin() + (entry - table->entries.data()));
    // Places after the erased entry have shifted, so the whole index goes and a later search
    // rebuilds it. keyBits stays, since another key may share the bit.
    table->index.clear();
    return true;
}

// Empties the table in place, together with its index and key bits, so others that share it see it
// empty too.
void Dict::Clear() const {
    *table = {};
}

void Dict::Reserve(int count) const {
    table->entries.reserve(count);
}

Dict Dict::Clone() const {
    Dict copy;
    copy.table->entries.reserve(table->entries.size());
    // The keys are already distinct, so Add can skip the search that Set would make.
    for (const auto& [key, value] : *this) copy.table->Add(key, value.Clone());
    return copy;
}

const DictEntry* Dict::begin() const {
    return table->entries.data();
}

const DictEntry* Dict::end() const {
    return table->entries.data() + table->entries.size();
}

bool Dict::operator==(const Dict& other) const {
    // Order does not matter: a=1, b=2 equals b=2, a=1. With equal counts and distinct keys,
    // checking in one direction is enough.
    return Count() == other.Count() && std::all_of(begin(), end(), [&](const DictEntry& entry) {
               return other[entry.Key] == entry.Value;
           });
}

}  // namespace vm
