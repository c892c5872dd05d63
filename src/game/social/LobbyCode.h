// The code of a lobby, which names its node in the realtime database and travels in other players' invites.
#pragma once

#include <algorithm>
#include <string_view>

namespace vm {

constexpr int kLobbyCodeLength = 8;

/// Eight ASCII letters or digits, in either case.
constexpr bool IsValidLobbyCode(std::string_view code) {
    const auto isLetterOrDigit = [](char letter) {
        return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z') ||
               (letter >= '0' && letter <= '9');
    };
    return std::ssize(code) == kLobbyCodeLength && std::ranges::all_of(code, isLetterOrDigit);
}

}  // namespace vm
