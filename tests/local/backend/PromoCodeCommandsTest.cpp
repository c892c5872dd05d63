/*
 * Redeems promo codes and collects the reward for a whole group of them, checking that each pays
 * once. A refusal arrives as a reply with a single failure field and not as an error. Balances are
 * read from the stored record and not from the replies.
 */
#include "game/economy/CurrencySO.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

class PromoCodeCommandsTest : public OnlineTest {
protected:
    PromoCodeCommandsTest() { Call("getUserInitData"); }

    Dict Redeem(const std::string& code) { return Call("redeemPromoCode", {{"code", code}}); }
    Dict CollectGroup() { return Call("collectPromoGroupReward", {{"name", "LaunchCodes"}}); }
    int Gems() { return Wallet::Amount(StoredPlayer(uid), "Gems"); }

    const std::string uid = SignIn();
};

TEST_F(PromoCodeCommandsTest, ACodePaysOnceAndWrongOnesAreRefusedWithoutAnError) {
    const Dict paid = Redeem("EMBERS2026");
    EXPECT_EQ(paid["item"], Value(Dict{{"type", "CurrencySO"}, {"name", "Gems"}, {"quantity", 50}}));
    EXPECT_EQ(paid["promoCodes"], Value(Dict{{"EMBERS2026", true}}));
    EXPECT_TRUE(paid.Contains("currencies"));
    // Taken after the payment, so it is the balance that the refused attempts must leave alone.
    const int gems = Gems();
    // The lower-case spelling is a duplicate and not invalid, so codes are matched without regard
    // to case.
    for (const char* code : {"EMBERS2026", "embers2026"})
        EXPECT_EQ(Redeem(code), Dict({{"failure", "duplicate"}}));
    EXPECT_EQ(Redeem("NOSUCHCODE"), Dict({{"failure", "invalid"}}));
    EXPECT_EQ(Gems(), gems);
}

TEST_F(PromoCodeCommandsTest, TheGroupPaysOnceAllItsCodesAreIn) {
    EXPECT_EQ(CollectGroup(), Dict({{"failure", "incomplete"}}));
    for (const char* code : {"VAULTOPEN", "EMBERS2026", "DELVE"}) Redeem(code);
    // Codes pay gems of their own, so the balance is taken after redeeming them; the 100 is then
    // the group's reward alone.
    const int gems = Gems();
    EXPECT_EQ(CollectGroup()["promoGroups"], Value(Dict{{"LaunchCodes", true}}));
    EXPECT_EQ(Gems(), gems + 100);
    EXPECT_EQ(CollectGroup(), Dict({{"failure", "duplicate"}}));
    EXPECT_EQ(Gems(), gems + 100);
}

}  // namespace
}  // namespace vm
