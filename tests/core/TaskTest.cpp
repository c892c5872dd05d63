/*
 * Runs coroutine tasks through the simulated frames of the GameTest fixture and checks how
 * results, failures and cancellation reach those who wait. The small coroutines above the tests
 * are the subjects: one awaits another task, one ends or throws after a delay, one belongs to an
 * Object. Await, RunFrames and RunSeconds let frames pass, which is when waiting coroutines go on.
 */
#include "core/ProcessState.h"
#include "core/Task.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using TaskTest = GameTest;

Task<int> Doubled(Task<int> number) {
    co_return 2 * co_await number;
}

Task<int> Later(int number, double seconds) {
    co_await Seconds(seconds);
    if (number < 0) throw Error("negative");
    co_return number;
}

struct Counter : Object {
    Task<int> AddLater(int amount) {
        co_await NextFrame();
        co_return count += amount;
    }
    int count = 1;
};

TEST_F(TaskTest, EveryWaiterGoesOnButNeverInsideTheFinishingCall) {
    const TaskSource<int> source;
    const Task<int> first = Doubled(source.GetTask());
    const Task<int> second = Doubled(source.GetTask());
    source.SetResult(4);
    source.SetResult(5);
    // The result is set, yet both coroutines still wait; they resume in the frames that Await lets
    // pass. The second SetResult changes nothing, so the sum is 2 * 4 + 2 * 4 = 16.
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(Await(first) + second.Result(), 16);
    EXPECT_EQ(Doubled(first).Result(), 16);
}

TEST_F(TaskTest, DroppingTheSourceCancelsThoseWhoWait) {
    // The temporary source dies at the end of this statement without a result, while Doubled is
    // waiting for it.
    const Task<int> task = Doubled(TaskSource<int>().GetTask());
    EXPECT_THROW(Await(task), TaskCanceled);
    EXPECT_TRUE(task.IsCanceled());
}

TEST_F(TaskTest, WhenAllKeepsTheOrderAndFailsOnlyOnceAllHaveEnded) {
    EXPECT_THAT(Await(WhenAll<int>({Later(1, 2), Later(2, 1)})), ElementsAre(1, 2));
    const Task<int> slow = Later(1, 2);
    // The failure comes after one second and slow ends after two, so slow can only have succeeded
    // below if WhenAll held the error back until then.
    EXPECT_THROW(Await(WhenAll<int>({Later(-1, 1), slow})), Error);
    EXPECT_TRUE(slow.IsSucceeded());
}

TEST_F(TaskTest, AFailureThatNobodyLooksAtIsLogged) {
    Later(-1, 0).FireAndForget();
    static_cast<void>(Later(-1, 0));
    RunFrames(1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("negative"), HasSubstr("negative")));
}

TEST_F(TaskTest, AMemberCoroutineKeepsItsObjectUntilItEnds) {
    Ptr<Counter> counter = New<Counter>();
    const Ref<Counter> watch = counter;
    const Task<int> sum = counter->AddLater(2);
    // From here the running coroutine keeps the object alive. It adds 2 to the initial 1, and
    // watch is empty once it has ended.
    counter = nullptr;
    EXPECT_EQ(Await(sum), 3);
    EXPECT_FALSE(watch);
}

TEST_F(TaskTest, AResetEndsWhatWasWaiting) {
    const Task<int> task = Doubled(Later(1, 1));
    ResetProcessState();
    RunSeconds(2);
    EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
}  // namespace vm
