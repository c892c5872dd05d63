/*
 * Draws a lobby code at random, from a generator seeded with the player's id and the current time.
 */
#include "game/social/LobbyCode.h"

#include "core/Random.h"
#include "core/Time.h"

namespace vm {

std::string NewLobbyCode(std::string_view playerId) {
    // Has no I, O, 0 or 1, which are easily misread.
    constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const std::uint64_t seed =
        std::hash<std::string_view>{}(playerId) ^ static_cast<std::uint64_t>(Time::UtcNow().UnixMilliseconds);
    Random chance(seed);
    std::string code;
    for (int index = 0; index < kLobbyCodeLength; ++index) code += chance.Pick(kAlphabet);
    return code;
}

}  // namespace vm
