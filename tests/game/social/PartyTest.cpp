/*
 * Drives the party features of a started client against an embedded backend that holds a friend's
 * party. Tests change the stored party or invite directly, as another player or the server would,
 * then run time forward so that the client can notice. Results are read from three places: the
 * party manager's state, the texts on screen and the stored nodes. Writes go through transactions,
 * and the client hears of them later, a gap that some tests use on purpose.
 */
#include <functional>

#include "core/Codec.h"
#include "engine/ui/View.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/util/GameUtils.h"
#include "game/social/PartyInviteManager.h"
#include "game/social/PartyManager.h"
#include "game/social/PlayerSocialPopoverUIController.h"
#include "game/social/ui/PartyUIController.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

// Names the stored party and also serves as the code that invites carry and that players type to
// join.
constexpr const char* kCode = "FRND2345";

/// The database that holds the parties of the embedded backend, which has one shard of them.
std::string PartyInstance() {
    return std::string(ApplicationConstants::RealtimeDatabasePrefix) + "party-" +
           ApplicationConstants::Environment;
}

// The suffix starts with a slash: "/players/b" gives "parties/FRND2345/players/b", and no suffix
// gives the whole party.
std::string PartyPath(const std::string& below = "") {
    return std::string("parties/") + kCode + below;
}

/// The real menu, with a friend's party that the player may be invited into.
class PartyTest : public PlayerTest {
protected:
    // The friend leads and is the only player, so there is room to join. The version is taken from
    // the client itself, because a party of another version refuses the joiner.
    PartyTest() {
        StartGame();
        backend.Transact([](Store& db) {
            const Dict friendRecord{{"name", "Rowan"}, {"isReady", false}, {"isConnected", true}};
            const Dict party{{"leaderUid", "friend"},
                             {"state", 0},
                             {"version", GameUtils::GetCompatibilityVersion()},
                             {"size", 1},
                             {"players", Dict{{"friend", friendRecord}}}};
            db.WriteNode(PartyInstance(), PartyPath(), party);
        });
    }
    // Fills the player's own invite slot as if the friend had sent it the given number of seconds
    // ago. The time is counted back from the store's clock, so the age does not depend on when the
    // client first sees the invite.
    void Invite(double secondsAgo) {
        const std::string uid = Player().GetUID();
        backend.Transact([&](Store& db) {
            db.Ensure("invites", uid)
                .SetAll({{"pp", "friend"},
                         {"pn", "Rowan"},
                         {"pi", kCode},
                         {"pt", DateTime::FromUnixSeconds(db.Now.UnixSeconds() - secondsAgo)}});
        });
    }
    // Three results are possible: "none" when the slot or its field is missing, an empty string
    // when the slot is free, and otherwise the uid of the inviter.
    std::string SlotInviter() {
        std::string inviter = "none";
        backend.Transact([&](Store& db) {
            inviter = db.Find("invites", Player().GetUID()).value_or(Dict()).GetString("pp", "none");
        });
        return inviter;
    }
    static PartyManager& Party() { return *PartyManager::inst; }
    /// The panel, shown.
    Ref<PartyUIController> Panel() {
        const Ref<PartyUIController> panel = PartyUIController::currentController;
        panel->GetComponent<Popup>()->Show();
        RunSeconds(0.5);
        return panel;
    }
};

TEST_F(PartyTest, AnInviteShowsForAMinuteFromItsSendingAndIsThenIgnoredAndFreed) {
    EXPECT_EQ(SlotInviter(), "") << "every account has a free slot";
    // Already past its minute on arrival, so it must not show, yet the slot still has to be freed
    // for other inviters.
    Invite(61);
    RunSeconds(1);
    EXPECT_FALSE(IsTextShown("Party invite"));
    EXPECT_EQ(SlotInviter(), "");

    // After half a second the invite is 59 seconds old and shows; two seconds later it is 61
    // seconds old and must be gone.
    Invite(58.5);
    RunSeconds(0.5);
    EXPECT_TRUE(IsTextShown("Party invite"));
    EXPECT_TRUE(IsTextShown("Rowan"));
    RunSeconds(2);
    EXPECT_FALSE(IsTextShown("Party invite"));
    EXPECT_EQ(SlotInviter(), "");
}

TEST_F(PartyTest, AcceptingAnInviteJoinsThePartyAndFreesTheSlot) {
    Invite(0);
    RunSeconds(0.5);
    ASSERT_TRUE(IsTextShown("Party invite"));
    Scenes::FindComponent<IncomingPartyInviteUIController>()->AcceptInvite();
    // The result of the wait is not checked here; if it times out, the expectations below fail. A
    // size of 2 means the friend and this player.
    RunUntil([] { return PartyManager::inst->IsInParty() && PartyManager::inst->GetPartySize() == 2; }, 5);
    EXPECT_EQ(Party().GetPartyId(), kCode);
    EXPECT_EQ(Party().GetLeaderUid(), "friend");
    EXPECT_EQ(Party().GetStoredPartyId(), kCode);
    RunSeconds(0.5);
    EXPECT_EQ(SlotInviter(), "");
    EXPECT_FALSE(IsTextShown("Party invite"));
}

TEST_F(PartyTest, AJoinThatFailsSaysWhyAndLeavesNoStoredParty) {
    const Ref<PartyUIController> panel = Panel();
    // The first code is one character short, the second holds a slash, which separates parts of a
    // stored path, and the third has eight characters but nine bytes, as its last is not ASCII.
    // The fourth has the right form but names no party. The player reads the same message for all
    // four.
    const std::pair<std::string, const char*> kCases[] = {
        {"FRND234", "There is no party with that code."},
        {"FRND23/5", "There is no party with that code."},
        {"FRND234\xc3\xa9", "There is no party with that code."},
        {"NOPE2345", "There is no party with that code."},
    };
    for (const auto& [code, message] : kCases) {
        panel->JoinParty(code, {});
        RunSeconds(0.5);
        EXPECT_FALSE(Party().IsInParty()) << code;
        EXPECT_EQ(Party().GetStoredPartyId(), "") << code;
        EXPECT_TRUE(IsTextShown(message)) << code;
    }
    // A mistyped code is an ordinary event, so none of the four leaves a warning.
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PartyTest, AFullPartyOrOneOfAnotherVersionTurnsTheJoinerAway) {
    // The changes pile up on the same stored party, so the order of the cases matters.
    const std::pair<std::function<void(Store&)>, const char*> kCases[] = {
        {[](Store& db) {
             // With the friend these make three players, which is the limit. Only player records
             // are added and the stored size is not written here.
             for (const std::string uid : {"b", "c"})
                 db.WriteNode(PartyInstance(), PartyPath("/players/" + uid), Dict{{"name", uid}});
         },
         "That party is full."},
        {[](Store& db) { db.WriteNode(PartyInstance(), PartyPath("/version"), "0.0."); },
         "That party plays another version of the game."},
    };
    for (const auto& [change, message] : kCases) {
        // In the second round the party still has its three players, so the message about the
        // version must win over the one about a full party.
        backend.Transact(change);
        Panel()->JoinParty(kCode, {});
        RunSeconds(0.5);
        EXPECT_FALSE(Party().IsInParty()) << message;
        EXPECT_TRUE(IsTextShown(message));
    }
}

TEST_F(PartyTest, TheLeaderClosingThePartyDisbandsItForTheMember) {
    Panel()->JoinParty(kCode, {});
    RunUntil([] { return PartyManager::inst->GetPartySize() == 2; }, 5);
    ASSERT_TRUE(IsTextShown("Rowan"));
    // Writing null removes the whole node, which is how a closed party looks to its members. The
    // client must drop both its party state and the stored id, or it would later try to return to
    // a party that is gone.
    backend.Transact([](Store& db) { db.WriteNode(PartyInstance(), PartyPath(), nullptr); });
    RunSeconds(0.5);
    EXPECT_FALSE(Party().IsInParty());
    EXPECT_EQ(Party().GetStoredPartyId(), "");
    EXPECT_TRUE(IsTextShown("The leader has closed the party."));
}

TEST_F(PartyTest, AMemberTakenOutWhileAwayDoesNotReattach) {
    Panel()->JoinParty(kCode, {});
    RunUntil([] { return PartyManager::inst->GetPartySize() == 2; }, 5);
    const std::string own = "/players/" + Player().GetUID();
    // Only this player's record goes; the party and its leader remain, so the client has to look
    // for its own entry and not just for the party.
    backend.Transact([&](Store& db) { db.WriteNode(PartyInstance(), PartyPath(own), nullptr); });
    bool isLost = false;
    // The second callback is the one for a party that cannot be returned to.
    Party().Reconnect({}, {this, [&] { isLost = true; }});
    RunSeconds(0.5);
    EXPECT_TRUE(isLost);
    EXPECT_FALSE(Party().IsInParty());
    EXPECT_EQ(Party().GetStoredPartyId(), "");
}

TEST_F(PartyTest, APauseMarksTheMemberAwayAndNotReadyUntilItResumes) {
    PartyUIController::currentController->JoinParty(kCode, {});
    RunUntil([] { return PartyManager::inst->GetPartySize() == 2; }, 5);
    Party().SetReady(true);
    RunSeconds(0.5);
    // Gives an empty Dict when the record is gone. The clone makes it a snapshot, independent of
    // the node that was read.
    const auto record = [&] {
        Dict found;
        backend.Transact([&](Store& db) {
            const Value node = db.ReadNode(PartyInstance(), PartyPath("/players/" + Player().GetUID()));
            if (node.IsDict()) found = node.AsDict().Clone();
        });
        return found;
    };
    // Confirms that readiness reached the store, so that the false value after the pause comes
    // from the pause.
    ASSERT_TRUE(record().GetBool("isReady"));
    Scenes::NotifyPause(true);
    RunSeconds(0.5);
    EXPECT_FALSE(record().GetBool("isReady"));
    // The default of true makes a missing field or record fail here instead of passing as
    // disconnected.
    EXPECT_FALSE(record().GetBool("isConnected", true));
    Scenes::NotifyPause(false);
    RunSeconds(0.5);
    EXPECT_TRUE(record().GetBool("isConnected"));
    // Resuming restores the connection only; the player has to declare readiness again.
    EXPECT_FALSE(record().GetBool("isReady"));
}

// The party closed, or let the player go, before this client heard of it, as the server's write for an ended
// connection does: what the client writes then brings back no piece of it, and no refusal is an error.
TEST_F(PartyTest, WritesIntoAPartyThatWentBeforeTheClientHeardOfItLeaveNothing) {
    // Reads any path of the party database; a removed node comes back as an absent value.
    const auto stored = [&](const std::string& path) {
        Value node;
        backend.Transact([&](Store& db) { node = db.ReadNode(PartyInstance(), path); });
        return node;
    };
    // This party is the player's own, and its id is made by the client, so the path is built from
    // the manager's id and not from kCode.
    Party().CreateParty({}, {}, {}, {});
    RunSeconds(0.5);
    const std::string own = "parties/" + Party().GetPartyId();
    ASSERT_TRUE(stored(own).IsDict());
    // No frame runs between the removal and the three writes below, so the client still believes
    // it leads a party. A write to a child path could otherwise create the party again with only
    // that child in it.
    backend.Transact([&](Store& db) { db.WriteNode(PartyInstance(), own, nullptr); });
    Party().SetStateLobby();
    Party().SetStateSearching();
    Party().SetMatchInfo("elsewhere", "m1");
    RunSeconds(0.5);
    EXPECT_TRUE(stored(own).IsAbsent()) << Json::Write(stored(own));

    // The manager still holds the first party, so it is left before the friend's is joined.
    Party().LeaveParty();
    Panel()->JoinParty(kCode, {});
    RunUntil([] { return PartyManager::inst->GetPartySize() == 2; }, 5);
    const std::string record = PartyPath("/players/" + Player().GetUID());
    // The same gap for a member: the party lives on, but this player's record is gone when the
    // connection flag is written.
    backend.Transact([&](Store& db) { db.WriteNode(PartyInstance(), record, nullptr); });
    Party().SetConnected(false);
    RunSeconds(0.5);
    EXPECT_TRUE(stored(record).IsAbsent()) << Json::Write(stored(record));
    // The refused write is reported as a warning, which is taken here.
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(testing::HasSubstr("The party took no write of this player")));
    // Time has run since the removal, so unlike the write before, this one is made by a client
    // that knows it is no longer listed.
    Party().SetReady(true);
    RunSeconds(0.5);
    EXPECT_TRUE(stored(record).IsAbsent()) << "the player is no longer listed, and writes nothing";
}

TEST_F(PartyTest, ThePopoverInvitesIntoANewPartyOnceAndFailsWithoutAPartyPanelAndAnIgnoredInviteIsTold) {
    const std::string own = Player().GetUID();
    // Makes the two players friends from the friend's side, and the next transaction gives the
    // friend a free invite slot.
    backend.Transact([&](Store& db) {
        db.Ensure("friends", "friend")
            .SetAll({{"f", List{own}}, {"n", "Rowan"}, {"s", true}, {"lc", db.Now}});
    });
    backend.Transact(
        [](Store& db) { db.Ensure("invites", "friend").SetAll({{"pp", ""}, {"pn", ""}, {"pi", ""}}); });
    // The friends screen's popover.
    Ref<PlayerSocialPopoverUIController> popover;
    for (const Ref<PlayerSocialPopoverUIController>& found :
         Scenes::FindComponents<PlayerSocialPopoverUIController>(Search::IncludeInactive)) {
        // The popover is found by its surroundings: walking up the parents must meet an object
        // named "Friends" that has a View. Others in the scenes may sit under different screens.
        // That view is shown at once, as the popover needs an active screen around it.
        for (Ref<GameObject> above = found->GetObject(); above; above = above->Parent()) {
            if (above->Name() == "Friends" && above->GetComponent<View>()) {
                above->GetComponent<View>()->Show();
                popover = found;
            }
        }
    }
    ASSERT_TRUE(popover);
    RunSeconds(0.5);
    PlayerPresenceData card;
    card.PlayerUid = "friend";
    card.PlayerName = "Rowan";
    card.IsOnline = true;
    // Initializes the popover again on each call, so it shows what the card and the pending
    // invites say at that moment.
    const auto open = [&] {
        popover->Initialize(card, {});
        popover->ParentView->SetActive(true);
        RunSeconds(0.3);
    };
    // A missing record and a free slot both give an empty string, which is enough to tell that no
    // invite was written.
    const auto inviter = [&] {
        std::string found;
        backend.Transact(
            [&](Store& db) { found = db.Find("invites", "friend").value_or(Dict()).GetString("pp"); });
        return found;
    };

    // With no party panel to make the party, nothing is written.
    const Ref<PartyUIController> panel = PartyUIController::currentController;
    panel->GetObject()->SetActive(false);
    open();
    ASSERT_TRUE(IsTextShown("Invite to party"));
    popover->InviteToParty();
    RunSeconds(0.5);
    EXPECT_TRUE(IsTextShown("The invite could not be sent. Try again later."));
    EXPECT_FALSE(Party().IsInParty());
    EXPECT_EQ(inviter(), "");
    // The failed attempt must not block a later one, so the panel comes back and the same invite
    // is tried again.
    panel->GetObject()->SetActive(true);

    open();
    popover->InviteToParty();
    // The player is in no party yet, so one has to be created before the invite can carry its id;
    // once the invite is stored, the party must exist.
    RunUntil([&] { return inviter() == Player().GetUID(); }, 5);
    EXPECT_TRUE(Party().IsInParty());
    EXPECT_TRUE(IsTextShown("Party invite sent"));
    open();
    EXPECT_TRUE(IsTextShown("Party invite sent")) << "a pending invite is not offered again";
    EXPECT_FALSE(IsTextShown("Invite to party"));

    // A friend who is offline is offered nothing, even though the invite is still pending.
    card.IsOnline = false;
    open();
    EXPECT_FALSE(IsTextShown("Party invite sent"));
    EXPECT_FALSE(IsTextShown("Invite to party"));
    popover->ForceHideView();

    // Rowan lets the invite go without joining.
    EXPECT_FALSE(IsTextShown("did not join your party."));
    // An emptied slot is all the inviter can see of an ignored invite. As the friend is not in the
    // party either, the client concludes that the invite was let go.
    backend.Transact(
        [](Store& db) { db.Ensure("invites", "friend").SetAll({{"pp", ""}, {"pn", ""}, {"pi", ""}}); });
    RunSeconds(0.5);
    EXPECT_TRUE(IsTextShown("did not join your party."));
}

}  // namespace
}  // namespace vm
