#include "online/Tree.h"

#include <charconv>
#include <limits>

#include "core/Text.h"

namespace vm {
namespace {

constexpr std::size_t kLongestKey = 256;

using SortedChildren = std::map<std::string, Value>;

void CheckKey(std::string_view key) {
    const auto isForbidden = [](char character) {
        return static_cast<unsigned char>(character) < ' ' ||
               std::string_view("/.$#[]").find(character) != std::string_view::npos;
    };
    if (key.empty() || key.size() > kLongestKey || std::ranges::any_of(key, isForbidden)) {
        throw ValueError("Invalid key in a realtime path");
    }
}

Value ToNode(const SortedChildren& children) {
    Dict node;
    for (const auto& [key, child] : children) node.Set(key, child);
    return node.IsEmpty() ? Value() : node;
}

/// The index that a key names, when it is written as the stored form of a list writes one.
std::optional<int> IndexOf(std::string_view key) {
    if (key.empty()) return {};
    int index = 0;
    const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), index);
    const bool isCanonical = key == "0" || key.front() != '0';
    if (failure != std::errc() || end != key.data() + key.size() || !isCanonical || index < 0) return {};
    return index;
}

/// The length of the list that a node stands for, when it stands for one: all its keys are indexes, and more
/// than half of the indexes up to the last are there. A list stored with a null or an empty element, or
/// written at one index, has a gap, and stays a list.
std::optional<int> ListLength(const Dict& node) {
    int length = 0;
    for (const std::string& key : node.Keys()) {
        const std::optional<int> index = IndexOf(key);
        if (!index || *index >= 2 * node.Count()) return {};
        length = std::max(length, *index + 1);
    }
    return 2 * node.Count() > length ? std::optional(length) : std::nullopt;
}

/// How many children a window keeps: absent keeps all, as 0 does.
int CountOfWindow(const Dict& wire, std::string_view key) {
    const Value& count = wire[key];
    if (count.IsAbsent()) return 0;
    if (!count.IsWholeIn(0, std::numeric_limits<int>::max())) throw ValueError("'{}' is no count", key);
    return count.AsInt();
}

}  // namespace

KeyRange KeyRange::FromWire(const Dict& wire) {
    return {wire.GetString("startAt"), wire.GetString("endAt"), CountOfWindow(wire, "first"),
            CountOfWindow(wire, "last")};
}

Dict KeyRange::ToWire() const {
    return {{"startAt", StartAt}, {"endAt", EndAt}, {"first", First}, {"last", Last}};
}

TreePath Tree::ParsePath(std::string_view path) {
    TreePath keys = Text::Split(path, '/');
    if (keys.empty() || keys.size() > kDeepest) throw ValueError("Invalid length of a realtime path");
    std::ranges::for_each(keys, CheckKey);
    return keys;
}

bool Tree::StartsWith(const TreePath& path, const TreePath& start) {
    return path.size() >= start.size() && std::equal(start.begin(), start.end(), path.begin());
}

Value Tree::ToStored(const Value& value) {
    SortedChildren children;
    if (value.IsDict()) {
        for (const auto& [key, child] : value.AsDict()) {
            CheckKey(key);
            children[key] = ToStored(child);
        }
    } else if (value.IsList()) {
        for (int index = 0; const Value& child : value.AsList()) {
            children[std::to_string(index++)] = ToStored(child);
        }
    } else if (value.HasValue()) {
        return value;
    }
    return ToNode(children);
}

Value Tree::FromStored(const Value& stored) {
    if (!stored.IsDict()) return stored;
    const Dict node = stored.AsDict();
    if (const std::optional<int> length = ListLength(node)) {
        List list;
        for (int index = 0; index < *length; ++index) {
            const Value& element = node[std::to_string(index)];
            list.Add(element.HasValue() ? FromStored(element) : Value(nullptr));
        }
        return list;
    }
    Dict dict;
    for (const auto& [key, child] : node) dict.Set(key, FromStored(child));
    return dict;
}

Value Tree::At(const Value& stored, std::span<const std::string> path) {
    if (path.empty()) return stored;
    return stored.IsDict() ? At(stored[path.front()], path.subspan(1)) : Value();
}

Value Tree::With(const Value& stored, std::span<const std::string> path, const Value& storedNode) {
    if (path.empty()) return storedNode;
    SortedChildren children;
    if (stored.IsDict()) {
        for (const auto& [key, child] : stored.AsDict()) children[key] = child;
    } else if (storedNode.IsAbsent()) {
        return stored;
    }
    Value& child = children[path.front()];
    child = With(child, path.subspan(1), storedNode);
    return ToNode(children);
}

}  // namespace vm
