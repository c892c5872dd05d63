// A value inside nested dictionaries, named by a dotted path such as "options.customMatch.teams.1.bots", as
// the tests that send a request with one value replaced name it.
#pragma once

#include <string_view>

#include "core/Value.h"

namespace vm {

Value AtPath(const Dict& dict, std::string_view path);
/// A copy of `dict` with `value` at the path; the dictionaries on the way must be there.
Dict WithAtPath(const Dict& dict, std::string_view path, const Value& value);

}  // namespace vm
