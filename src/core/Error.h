#pragma once

#include <exception>
#include <stdexcept>
#include <string>

#include <fmt/core.h>

namespace vm {

/// The base of every failure that our own code throws.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    template <class First, class... Rest>
    Error(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
        : std::runtime_error(fmt::vformat(format, fmt::make_format_args(first, rest...))) {}
};

/// The text of a caught failure; empty for none.
std::string MessageOf(const std::exception_ptr& failure);

}  // namespace vm
