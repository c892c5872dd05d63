// docs/animation.md shows how controllers are authored.
#pragma once

#include <optional>
#include <vector>

#include "core/TypeInfo.h"
#include "engine/assets/Definition.h"

namespace vm {

class AnimationClip;
class Animator;

/// Tests of parameters that must all hold. Authored as "Dodge", "isWalking & !isDead" or "IdleTime > 5".
struct AnimatorConditions {
    enum class Comparison { Equal, NotEqual, Less, Greater };

    /// One parameter against a number. Switches and triggers count as 0 or 1.
    struct Test {
        std::string Parameter;
        Comparison Compare = Comparison::NotEqual;
        float Operand = 0;
        /// Of the parameter in the controller's Parameters.
        int Place = -1;
    };

    std::vector<Test> Tests;

    void Read(const Value& authored, Reader& reader);
};

/// A way from one state to another. Taking it uses up the triggers that it tests.
struct AnimatorTransition {
    std::string To;
    AnimatorConditions When;
    /// Not before this many passes of the clip. Without conditions it is 1 by default.
    std::optional<float> ExitTime;
    /// Seconds of cross-fade.
    float Fade = 0.1f;
};

/// Code that a state runs. It is shared by all animators, so it keeps nothing about one.
class AnimatorStateBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator& animator) const {}
    virtual void OnStateUpdate(Animator& animator) const {}
    virtual void OnStateExit(Animator& animator) const {}
};

/// One clip with the ways out of it.
struct AnimatorState {
    std::string Name;
    /// None holds the authored pose, and counts as a second long.
    Asset<AnimationClip> Clip;
    float Speed = 1;
    /// A parameter that multiplies the speed, once it has been set.
    std::string SpeedParameter;
    /// Of the speed parameter in the controller's Parameters, if there is one.
    int SpeedPlace = -1;
    /// The first that is due is taken.
    std::vector<AnimatorTransition> Transitions;
    /// Short for a last transition to that state at the clip's end.
    std::string Then;
    std::vector<Ptr<AnimatorStateBehaviour>> Behaviours;
};

/// States as written, authored as a mapping from their names.
struct AnimatorStates : std::vector<AnimatorState> {
    void Read(const Value& authored, Reader& reader);
};

/// A state machine of clips, which starts in its first state. Its parameters need no declaration.
class AnimatorController : public Definition {
public:
    AnimatorStates States;
    /// Tried before a state's own. Only one that tests a trigger restarts the state that is playing.
    std::vector<AnimatorTransition> AnyState;
    /// The names that its tests and speeds read, each once, so that an animator looks each up once.
    std::vector<std::string> Parameters;

    /// Null when there is none.
    const AnimatorState* FindState(std::string_view name) const;
    /// In the order of the states.
    std::vector<Asset<AnimationClip>> AnimationClips() const;
    void OnRead() override;

private:
    int PlaceOf(const std::string& parameter);
    void PlaceParameters();
};

}  // namespace vm
