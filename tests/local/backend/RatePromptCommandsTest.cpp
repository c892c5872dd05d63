/*
 * Moves a player's highest trophies and the virtual clock, then counts the "rate" popups that
 * getUserInitData replies with.
 */
#include "support/OnlineTest.h"

namespace vm {
namespace {

class RatePromptCommandsTest : public OnlineTest {
protected:
    int RatePopups() {
        const List popups = Call("getUserInitData").GetList("popups");
        return static_cast<int>(
            std::ranges::count_if(popups, [](const Value& popup) { return popup["type"] == Value("rate"); }));
    }
    void SetTrophies(int trophies) {
        backend.Transact([&](Store& db) { db.Player(uid).Set("trophiesHighest", trophies); });
    }

    const std::string uid = SignIn();
};

TEST_F(RatePromptCommandsTest, TheBackendAsksAClimbingPlayerAgainAfterAWhileUntilTheyAgree) {
    Call("getUserInitData");
    SetTrophies(149);
    EXPECT_EQ(RatePopups(), 0);
    SetTrophies(150);
    EXPECT_EQ(RatePopups(), 1);
    EXPECT_EQ(RatePopups(), 1) << "asked once while the first is unanswered";
    // The popup from before is still listed, so the new one brings the count from 1 to 2. Before
    // line-up of this step the clock stood still, which is why the repeated call above added
    // nothing.
    Time::AdvanceVirtualClock(3 * 24 * 60 * 60);
    EXPECT_EQ(RatePopups(), 2);
    Call("markPromptToRateSeen");
    Time::AdvanceVirtualClock(3 * 24 * 60 * 60);
    EXPECT_EQ(RatePopups(), 2) << "never again after a yes";
}

}  // namespace
}  // namespace vm
