/*
 * Covers two rules of friend requests: how long a rejection blocks a new request, and that one row
 * answers its request once. The first is checked on plain data against the current time, the
 * second with a started client and a backend where another user sends the request.
 */
#include "game/social/FriendRequestManager.h"
#include "game/social/ui/FriendCells.h"
#include "local/backend/Friends.h"
#include "support/GameTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

TEST(FriendRequestTest, AnAnsweredRequestBlocksAnotherForAWeekAndAnOpenOneForAsLongAsItLasts) {
    const DateTime now = Time::UtcNow();
    const std::pair<std::optional<double>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {167, false}, {169, true}, {1000, true}};
    for (const auto& [hoursAgo, hasExpired] : cases) {
        // Without a rejection time the request is still open and does not expire. A week is 168
        // hours, so 167 and 169 stay an hour clear of the limit while the clock runs on.
        const OutgoingFriendRequestData request{
            .FriendRequestId = "r",
            .TargetUid = "t",
            .RejectionTime = hoursAgo ? now.AddSeconds(-3600 * *hoursAgo) : DateTime{}};
        EXPECT_EQ(request.HasRejectionExpired(), hasExpired) << hoursAgo.value_or(-1);
    }
}

class FriendRequestCellTest : public PlayerTest {};

// A second tap on the row's other button, before the list refreshes, would find the request gone.
TEST_F(FriendRequestCellTest, ARequestIsAnsweredOnceWhicheverButtonComesSecond) {
    StartGame();
    backend.Call("asker", "getUserInitData", {});
    backend.Call("asker", "friendRequestGenerate", {{"targetId", Player().GetUID()}});
    ASSERT_TRUE(RunUntil([] { return !FriendRequestManager::inst->GetIncomingRequests().empty(); }));
    const Ref<GameObject> row = GameObject::Create("Row");
    const Ref<FriendRequestCellUIController> cell = row->AddComponent<FriendRequestCellUIController>();
    cell->Initialize(FriendRequestManager::inst->GetIncomingRequests().front());
    // Both calls come in the same frame, so the list has no chance to refresh between them; the
    // first answer must hold.
    cell->AcceptRequest();
    cell->RejectRequest();
    AwaitCommands();
    bool areFriends = false;
    backend.Transact([&](Store& db) { areFriends = Friends::AreFriends(db, Player().GetUID(), "asker"); });
    EXPECT_TRUE(areFriends);
}

}  // namespace
}  // namespace vm
