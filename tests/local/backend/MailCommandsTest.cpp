/*
 * Puts letters into a player's mailbox and opens, collects, deletes and marks them through the
 * mail commands. Balances and messages are read back from the stored record, so a reply that
 * merely claims a payment would not pass. The remaining tests cover the letter written by a season
 * rollover and the sending command reserved for development.
 */
#include "game/economy/CurrencySO.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

class MailCommandsTest : public OnlineTest {
protected:
    // Members are initialised before this body runs, so uid below is already signed in although it
    // is declared last.
    MailCommandsTest() { Call("getUserInitData"); }

    std::string Send(const Mail::Letter& letter) {
        std::string id;
        backend.Transact([&](Store& db) { id = Mail::Send(db, db.Player(uid), letter); });
        return id;
    }
    static Mail::Letter Gold(int amount) {
        return {.Type = "Inbox",
                .Loot = {{"item", Dict{{"type", "CurrencySO"}, {"name", "Gold"}}}, {"quantity", amount}}};
    }
    int StoredGold() { return Wallet::Amount(StoredPlayer(uid), "Gold"); }
    List Messages() { return StoredPlayer(uid).GetList("messages"); }

    const std::string uid = SignIn();
};

TEST_F(MailCommandsTest, LootIsPaidOnceWhicheverWayItIsOpened) {
    const int gold = StoredGold();
    // The two letters take different routes: one is collected and then deleted, the other is
    // opened and deleted in a single call.
    const std::string collected = Send(Gold(30));
    const std::string deleted = Send(Gold(40));
    // The rows run in order and build on each other. Over the starting gold the balance goes 30,
    // 30, 30, 70, 70, 70.
    const struct {
        const char* command;
        std::string id;
        int paid;
    } calls[] = {{"mailOpenAndCollect", collected, 30}, {"mailOpenAndCollect", collected, 0},
                 {"mailOpenAndDelete", collected, 0},   {"mailOpenAndDelete", deleted, 40},
                 {"mailOpenAndDelete", deleted, 0},     {"mailOpenAndCollect", "no such id", 0}};
    int expected = gold;
    for (const auto& call : calls) {
        const Dict reply = Call(call.command, {{"mailId", call.id}});
        expected += call.paid;
        // A letter already opened, or an id that does not exist, is no error; the missing
        // currencies tell that nothing was paid.
        EXPECT_FALSE(reply.Contains("error")) << call.command;
        EXPECT_EQ(reply.Contains("currencies"), call.paid > 0) << call.command;
        EXPECT_EQ(StoredGold(), expected) << call.command << " " << call.id;
    }
    EXPECT_TRUE(Messages().IsEmpty());
}

TEST_F(MailCommandsTest, UntakenLootIsNotDeletedAndSeenLeavesAutomaticMail) {
    const std::string loot = Send(Gold(5));
    Send({.Type = "Loot", .AutoResolve = true});
    // Plain deletion is refused while loot is untaken, unlike mailOpenAndDelete, which pays it out
    // first.
    EXPECT_TRUE(Call("mailDelete", {{"mailId", loot}}).Contains("error"));
    Call("mailMarkSeen");
    EXPECT_EQ(Messages().Count(), 2);
    EXPECT_EQ(Messages()[0]["seen"], Value(true));
    EXPECT_EQ(Messages()[1]["seen"], Value(false));
    EXPECT_EQ(Call("mailGet")["messages"], Value(Messages()));
}

TEST_F(MailCommandsTest, ASeasonRolloverWritesItsSummaryOnce) {
    // Leaves the account in another season than the current one, so the next start-up has a
    // rollover to do.
    backend.Transact([&](Store& db) {
        db.Player(uid).SetAll({{"cSeason", "Season_Frost"}, {"tier", 3}, {"trophies", 1250}});
    });
    Call("getUserInitData");
    // By now the season has moved on, so a repeated start-up must not add a second letter.
    Call("getUserInitData");
    const List messages = Messages();
    ASSERT_EQ(messages.Count(), 1);
    const Value summary = messages[0];
    EXPECT_EQ(summary["type"], Value("SeasonRollover"));
    EXPECT_EQ(summary["auto"], Value(true));
    // Tier 3 and 1250 trophies come through the rollover unchanged.
    EXPECT_EQ(summary["data"],
              Value(Dict{{"prevTier", 3}, {"prevTrophies", 1250}, {"newTier", 3}, {"newTrophies", 1250}}));
    EXPECT_EQ(summary["loot"]["quantity"], Value(300));
    EXPECT_TRUE(summary["createdAt"].IsInteger());
}

TEST_F(MailCommandsTest, OnlyDevelopmentSendsMail) {
    // The same request is sent under both settings, so the setting alone decides the outcome.
    const Dict request{{"type", "Inbox"}, {"data", Dict{{"type", 1}}}};
    backend.Settings.AllowsDevelopmentCommands = false;
    EXPECT_TRUE(Call("debugSendMail", request).Contains("error"));
    backend.Settings.AllowsDevelopmentCommands = true;
    EXPECT_TRUE(Call("debugSendMail", request).Contains("mailId"));
    EXPECT_TRUE(Call("debugSendMail", {{"type", "Loot"}, {"loot", Gold(1).Loot.Clone()}}).Contains("mailId"));
    const Dict unknown{{"type", "Loot"},
                       {"loot", Dict{{"item", Dict{{"type", "CurrencySO"}, {"name", "Nope"}}}}}};
    EXPECT_TRUE(Call("debugSendMail", unknown).Contains("error"));
    // Two of the four calls were accepted; the refused ones left no letter behind.
    EXPECT_EQ(Messages().Count(), 2);
}

}  // namespace
}  // namespace vm
