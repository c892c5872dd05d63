#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildMessageCells.h"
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
            for (const auto& [key, record] : room) message = {key, record.AsDict().Clone()};
        });
        return message;
    }
    Ref<GuildBattlePassRewardCellUIController> Cell(const std::pair<std::string, Dict>& message) {
        const auto cell =
            Instantiate(Assets::Get<GuildBattlePassRewardCellUIController>("ui/guilds/BattlePassRewardCell"));
        const Dict& record = message.second;
        cell->Initialize(message.first, record.GetString("t"), record.GetDict("d"), record.GetLong("ts"),
                         Player().ServerTime(), false, 8, {});
        return cell;
    }
    static bool Shows(const Ref<GuildBattlePassRewardCellUIController>& cell, const std::string& path) {
        return cell->GetObject()->Find(path)->IsActiveSelf();
    }
    static int Gold() { return Wallet::Amount(Player().GetRawData(), "Gold"); }

    const std::string rival = "rival";
    std::string guild;
};

TEST_F(GuildChatCellsTest, AMembersPassRewardIsCollectedOnceByEachOtherMember) {
    const auto message = RivalBuysPremium();
    ASSERT_EQ(message.second["t"], Value("guild_bp_reward"));
    const Ref<GuildBattlePassRewardCellUIController> cell = Cell(message);
    EXPECT_EQ(cell->NameTexts.at(0)->GetText(), "Thorn");
    ASSERT_TRUE(Shows(cell, "Content/Collect"));

    const int gold = Gold();
    cell->OnCollect();
    EXPECT_EQ(Gold(), gold + 50);  // At once, before the backend answers.
    EXPECT_FALSE(Shows(cell, "Content/Collect"));
    AwaitCommands();
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);

    cell->OnCollect();  // Once more, as a second tap would.
    AwaitCommands();
    EXPECT_EQ(Gold(), gold + 50);
    EXPECT_EQ(Cell(message)->GetObject()->Find("Content/Lines/State")->GetComponent<Label>()->GetText(),
              "Collected");
}

TEST_F(GuildChatCellsTest, AMessageOfAnotherSeasonOrOfBeforeTheJoinCannotBeCollected) {
    auto message = RivalBuysPremium();
    const Dict record = message.second;
    record.Set("ts", record.GetLong("ts") - 3600);  // Written before the player joined.
    EXPECT_EQ(Cell(message)->GetObject()->Find("Content/Lines/State")->GetComponent<Label>()->GetText(),
              "You joined after this reward came.");
    record.GetDict("d").Set("bpID", "Season_Old");
    EXPECT_EQ(Cell(message)->GetObject()->Find("Content/Lines/State")->GetComponent<Label>()->GetText(),
              "This reward was for a season that is over.");
    record.GetDict("d").Set("id", Player().GetUID());
    record.GetDict("d").Set("bpID", Player().GetBattlePassManager()->GetCurrentSeasonId());
    EXPECT_EQ(Cell(message)->GetObject()->Find("Content/Lines/State")->GetComponent<Label>()->GetText(),
              "Your guild mates can collect this.");
    EXPECT_FALSE(Player().AreCommandsPending());
}

}  // namespace
}  // namespace vm
