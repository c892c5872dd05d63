/*
 * Checks how the making of guests is rationed by two allowances at once, one for the address and
 * one for the connection, where both must have something left. The time is passed into each call,
 * so minutes go by without waiting.
 */
#include <gtest/gtest.h>

#include "local/backend/GuestAllowance.h"

namespace vm {
namespace {

TEST(GuestAllowance, AnAddressMakesABurstThenOneEachTwentySecondsAndAConnectionFewer) {
    GuestAllowance guests;
    std::vector<Allowance> lines(5, GuestAllowance::ForAConnection());
    struct Case {
        const char* what;
        std::string address;
        int line;
        double at;
        bool made;
    };
    // The cases share state and run in order. After ten guests by second 4, the address has
    // regained 0.2 of one at a twentieth a second: 0.95 at second 19 is too little, 1.225 at 24.5
    // is enough.
    const Case cases[] = {
        {"first on a connection", "10.0.0.1", 0, 0, true},
        {"second", "10.0.0.1", 0, 1, true},
        {"third", "10.0.0.1", 0, 2, true},
        {"a fourth on the same connection", "10.0.0.1", 0, 3, false},
        {"another connection of the address", "10.0.0.1", 1, 3, true},
        {"", "10.0.0.1", 1, 3, true},
        {"", "10.0.0.1", 1, 3, true},
        {"", "10.0.0.1", 2, 4, true},
        {"", "10.0.0.1", 2, 4, true},
        {"", "10.0.0.1", 3, 4, true},
        {"the address's tenth", "10.0.0.1", 3, 4, true},
        {"an eleventh, on a connection with some left", "10.0.0.1", 3, 5, false},
        {"another address", "10.0.0.2", 4, 5, true},
        {"fifteen seconds after the tenth", "10.0.0.1", 3, 19, false},
        {"twenty seconds after it, with what came back meanwhile", "10.0.0.1", 3, 24.5, true},
        {"and no more", "10.0.0.1", 2, 25, false},
        {"the first connection, a minute after its third", "10.0.0.1", 0, 62, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(guests.TryTake(test.address, lines[test.line], test.at), test.made)
            << test.what << " at " << test.at;
    }
}

TEST(GuestAllowance, ARefusalSpendsNothingAndAWholeAllowanceComesBackInTime) {
    GuestAllowance guests;
    Allowance line = GuestAllowance::ForAConnection();
    for (int guest = 0; guest < 3; ++guest) ASSERT_TRUE(guests.TryTake("10.0.0.1", line, 0));
    // Refused by the connection, the address keeps what it has.
    for (int tries = 0; tries < 100; ++tries) ASSERT_FALSE(guests.TryTake("10.0.0.1", line, 1));
    int made = 0;
    // Ten fresh connections have room for 30, so the address sets the limit: ten less the three
    // made, as the hundred refusals cost it nothing.
    for (int connection = 0; connection < 10; ++connection) {
        Allowance other = GuestAllowance::ForAConnection();
        while (guests.TryTake("10.0.0.1", other, 1)) ++made;
    }
    EXPECT_EQ(made, 7);
    // Ten times twenty seconds later the address has its whole burst again, and no more.
    made = 0;
    for (int connection = 0; connection < 10; ++connection) {
        Allowance other = GuestAllowance::ForAConnection();
        while (guests.TryTake("10.0.0.1", other, 1000)) ++made;
    }
    // At one in twenty seconds, 999 seconds would bring back almost 50, but the allowance stops at
    // ten.
    EXPECT_EQ(made, 10);
}

}  // namespace
}  // namespace vm
