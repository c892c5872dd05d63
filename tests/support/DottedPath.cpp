/*
 * Follows a dotted path one key at a time, to read a value or replace it in a clone.
 */
#include "support/DottedPath.h"

#include "core/Text.h"

namespace vm {

Value AtPath(const Dict& dict, std::string_view path) {
    Value at = dict;
    for (const std::string& key : Text::Split(path, '.')) at = at.AsDict().At(key);
    return at;
}

Dict WithAtPath(const Dict& dict, std::string_view path, const Value& value) {
    const Dict copy = dict.Clone();
    std::vector<std::string> keys = Text::Split(path, '.');
    const std::string last = keys.back();
    keys.pop_back();
    // `at` shares its contents with `copy`, so the Set below shows in the result: for "a.b.c" it
    // walks a and b, then sets c.
    Dict at = copy;
    for (const std::string& key : keys) at = at.At(key).AsDict();
    at.Set(last, value);
    return copy;
}

}  // namespace vm
