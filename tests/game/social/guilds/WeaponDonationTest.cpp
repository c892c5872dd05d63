/*
 * Plays card donations between two guild members through the client's guild manager and the test
 * backend. The fixture starts the game, lets a rival create a guild and ask for bow cards by
 * direct backend calls, joins the client to that guild, and runs frames until the client sees the
 * request. One test then gives too many cards and an allowed number, comparing client and stored
 * state; the other sends the client's own request and moves the virtual clock across the cooldown.
 */
#include "core/Time.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildManager.h"
#include "online/Sinks.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

constexpr const char* kWeapon = "Bow_Ice";
// Counted in the units of Time::AdvanceVirtualClock, which the cooldown test steps by this value
// less 60 and then by 61.
constexpr int kCooldown = 28'800;

/// The real client at tier 4, in a guild with a rival who asks for bow cards: the client may give 2 cards to
/// a request and 10 a day, and earns 10 gold a card.
class WeaponDonationTest : public PlayerTest {
protected:
    WeaponDonationTest() {
        StartGame();
        backend.Call(rival, "getUserInitData", {});
        backend.Transact([&](Store& db) {
            const Dict player = db.Player(rival);
            player.Set("tierHighest", 4);
            Wallet::Add(player, "Gems", 500);
            // The one card held here is the 1 in the "1 + 2" that the donation test expects in the
            // rival's document.
            player.EnsureDict("weapons").Set(kWeapon, Dict{{"level", 1}, {"cards", 1}});
        });
        const Dict options{{"name", "Rival Hall"},
                           {"description", ""},
                           {"badgeID", "art/guilds/Skull"},
                           {"visibility", "open"},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "international"}}}};
        guild = backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
        EditPlayer([](const Dict& player) {
            player.SetAll({{"trophies", 500}, {"tierHighest", 4}});
            // Five cards are more than one request accepts, so a donation of 3 is refused for the
            // limit and not for want of cards.
            player.EnsureDict("weapons").Set(kWeapon, Dict{{"level", 2}, {"cards", 5}});
        });
        Guilds().JoinGuild(guild, {}, {});
        AwaitCommands();
        requestId = backend.Call(rival, "guilds-createWeaponRequest", {{"weapon", kWeapon}}).GetString("id");
        // The rival's call went straight to the backend, so the client hears of the request some
        // frames later; the donation test looks it up by this id.
        RunUntil([&] { return Guilds().GetWeaponRequestForPlayerAndMessage(rival, requestId).has_value(); });
        // Bow() dereferences the loaded weapon without a check, hence the wait for the gear
        // configuration first.
        RunUntil([] {
            const auto& gear = Player().RuntimeDataCache()->UIConfigGearTask();
            return gear && gear.IsSucceeded();
        });
    }

    static GuildManager& Guilds() { return *Player().GetGuildManager(); }
    static int Cards() { return Player().GetWeaponState(kWeapon).GetInt("cards"); }
    static int Gold() { return Wallet::Amount(Player().GetRawData(), "Gold"); }
    static Asset<WeaponSO> Bow() { return Player().GetLoadedWeaponById(kWeapon)->Config; }
    // The callback must come for a refused donation too, or the wait would not end. It writes to a
    // local, so the method may not return before it has run.
    void Donate(int cards) {
        bool done = false;
        Guilds().DonateToWeaponRequest(cards, requestId, Bow(), {this, [&] { done = true; }});
        RunUntil([&] { return done; });
    }

    const std::string rival = "rival";
    std::string guild, requestId;
};

TEST_F(WeaponDonationTest, AnAcceptedDonationPaysAndARefusedOneGivesEverythingBack) {
    const std::string me = Player().GetUID();
    EXPECT_TRUE(Guilds().CanIDonateToRequest(rival, requestId, 0));
    EXPECT_FALSE(Guilds().CanIDonateToRequest(rival, requestId, 2));  // The share of one request is 2.
    EXPECT_FALSE(Guilds().CanIDonateToRequest(me, requestId, 0));

    const int gold = Gold();
    // One over the share of 2: cards and gold must stand where they were, and the request must
    // still be open to this player.
    Donate(3);
    EXPECT_EQ(Cards(), 5);
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(Guilds().CanIDonateToRequest(rival, requestId, 0));

    Donate(2);
    EXPECT_EQ(Cards(), 3);
    EXPECT_EQ(Gold(), gold + 2 * 10);
    EXPECT_EQ(StoredPlayer(me)["weapons"][kWeapon]["cards"], Value(3));
    EXPECT_EQ(StoredPlayer(rival)["weapons"][kWeapon]["cards"], Value(1 + 2));
    // Two donations were tried, but just the accepted one is reported.
    const auto logged =
        std::ranges::count(Analytics::Recorded().Events, "guild_donate_weapon", &ReportedEvent::Name);
    EXPECT_EQ(logged, 1);
    // The recorded progress reaches the client after the donation's callback, and the last check
    // depends on it: with 2 recorded, even 0 more is refused.
    RunUntil([&] {
        const auto request = Guilds().GetWeaponRequestForPlayerAndMessage(rival, requestId);
        return request && request->GetDonationProgressFrom(me) == 2;
    });
    EXPECT_FALSE(Guilds().CanIDonateToRequest(rival, requestId, 0));
}

TEST_F(WeaponDonationTest, ARequestStartsItsCooldownAtOnce) {
    EXPECT_TRUE(Guilds().AreDonationRequestsAvailable());
    EXPECT_EQ(Guilds().NextDonationRequestAvailableTime(), 0);
    int refreshes = 0;
    EventManager::StartListening(GuildManager::Event_GuildDonationRequestStatusRefresh,
                                 {this, [&](const EventData&) { ++refreshes; }});
    // No frame runs between this call and the next checks, so the event and the cooldown must come
    // from the call itself.
    Guilds().RequestGearItem(Bow());
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(Guilds().AreDonationRequestsAvailable());
    EXPECT_NEAR(Guilds().NextDonationRequestAvailableTime(), kCooldown, 1);
    AwaitCommands();
    EditPlayer([](const Dict&) {});  // The backend's copy of the cooldown comes back with the document.
    EXPECT_FALSE(Guilds().AreDonationRequestsAvailable());

    Time::AdvanceVirtualClock(kCooldown - 60);
    EXPECT_FALSE(Guilds().AreDonationRequestsAvailable());
    // 28,740 and 61 make 28,801, one past the end, which is why the remaining time is below zero
    // and not merely zero.
    Time::AdvanceVirtualClock(61);
    EXPECT_TRUE(Guilds().AreDonationRequestsAvailable());
    EXPECT_LT(Guilds().NextDonationRequestAvailableTime(), 0);
}

}  // namespace
}  // namespace vm
