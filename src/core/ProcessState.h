// The one way to hold state that is not owned by an object. A driven run restarts the client inside one
// process by resetting all of it. (A static Ref needs none of this: it turns false with its target.)
#pragma once

#include <utility>

namespace vm {

/// Destroys all process state, the latest made first. Each piece is made anew on its next use.
void ResetProcessState();

namespace detail {
void OnProcessReset(void* state, void (*reset)(void*));
}

/// A T that is made on first use: `ProcessState<Pools> pools;` at namespace scope, then `pools->...`.
template <class T>
class ProcessState {
public:
    constexpr ProcessState() = default;
    ProcessState(const ProcessState&) = delete;

    T& operator*() { return *operator->(); }
    T* operator->() {
        if (!value) {
            value = new T();
            detail::OnProcessReset(this, &Reset);
        }
        return value;
    }

private:
    static void Reset(void* state) {
        delete std::exchange(static_cast<ProcessState*>(state)->value, nullptr);
    }

    T* value = nullptr;
};

}  // namespace vm
