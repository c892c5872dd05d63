// The link service: a short code stands for a long link with its parameters. Links are documents of
// "short_links" by code, which only the backend reads and writes; each player's codes are listed in the order
// made under "shortLinks" of the player's "bookkeeping" document.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace ShortLinks {

/// Of one player's links; the game asks for the same one again until the player is renamed.
constexpr int kMostPerPlayer = 32;

/// The player's code for the link. The same link asked for again keeps its code; a new one past the player's
/// kMostPerPlayer deletes the oldest. Refuses a link that is empty, or longer than 4 KiB with its parameters.
std::string Shorten(Store& db, const std::string& uid, const std::string& link, const Dict& parameters);
/// The link of the code, or "" when there is none.
std::string Resolve(Store& db, const std::string& code);
/// Deletes every link that the player made, with the player's account.
void Forget(Store& db, const std::string& uid);

}  // namespace ShortLinks
}  // namespace vm
