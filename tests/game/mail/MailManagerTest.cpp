/*
 * Sets up mail in a local backend store, acts on it through the client's mail manager, and
 * compares what the client shows with what the backend stored. A letter travels by a store
 * transaction, then a reload that brings it to the client, then a client call whose commands must
 * be awaited before the store is read. Most of the checks concern repeats: the same row opened
 * twice, two fetches at once, two taps on one popup. The rest cover invitation texts in several
 * languages and the list of commands that a web page may ask for.
 */
#include "engine/assets/Localization.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationManager.h"
#include "game/mail/MailManager.h"
#include "game/mail/ui/InboxUIController.h"
#include "game/mail/ui/SeasonOverUIController.h"
#include "local/backend/Guilds.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class MailManagerTest : public PlayerTest {
protected:
    // The player and the menu must exist before a test body runs, since the helpers below go
    // through the current player.
    MailManagerTest() { StartGame(); }

    static MailManager& Mail() { return *Player().GetMailManager(); }
    /// Sends the player mail and reloads, so that the client has it.
    void SendMail(const std::vector<Mail::Letter>& letters) {
        // All letters go in by one transaction and in the order given, and the tests rely on that
        // order when they read messages by index.
        backend.Transact([&](Store& db) {
            for (const Mail::Letter& letter : letters) Mail::Send(db, db.Player(Player().GetUID()), letter);
        });
        ApplicationManager::inst->ReloadGame();
        AwaitMenu();
    }
    static Mail::Letter GoldInInbox(int amount) {
        return {.Type = "Inbox",
                .Data = {{"type", 2}, {"title", "Mail_Gift_Title"}, {"button", "Mail_Collect"}},
                .Loot = {{"item", Dict{{"type", "CurrencySO"}, {"name", "Gold"}}}, {"quantity", amount}}};
    }
    // Gold is read on both sides because a payout could reach one of them alone: this is the
    // client's copy, and StoredGold reads the backend's.
    static int ClientGold() { return Wallet::Amount(Player().GetRawData(), "Gold"); }
    int StoredGold() { return Wallet::Amount(StoredPlayer(Player().GetUID()), "Gold"); }
    void Fetch() {
        bool isDone = false;
        // The callback writes to a local variable, so the helper waits for it before it returns.
        Mail().FetchMessages(Unowned([&isDone] { isDone = true; }));
        EXPECT_TRUE(RunUntil([&] { return isDone; }));
    }
};

TEST_F(MailManagerTest, InboxLootIsPaidOnceThoughAFetchReplacedTheEntryOfTheRow) {
    SendMail({GoldInInbox(250)});
    const int gold = ClientGold();
    // A copy taken before the fetch, as a row on screen would hold it. Both calls below pass this
    // old copy, so the manager has to find the current entry from it.
    const MailMessage row = Mail().GetMessagesForType(MailMessage::TypeInboxMessage, false).at(0);
    Fetch();  // The row's view is now of an entry that the document no longer holds.

    Mail().OpenLootAndMarkCollected(row);
    AwaitCommands();
    EXPECT_EQ(ClientGold(), gold + 250);
    EXPECT_EQ(StoredGold(), gold + 250);
    EXPECT_TRUE(Mail().GetMessages().at(0).Collected);

    // The same row once more: the total must stay at gold + 250, not rise to gold + 500.
    Mail().OpenLootAndMarkCollected(row);
    AwaitCommands();
    EXPECT_EQ(ClientGold(), gold + 250);
    EXPECT_EQ(StoredGold(), gold + 250);
    // With false as the second argument a collected letter is no longer listed, although
    // GetMessages still returned it above.
    EXPECT_TRUE(Mail().GetMessagesForType(MailMessage::TypeInboxMessage, false).empty());
}

TEST_F(MailManagerTest, UncollectedLootIsNotDeletedAndSeenMarksLeaveAutomaticMail) {
    // A new player's highest tier leaves remote popups in the mail for later.
    SendMail({GoldInInbox(10), {.Type = "RemotePopup", .AutoResolve = true, .Data = {{"popupName", "Any"}}}});
    bool isDeleted = false;
    Mail().Delete(Mail().GetMessages().at(0), Unowned([&isDeleted] { isDeleted = true; }));
    // No frame has run since the call, so the two letters still counted below are the second half
    // of this check.
    EXPECT_FALSE(isDeleted);
    ASSERT_EQ(Mail().GetMessages().size(), 2U);

    Mail().MarkMessagesSeen();
    AwaitCommands();
    EXPECT_TRUE(Mail().GetMessages()[0].Seen);
    // The letter with AutoResolve stays unseen, on the client and, as the next line checks, in the
    // store.
    EXPECT_FALSE(Mail().GetMessages()[1].Seen);
    EXPECT_EQ(StoredPlayer(Player().GetUID())["messages"][1]["seen"], Value(false));
}

TEST_F(MailManagerTest, ASecondFetchInFlightCallsBackAtOnceAndSendsNothing) {
    // The callbacks add different amounts, so the sum tells which of them ran: 10 is the second
    // alone, 11 is both.
    int done = 0;
    Mail().FetchMessages(Unowned([&done] { done += 1; }));
    Mail().FetchMessages(Unowned([&done] { done += 10; }));
    EXPECT_EQ(done, 10);
    EXPECT_TRUE(RunUntil([&] { return done == 11; }));
}

TEST_F(MailManagerTest, TheSeasonSummaryPaysOnceAndASecondClaimTapDoesNothing) {
    // A season put straight into the stored player makes the next reload bring up the summary
    // popup.
    backend.Transact([&](Store& db) { db.Player(Player().GetUID()).Set("cSeason", "Season_Frost"); });
    ApplicationManager::inst->ReloadGame();
    AwaitMenu();
    const Ref<SeasonOverUIController> popup =
        Scenes::FindComponent<SeasonOverUIController>(Search::IncludeInactive);
    ASSERT_TRUE(popup);
    RunSeconds(2);
    const int gold = ClientGold();
    // Two calls with no frame between them, like a double tap. The second comes before any answer
    // to the first, and the gold must still rise by 100, not 200.
    popup->OpenLootAndDelete();
    popup->OpenLootAndDelete();
    AwaitCommands();
    RunFrames(3);
    EXPECT_EQ(ClientGold(), gold + 100);
    EXPECT_EQ(StoredGold(), gold + 100);
    EXPECT_TRUE(Mail().GetMessages().empty());
}

TEST_F(MailManagerTest, AGuildInvitationReadsInThePlayersLanguageAndOneStoredInEnglishAsItWas) {
    // The guild's name itself contains a placeholder. If the text were filled in a second pass,
    // the {1} in the name would be replaced too.
    const Dict guild{{"name", "Lanterns {1}"}, {"members", Dict{{"alder", Dict{{"name", "Alder"}}}}}};
    const Mail::Letter stored{
        .Type = "Inbox",
        .Data = {{"type", 8}, {"title", "Mail_GuildInvite_Title"}, {"body", "Alder invites you to {0}."}}};
    // The invitation is stored before the other letter, so it is mail[0] below and the ready-made
    // English text is mail[1].
    backend.Transact([&](Store& db) { Guilds::Invite(db, "lanterns", guild, "alder", Player().GetUID()); });
    SendMail({stored});
    const std::vector<MailMessage> mail = Mail().GetMessagesForType(MailMessage::TypeInboxMessage, false);
    ASSERT_EQ(mail.size(), 2U);
    // A new row is built for each reading, because the text is put together in Initialize with the
    // language that is set at that moment.
    const auto body = [](const MailMessage& message) {
        const auto row = Instantiate(Assets::Get<InboxEntryUIController>("ui/mail/InboxRow"));
        row->Initialize(message, {}, {});
        return row->bodyText->GetText();
    };
    // The language is a global setting, so it is put back at the end for the tests that follow.
    const std::string english = Localization::CurrentLanguageCode();
    // A name keeps its braces: only the term's own places are filled.
    for (const auto& [code, invitation] : {std::pair{"en", "Alder invites you to join Lanterns {1}."},
                                           {"de", "Alder lädt dich in die Gilde Lanterns {1} ein."},
                                           {"ja", "AlderがあなたをLanterns {1}に招待しています。"}}) {
        SCOPED_TRACE(code);
        Localization::SetLanguageCode(code);
        EXPECT_EQ(body(mail[0]), invitation);
        EXPECT_EQ(body(mail[1]), "Alder invites you to {0}.");
    }
    Localization::SetLanguageCode(english);
}

TEST_F(MailManagerTest, APageMayAskOnlyForTheCommandsThatAreAllowed) {
    const Ref<InboxUIController> inbox = Scenes::FindComponent<InboxUIController>(Search::IncludeInactive);
    ASSERT_TRUE(inbox);
    inbox->allowedPageCommands.clear();
    inbox->HandleWebAction("pcg://command?command=mailMarkSeen");
    EXPECT_FALSE(Player().AreCommandsPending());
    // With one command on the list another is still refused. The last request repeats the first
    // word for word, so the list alone makes the difference.
    inbox->allowedPageCommands = {"mailMarkSeen"};
    inbox->HandleWebAction("pcg://command?command=mailGet");
    EXPECT_FALSE(Player().AreCommandsPending());
    inbox->HandleWebAction("pcg://command?command=mailMarkSeen");
    EXPECT_TRUE(Player().AreCommandsPending());
    // Lets the accepted command finish before the test ends.
    AwaitCommands();
}

}  // namespace
}  // namespace vm
