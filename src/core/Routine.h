#pragma once

#include <vector>

#include "core/Coroutine.h"

namespace vm {

/// Stops a started routine. Tests true while the routine runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(Ref<detail::Strand> strand) : strand(std::move(strand)) {}

    explicit operator bool() const { return static_cast<bool>(strand); }
    void Stop() const;

private:
    Ref<detail::Strand> strand;
};

/// A coroutine that a component hosts and that ends with it (Component::StartRoutine). It does nothing until
/// it is started or awaited by another routine. It can wait for frames, seconds, tasks and routines.
class [[nodiscard]] Routine {
public:
    struct Promise;
    using Frame = std::coroutine_handle<Promise>;

    /// Goes back to the routine that awaited this one, or logs the failure of an outermost routine.
    struct Return : std::suspend_always {
        std::coroutine_handle<> await_suspend(Frame frame) const noexcept;
    };

    struct Promise : detail::PromiseBase {
        Promise() = default;
        explicit Promise(const Object& self, const auto&...) : PromiseBase(self) {}

        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        Return final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::coroutine_handle<> caller;
        std::exception_ptr failure;
    };

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}
    ~Routine();

    /// Hands the handle to the host, then runs the first stretch (which may already stop it).
    RoutineHandle Start(std::vector<RoutineHandle>& host) &&;

    bool await_ready() const { return false; }
    Frame await_suspend(Frame caller) const;
    void await_resume() const;

private:
    explicit Routine(Frame frame) : frame(frame) {}

    Frame frame;
};

}  // namespace vm

template <class... Args>
struct std::coroutine_traits<vm::Routine, Args...>
    : vm::detail::CheckedTraits<vm::Routine::Promise, Args...> {};
