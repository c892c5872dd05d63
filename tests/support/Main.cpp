/*
 * Runs the tests, then resets the process state before returning.
 */
#include <gmock/gmock.h>

#include "core/ProcessState.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    vm::ResetProcessState();
    return result;
}
