/*
 * Checks what a player may write to party nodes and what a player may read and write in invite
 * slots. The helpers act through PlayerAccess inside a transaction and turn a Refusal into false,
 * so each attempt becomes a yes or no. Party cases are rows of a table, each run against a freshly
 * written party of ann and bob. The invite test instead walks one slot through its states, and its
 * steps depend on their order.
 */
#include "local/backend/Commands.h"
#include "local/backend/PlayerAccess.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr const char* kInstance = "vaultmarch-party-prod";
constexpr const char* kCode = "ABCD2345";

Dict Member(bool ready = false) {
    return {{"name", "someone"}, {"isReady", ready}, {"isConnected", true}};
}

// The first member becomes the leader, so the list must not be empty. The size is taken from the
// list and therefore agrees with the players written.
Dict PartyOf(const std::vector<std::string>& members) {
    const Dict players;
    for (const std::string& uid : members) players.Set(uid, Member());
    return {{"leaderUid", members.front()},
            {"state", 0},
            {"version", "1.0."},
            {"size", static_cast<int>(members.size())},
            {"players", players}};
}

/// The party with another size written into it.
Value WithSize(const Dict& party, const Value& size) {
    // Changes the very Dict it was handed, const reference or not, so give it a fresh PartyOf as
    // the cases do.
    party.Set("size", size);
    return party;
}

/// A party of ann (leader) and bob, on which each case writes as one player.
class PartyRulesTest : public OnlineTest {
protected:
    PartyRulesTest() { Reset(); }
    // Writes through the Store itself and not through PlayerAccess, so the rules under test do not
    // apply to the setup. The null clears the second code, which the creating cases need to find
    // unused.
    void Reset() {
        backend.Transact([](Store& db) {
            db.WriteNode(kInstance, std::string("parties/") + kCode, PartyOf({"ann", "bob"}));
            db.WriteNode(kInstance, "parties/ZZZZ9999", nullptr);
        });
    }
    bool Allows(const std::string& uid, const std::string& path, const Value& value) {
        bool allowed = true;
        backend.Transact([&](Store& db) {
            // Caught inside the transaction, so a refusal does not leave Transact as an exception.
            // Other exceptions pass through and fail the test. A write that was allowed stays
            // stored after the call.
            try {
                PlayerAccess(db, uid).WriteNodes(kInstance, {{path, value}});
            } catch (const Refusal&) {
                allowed = false;
            }
        });
        return allowed;
    }
};

TEST_F(PartyRulesTest, MembersWriteTheirOwnRecordsAndOnlyTheLeaderThePartysFields) {
    const std::string party = std::string("parties/") + kCode;
    struct Case {
        const char* uid;
        std::string path;
        Value value;
        bool allowed;
    };
    // A null value removes a node: bob may take out his own record, ann may not take it out for
    // him, and ann as leader may remove the whole party. The refused codes at the end break
    // different rules: one is too short, one has eight characters but a hyphen among them, and one
    // ends in a letter outside ASCII that takes two bytes.
    const Case cases[] = {
        {"bob", party + "/players/bob/isReady", true, true},
        {"bob", party + "/players/bob", nullptr, true},
        {"bob", party + "/players/ann/isReady", true, false},
        {"ann", party + "/players/bob", nullptr, false},
        {"ann", party + "/state", 1, true},
        {"ann", party + "/matchUIDs", List{"bob"}, true},
        {"bob", party + "/state", 1, false},
        {"bob", party + "/matchHost", "elsewhere", false},
        {"bob", party + "/leaderUid", "bob", false},
        {"ann", party + "/version", "9.9.", false},
        {"ann", party + "/size", 5, false},
        {"bob", party, nullptr, false},
        {"ann", party, nullptr, true},
        // The join transaction writes the whole node: the joiner's record and the new size.
        {"cy", party,
         [] {
             // The joiner is not yet a member when this is checked; PartyOf counts cy in, so the
             // size written is 3.
             const Dict joined = PartyOf({"ann", "bob", "cy"});
             return Value(joined);
         }(),
         true},
        // The size is the count itself, and not a fraction or a text that would read as it.
        {"cy", party, WithSize(PartyOf({"ann", "bob", "cy"}), 3.25), false},
        {"cy", party, WithSize(PartyOf({"ann", "bob", "cy"}), "3"), false},
        {"cy", party + "/players/cy", Member(), true},
        // A member let go whose late write of a flag would leave a piece of a record, a seat of nobody.
        {"cy", party + "/players/cy/isReady", false, false},
        {"cy", party + "/leaderUid", "cy", false},
        // Creating: as leader and only member, under a proper code.
        {"dee", "parties/ZZZZ9999", PartyOf({"dee"}), true},
        {"dee", "parties/ZZZZ9999", PartyOf({"ann"}), false},
        {"dee", "parties/ZZZZ9999", WithSize(PartyOf({"dee"}), 1.25), false},
        {"dee", "parties/ZZZZ9999", PartyOf({"dee", "ann"}), false},
        {"dee", "parties/SHORT", PartyOf({"dee"}), false},
        {"dee", "parties/ABCD-234", PartyOf({"dee"}), false},
        {"dee", "parties/ABCD234\xc3\xa9", PartyOf({"dee"}), false},
    };
    for (const Case& test : cases) {
        // Allowed writes persist, so without this a case would meet the leftovers of earlier ones,
        // such as a party its leader has removed.
        Reset();
        EXPECT_EQ(Allows(test.uid, test.path, test.value), test.allowed)
            << test.uid << " writes " << test.path << " = " << test.value.ToString();
    }
}

TEST_F(PartyRulesTest, NoPartyTakesAFourthMember) {
    const std::string party = std::string("parties/") + kCode;
    // Fatal if refused, because the checks below mean something only once the party has three
    // members.
    ASSERT_TRUE(Allows("cy", party + "/players/cy", Member()));
    EXPECT_FALSE(Allows("dee", party + "/players/dee", Member()));
    // The whole-node write names a size of 4 that matches its players, so it is the limit and not
    // a wrong count that refuses it.
    EXPECT_FALSE(Allows("dee", party, PartyOf({"ann", "bob", "cy", "dee"})));
}

/// Invite slots, which each account gets at its start.
class InviteSlotTest : public OnlineTest {
protected:
    // The start-up call creates the slots, so these three accounts have one and the name nobody
    // used below does not.
    InviteSlotTest() {
        for (const char* uid : {"ann", "bob", "cy"}) backend.Call(uid, "getUserInitData", {});
    }
    bool Updates(const std::string& uid, const std::string& slot, const Dict& fields) {
        bool allowed = true;
        backend.Transact([&](Store& db) {
            try {
                PlayerAccess(db, uid).UpdateDocument("invites", slot, fields);
            } catch (const Refusal&) {
                allowed = false;
            }
        });
        return allowed;
    }
    // The document itself is dropped; what counts is whether reading it was refused.
    bool Reads(const std::string& uid, const std::string& slot) {
        bool allowed = true;
        backend.Transact([&](Store& db) {
            try {
                PlayerAccess(db, uid).ReadDocument("invites", slot);
            } catch (const Refusal&) {
                allowed = false;
            }
        });
        return allowed;
    }
    static Dict InviteFrom(const std::string& uid, const std::string& partyId = kCode) {
        return {{"pp", uid}, {"pn", uid}, {"pi", partyId}, {"pt", ServerTimestamp()}};
    }
};

TEST_F(InviteSlotTest, AFreeSlotTakesOneInviteFromItsSenderUntilItsOwnerFreesIt) {
    // A free slot exists and holds an empty pp. The fallback of "none" tells that apart from a
    // missing document or field, which would otherwise pass as empty too.
    backend.Transact(
        [](Store& db) { EXPECT_EQ(db.Find("invites", "bob").value_or(Dict()).GetString("pp", "none"), ""); });
    EXPECT_FALSE(Updates("ann", "bob", InviteFrom("cy"))) << "in another's name";
    EXPECT_FALSE(Updates("ann", "bob", InviteFrom("ann", "../users"))) << "with a code that is no code";
    EXPECT_FALSE(Updates("ann", "nobody", InviteFrom("ann"))) << "into a slot that does not exist";
    // Also shows that the refused attempts above left the slot free. The steps below need this
    // invite to be pending.
    ASSERT_TRUE(Updates("ann", "bob", InviteFrom("ann")));

    EXPECT_FALSE(Updates("cy", "bob", InviteFrom("cy"))) << "while one is pending";
    // While the invite is pending its sender can read the slot and a third player cannot.
    EXPECT_TRUE(Reads("ann", "bob"));
    EXPECT_FALSE(Reads("cy", "bob"));
    EXPECT_FALSE(Updates("ann", "bob", {{"pp", ""}, {"pn", ""}, {"pi", ""}})) << "only the owner frees it";

    // The same fields that were refused from ann are accepted from the owner, and the slot is open
    // to cy again.
    ASSERT_TRUE(Updates("bob", "bob", {{"pp", ""}, {"pn", ""}, {"pi", ""}}));
    EXPECT_TRUE(Reads("cy", "bob"));
    EXPECT_TRUE(Updates("cy", "bob", InviteFrom("cy")));
    EXPECT_FALSE(Updates("bob", "bob", InviteFrom("bob"))) << "an owner only frees a slot";
}

}  // namespace
}  // namespace vm
