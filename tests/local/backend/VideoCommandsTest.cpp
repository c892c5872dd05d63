/*
 * Runs the commands for a list of video rewards and for the victory video against a backend, and
 * compares the replies with the stored player. A claim quotes the version and id of a fetched
 * list, and the index stored with the player decides which slot comes next. An accepted claim
 * moves that index on, a new rotation sets it back to 0, and a refusal must leave the stored
 * player as it was. The last test calls no command and checks how rewards are searched for timed
 * cosmetics.
 */
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "local/backend/Rewards.h"
#include "local/backend/VideoRewards.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

class VideoCommandsTest : public OnlineTest {
protected:
    // Member initialisers run before this body, so uid is already signed in when the command is
    // sent.
    VideoCommandsTest() { Accepted("getUserInitData"); }

    Dict Player() { return StoredPlayer(uid); }
    // Copies the id and version out of the given list, so a test claims from an outdated list by
    // passing the one it fetched earlier.
    static Dict Watch(const Dict& list, int slot) {
        return {{"version", list["version"]}, {"rewardsId", list["rewardsId"]}, {"rewardNdx", slot}};
    }
    Dict Accepted(const std::string& command, const Dict& request = {}) {
        const Dict reply = Call(command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        return reply;
    }
    void ExpectRefused(const std::string& command, const Dict& request = {}) {
        const Dict before = Player();
        EXPECT_TRUE(Call(command, request).Contains("error")) << command << Value(request).ToString();
        EXPECT_EQ(Player(), before);
    }
    void OfferVictoryVideo() {
        // Sets the flag directly in the store, because without it the claim is refused.
        backend.Transact([&](Store& db) { VideoRecord(db, uid).Set("victoryOffered", true); });
    }

    const std::string uid = SignIn();
};

TEST_F(VideoCommandsTest, EachRewardOfTheListIsEarnedOnceAndInOrder) {
    const Dict list = Accepted("getVideoRewards");
    const List slots = list["section"]["slots"].AsList();
    ASSERT_EQ(slots.Count(), 5);
    EXPECT_EQ(list["rewardNdx"], Value(0));
    EXPECT_GT(list.GetDouble("refreshTime"), Time::UtcNow().UnixSeconds());
    EXPECT_EQ(slots[0], Value(Dict{{"type", "CurrencySO"}, {"name", "Gold"}, {"quantity", 60}}));

    const int goldBefore = Wallet::Amount(Player(), "Gold");
    const Dict first = Accepted("rewardVideoWatch", Watch(list, 0));
    EXPECT_EQ(first["slot"], Value("0"));
    EXPECT_EQ(first["w"], Value(1));
    EXPECT_EQ(Wallet::Amount(Player(), "Gold"), goldBefore + 60);
    // Slot 1 is next now, so both a repeat of slot 0 and a jump to slot 2 are refused.
    ExpectRefused("rewardVideoWatch", Watch(list, 0));
    ExpectRefused("rewardVideoWatch", Watch(list, 2));

    for (int slot = 1; slot < 5; ++slot) Accepted("rewardVideoWatch", Watch(list, slot));
    ExpectRefused("rewardVideoWatch", Watch(list, 5));
    EXPECT_EQ(Player()["shop"]["lastVideoNdx"], Value(5));
    EXPECT_EQ(Player()["w"], Value(5));
    // Fetching again within the rotation keeps the id and must not reset the index, or the five
    // slots could be earned twice.
    const Dict again = Accepted("getVideoRewards");
    EXPECT_EQ(again["rewardsId"], list["rewardsId"]);
    EXPECT_EQ(again["rewardNdx"], Value(5));
}

TEST_F(VideoCommandsTest, TheChestOfTheListOpensWithNoTimedCosmetic) {
    const Dict list = Accepted("getVideoRewards");
    for (int slot = 0; slot < 4; ++slot) Accepted("rewardVideoWatch", Watch(list, slot));
    const Dict chest = Accepted("rewardVideoWatch", Watch(list, 4));
    EXPECT_EQ(chest["command"]["data"]["type"], Value("Chest_Wooden"));
    EXPECT_EQ(chest["currencies"], Player()["currencies"]);
    EXPECT_TRUE(chest["command"]["data"]["timedCosmetics"].AsDict().IsEmpty());
}

TEST_F(VideoCommandsTest, ANewRotationBringsANewListAndTheOldOneCanNoLongerBeEarned) {
    const Dict list = Accepted("getVideoRewards");
    Accepted("rewardVideoWatch", Watch(list, 0));
    Time::AdvanceVirtualClock(24 * 3600);
    const Dict next = Accepted("getVideoRewards");
    EXPECT_NE(next["rewardsId"], list["rewardsId"]);
    EXPECT_EQ(next["rewardNdx"], Value(0));
    EXPECT_EQ(Player()["shop"]["lastVideoShopId"], next["rewardsId"]);
    ExpectRefused("rewardVideoWatch", Watch(list, 1));
    // The id and slot are right here, so the version alone causes the refusal; the same slot
    // passes below with the list's own version.
    ExpectRefused("rewardVideoWatch", Watch({{"version", "old"}, {"rewardsId", next["rewardsId"]}}, 0));
    Accepted("rewardVideoWatch", Watch(next, 0));
}

TEST_F(VideoCommandsTest, TheVictoryVideoPaysOnlyForAnOfferAndOnce) {
    ExpectRefused("rewardVictoryVideoWatch");
    OfferVictoryVideo();
    const Dict reply = Accepted("rewardVictoryVideoWatch");
    EXPECT_EQ(reply["command"]["data"]["type"], Value("Chest_Silver"));
    EXPECT_EQ(reply["w"], Value(1));
    ExpectRefused("rewardVictoryVideoWatch");
}

TEST_F(VideoCommandsTest, OnlyRewardsThatCanGiveATimedCosmeticAreKeptFromVideos) {
    // The crown lies two tables deep: the chest rolls Test/Deep, which includes Test/Crowns, which
    // adds the crown. The search has to follow both includeTables and addedRolls to find it.
    Assets::Add("Test/Crowns",
                "LootTableSO: {addedRolls: [{itemObject: Design/Cosmetics/Timed/Crown_Gold}]}");
    Assets::Add("Test/Deep", "LootTableSO: {includeTables: [Test/Crowns]}");
    const auto crownChest = Define<const RewardSO>("Test/CrownChest", R"(
        RewardSO: {rolls3: [{tableObject: Test/Deep, min: 1, max: 1}]})");
    EXPECT_TRUE(CanHoldTimedCosmetic(*crownChest));
    EXPECT_TRUE(CanHoldTimedCosmetic(*Assets::Get<const IAwardable>("Design/Cosmetics/Timed/Crown_Gold")));
    for (const Asset<RewardSO>& chest : ContentRoot().rewards) EXPECT_FALSE(CanHoldTimedCosmetic(*chest));
    EXPECT_FALSE(CanHoldTimedCosmetic(*Assets::Get<const IAwardable>("Design/Currencies/Gold")));
}

}  // namespace
}  // namespace vm
