// What Task and Routine share, and the waits that both can make.
#pragma once

#include <coroutine>
#include <string_view>

#include "core/Callback.h"

namespace vm {
namespace detail {

/// A started coroutine together with the routines that it is waiting inside. The process owns it until it
/// ends, is stopped, or the process state is reset.
class Strand : public Object {
public:
    static Ptr<Strand> Adopt(std::coroutine_handle<> root);
    explicit Strand(std::coroutine_handle<> root) : root(root) {}
    ~Strand() override;

    void Resume(std::coroutine_handle<> frame);
    /// The action that resumes `frame`, dropped if the strand ends first.
    Action Resumer(std::coroutine_handle<> frame);
    /// A strand that stops itself runs on to its next wait.
    void Stop();

private:
    void End();

    std::coroutine_handle<> root;
    bool isRunning = false;
    bool isStopped = false;
};

template <class T>
constexpr bool kIsBorrowed = std::is_reference_v<T> || std::is_same_v<T, std::string_view>;

/// What the promises of Task and Routine have in common.
struct PromiseBase {
    PromiseBase() = default;
    /// A member coroutine keeps its object's memory.
    explicit PromiseBase(const Object& self) : self(self.weak_from_this().lock()) {}

    std::shared_ptr<const Object> self;
    Strand* strand = nullptr;
};

/// Refuses the coroutines that would dangle after their first wait.
template <class Promise, class First = int, class... Rest>
struct CheckedTraits {
    static_assert(!kIsBorrowed<First> || std::is_base_of_v<Object, std::remove_cvref_t<First>> ||
                      std::is_empty_v<std::remove_cvref_t<First>>,
                  "A coroutine is a member of an Object, or a function that takes its arguments by value");
    static_assert((!kIsBorrowed<Rest> && ...), "A coroutine takes its arguments by value");
    using promise_type = Promise;
};

/// A pause of a coroutine that a timer ends.
struct Wait {
    void (*schedule)(double, Action);
    double seconds;

    bool await_ready() const { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        schedule(seconds, frame.promise().strand->Resumer(frame));
    }
    void await_resume() const {}
};

}  // namespace detail

[[nodiscard]] detail::Wait NextFrame();
[[nodiscard]] detail::Wait Seconds(double seconds);
[[nodiscard]] detail::Wait UnscaledSeconds(double seconds);

}  // namespace vm
