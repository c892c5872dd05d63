// - An animator is in its first state as soon as it is enabled, and moves after the frame's updates.
// - Deactivating its object forgets the parameters and the state, and puts the bones back as authored.
// - Any parameter name can be set and read back. A trigger stays set until a transition uses it.
// - A clip's event calls the action of that name on each component of the animator's object that has one.
#pragma once

#include <map>
#include <optional>

#include "core/Signal.h"
#include "engine/scene/Component.h"

namespace vm {

class AnimationClip;
class AnimatorController;
class AnimatorStateBehaviour;
class Rig;
struct AnimationEvent;
struct AnimatorState;
struct AnimatorTransition;

/// Plays a controller's clips on the objects below it. It has one layer.
class Animator : public Component {
public:
    /// Change it with SetController.
    Asset<AnimatorController> Controller;
    float Speed = 1;
    bool UseUnscaledTime = false;
    /// Without a controller, this one clip plays, as a state of the clip's name.
    Asset<AnimationClip> Clip;
    /// Clips that stand in for the controller's, by state name. They count from the state's next start.
    std::map<std::string, Asset<AnimationClip>> ClipOverrides;
    Signal<const AnimationEvent&> EventFired;

    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Reads a trigger too.
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    float GetFloat(std::string_view name) const;

    /// Starts the new controller's first state; the parameters stay. The same controller changes nothing.
    void SetController(const Asset<AnimatorController>& controller);
    /// Starts a state at once. An unknown name is ignored.
    void Play(const std::string& stateName);
    /// Looks for the bones again, after the model below has been exchanged.
    void Rebind();

    /// Whether it is in a state.
    bool IsInitialized() const { return current.State != nullptr; }
    /// During a cross-fade, the state that fades out. Empty when there is none.
    std::string CurrentStateName() const;
    /// The state that fades in, else empty.
    std::string NextStateName() const;
    Asset<AnimationClip> CurrentClip() const { return current.Clip; }
    /// Passes of the current state's clip so far.
    float NormalizedTime() const { return current.Passes(); }

private:
    /// A value that transitions test.
    struct Parameter {
        float Value = 0;
        bool IsTrigger = false;

        bool operator==(const Parameter&) const = default;
    };

    /// A state being played.
    struct Playback {
        const AnimatorState* State = nullptr;
        Asset<AnimationClip> Clip;
        /// Seconds into the state, over all passes.
        double Time = 0;

        float Passes() const;
    };

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Restart();
    Playback Begin(const AnimatorState& state) const;
    Playback& Leading() { return next.State ? next : current; }
    void TakeDueTransition();
    bool IsDue(const AnimatorTransition& transition);
    bool TestsTrigger(const AnimatorTransition& transition);
    /// The parameter at a place in the controller's Parameters.
    std::optional<Parameter>& Bound(int place);
    /// Gives the controller's Parameters the first places, in its order.
    void PlaceParameters();
    void Set(const std::string& name, Parameter parameter);
    /// The place of a name, or the end of the values when it has none.
    std::size_t PlaceOf(std::string_view name) const;
    std::size_t PlaceOfNumber(std::uint32_t number) const;
    /// Makes the place of a name's number if it has none.
    std::optional<Parameter>& ValueOf(std::uint32_t number);
    void CrossFade(const AnimatorState& state, float seconds);
    float PaceOf(const AnimatorState& state);
    void Tell(const AnimatorState* state, void (AnimatorStateBehaviour::*hook)(Animator&) const);
    void FinishFade();
    void Pose();
    void FireEvents(const Playback& played, double since);
    void Dispatch(const AnimationEvent& event);

    // What every frame reads comes first and together: with a crowd on screen, each further line of an
    // animator is a further wait on memory.
    /// A name keeps its place once it has been used, unset or not.
    std::vector<std::optional<Parameter>> values;
    Asset<AnimatorController> boundTo;
    Ptr<Rig> rig;
    Playback current;
    Playback next;
    float fadeElapsed = 0;
    float fadeSeconds = 0;
    /// The leading state when none of its transitions that wait for no time was due, as long as no parameter
    /// has changed since: those transitions give the same again.
    const AnimatorState* settledIn = nullptr;
    /// The number of the name at each place. Numbers stand for names in every animator alike, and looking
    /// along a line of them costs a crowd's thousands of parameters set a frame less than a table of names
    /// in each animator, scattered in memory.
    std::vector<std::uint32_t> names;
    Ptr<AnimatorState> soleState;
};

}  // namespace vm
