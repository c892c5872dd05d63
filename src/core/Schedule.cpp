/*
 * Keeps posted actions and timers until the program calls Drain and RunDue. Timers sit in two
 * queues sorted by due time, one for each clock, and every action runs under Log::Guard.
 */
#include "core/Schedule.h"

#include <deque>
#include <map>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/Time.h"

namespace vm {
namespace {

/// Sums of frame lengths fall a hair short of the round numbers that callers ask for.
constexpr double kRoundingSlack = 1e-6;

struct TimerQueues {
    std::multimap<double, Action> scaled;
    std::multimap<double, Action> unscaled;
};

ProcessState<std::deque<Action>> posted;
ProcessState<TimerQueues> timers;

double DueTime(double now, double delay) {
    // A negative or NaN delay fails the test and counts as zero, so no NaN gets into the sorted
    // queue from a delay.
    return delay > 0 ? now + delay : now;
}

void TakeDue(std::multimap<double, Action>& queue, double now, std::vector<Action>& due) {
    // Ten frames of 0.1 add up to 0.9999999999999999, which must still release a timer due at 1.
    // Equal keys in a multimap keep their insertion order.
    const auto end = queue.upper_bound(now + kRoundingSlack);
    for (auto timer = queue.begin(); timer != end; ++timer) due.push_back(std::move(timer->second));
    queue.erase(queue.begin(), end);
}

}  // namespace

void MainThread::Post(Action action) {
    posted->push_back(std::move(action));
}

void MainThread::Drain() {
    while (!posted->empty()) {
        // Moved out and popped before it runs, because the action may post more or drain the queue
        // itself.
        const Action action = std::move(posted->front());
        posted->pop_front();
        Log::Guard("Unhandled error", action);
    }
}

void Timers::After(double delay, Action action) {
    timers->scaled.emplace(DueTime(Time::Now(), delay), std::move(action));
}

void Timers::AfterUnscaled(double delay, Action action) {
    timers->unscaled.emplace(DueTime(Time::Unscaled(), delay), std::move(action));
}

void Timers::NextFrame(Action action) {
    After(0, std::move(action));
}

void Timers::RunDue() {
    // Both queues are emptied into this list before anything runs. An action that calls NextFrame
    // therefore waits for the next RunDue instead of looping in this one.
    std::vector<Action> due;
    TakeDue(timers->scaled, Time::Now(), due);
    TakeDue(timers->unscaled, Time::Unscaled(), due);
    for (const Action& action : due) Log::Guard("A timed action failed", action);
}

}  // namespace vm
