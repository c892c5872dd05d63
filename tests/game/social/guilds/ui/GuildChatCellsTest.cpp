/*
 * Checks the guild chat cell that offers a reward when a guild mate buys the premium pass. The
 * fixture puts the client in a rival's guild; the rival's purchase makes the backend write a chat
 * record, which the helpers read from the store and hand to a newly made cell, without going
 * through the chat feed. The tests collect the reward, go through the states in which it can't be
 * collected, and tap the cell with and without the premium pass, changing the record or the
 * player's local data in between.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatCells.h"
#include "local/backend/Store.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

/// The real client in a rival's guild, whose chat room the backend writes.
class GuildChatCellsTest : public PlayerTest {
protected:
    GuildChatCellsTest() {
        StartGame();
        EditPlayer([](const Dict& player) { player.SetAll({{"tierHighest", 4}, {"tierSeen", 4}}); });
        backend.Call(rival, "getUserInitData", {});
        backend.Call(rival, "updateNickname", {{"nickname", "Thorn"}});
        backend.Transact([&](Store& db) { Wallet::Add(db.Player(rival), "Gems", 500); });
        const Dict options{{"name", "Rival Hall"},
                           {"description", ""},
                           {"badgeID", "art/guilds/Moon"},
                           {"visibility", "open"},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "asia"}}}};
        guild = backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
        Player().GetGuildManager()->JoinGuild(guild, {}, {});
        AwaitCommands();
        // Puts the join behind the reward's timestamp, so that an untouched record counts as
        // written after it. The cases that take 3600 off the timestamp land before the join again.
        Time::AdvanceVirtualClock(60);
    }

    /// The rival buys the premium pass, and the backend tells the guild so: the message's key and record.
    std::pair<std::string, Dict> RivalBuysPremium() {
        backend.Call(rival, "bpPurchasePass",
                     {{"pass", Player().GetBattlePassManager()->GetCurrentSeasonId()}});
        std::pair<std::string, Dict> message;
        backend.Transact([&](Store& db) {
            const Dict room =
                db.ReadChildren(fmt::format("{}{}-chat-0", ApplicationConstants::RealtimeDatabasePrefix,
                                            ApplicationConstants::Environment),
                                fmt::format("chatrooms/{}/ms", guild), {});
            // Each pass overwrites the last, so the final child of the room is kept. The clone
            // lets a test change the record without touching the stored room.
            for (const auto& [key, record] : room) message = {key, record.AsDict().Clone()};
        });
        return message;
    }
    // Makes a new cell on each call from the record's type, payload and timestamp. Tests call it
    // again after changing data, so that the state shown is worked out afresh.
    Ref<GuildBattlePassRewardCellUIController> Cell(const std::pair<std::string, Dict>& message) {
        const auto cell = Instantiate(
            Assets::Get<GuildBattlePassRewardCellUIController>("ui/guilds/chat/SeasonPassRewardCell"));
        const Dict& record = message.second;
        cell->Initialize(message.first, record.GetString("t"), record.GetDict("d"), record.GetLong("ts"),
                         Player().ServerTime(), false, 8, {});
        return cell;
    }
    // Reads the object's own active flag; a hidden parent does not count.
    static bool Shows(const Ref<GuildBattlePassRewardCellUIController>& cell, const std::string& path) {
        return cell->GetObject()->Find(path)->IsActiveSelf();
    }
    /// The state line, or "Collect" while the button shows instead.
    static std::string State(const Ref<GuildBattlePassRewardCellUIController>& cell) {
        if (Shows(cell, "Card/Lines/Collect")) return "Collect";
        return cell->GetObject()->Find("Card/Lines/State")->GetComponent<Label>()->GetText();
    }
    static int Gold() { return Wallet::Amount(Player().GetRawData(), "Gold"); }
    // Hands out the live entry of the client's raw data, not a copy: a Set on it changes what the
    // next cell reads, and the backend is not told.
    static Dict PassRecord() {
        const BattlePassManager& pass = *Player().GetBattlePassManager();
        return Player().GetRawData().GetDict("battlepass").GetDict(pass.GetCurrentSeasonId());
    }

    const std::string rival = "rival";
    std::string guild;
};

TEST_F(GuildChatCellsTest, AMembersPassRewardIsCollectedOnceByEachOtherMember) {
    const auto message = RivalBuysPremium();
    // Stops here if the room's last message is of another kind, since the reward cell would be
    // given a payload that isn't its own.
    ASSERT_EQ(message.second["t"], Value("guild_bp_reward"));
    const Ref<GuildBattlePassRewardCellUIController> cell = Cell(message);
    EXPECT_EQ(cell->PlayerNameText.at(0)->GetText(), "Thorn");
    EXPECT_EQ(cell->GetObject()->Find("Card/Reward/Amount")->GetComponent<Label>()->GetText(), "50");
    ASSERT_EQ(State(cell), "Collect");
    EXPECT_GE(cell->GetRectTransform().Height(), cell->MinimumValidHeight);

    const int gold = Gold();
    cell->OnCollect();
    EXPECT_EQ(Gold(), gold + 50);  // At once, before the backend answers.
    EXPECT_EQ(State(cell), "Collected");
    AwaitCommands();
    // The client added the 50 by itself; after the answer its currencies must equal the stored
    // ones, so both sides reckoned the same.
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);

    cell->OnCollect();  // Once more, as a second tap would.
    AwaitCommands();
    EXPECT_EQ(Gold(), gold + 50);
    // A new cell from the same message has no memory of the tap, so "Collected" must come from the
    // player's data.
    EXPECT_EQ(State(Cell(message)), "Collected");
}

TEST_F(GuildChatCellsTest, EachStateOfARewardThatCannotBeCollected) {
    const auto message = RivalBuysPremium();
    // These handles share their contents with the message, so what the loop sets through them is
    // what Cell(message) reads.
    const Dict record = message.second;
    const Dict payload = record.GetDict("d");
    const std::string season = payload.GetString("bpID");
    const std::int64_t written = record.GetLong("ts");
    // One row of the table: the values written into the record, how many rewards the player has
    // from other members, and the state line expected.
    struct Case {
        const char* what;
        std::string member, season;
        std::int64_t writtenAt;
        int othersCollected;
        const char* state;
    };
    // The starting point is a reward from the rival, of this season, written after the join, with
    // none collected. The first four rows change one value of it; the last joins an early
    // timestamp to 3 collected rewards, below the 10 that fill the season.
    const std::vector<Case> cases{
        {"written before the player joined", rival, season, written - 3600, 0,
         "You joined after this reward came."},
        {"of a season that is over", rival, "Season_Old", written, 0,
         "This reward was for a season that is over."},
        {"the player's own", Player().GetUID(), season, written, 0, "Your guild mates can collect this."},
        {"the season's maximum collected", rival, season, written, 10,
         "You have collected every guild reward of this season."},
        {"before the join, with rewards left", rival, season, written - 3600, 3,
         "You joined after this reward came."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        List collected;
        // Invented names, so 10 of them fill the season's count without the rival's own reward
        // being among those collected.
        for (int n = 0; n < test.othersCollected; ++n) collected.Add(fmt::format("member{}", n));
        // The whole list is replaced in each pass, so no count is carried over from the case
        // before.
        PassRecord().Set("guildRewardsCollected", collected);
        payload.SetAll({{"id", test.member}, {"bpID", test.season}});
        record.Set("ts", test.writtenAt);
        const Ref<GuildBattlePassRewardCellUIController> cell = Cell(message);
        EXPECT_EQ(State(cell), test.state);
        EXPECT_EQ(Shows(cell, "Card/Reward"), test.season == season);
        // The state lines differ in length, so the layout is rebuilt before the heights are
        // compared.
        cell->GetRectTransform().RebuildLayout();
        EXPECT_LE(RectTransform::Of(cell->GetObject()->Find("Card"))->Height(),
                  cell->GetRectTransform().Height());  // The card fits in the room that the feed gives it.
    }
    EXPECT_FALSE(Player().AreCommandsPending());  // Showing a reward sends nothing.
}

TEST_F(GuildChatCellsTest, ATapOffersThePremiumPassOnlyToAPlayerWithoutIt) {
    const auto message = RivalBuysPremium();
    // The popup is inactive until it is offered, and a plain search would be at risk of missing
    // it.
    const Ref<Popup> offer = Scenes::Find("BuyPassPopup", Search::IncludeInactive)->GetComponent<Popup>();
    Cell(message)->OnTapped();
    RunUntil([&] { return offer->IsVisible(); });
    // The popup has to be gone before the second half, which checks that it stays hidden.
    offer->HideInstantly();
    RunFrames(2);

    PassRecord().Set("premium", true);
    Cell(message)->OnTapped();
    // There is no event to wait for when nothing should happen, so some frames pass in which a
    // wrongly offered popup could appear.
    RunFrames(10);
    EXPECT_FALSE(offer->IsVisible());
}

}  // namespace
}  // namespace vm
