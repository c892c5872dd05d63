// A stored callback never holds a bare `this` or a reference. It is one of:
//   {this, &Screen::Refresh}           a method, dropped with its owner and comparable, so it can be removed
//   {this, [this, id] { Show(id); }}   a closure, dropped with its owner
//   [] { ... }                         a function, or a lambda that captures nothing
//   Unowned([ticket] { ... })          a closure that owns all it captures (values, Ref, Ptr) and always runs
// The callable may leave out all of the arguments.
#pragma once

#include <array>
#include <bit>
#include <type_traits>

#include "core/Ref.h"

namespace vm {

/// The object whose end drops a callback. An owner that is none at the start drops it at once.
class Owner {
public:
    Owner(const Object* object) : lifeline(object ? object->GetLifeline() : Lifeline()) {}
    template <class T>
    Owner(const Ref<T>& ref) : lifeline(ref.GetLifeline()) {}
    template <class T>
    Owner(const Ptr<T>& shared) : Owner(shared.Get()) {}

    const Lifeline& GetLifeline() const { return lifeline; }

private:
    Lifeline lifeline;
};

/// Marks a closure as owning everything that it captures.
template <class F>
struct Unowned {
    explicit Unowned(F closure) : Closure(std::move(closure)) {}
    F Closure;
};

/// The part of a callback that does not depend on its signature.
class CallbackBase {
public:
    /// False when empty, and once the owner is gone.
    explicit operator bool() const { return body && (!body->isOwned || body->owner.Get()); }
    /// Copies of one callback are equal, and so are two made from the same owner and method.
    bool operator==(const CallbackBase& other) const;
    bool IsOwnedBy(const Owner& owner) const;

protected:
    using MethodBits = std::array<std::uintptr_t, 2>;

    struct Body {
        virtual ~Body() = default;
        Lifeline owner;
        bool isOwned = false;
        MethodBits method{};
    };

    /// Keeps the closure and its owner in memory during a call, which may well drop both.
    struct Pin {
        explicit Pin(const CallbackBase& callback);
        ~Pin();
        std::shared_ptr<Body> body;
        std::shared_ptr<Object> owner;
    };

    void Adopt(Body* newBody);
    void BindTo(const Owner& owner, MethodBits method = {});

private:
    std::shared_ptr<Body> body;
};

template <class Signature>
class Callback;

/// Something to call later. Calling an empty or dropped callback does nothing and gives a default result.
template <class R, class... Args>
class Callback<R(Args...)> : public CallbackBase {
    template <class F>
    static constexpr bool kFits = std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class F>
        requires((std::is_empty_v<F> || std::is_pointer_v<F>) && kFits<F>)
    Callback(F function) {
        Adopt(new Closure<F>(function));
    }

    template <class F>
        requires kFits<F>
    Callback(Unowned<F> unowned) {
        Adopt(new Closure<F>(std::move(unowned.Closure)));
    }

    template <class F>
        requires(!std::is_member_pointer_v<F> && kFits<F>)
    Callback(const Owner& owner, F closure) {
        Adopt(new Closure<F>(std::move(closure)));
        BindTo(owner);
    }

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Callback(T* owner, Method method) {
        auto call = [owner, method]([[maybe_unused]] Args... args) -> decltype(auto) {
            if constexpr (std::is_invocable_v<Method, T*, Args...>) {
                return (owner->*method)(std::forward<Args>(args)...);
            } else {
                return (owner->*method)();
            }
        };
        Adopt(new Closure<decltype(call)>(call));
        BindTo(owner, std::bit_cast<MethodBits>(method));
    }

    template <class T, class Method>
        requires std::is_member_function_pointer_v<Method>
    Callback(const Ref<T>& owner, Method method) : Callback(owner.Get(), method) {}

    R operator()(Args... args) const {
        if (!*this) return R();
        const Pin pin(*this);
        return static_cast<Callable&>(*pin.body).Call(std::forward<Args>(args)...);
    }

private:
    struct Callable : Body {
        virtual R Call(Args... args) = 0;
    };

    template <class F>
    struct Closure final : Callable {
        explicit Closure(F function) : function(std::move(function)) {}
        R Call([[maybe_unused]] Args... args) override {
            if constexpr (std::is_invocable_v<F&, Args...>) {
                return static_cast<R>(function(std::forward<Args>(args)...));
            } else {
                return static_cast<R>(function());
            }
        }
        F function;
    };
};

using Action = Callback<void()>;

}  // namespace vm
