/*
 * Holds the life of a task apart from its value: it leaves Running once, in Finish, which records
 * the failure and posts the waiters. A fault is logged when the state is destroyed, or at once
 * after LogFailureWhenDone, unless someone has observed it by then.
 */
#include "core/Task.h"

#include "core/Log.h"
#include "core/Schedule.h"

namespace vm::detail {
namespace {

bool IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceled&) {
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void LogIfUnobserved(TaskState& state) {
    // The exchange marks the failure as observed, so the destructor does not log it a second time.
    if (state.status != TaskStatus::Faulted || std::exchange(state.isObserved, true)) return;
    Log::Error("Unhandled error in a task: {}", MessageOf(state.failure));
}

}  // namespace

TaskState::~TaskState() {
    LogIfUnobserved(*this);
}

bool TaskState::Finish(TaskStatus outcome, std::exception_ptr error) {
    // The first outcome wins. Obligations and promises rely on this when they cancel from their
    // destructors, which does nothing to a finished task.
    if (status != TaskStatus::Running) return false;
    status = outcome;
    // A cancelled task always carries a TaskCanceled, so ThrowUnlessSucceeded needs to test only
    // `failure`.
    failure = outcome == TaskStatus::Canceled ? std::make_exception_ptr(TaskCanceled()) : std::move(error);
    // Posted, not called: TaskSource::SetResult stores the value after Finish returns, and a
    // waiter run here would find none.
    for (Action& waiter : std::exchange(waiters, {})) MainThread::Post(std::move(waiter));
    if (logsFailure) LogIfUnobserved(*this);
    return true;
}

bool TaskState::Fail(std::exception_ptr error) {
    const TaskStatus outcome = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
    return Finish(outcome, std::move(error));
}

void TaskState::WhenDone(Action waiter) {
    // Whoever waits answers for the failure, even if it is gone before it can look.
    isObserved = true;
    waiters.push_back(std::move(waiter));
}

void TaskState::ThrowUnlessSucceeded() {
    if (status == TaskStatus::Running) throw Error("The task has not ended yet");
    isObserved = true;
    if (failure) std::rethrow_exception(failure);
}

void TaskState::LogFailureWhenDone() {
    logsFailure = true;
    // Undoes earlier observation, so the failure is logged even if someone has waited. The call
    // below covers a task that has already faulted; Finish covers one still running.
    isObserved = false;
    LogIfUnobserved(*this);
}

}  // namespace vm::detail
