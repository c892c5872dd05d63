/*
 * Covers the shop's shared fetch and the exchange of materials, in a started game whose pending
 * commands finish in AwaitCommands.
 */
#include "game/economy/CurrencySO.h"
#include "game/economy/ShopManager.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class ShopManagerTest : public PlayerTest {
protected:
    ShopManagerTest() { StartGame(); }
};

TEST_F(ShopManagerTest, CallersShareOneFetchAndOneDocument) {
    const Ptr<ShopManager> shop = New<ShopManager>();
    EXPECT_EQ(shop->GetShopRefreshRemaining(), 0);
    std::vector<int> order;
    for (int caller = 0; caller < 3; ++caller) {
        shop->GetShopData({this, [&, caller](const Dict& document) {
                               order.push_back(caller);
                               document.Set("readers", document.GetInt("readers") + 1);
                           }});
    }
    AwaitCommands();
    // The callbacks run in the order of the calls, and each raises the count in the same document,
    // so it ends at 3.
    EXPECT_THAT(order, testing::ElementsAre(0, 1, 2));
    int readers = 0;
    // This call is answered at once from the document already held, with no wait for commands.
    shop->GetShopData({this, [&](const Dict& document) { readers = document.GetInt("readers"); }});
    EXPECT_EQ(readers, 3);
    EXPECT_GT(shop->GetShopRefreshRemaining(), 0);
}

TEST_F(ShopManagerTest, AnExchangeIsPredictedAndOneThatIsTooDearIsIgnored) {
    EditPlayer([](const Dict& player) { player.GetDict("currencies").Set("Material_Uncommon", 29); });
    const Asset<CurrencySO> lower = Player().GetCurrencyByName("Material_Uncommon");
    const Asset<CurrencySO> higher = Player().GetCurrencyByName("Material_Rare");
    // The first exchange takes 20 of the 29 at once and leaves 9. The second needs 10, so it
    // changes nothing.
    Player().GetShopManager()->ConvertMaterial(lower, 20, higher, 2);
    Player().GetShopManager()->ConvertMaterial(lower, 10, higher, 1);
    EXPECT_EQ(lower->progressCurrent(), 9);
    AwaitCommands();
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);
}

}  // namespace
}  // namespace vm
