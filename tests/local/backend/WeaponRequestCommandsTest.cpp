/*
 * Has guild members ask for weapon cards and donate them to each other, and checks the replies and
 * the stored documents. A request is kept in the asker's member entry of the guild and its id is
 * what donors quote. A donation takes cards from the donor and from the donor's daily pool, adds
 * them to the asker, notes the amount under the request and pays gold. Refusals are told apart by
 * their key and must change neither players nor guilds. Cooldown and pool refill are reached by
 * moving the virtual clock, and the last test reopens a backend over the same folder.
 */
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"
#include "local/backend/Commands.h"
#include "local/backend/Guilds.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// Eight hours in seconds (8 * 3600).
constexpr int kCooldown = 28'800;
// Gold paid to the donor for one card, so a gift of 3 cards pays 30.
constexpr int kRewardPerCard = 10;
constexpr const char* kWeapon = "Bow_Ice";

/// Three members of one guild at the top tier: a share of 4 cards a request, a pool of 20 a day and requests
/// of up to 40 cards. Ana asks; Bo and Cy hold ten cards each of a level-2 bow. Dee is in no guild.
class WeaponRequestCommandsTest : public OnlineTest {
protected:
    WeaponRequestCommandsTest() { Populate(backend); }

    // Takes the backend as a parameter so that the restart test can fill one of its own. It also
    // overwrites the guild member, so later helpers look up the guild of the backend that was
    // populated last.
    void Populate(Backend& on) {
        for (const std::string& uid : {ana, bo, cy, dee}) {
            on.Call(uid, "getUserInitData", {});
            Give(on, uid, {{"tierHighest", 5}, {"trophies", 500}, {"currencies", Dict{{"Gems", 250}}}});
            SetCards(on, uid, 2, 10);
        }
        // Replaces the ten cards of level 2 that the loop has just given ana. She starts from a
        // single card, which is the 1 in sums such as 1 + 3 below.
        SetCards(on, ana, 1, 1);
        guild = on.Call(ana, "guilds-create", {{"options", Options()}}).GetString("id");
        on.Call(bo, "guilds-join", {{"guildID", guild}});
        on.Call(cy, "guilds-join", {{"guildID", guild}});
    }
    static void Give(Backend& on, const std::string& uid, const Dict& values) {
        on.Transact([&](Store& db) { db.Player(uid).SetAll(values); });
    }
    static void SetCards(Backend& on, const std::string& uid, int level, int cards) {
        on.Transact([&](Store& db) {
            // Replaces the whole entry of the weapon, so nothing from an earlier level or card
            // count remains.
            db.Player(uid).EnsureDict("weapons").Set(kWeapon, Dict{{"level", level}, {"cards", cards}});
        });
    }
    static Dict Options() {
        return {{"name", "Card Sharers"},
                {"description", ""},
                {"badgeID", "art/guilds/Star"},
                {"visibility", "open"},
                {"requirements", Dict{{"trophy", 0}}},
                {"filters", Dict{{"location", "europe"}}}};
    }

    /// The refusal's key, after checking that it changed nothing.
    std::string Refused(const std::string& uid, const std::string& command, const Dict& request) {
        const Dict before = Everything();
        const Dict reply = backend.Call(uid, command, request);
        EXPECT_EQ(Everything(), before) << command;
        // Gives the first key only. The result is empty when the reply has no validation_errors
        // dictionary, as after an accepted command, so a comparison with an expected key then
        // fails.
        return reply["validation_errors"].IsDict() ? reply.GetDict("validation_errors").Keys().at(0) : "";
    }
    Dict Everything() {
        Dict all;
        backend.Transact([&](Store& db) {
            // Clones are needed because a Dict shares its data with the store: without them the
            // picture taken before a command would change along with the store and equal the later
            // one. Chat messages are not part of the picture.
            for (const std::string& uid : {ana, bo, cy, dee}) all.Set(uid, db.Player(uid).Clone());
            for (const DocumentSnapshot& each : db.All(Guilds::kGuilds)) all.Set(each.Id, each.Data.Clone());
        });
        return all;
    }
    // The default repeats the literal because a default argument cannot name the non-static member
    // ana.
    std::string Ask(const std::string& uid = "ana", const char* weapon = kWeapon) {
        const Dict reply = backend.Call(uid, "guilds-createWeaponRequest", {{"weapon", weapon}});
        EXPECT_FALSE(reply.Contains("validation_errors")) << Value(reply).ToString();
        return reply.GetString("id");
    }
    Dict Donate(const std::string& uid, const std::string& id, int count) {
        return backend.Call(uid, "guilds-respondWeaponRequest", {{"id", id}, {"count", count}});
    }
    Dict Request(Backend& on, const std::string& uid) {
        Dict request;
        on.Transact([&](Store& db) {
            // The guild must exist in this backend, since the result of Find is dereferenced
            // unchecked. The clone lets the request be compared after later commands have changed
            // the stored one.
            request = db.Find(Guilds::kGuilds, guild)
                          ->GetDict("members")
                          .GetDict(uid)
                          .GetDict("weaponRequest")
                          .Clone();
        });
        return request;
    }
    static int Cards(Backend& on, const std::string& uid) {
        int cards = 0;
        on.Transact([&](Store& db) { cards = db.Player(uid)["weapons"][kWeapon]["cards"].AsInt(); });
        return cards;
    }
    // Reads the count as it was last stored, without what has refilled since. It is a double
    // because the pool refills by fractions of a card.
    static double PoolLeft(Backend& on, const std::string& uid) {
        double left = 0;
        on.Transact([&](Store& db) {
            left = db.Player(uid)["guild"]["weaponRequest"]["donationPool"]["count"].AsDouble();
        });
        return left;
    }
    static Dict ChatMessages(Backend& on, const std::string& room) {
        Dict messages;
        on.Transact([&](Store& db) {
            // Chat is kept in a database instance of its own, named from the prefix and the
            // environment, with the guild's id as the room.
            messages =
                db.ReadChildren(fmt::format("{}{}-chat-0", ApplicationConstants::RealtimeDatabasePrefix,
                                            ApplicationConstants::Environment),
                                fmt::format("chatrooms/{}/ms", room), {});
        });
        return messages;
    }

    const std::string ana = "ana", bo = "bo", cy = "cy", dee = "dee";
    std::string guild;
};

TEST_F(WeaponRequestCommandsTest, ARequestIsAChatMessageAndTheMembersOpenRequest) {
    const std::string first = Ask();
    const Dict request = Request(backend, ana);
    EXPECT_EQ(request["id"], Value(first));
    EXPECT_EQ(request["weapon"], Value(kWeapon));
    EXPECT_EQ(request["count"], Value(40));
    // The message is stored under the request's own id, so one id finds both.
    const Dict message = ChatMessages(backend, guild).GetDict(first);
    EXPECT_EQ(message["t"], Value("guild_weapon_request"));
    EXPECT_EQ(message["d"]["id"], Value(ana));

    EXPECT_EQ(Refused(ana, "guilds-createWeaponRequest", {{"weapon", kWeapon}}), "request_cooldown");
    // Moving the clock by exactly the cooldown is enough for the next request.
    Time::AdvanceVirtualClock(kCooldown);
    const std::string second = Ask();
    // Ids of equal length that grow with time sort as strings in the order in which they were
    // made.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_GT(second, first);
    EXPECT_EQ(Request(backend, ana)["id"], Value(second));
    // A member has one open request. The second took the place of the first, so a donor who still
    // quotes the old id is refused.
    EXPECT_EQ(Refused(bo, "guilds-respondWeaponRequest", {{"id", first}, {"count", 1}}),
              "not_current_request");
}

TEST_F(WeaponRequestCommandsTest, RequestsThatAreRefused) {
    // Each player is left with one obstacle: cy loses the weapon, bo's weapon goes past the last
    // level, and dee keeps weapon and cards but has no guild.
    backend.Transact([&](Store& db) { db.Player(cy).GetDict("weapons").Remove(kWeapon); });
    SetCards(backend, bo, 1, 0);
    backend.Transact([&](Store& db) {
        db.Player(bo).GetDict("weapons").GetDict(kWeapon).Set("level",
                                                              99);  // Beyond every level of the table.
    });
    const struct {
        const std::string& uid;
        const char* key;
    } cases[] = {{dee, "not_in_guild"}, {cy, "not_owned"}, {bo, "cards_maxed"}};
    for (const auto& [uid, key] : cases)
        EXPECT_EQ(Refused(uid, "guilds-createWeaponRequest", {{"weapon", kWeapon}}), key) << uid;
    // An unknown weapon is answered with a plain error and not with a validation key, so Refused
    // cannot be used here.
    EXPECT_TRUE(
        backend.Call(ana, "guilds-createWeaponRequest", {{"weapon", "No_Such_Weapon"}}).Contains("error"));
}

TEST_F(WeaponRequestCommandsTest, ADonationMovesTheCardsAndPaysTheDonor) {
    const std::string id = Ask();
    const int goldBefore = Wallet::Amount(StoredPlayer(bo), "Gold");
    // Three cards move: bo goes from 10 to 7, ana from 1 to 4, bo's pool from 20 to 17, and bo
    // earns 30 gold.
    EXPECT_EQ(Donate(bo, id, 3)["count"], Value(3));
    EXPECT_EQ(Cards(backend, bo), 7);
    EXPECT_EQ(Cards(backend, ana), 1 + 3);
    EXPECT_EQ(Request(backend, ana)["donations"][bo], Value(3));
    EXPECT_EQ(PoolLeft(backend, bo), 20 - 3);
    EXPECT_EQ(Wallet::Amount(StoredPlayer(bo), "Gold"), goldBefore + 3 * kRewardPerCard);
}

TEST_F(WeaponRequestCommandsTest, DonationsThatAreRefused) {
    const std::string id = Ask();
    // Dee joins after the request was made and may still give to it, as the donation near the end
    // shows.
    const std::string other = backend.Call(dee, "guilds-join", {{"guildID", guild}}).GetString("id");
    ASSERT_EQ(other, guild);
    Donate(bo, id, 2);
    SetCards(backend, dee, 1, 2);
    // The time of the last refill is set to now so that nothing flows back into the pool before
    // cy's attempt. Cy has ten cards and has given none, so two cards fail on the pool alone.
    backend.Transact([&](Store& db) {
        db.Player(cy).EnsureDict("guild").Set(
            "weaponRequest", Dict{{"donationPool", Dict{{"lastAt", db.Now.UnixSeconds()}, {"count", 1}}}});
    });
    // Bo has given 2 of a share of 4, so 3 more would make 5. A count sent as the string "1" is
    // refused and not converted to a number.
    const struct {
        const std::string& uid;
        Value count;
        const char* key;
    } cases[] = {
        {ana, 1, "own_request"},
        {bo, 3, "exceeded_donation_limit"},  // Two given, and a share of four.
        {cy, 2, "exceeded_donation_pool"},   // One card left in the pool.
        {dee, 2, "not_enough_cards"},        // The last card of a first-level weapon stays.
        {bo, 0, "invalid_count"},
        {bo, "1", "invalid_count"},
    };
    for (const auto& [uid, count, key] : cases) {
        EXPECT_EQ(Refused(uid, "guilds-respondWeaponRequest", {{"id", id}, {"count", count}}), key)
            << uid << " " << count.ToString();
    }
    // The refused attempts used nothing up: dee has two cards, and one may go as long as the other
    // stays.
    EXPECT_EQ(Donate(dee, id, 1)["count"], Value(1));

    // Membership is checked when the gift is made, so a former member can no longer give to the
    // request that is still open.
    backend.Call(dee, "guilds-leave", {});
    EXPECT_EQ(Refused(dee, "guilds-respondWeaponRequest", {{"id", id}, {"count", 1}}), "not_in_guild");
}

TEST_F(WeaponRequestCommandsTest, AFullRequestTakesNoMore) {
    const std::string id = Ask();
    // The request is cut from 40 cards to 5, since bo and cy with a share of 4 each could give no
    // more than 8 and would never fill it.
    backend.Transact([&](Store& db) {
        db.Find(Guilds::kGuilds, guild)
            ->GetDict("members")
            .GetDict(ana)
            .GetDict("weaponRequest")
            .Set("count", 5);
    });
    Donate(bo, id, 4);
    // After bo's 4 cards there is room for one. Two are refused as a whole and not cut down to
    // one, then a single card fits and fills the request.
    EXPECT_EQ(Refused(cy, "guilds-respondWeaponRequest", {{"id", id}, {"count", 2}}),
              "exceeded_request_count");
    EXPECT_EQ(Donate(cy, id, 1)["count"], Value(1));
    EXPECT_EQ(Refused(cy, "guilds-respondWeaponRequest", {{"id", id}, {"count", 1}}),
              "exceeded_request_count");
    EXPECT_EQ(Cards(backend, ana), 1 + 5);
}

TEST_F(WeaponRequestCommandsTest, ThePoolRefillsOverADay) {
    const std::string id = Ask();
    // An empty pool dated now, so that only the advance of the clock below can bring a card back.
    backend.Transact([&](Store& db) {
        db.Player(bo).EnsureDict("guild").Set(
            "weaponRequest", Dict{{"donationPool", Dict{{"lastAt", db.Now.UnixSeconds()}, {"count", 0}}}});
    });
    EXPECT_EQ(Refused(bo, "guilds-respondWeaponRequest", {{"id", id}, {"count", 1}}),
              "exceeded_donation_pool");
    Time::AdvanceVirtualClock(86'400.0 / 20);  // A twentieth of a day brings one card of twenty back.
    EXPECT_EQ(Donate(bo, id, 1)["count"], Value(1));
    // The refill is worked out in fractions, so what is left after 0 + 1 - 1 is compared with a
    // tolerance.
    EXPECT_NEAR(PoolLeft(backend, bo), 0, 1e-6);
}

TEST_F(WeaponRequestCommandsTest, DevelopmentLootGivesANewPlayerCardsThatMayBeGiven) {
    const std::string eve = "eve";
    backend.Call(eve, "getUserInitData", {});
    backend.Call(eve, "guilds-join", {{"guildID", guild}});
    const std::string weapon = StoredPlayer(eve).GetString("currentWeapon");
    // Ana asks for the weapon that eve starts with, as eve can give no cards of a weapon she does
    // not own.
    const Dict request{{"id", Ask(ana, weapon.c_str())}, {"count", 1}};
    // Eve has a single card of it, and the last card stays with its owner.
    EXPECT_EQ(Refused(eve, "guilds-respondWeaponRequest", request), "not_enough_cards");

    backend.Call(eve, "debugAction", {{"action", "grantlotsloot"}});
    const Dict weapons = StoredPlayer(eve).GetDict("weapons");
    EXPECT_EQ(weapons.Keys(), std::vector<std::string>{weapon});  // Only what the player owns.
    EXPECT_EQ(weapons[weapon]["cards"], Value(1 + 20));
    EXPECT_EQ(backend.Call(eve, "guilds-respondWeaponRequest", request)["count"], Value(1));
}

/// The guild's backend keeps its files; a second one over the same folder finds every card where it was.
TEST_F(WeaponRequestCommandsTest, ARestartLosesNoCard) {
    // The process id keeps test runs at the same time out of each other's folder. The removal
    // below clears what an earlier process with the same id may have left.
    const fs::path folder = fs::temp_directory_path() / fmt::format("vaultmarch-donations-{}", getpid());
    fs::remove_all(folder);
    {
        // The inner block destroys this backend before the second one opens the same folder.
        Backend first(folder, 1);
        Populate(first);
        const std::string id =
            first.Call(ana, "guilds-createWeaponRequest", {{"weapon", kWeapon}}).GetString("id");
        first.Call(bo, "guilds-respondWeaponRequest", {{"id", id}, {"count", 4}});
        first.Call(cy, "guilds-respondWeaponRequest", {{"id", id}, {"count", 2}});
    }
    Backend second(folder, 1);
    // Ana holds her first card and the 4 + 2 donated ones, which makes 7; bo and cy keep 6 and 8
    // of their ten.
    EXPECT_EQ(Cards(second, ana), 1 + 6);
    EXPECT_EQ(Cards(second, bo), 6);
    EXPECT_EQ(Cards(second, cy), 8);
    EXPECT_EQ(PoolLeft(second, bo), 20 - 4);
    const Dict donations = Request(second, ana).GetDict("donations");
    EXPECT_EQ(donations, (Dict{{bo, 4}, {cy, 2}}));
    // The donations must also reach the client in the data it loads at the start, not just lie in
    // the store.
    EXPECT_EQ(second.Call(ana, "getUserInitData", {})["guild"]["members"][ana]["weaponRequest"]["donations"],
              Value(donations));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vm
