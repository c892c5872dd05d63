/*
 * Tests the chat cell through which a player gives weapon cards to a guild mate's request. A tap
 * changes the client's card count and the cell's text at once, while the donation itself is held
 * back and sent as a batch. The tests therefore compare three places: the cell, the client's
 * player state and the records stored by the backend. The second member donates straight through
 * the backend, which creates the races that the batch must survive: other donors, a refusal, a
 * reload and a cell reused for another message.
 */
#include "core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatCells.h"
#include "game/social/guilds/chat/GuildChatUIController.h"
#include "local/backend/Guilds.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

constexpr const char* kWeapon = "Bow_Ice";

/// The chat of the real menu, at the top tier: a share of 4 cards a request and a pool of 20. The player
/// holds 10 cards of a level-2 bow; a rival asks for bow cards, and a second member gives through the
/// backend, as another client would.
class WeaponRequestCellTest : public PlayerTest {
protected:
    WeaponRequestCellTest() {
        StartGame();
        // Both helpers get the same start of 10 cards, so a later stored count shows directly what
        // was given or received: the rival's 15 is 10 + 5.
        for (const std::string& uid : {rival, other}) {
            backend.Call(uid, "getUserInitData", {});
            backend.Transact([&](Store& db) {
                const Dict player = db.Player(uid);
                player.SetAll({{"tierHighest", 5}, {"nickname", uid}});
                Wallet::Add(player, "Gems", 500);
                player.EnsureDict("weapons").Set(kWeapon, Dict{{"level", 2}, {"cards", 10}});
            });
        }
        const Dict options{{"name", "Givers"},
                           {"description", ""},
                           {"badgeID", "art/guilds/Moon"},
                           {"visibility", "open"},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "asia"}}}};
        guild = backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
        backend.Call(other, "guilds-join", {{"guildID", guild}});
        EditPlayer([](const Dict& player) {
            player.SetAll({{"tierHighest", 5}, {"tierSeen", 5}});
            player.EnsureDict("weapons").Set(kWeapon, Dict{{"level", 2}, {"cards", 10}, {"seen", true}});
        });
        Player().GetGuildManager()->JoinGuild(guild, {}, {});
        AwaitCommands();
        // Asked for after the player has joined and before the chat opens, so the request is in
        // the feed when the cell is looked for.
        request = Ask(rival);
        Scenes::Find("GuildTabButton")->GetComponent<Button>()->OnClick.Invoke();
        RunFrames(10);
        Scenes::Find("Tabs/Guild/Page/Sections/ChatTab")->GetComponent<Toggle>()->SetOn(true);
        // Received() is empty while there is no cell, so waiting for "0" waits both for the cell
        // to appear and for its text to be filled in.
        RunUntil([this] { return Received() == "0"; });
    }

    std::string Ask(const std::string& uid) {
        return backend.Call(uid, "guilds-createWeaponRequest", {{"weapon", kWeapon}}).GetString("id");
    }
    /// The cell of the rival's request.
    Ref<GuildWeaponRequestCellUIController> Cell() const {
        // There is no current controller until the chat has been opened; an empty result then lets
        // callers keep polling.
        const Ref<GuildChatUIController> chat = GuildChatUIController::currentController;
        if (!chat) return {};
        for (const Ref<GameObject>& object : chat->ContentRoot->Children()) {
            const auto cell = object->GetComponent<GuildWeaponRequestCellUIController>();
            // Matching the message id, and not just the type, keeps another member's request from
            // being taken for the rival's.
            if (cell && object->IsActiveSelf() && cell->MessageID == request) return cell;
        }
        return {};
    }
    // Gives an empty string when the cell is absent, which equals none of the expected counts, so
    // it can be polled with RunUntil.
    std::string Received() const {
        const auto cell = Cell();
        return cell ? cell->CardsReceivedText->GetText() : "";
    }
    // Needs the rival's cell to be on show, as the result of Cell() is used without a check.
    bool CanTap() const {
        return Cell()->GetObject()->Find("Card/Give/Button")->GetComponent<Button>()->Interactable;
    }
    // Calls the cell's handler directly and does not look at whether the button is interactable.
    // The three frames are short enough for several taps to fall into one batch.
    void Tap() {
        Cell()->OnDonate();
        RunFrames(3);
    }
    static int Cards() { return Player().GetWeaponState(kWeapon).GetInt("cards"); }
    // The request is cloned so that the caller holds its own copy, apart from the store, once the
    // transaction is over.
    Dict StoredRequest(const std::string& uid) {
        Dict found;
        backend.Transact([&](Store& db) {
            found = db.Find(Guilds::kGuilds, guild)
                        ->GetDict("members")
                        .GetDict(uid)
                        .GetDict("weaponRequest")
                        .Clone();
        });
        return found;
    }
    // A donor without an entry counts as 0, so "has given nothing" and "is not listed" read the
    // same.
    int StoredDonation(const std::string& uid, const std::string& donor) {
        const Dict stored = StoredRequest(uid);
        const Value given = stored["donations"][donor];
        return given.HasValue() ? given.AsInt() : 0;
    }

    const std::string rival = "rival", other = "other";
    std::string guild, request;
};

TEST_F(WeaponRequestCellTest, TwoDonorsTapQuicklyAndEveryCardArrivesOnce) {
    const std::string me = Player().GetUID();
    ASSERT_TRUE(CanTap());
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(Cards(), 7);  // Gone at once,
    EXPECT_EQ(Received(), "3");
    EXPECT_EQ(StoredDonation(rival, me), 0);  // and not yet sent.
    // The other member's 2 cards arrive while the player's 3 are still waiting. The cell must end
    // at 3 + 2 = 5, neither losing the local 3 nor counting them again when the batch is
    // confirmed.
    backend.Call(other, "guilds-respondWeaponRequest", {{"id", request}, {"count", 2}});

    RunUntil([&] { return StoredDonation(rival, me) == 3; }, 3);
    AwaitCommands();
    RunUntil([&] { return Received() == "5"; }, 5);
    EXPECT_EQ(StoredDonation(rival, other), 2);
    EXPECT_EQ(Cards(), 7);
    EXPECT_EQ(StoredPlayer(me)["weapons"][kWeapon]["cards"], Value(7));
    EXPECT_EQ(StoredPlayer(rival)["weapons"][kWeapon]["cards"], Value(10 + 5));
    EXPECT_NEAR(StoredPlayer(me)["guild"]["weaponRequest"]["donationPool"]["count"].AsDouble(), 20 - 3, 0.01);
    EXPECT_NEAR(StoredPlayer(other)["guild"]["weaponRequest"]["donationPool"]["count"].AsDouble(), 20 - 2,
                0.01);

    // The empty edit is made for the restart that comes with it; the counts below then come from
    // freshly loaded data.
    EditPlayer([](const Dict&) {});  // A restart finds it all as it was.
    EXPECT_EQ(Cards(), 7);
    EXPECT_EQ(
        Player().GetGuildManager()->GetWeaponRequestForPlayerAndMessage(rival, request)->ReceivedCount(), 5);
    // The last argument adds to the 3 cards already given: 3 + 0 is below the share of 4, while 3
    // + 1 reaches it and leaves no room for another card.
    EXPECT_TRUE(Player().GetGuildManager()->CanIDonateToRequest(rival, request, 0));
    EXPECT_FALSE(
        Player().GetGuildManager()->CanIDonateToRequest(rival, request, 1));  // One left of the share.
}

TEST_F(WeaponRequestCellTest, TheTapThatReachesTheShareSendsAtOnce) {
    // Four taps use up the whole share of 4, so there is nothing more to wait for and the batch
    // need not be held back.
    for (int tap = 0; tap < 4; ++tap) Tap();
    EXPECT_FALSE(CanTap());
    AwaitCommands();  // Well within the batch's wait.
    EXPECT_EQ(StoredDonation(rival, Player().GetUID()), 4);
}

TEST_F(WeaponRequestCellTest, ARefusedBatchGivesEveryCardBack) {
    // The stored request is cut to 3 cards so that it can fill up while the player's batch waits.
    backend.Transact([&](Store& db) {
        db.Find(Guilds::kGuilds, guild)
            ->GetDict("members")
            .GetDict(rival)
            .GetDict("weaponRequest")
            .Set("count", 3);
    });
    backend.Call(other, "guilds-respondWeaponRequest", {{"id", request}, {"count", 1}});
    RunUntil([&] { return Received() == "1"; }, 5);
    // With 1 of 3 cards given, two more still fit at the time of the taps. The other member's next
    // card makes it 2 of 3, so the batch of 2 would reach 4 and is refused as a whole, not cut
    // down to 1.
    Tap();
    Tap();
    EXPECT_EQ(Cards(), 8);
    backend.Call(other, "guilds-respondWeaponRequest", {{"id", request}, {"count", 1}});  // One more fits.
    RunUntil([&] { return Cards() == 10; }, 5);
    AwaitCommands();
    // Runs on after the refund to catch a late second one, which would lift the count above 10.
    RunSeconds(2);
    EXPECT_EQ(Cards(), 10);
    EXPECT_EQ(Received(), "2");
    EXPECT_EQ(StoredDonation(rival, Player().GetUID()), 0);
    // 2 of 3 cards are in and the player has given none, so one more donation is possible.
    EXPECT_TRUE(
        Player().GetGuildManager()->CanIDonateToRequest(rival, request, 0));  // The pool is whole again.
}

TEST_F(WeaponRequestCellTest, ABatchThatWaitsThroughAReloadIsDroppedOrSentOnce) {
    const std::string me = Player().GetUID();
    Tap();
    ApplicationManager::inst->ReloadGame();
    AwaitMenu();
    RunSeconds(3);
    AwaitCommands();
    // Both outcomes are accepted, a dropped batch (0) and a sent one (1). What must hold is that
    // client and store agree with it: 10 cards if it was dropped, 9 if it was sent.
    const int given = StoredDonation(rival, me);
    EXPECT_LE(given, 1);
    EXPECT_EQ(Cards(), 10 - given);
    EXPECT_EQ(StoredPlayer(me)["weapons"][kWeapon]["cards"], Value(10 - given));
}

TEST_F(WeaponRequestCellTest, AReusedCellStartsAtZeroAndItsBatchKeepsToItsRequest) {
    const std::string me = Player().GetUID();
    Time::AdvanceVirtualClock(1);
    const std::string second = Ask(other);
    // Waits until the client knows the second request, before the cell is switched over to it.
    RunUntil([&] {
        return Player().GetGuildManager()->GetWeaponRequestForPlayerAndMessage(other, second).has_value();
    });
    // Kept in a variable, because Cell() searches by the rival's message id and the cell is about
    // to carry another.
    const Ref<GuildWeaponRequestCellUIController> cell = Cell();
    // OnDonate is called without the frames that Tap() runs, so the batch is sure to be waiting
    // when Initialize follows.
    cell->OnDonate();
    // The feed hands the cell another message while the batch waits.
    cell->Initialize(second, "guild_weapon_request", {{"id", other}}, 0, Player().ServerTime(), false, 10,
                     {});
    const auto shown = [&] { return cell->CardsReceivedText->GetText(); };
    EXPECT_EQ(shown(), "0");
    RunSeconds(2);
    AwaitCommands();
    // The card goes to the request that was on show at the tap, not to the one the cell shows when
    // the batch is sent.
    EXPECT_EQ(StoredDonation(rival, me), 1);
    EXPECT_EQ(StoredDonation(other, me), 0);
    // By now the batch has been answered; the answer must not change the text of a cell that has
    // moved on to another request.
    RunSeconds(2);
    EXPECT_EQ(shown(), "0");
}

}  // namespace
}  // namespace vm
