// Custom-match invite slots follow the same rules as the party's, under their own collection and keys.
#include "game/social/custom/CustomMatchInviteManager.h"
#include "local/backend/Commands.h"
#include "local/backend/PlayerAccess.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

using Slots = CustomMatchInvites;

// Creating the three accounts in the constructor gives each of them a stored slot before a test
// touches it.
class CustomMatchInviteSlotTest : public OnlineTest {
protected:
    CustomMatchInviteSlotTest() {
        for (const char* uid : {"ann", "bob", "cy"}) backend.Call(uid, "getUserInitData", {});
    }
    // Tries one update as the given account and tells whether the rules let it through. The
    // refusal is caught inside the transaction's callback, so it becomes a plain false instead of
    // ending the test; another kind of exception still escapes.
    bool Updates(const std::string& uid, const std::string& slot, const Dict& fields) {
        bool allowed = true;
        backend.Transact([&](Store& db) {
            try {
                PlayerAccess(db, uid).UpdateDocument(Slots::kCollection, slot, fields);
            } catch (const Refusal&) {
                allowed = false;
            }
        });
        return allowed;
    }
    // Builds a well-formed invite, so that a test spoils one thing at a time, the inviter or the
    // code, and knows why it was refused.
    static Dict InviteFrom(const std::string& uid, const std::string& code = "ABCD2345") {
        return {{Slots::kInviter, uid},
                {Slots::kName, uid},
                {Slots::kLobby, code},
                {Slots::kTime, ServerTimestamp()}};
    }
    static Dict Free() { return {{Slots::kInviter, ""}, {Slots::kName, ""}, {Slots::kLobby, ""}}; }
};

TEST_F(CustomMatchInviteSlotTest, EveryAccountHasOneFreeSlotThatTakesOneInviteAtATime) {
    backend.Transact([](Store& db) {
        // A missing document or key would read as "none", so this also proves that the slot
        // exists.
        EXPECT_EQ(db.Find(Slots::kCollection, "bob").value_or(Dict()).GetString(Slots::kInviter, "none"), "");
    });
    EXPECT_FALSE(Updates("ann", "bob", InviteFrom("cy"))) << "in another's name";
    EXPECT_FALSE(Updates("ann", "bob", InviteFrom("ann", "matches/x"))) << "with a code that is no code";
    EXPECT_FALSE(Updates("ann", "bob", {{"pp", "ann"}})) << "with the party's keys";
    ASSERT_TRUE(Updates("ann", "bob", InviteFrom("ann")));
    // The refused writes above left the slot free; only the accepted invite from ann makes this
    // one fail. Once bob has freed the slot, the same invite from cy goes through.
    EXPECT_FALSE(Updates("cy", "bob", InviteFrom("cy"))) << "while one is pending";
    EXPECT_FALSE(Updates("ann", "bob", Free())) << "only the owner frees it";
    ASSERT_TRUE(Updates("bob", "bob", Free()));
    EXPECT_TRUE(Updates("cy", "bob", InviteFrom("cy")));
}

}  // namespace
}  // namespace vm
