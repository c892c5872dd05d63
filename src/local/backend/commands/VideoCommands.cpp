#include "game/economy/RewardSO.h"
#include "local/backend/Rewards.h"
#include "local/backend/VideoRewards.h"

namespace vm {
namespace {

/// Counts the video and answers with the grant, its "w" and, for a slot, its "slot" as text.
Dict GrantVideoReward(CommandCall& call, const IAwardable& item, int quantity) {
    Require(!CanHoldTimedCosmetic(item), "That reward cannot be earned with a video");
    const Dict player = call.Player();
    player.Set("w", player.GetInt("w") + 1);
    const Dict reply = GrantReward(call.Db, player, item, quantity);
    reply.Set("w", player.GetInt("w"));
    return reply;
}

Dict GetVideoRewards(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    return CurrentVideoRewards(call.Db, call.Uid);
}

/// Earns the next slot of the list that the player was last sent, even if its rotation has ended since.
Dict RewardVideoWatch(CommandCall& call) {
    const Dict document = VideoRecord(call.Db, call.Uid).GetDict("document");
    const Dict shop = call.Player().GetDict("shop");
    Require(!document.IsEmpty() && call.Request["rewardsId"] == document["rewardsId"] &&
                call.Request["version"] == document["version"] &&
                shop.GetLong("lastVideoShopId", -1) == document.GetLong("rewardsId"),
            "The video rewards have changed");
    const int earned = shop.GetInt("lastVideoNdx");
    const int slotNdx =
        RequireWhole(call.Request["rewardNdx"], earned, earned, "That video reward is not the next one");
    const List slots = document.GetDict("section").GetList("slots");
    Require(slotNdx >= 0 && slotNdx < slots.Count(), "There is no video reward left");

    const Dict slot = slots[slotNdx].AsDict();
    const auto item = ContentRoot().FindReward(slot.GetString("type"), slot.GetString("name"));
    Require(static_cast<bool>(item), "Unknown item");
    shop.Set("lastVideoNdx", earned + 1);
    const Dict reply = GrantVideoReward(call, *item, slot.GetInt("quantity"));
    reply.Set("slot", std::to_string(slotNdx));
    return reply;
}

/// Grants the offer of the latest match, once.
Dict RewardVictoryVideoWatch(CommandCall& call) {
    const Dict record = VideoRecord(call.Db, call.Uid);
    Require(record.GetBool("victoryOffered"), "No video was offered");
    record.Set("victoryOffered", false);
    return GrantVideoReward(call, VictoryVideoReward(), 1);
}

const CommandSet kCommands{{"getVideoRewards", GetVideoRewards},
                           {"rewardVideoWatch", RewardVideoWatch},
                           {"rewardVictoryVideoWatch", RewardVictoryVideoWatch}};

/// For development: the videos of this rotation may all be watched again.
void ClearViews(CommandCall& call) {
    call.Player().EnsureDict("shop").Set("lastVideoNdx", 0);
}

const DevelopmentActionSet kDevelopmentActions{{"videorefresh", ClearViews}};

}  // namespace
}  // namespace vm
