/*
 * Turns one MessagePack message into a slightly different one that still decodes, so that a
 * mutated input gets past the decoder. MutateMessage decodes the bytes, has Containers gather the
 * lists and dictionaries in them, lets MutateEntry alter one entry of one of these, and encodes
 * the whole again. Copies of a Value share their list or dictionary, which is how a change made
 * through the gathered copies reaches the message. The input buffer stays untouched until the new
 * bytes are known to fit.
 */
#include "Mutations.h"

#include <cstring>
#include <limits>

#include "core/Codec.h"
#include "core/Random.h"

namespace vm {
namespace {

/// Values at the edges of what the wire can carry.
Value Extreme(Random& random) {
    // Built once and shared by all calls. The empty list and dictionary stay empty because a call
    // makes only one change, to a container gathered before an extreme was put in.
    static const Value kExtremes[] = {std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(),
                                      std::numeric_limits<std::int32_t>::min(),
                                      std::int64_t{1} << 53,  // Beyond it a double holds not every integer.
                                      -1,
                                      0,
                                      1e300,
                                      -1e300,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::string(70000, 'x'),
                                      List(),
                                      Dict(),
                                      nullptr,
                                      Value(),
                                      true};
    // Range leaves out its upper bound, so the array's size is the right limit here.
    return kExtremes[random.Range(0, static_cast<int>(std::size(kExtremes)))];
}

/// The same value as another kind: a number as text, text as a number, a container as null.
Value Retyped(const Value& value, Random& random) {
    switch (random.Range(0, 5)) {
        case 0: return value.ToString();
        // An integer becomes a double: 3 turns into 3.5. From 2^53 on the half is rounded away,
        // but the kind still changes.
        case 1: return value.IsNumber() ? Value(value.AsDouble() + 0.5) : Value(7);
        case 2: return List{value};
        case 3: return Dict{{"v", value}};
        default: return nullptr;
    }
}

/// Every list and dictionary inside the value, the value first.
void Containers(const Value& value, std::vector<Value>& found) {
    if (!value.IsList() && !value.IsDict()) return;
    found.push_back(value);
    if (value.IsList()) {
        for (const Value& item : value.AsList()) Containers(item, found);
    } else {
        for (const DictEntry& entry : value.AsDict()) Containers(entry.Value, found);
    }
}

/// Changes one entry of the container: drops it, gives it another kind, or an extreme value.
void MutateEntry(const Value& container, Random& random) {
    // Draws 0 to 3. For a dictionary both 2 and 3 mean an extreme value; for a list 3 appends a
    // copy of an entry instead. An empty container has nothing to alter and gains an extreme
    // whatever was drawn.
    const int choice = random.Range(0, 4);
    if (container.IsDict()) {
        const Dict dict = container.AsDict();
        if (dict.IsEmpty()) return dict.Set("k", Extreme(random));
        // Keys are held apart from the dictionary, so the reference to the chosen one outlives its
        // removal.
        const std::vector<std::string> keys = dict.Keys();
        const std::string& key = keys[random.Range(0, static_cast<int>(keys.size()))];
        if (choice == 0) return void(dict.Remove(key));
        dict.Set(key, choice == 1 ? Retyped(dict[key], random) : Extreme(random));
        return;
    }
    const List list = container.AsList();
    if (list.IsEmpty()) return list.Add(Extreme(random));
    const int index = random.Range(0, list.Count());
    if (choice == 0) return list.RemoveAt(index);
    if (choice == 3) return list.Add(list[index].Clone());
    list.Set(index, choice == 1 ? Retyped(list[index], random) : Extreme(random));
}

}  // namespace

std::size_t MutateMessage(std::uint8_t* data, std::size_t size, std::size_t capacity, unsigned seed) {
    Random random(seed);
    Value message;
    try {
        message = MessagePack::Decode({reinterpret_cast<const char*>(data), size});
    } catch (const CodecError&) {
        return LLVMFuzzerMutate(data, size, capacity);
    }
    std::vector<Value> containers;
    Containers(message, containers);
    // A message that is a lone number or text has no entry to change. One in eight of the others
    // also gets byte mutations, which can yield malformed encodings that this path never would.
    if (containers.empty() || random.Range(0, 8) == 0) return LLVMFuzzerMutate(data, size, capacity);
    MutateEntry(containers[random.Range(0, static_cast<int>(containers.size()))], random);
    const std::string bytes = MessagePack::Encode(message);
    // With a capacity of 4096 the long text among the extremes cannot fit; the fallback then works
    // on the original bytes.
    if (bytes.size() > capacity) return LLVMFuzzerMutate(data, size, capacity);
    std::memcpy(data, bytes.data(), bytes.size());
    return bytes.size();
}

}  // namespace vm
