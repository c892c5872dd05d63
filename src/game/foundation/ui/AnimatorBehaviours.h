// Components that connect animators to code and to callback lists.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Calls back, once an activation, when an animator is in a named state.
class AnimatorStateEventInvoker : public PCGBehaviour {
public:
    Ref<Animator> animator;
    std::string stateName;

    /// The callback gets this component's object, and is forgotten when the component is disabled.
    void Initialize(Callback<void(Ref<GameObject>)> callback) { onStateCallback = std::move(callback); }

private:
    void OnDisable() override;
    void Update() override;

    Callback<void(Ref<GameObject>)> onStateCallback;
    bool isInvoked = false;
};

/// Sets an animator's switches from animation events and controls.
class AnimatorEventHelper : public Component {
public:
    Ref<Animator> animator;

    void SetBoolTrue(const std::string& parameter);
    void SetBoolFalse(const std::string& parameter);
};

/// Logs an animator's way through a state.
class AnimatorStateLogger : public AnimatorStateBehaviour {
public:
    std::string message = "Here";
    bool logOnEnter = true;
    bool logOnExit = true;
    bool logOnUpdate = false;

    void OnStateEnter(Animator& animator) const override;
    void OnStateUpdate(Animator& animator) const override;
    void OnStateExit(Animator& animator) const override;

private:
    void LogState(std::string_view moment, const Animator& animator) const;
};

}  // namespace vm
