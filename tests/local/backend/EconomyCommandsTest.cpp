/*
 * Runs the shop, material, loadout and simulated-match commands against the local backend,
 * checking the replies and the player document left in the store. Each test starts from a player
 * whose wallet, weapon, talent and loadout the fixture has written. Shop purchases are built from
 * a getShop reply, because they carry its version and shopId. ExpectRefused holds the stored
 * player against its earlier state, so a refusal must also leave no trace.
 */
#include "game/economy/CurrencySO.h"
#include "game/economy/ShopManager.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

// Positions in the sections list of getShop, used both to address a purchase and to read that
// list, so they must follow the order in which the backend lists its sections.
constexpr int kBundles = 0, kDailyOffers = 1, kChests = 2;

class EconomyCommandsTest : public OnlineTest {
protected:
    // uid, though declared last, is already set here: member initializers run before this body, so
    // Give can address the signed-in player.
    EconomyCommandsTest() {
        const Dict loadout{{"name", "First"}, {"offense", List{"", ""}}, {"defense", List{"", ""}}};
        // Later tests count on these amounts: 25 uncommon materials pay for two rare ones at ten
        // each but not for three, and 1000 gold covers three daily purchases with 730 left.
        Give({{"tier", 2},
              {"level", 1},
              {"currencies", Dict{{"Gold", 1000}, {"Gems", 70}, {"Material_Uncommon", 25}}},
              {"weapons", Dict{{"Sword_Neutral", Dict{{"level", 1}, {"cards", 1}, {"talents", "first"}}}}},
              {"talents", Dict{{"Talent_Ferocity", Dict{{"level", 1}, {"cards", 2}, {"seen", false}}}}},
              {"talentLoadouts", Dict{{"first", loadout}}}});
    }

    void Give(const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(uid).SetAll(values); });
    }
    Dict Player() { return StoredPlayer(uid); }
    Dict Purchase(const Dict& shop, int section, int slot) const {
        return {
            {"version", shop["version"]}, {"shopId", shop["shopId"]}, {"section", section}, {"slot", slot}};
    }
    Dict Accepted(const std::string& command, const Dict& request = {}) {
        const Dict reply = Call(command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        return reply;
    }
    // Takes the whole player document before the call, so a refusal that had already charged or
    // granted something fails here too.
    void ExpectRefused(const std::string& command, const Dict& request) {
        const Dict before = Player();
        EXPECT_TRUE(Call(command, request).Contains("error")) << command << Value(request).ToString();
        EXPECT_EQ(Player(), before);
    }

    const std::string uid = SignIn();
};

TEST_F(EconomyCommandsTest, ALimitedOfferGetsDearerSellsOutAndReturnsWithTheNextRotation) {
    const Dict shop = Accepted("getShop");
    for (int bought = 0; bought < 3; ++bought) Accepted("purchaseShopItem", Purchase(shop, kDailyOffers, 1));
    // Purchases at 60, 90 and 120 leave 730 gold, so even at a further step to 150 it is not gold
    // that is lacking: the offer's limit of three refuses this one.
    ExpectRefused("purchaseShopItem", Purchase(shop, kDailyOffers, 1));
    EXPECT_EQ(Wallet::Amount(Player(), "Gold"), 1000 - 60 - 90 - 120);
    EXPECT_EQ(Player()["weapons"]["Sword_Neutral"]["cards"], Value(16));
    EXPECT_EQ(Accepted("getShop")["sections"][kDailyOffers]["slots"][1]["purchased"], Value(3));

    Time::AdvanceVirtualClock(24 * 3600);
    const Dict next = backend.Call(uid, "getShop", {});
    EXPECT_EQ(next["sections"][kDailyOffers]["slots"][1]["purchased"], Value(0));
    EXPECT_EQ(Player()["shop"]["lastShopId"], next["shopId"]);
    // The count is back at 0 and there is gold to spend, yet the request still names the shop of
    // the old rotation and is refused.
    EXPECT_TRUE(backend.Call(uid, "purchaseShopItem", Purchase(shop, kDailyOffers, 1)).Contains("error"));
}

TEST_F(EconomyCommandsTest, ABundleIsNewUntilSeenAndIsSoldOnce) {
    const Dict shop = Accepted("getShop");
    EXPECT_TRUE(shop.GetBool("bundles"));
    // Only a shop that was shown is seen: not the next one, and nothing that is no whole number.
    const std::int64_t shown = shop.GetLong("shopId");
    for (const Value& shopId :
         {Value(shown + 1), Value(-1), Value(shown + 0.25), Value(std::to_string(shown)), Value(nullptr)}) {
        ExpectRefused("markShopSeen", {{"shopId", shopId}, {"bundleIds", List{"delvers_bundle"}}});
    }
    Accepted("markShopSeen", {{"shopId", shop["shopId"]}, {"bundleIds", List{"delvers_bundle"}}});
    EXPECT_FALSE(Accepted("getShop").GetBool("bundles"));

    const Dict reply = Accepted("purchaseShopItem", Purchase(shop, kBundles, 0));
    EXPECT_EQ(reply["slot"], Value("0"));
    EXPECT_EQ(reply["command"]["data"]["type"], Value("Chest_Golden"));
    EXPECT_EQ(reply["currencies"], Player()["currencies"]);
    // Gems are topped up so that the next refusal comes from the bundle being sold, not from an
    // empty wallet.
    Give({{"currencies", Dict{{"Gems", 1000}}}});
    ExpectRefused("purchaseShopItem", Purchase(shop, kBundles, 0));
    // A sold bundle leaves its section, whereas a daily offer that is sold out stays listed with
    // its purchased count.
    EXPECT_TRUE(Accepted("getShop")["sections"][kBundles]["slots"].AsList().IsEmpty());
}

TEST_F(EconomyCommandsTest, TheClientReadsTheDocumentThatTheBackendBuilds) {
    ShopManager manager;
    manager.AssignRaw(Accepted("getShop"));
    EXPECT_TRUE(manager.HasFreeShowItem());
    // Slot 0 of the daily offers is the one free item: once the client marks it bought, without
    // asking the backend, none is left.
    manager.PredictSlotPurchased(kDailyOffers, 0);
    EXPECT_FALSE(manager.HasFreeShowItem());
    manager.PredictSlotPurchased(kDailyOffers, 99);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("section: 1, slot: 99")));

    const CurrencySO& gems = *Assets::Get<const CurrencySO>("Design/Currencies/Gems");
    // A need of 21 gems is met by the offering of 100, and no offering is large enough for 501.
    EXPECT_EQ(manager.FindOffering(gems, 21).value().Slot.GetInt("quantity"), 100);
    EXPECT_FALSE(manager.FindOffering(gems, 501));
}

TEST_F(EconomyCommandsTest, TheMaterialSectionOffersEachRarityThatCanBeGainedAtItsRate) {
    const Value section = Accepted("getShop")["sections"][5];
    EXPECT_EQ(section["category"], Value("material"));
    std::vector<std::string> gained;
    for (const Value& slot : section["slots"].AsList()) {
        gained.push_back(slot["name"].AsString());
        EXPECT_EQ(slot["exchangeCost"], Value(10));
    }
    EXPECT_THAT(gained, testing::ElementsAre("Material_Rare", "Material_Epic", "Material_Legendary"));
}

TEST_F(EconomyCommandsTest, MaterialsAreExchangedTenToOne) {
    Accepted("exchangeMaterial", {{"material", "Material_Rare"}, {"quantity", 2}});
    EXPECT_EQ(Wallet::Amount(Player(), "Material_Uncommon"), 5);
    EXPECT_EQ(Wallet::Amount(Player(), "Material_Rare"), 2);
}

TEST_F(EconomyCommandsTest, ACopiedLoadoutLivesItsOwnLife) {
    Accepted("equipTalent", {{"loadout", "first"}, {"talent", "Talent_Ferocity"}, {"ndx", 0}});
    const Value id =
        Accepted("createTalentLoadout", {{"sourceLoadout", "first"}, {"name", "Copy"}})["loadout"];
    Accepted("renameTalentLoadout", {{"loadout", id}, {"name", "Second"}});
    // The sword moves to the copy before the first loadout is deleted. With the sword on it and no
    // other loadout there, that deletion is refused, as a later test shows.
    Accepted("equipTalentLoadout", {{"loadout", id}, {"weapon", "Sword_Neutral"}});
    Accepted("deleteTalentLoadout", {{"loadout", "first"}});
    const Dict expected{
        {"name", "Second"}, {"offense", List{"Talent_Ferocity", ""}}, {"defense", List{"", ""}}};
    EXPECT_EQ(Player()["talentLoadouts"], Value(Dict{{id.AsString(), expected}}));
}

TEST_F(EconomyCommandsTest, ALoadoutNameIsStoredWithItsProfanityMasked) {
    const Value id =
        Accepted("createTalentLoadout", {{"sourceLoadout", "first"}, {"name", "Shitty"}})["loadout"];
    // Each masked letter becomes one asterisk, so the name keeps its length. Creating and renaming
    // both apply the mask.
    EXPECT_EQ(Player()["talentLoadouts"][id.AsString()]["name"], Value("*****y"));
    Accepted("renameTalentLoadout", {{"loadout", "first"}, {"name", "No shit"}});
    EXPECT_EQ(Player()["talentLoadouts"]["first"]["name"], Value("No ****"));
}

TEST_F(EconomyCommandsTest, WhatThePlayerMayNotDoChangesNothing) {
    const Dict shop = Accepted("getShop");
    // Since a refusal changes nothing, the rows do not affect one another and can share one shop
    // and one starting player.
    const std::pair<const char*, Dict> requests[] = {
        {"purchaseShopItem", Purchase(shop, kChests, 1)},       // Too dear.
        {"purchaseShopItem", Purchase(shop, kDailyOffers, 5)},  // Locked.
        {"purchaseShopItem", Purchase(shop, -1, 0)},
        {"exchangeMaterial", {{"material", "Material_Rare"}, {"quantity", 3}}},
        {"exchangeMaterial", {{"material", "Material_Rare"}, {"quantity", -1}}},
        {"exchangeMaterial", {{"material", "Gems"}, {"quantity", 1}}},
        {"equipTalent", {{"loadout", "first"}, {"talent", "Talent_Duelist"}, {"ndx", 0}}},
        {"equipTalent", {{"loadout", "first"}, {"talent", "Talent_Ferocity"}, {"ndx", 1}}},
        {"equipTalent", {{"loadout", "none"}, {"talent", "Talent_Ferocity"}, {"ndx", 0}}},
        {"upgradeTalent", {{"talent", "Talent_Duelist"}}},
        {"upgradeTalent", {{"talent", "Unknown"}}},
        {"createTalentLoadout", {{"sourceLoadout", "first"}, {"name", std::string(25, 'a')}}},
        {"equipTalentLoadout", {{"loadout", "first"}, {"weapon", "Bow_Ice"}}},
        {"deleteTalentLoadout", {{"loadout", "first"}}},
    };
    // Several rows miss an accepted request by one detail: three rare materials need 30 uncommon
    // where 25 are held, and the talent that fits at ndx 0 is refused at ndx 1.
    for (const auto& [command, request] : requests) ExpectRefused(command, request);
}

TEST_F(EconomyCommandsTest, ASimulatedMatchIsForDevelopmentAndAWinGivesAChest) {
    backend.Settings.AllowsDevelopmentCommands = false;
    ExpectRefused("debugSimulateMatch", {{"win", true}});

    backend.Settings.AllowsDevelopmentCommands = true;
    const int trophies = Player().GetInt("trophies");
    const Dict win = Accepted("debugSimulateMatch", {{"win", true}});
    EXPECT_FALSE(win.GetString("chestType").empty());
    EXPECT_GT(Player().GetInt("trophies"), trophies);
    EXPECT_EQ(win["data"]["currencies"], Player()["currencies"]);
    EXPECT_EQ(Accepted("debugSimulateMatch", {{"win", false}}).GetString("chestType"), "");
}

}  // namespace
}  // namespace vm
