// A task starts at once and ends once: with a value, with a failure, or cancelled. Any number may wait for
// it. Waiting for a finished task goes on at once; otherwise the waiter goes on from the main thread's queue,
// never inside the call that finishes the task. A failure that nobody looked at is logged.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "core/Coroutine.h"
#include "core/Error.h"

namespace vm {

/// What waiting for a cancelled task throws.
class TaskCanceled : public Error {
public:
    TaskCanceled() : Error("Unknown failure with task.") {}
};

template <class T = void>
class Task;
template <class T = void>
class TaskSource;

namespace detail {

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

/// The outcome of a task, less its value.
struct TaskState {
    virtual ~TaskState();
    /// False if it had ended before.
    bool Finish(TaskStatus outcome, std::exception_ptr error = nullptr);
    bool Fail(std::exception_ptr error);
    void WhenDone(Action waiter);
    void ThrowUnlessSucceeded();
    void LogFailureWhenDone();

    TaskStatus status = TaskStatus::Running;
    std::exception_ptr failure;
    bool isObserved = false;
    bool logsFailure = false;
    std::vector<Action> waiters;
};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct TaskStateOf final : TaskState {
    std::optional<Stored<T>> value;
};

/// Cancels a task when the last one who could finish it is gone.
struct TaskObligation {
    explicit TaskObligation(Ptr<TaskState> state) : state(std::move(state)) {}
    ~TaskObligation() { state->Finish(TaskStatus::Canceled); }
    Ptr<TaskState> state;
};

template <class T>
struct TaskPromiseBase;

}  // namespace detail

/// A result that may still be on its way. Copies share it.
template <class T>
class [[nodiscard]] Task {
public:
    /// No task at all: it tests false, and anything else throws.
    Task() = default;
    static Task FromResult(detail::Stored<T> value = {}) {
        TaskSource<T> source;
        source.SetResult(std::move(value));
        return source.GetTask();
    }
    static Task FromFailure(std::exception_ptr failure) {
        TaskSource<T> source;
        source.SetFailure(std::move(failure));
        return source.GetTask();
    }

    explicit operator bool() const { return static_cast<bool>(state); }
    bool operator==(const Task&) const = default;

    bool IsCompleted() const { return state->status != detail::TaskStatus::Running; }
    bool IsSucceeded() const { return state->status == detail::TaskStatus::Succeeded; }
    bool IsFaulted() const { return state->status == detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return state->status == detail::TaskStatus::Canceled; }

    /// The value. Throws the task's failure, and for a task that is still running.
    T Result() const {
        state->ThrowUnlessSucceeded();
        if constexpr (!std::is_void_v<T>) return *state->value;
    }
    /// Why it did not succeed (TaskCanceled too), or none.
    std::exception_ptr Failure() const {
        state->isObserved = true;
        return state->failure;
    }

    /// Calls back with the finished task, whatever its outcome; inside the call if it has finished already.
    void Then(Callback<void(Task)> continuation) const {
        if (IsCompleted()) return continuation(*this);
        state->WhenDone(Unowned([task = *this, continuation] { continuation(task); }));
    }
    /// Lets it run with nobody waiting. Its failure is logged.
    void FireAndForget() const { state->LogFailureWhenDone(); }

    bool await_ready() const { return IsCompleted(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        state->WhenDone(frame.promise().strand->Resumer(frame));
    }
    T await_resume() const { return Result(); }

private:
    friend class TaskSource<T>;
    friend struct detail::TaskPromiseBase<T>;

    explicit Task(Ptr<detail::TaskStateOf<T>> state) : state(std::move(state)) {}

    Ptr<detail::TaskStateOf<T>> state;
};

/// Finishes a task by hand. Only the first outcome counts. Dropping the last copy cancels the task.
template <class T>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(state); }

    void SetResult(detail::Stored<T> value = {}) const {
        if (state->Finish(detail::TaskStatus::Succeeded)) state->value = std::move(value);
    }
    void SetFailure(std::exception_ptr failure) const { state->Fail(std::move(failure)); }
    template <std::derived_from<std::exception> E>
    void SetFailure(E failure) const {
        SetFailure(std::make_exception_ptr(std::move(failure)));
    }
    void Cancel() const { state->Finish(detail::TaskStatus::Canceled); }

private:
    Ptr<detail::TaskStateOf<T>> state = New<detail::TaskStateOf<T>>();
    Ptr<detail::TaskObligation> obligation = New<detail::TaskObligation>(state);
};

namespace detail {

template <class T>
struct TaskPromiseBase : PromiseBase {
    /// Runs the first stretch under the strand's care, inside the call.
    struct Start : std::suspend_always {
        PromiseBase& promise;
        void await_suspend(std::coroutine_handle<> frame) const {
            const Ptr<Strand> strand = Strand::Adopt(frame);
            promise.strand = strand.Get();
            strand->Resume(frame);
        }
    };

    TaskPromiseBase() = default;
    explicit TaskPromiseBase(const Object& self, const auto&...) : PromiseBase(self) {}
    ~TaskPromiseBase() { state->Finish(TaskStatus::Canceled); }

    Task<T> get_return_object() { return Task<T>(state); }
    Start initial_suspend() { return {{}, *this}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->Fail(std::current_exception()); }

    Ptr<TaskStateOf<T>> state = New<TaskStateOf<T>>();
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    using TaskPromiseBase<T>::TaskPromiseBase;
    void return_value(T value) {
        this->state->value = std::move(value);
        this->state->Finish(TaskStatus::Succeeded);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    using TaskPromiseBase::TaskPromiseBase;
    void return_void() { state->Finish(TaskStatus::Succeeded); }
};

}  // namespace detail
}  // namespace vm

template <class T, class... Args>
struct std::coroutine_traits<vm::Task<T>, Args...>
    : vm::detail::CheckedTraits<vm::detail::TaskPromise<T>, Args...> {};

namespace vm {

/// Ends when all have ended: with their values in order, or with the first failure.
template <class T>
auto WhenAll(std::vector<Task<T>> tasks)
    -> Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> {
    for (const Task<T>& task : tasks) {
        try {
            co_await task;
        } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): thrown again below.
        }
    }
    if constexpr (std::is_void_v<T>) {
        for (const Task<T>& task : tasks) task.Result();
    } else {
        std::vector<T> values;
        for (const Task<T>& task : tasks) values.push_back(task.Result());
        co_return values;
    }
}

}  // namespace vm
