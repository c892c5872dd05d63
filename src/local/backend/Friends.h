// Friendship as the backend keeps it: each player's presence card ("friends"/uid) names the player's friends
// under "f", and a friendship is always written on both cards. Requests are documents of "friend_requests",
// which only their two players may read and no client may write.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace Friends {

constexpr const char* kRequests = "friend_requests";
/// Requests that may wait for one player before others are turned away.
constexpr int kDefaultIncomingMax = 20;
/// How many players the start-up document suggests.
constexpr int kMostSuggestions = 10;

std::vector<std::string> FriendsOf(Store& db, const std::string& uid);
bool AreFriends(Store& db, const std::string& uid, const std::string& other);
/// The content's cap, unless a switch lowers it.
int MaxFriends(const Store& db);
/// Writes both cards, and drops any request between the two.
void Befriend(Store& db, const std::string& uid, const std::string& other);
void Unfriend(Store& db, const std::string& uid, const std::string& other);
/// Follows the record of the device that has the account: the card is online while there is one.
void SetOnline(Store& db, const std::string& uid, bool isOnline);
/// Fills the player's "suggestUids": players of about the same trophies among those seen latest, who are
/// neither friends nor met in the last matches.
void RefreshSuggestions(Store& db, const std::string& uid);

}  // namespace Friends
}  // namespace vm
