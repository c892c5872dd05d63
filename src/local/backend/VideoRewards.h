// Each player's rewarded videos: the list of rewards that videos earn one at a time ("getVideoRewards" and
// "rewardVideoWatch"), and the one video that a won match offers ("rewardVictoryVideoWatch"). Their commands
// are in commands/VideoCommands.cpp; the match server grants the offer.
// - The list is drawn for one rotation of the shop configuration's `videoRotationHours`, and kept for it. The
//   player's "shop"."lastVideoShopId" names it and "lastVideoNdx" counts the slots earned, in order.
// - Video rewards never hold timed cosmetics, which the client does not take from their replies.
#pragma once

#include "local/backend/Store.h"

namespace vm {

class IAwardable;
class RewardSO;

/// The video-rewards document to send: "rewardsId", "rewardNdx", "version", "refreshTime" (Unix seconds) and
/// "section"."slots". A new rotation draws a new list and starts its count at 0.
Dict CurrentVideoRewards(Store& db, const std::string& uid);

/// All that is kept of a player's videos: "document" as it was last sent, and "victoryOffered", which the
/// match server sets for each match: whether its video may still be watched.
Dict VideoRecord(Store& db, const std::string& uid);

/// What the victory video grants: the reward of the menus' offer.
const RewardSO& VictoryVideoReward();

/// Whether granting it could give a timed cosmetic.
bool CanHoldTimedCosmetic(const IAwardable& item);

}  // namespace vm
