/*
 * Splits a textual address into an Endpoint, and joins host and port again in Authority. Parse
 * cuts off the scheme, the path, the port and any brackets in that order, and what is left must be
 * a host. A part that does not fit throws an Error that quotes the entire address.
 */
#include "online/Network.h"

#include <algorithm>
#include <charconv>

#include "core/Error.h"

namespace vm {
namespace {

bool IsPrintable(char character) {
    return character > ' ' && character < 0x7f;
}

bool IsHostCharacter(char character) {
    // The cast is needed because isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(character)) || character == '.' || character == '-' ||
           character == ':' || character == '_';
}

std::optional<int> ParsePort(std::string_view text) {
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The number must fill the text: "80a" stops early, while "" and "70000" give an error, the
    // latter because it overflows 16 bits.
    if (error != std::errc() || end != text.data() + text.size()) return {};
    return port;
}

}  // namespace

Endpoint Endpoint::Parse(std::string_view address) {
    const auto require = [address](bool condition) {
        if (!condition) throw Error("\"{}\" is not an address of the form [SCHEME://]HOST[:PORT]", address);
    };
    require(std::ranges::all_of(address, IsPrintable));

    Endpoint endpoint;
    std::string_view rest = address;
    if (const auto schemeEnd = rest.find("://"); schemeEnd != rest.npos) {
        const std::string_view scheme = rest.substr(0, schemeEnd);
        endpoint.IsSecure = scheme == "https" || scheme == "wss";
        require(endpoint.IsSecure || scheme == "http" || scheme == "ws");
        rest.remove_prefix(schemeEnd + 3);
    }
    // Cut off before the port, so that a colon in the path is not taken for the port's.
    if (const auto pathStart = rest.find('/'); pathStart != rest.npos) {
        endpoint.Path = rest.substr(pathStart);
        rest = rest.substr(0, pathStart);
    }
    endpoint.Port = endpoint.IsSecure ? 443 : 80;
    // The last colon counts: "[::1]:8080" gives port 8080, while "[::1]" ends with its bracket and
    // keeps the default.
    if (const auto colon = rest.rfind(':'); colon != rest.npos && !rest.ends_with(']')) {
        const std::optional<int> port = ParsePort(rest.substr(colon + 1));
        require(port.has_value());
        endpoint.Port = *port;
        rest = rest.substr(0, colon);
    }
    if (rest.starts_with('[') && rest.ends_with(']')) rest = rest.substr(1, rest.size() - 2);
    require(!rest.empty() && std::ranges::all_of(rest, IsHostCharacter));
    endpoint.Host = rest;
    return endpoint;
}

std::string Endpoint::Authority() const {
    const bool isVersion6 = Host.find(':') != Host.npos;
    return fmt::format("{}:{}", isVersion6 ? "[" + Host + "]" : Host, Port);
}

}  // namespace vm
