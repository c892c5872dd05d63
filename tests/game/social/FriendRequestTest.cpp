#include "game/social/FriendRequestManager.h"
#include "support/GameTest.h"

namespace vm {
namespace {

TEST(FriendRequestTest, AnAnsweredRequestBlocksAnotherForAWeekAndAnOpenOneForAsLongAsItLasts) {
    const DateTime now = Time::UtcNow();
    const std::pair<std::optional<double>, bool> cases[] = {
        {std::nullopt, false}, {0, false}, {167, false}, {169, true}, {1000, true}};
    for (const auto& [hoursAgo, hasExpired] : cases) {
        const OutgoingFriendRequestData request{
            .FriendRequestId = "r",
            .TargetUid = "t",
            .RejectionTime = hoursAgo ? now.AddSeconds(-3600 * *hoursAgo) : DateTime{}};
        EXPECT_EQ(request.HasRejectionExpired(), hasExpired) << hoursAgo.value_or(-1);
    }
}

}  // namespace
}  // namespace vm
