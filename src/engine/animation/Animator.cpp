/*
 * Plays the states of a controller, or a sole state made for a lone clip, and poses the object
 * through a rig. CrossFade puts a state into `next` and FinishFade moves it to `current`. Each
 * LateUpdate takes a due transition, advances time, poses, and then tells behaviours and fires
 * events. Parameters lie in `values`, parallel to `names`, and conditions reach them by place,
 * which is valid only while `boundTo` is the present controller. Hooks and events can call back
 * into the animator, so playback may change in the middle of a frame.
 */
#include "engine/animation/Animator.h"

#include <unordered_map>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Rig.h"

namespace vm {
namespace {

/// Reads the argument of an event, which can only be plain text or a number.
class ArgumentReader : public Reader {
    Object* Resolve(const Value& name, const std::type_info&, bool (*)(Object&)) override { Refuse(name); }
    std::string ResolveLater(const Value& name, const std::type_info&, bool (*)(Object&)) override {
        Refuse(name);
    }
    std::vector<Object*> ResolveTargets(const Value& name) override { Refuse(name); }
    Color NamedColor(const std::string& name) override { Refuse(name); }
    void CheckTerm(const Value&) override {}
    void Report(const Value&, const std::string& problem) override { throw Error(problem); }

    // Being noreturn, it lets the overrides above end without returning a value.
    [[noreturn]] static void Refuse(const Value& name) { throw Error("An event cannot refer to {}", name); }
};

bool Holds(const AnimatorConditions::Test& test, float value) {
    using enum AnimatorConditions::Comparison;
    switch (test.Compare) {
        case Equal: return value == test.Operand;
        case NotEqual: return value != test.Operand;
        case Less: return value < test.Operand;
        case Greater: break;
    }
    return value > test.Operand;
}

/// Hashes names and views of them alike, so that a lookup makes no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

using NameNumbers = std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>>;

/// The numbers of all the parameter names that animators have been given, in order of first use. A name
/// keeps its number for good, also over a restart of the client: an animator may ask with the numbers it
/// holds until its end.
NameNumbers& Numbers() {
    static NameNumbers numbers;
    return numbers;
}

// The number is the size of the table before the name goes in, so numbers run 0, 1, 2 without
// gaps. This holds only as long as no name is erased.
std::uint32_t NumberOf(std::string_view name) {
    NameNumbers& numbers = Numbers();
    const auto found = numbers.find(name);
    if (found != numbers.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(numbers.size());
    numbers.emplace(name, number);
    return number;
}

}  // namespace

VM_DESCRIBE(Animator, Component) {
    VM_FIELDS(Controller, Clip, ClipOverrides, Speed, UseUnscaledTime);
    VM_ACTIONS(SetBool, SetFloat, SetTrigger, ResetTrigger, Play);
}

// The flag is stored as 1 or 0, so conditions compare switches and numbers alike.
void Animator::SetBool(const std::string& name, bool value) {
    SetFloat(name, value);
}

void Animator::SetFloat(const std::string& name, float value) {
    Set(name, {value});
}

// IsTrigger lets a taken transition that tests the parameter clear it again. A plain SetFloat to 1
// would stay.
void Animator::SetTrigger(const std::string& name) {
    Set(name, {.Value = 1, .IsTrigger = true});
}

void Animator::ResetTrigger(const std::string& name) {
    // For an unknown name PlaceOf returns the size of `names`, which is also that of `values`, so
    // the comparison covers a missing name.
    if (const std::size_t place = PlaceOf(name); place < values.size()) values[place].reset();
    settledIn = nullptr;
}

float Animator::GetFloat(std::string_view name) const {
    const std::size_t place = PlaceOf(name);
    return place < values.size() ? values[place].value_or(Parameter()).Value : 0;
}

void Animator::SetController(const Asset<AnimatorController>& controller) {
    if (std::exchange(Controller, controller) != controller) Restart();
}

// A name that matches no state is ignored. A state that is already playing begins anew.
void Animator::Play(const std::string& stateName) {
    const AnimatorState* state = Controller ? Controller->FindState(stateName) : soleState.Get();
    if (state && state->Name == stateName) CrossFade(*state, 0);
}

// `rig` is emptied before Release runs. The next Pose makes a new one once there is a clip to
// play.
void Animator::Rebind() {
    if (const Ptr<Rig> old = std::exchange(rig, nullptr)) old->Release();
}

std::string Animator::CurrentStateName() const {
    return current.State ? current.State->Name : "";
}

std::string Animator::NextStateName() const {
    return next.State ? next.State->Name : "";
}

// 1.5 means halfway through the second pass. Without a clip it counts seconds.
float Animator::Playback::Passes() const {
    return static_cast<float>(Time / (Clip ? Clip->Length : 1));
}

// An animator that was only frozen still has its playback and goes on from there.
void Animator::OnEnable() {
    if (!IsInitialized()) Restart();
}

void Animator::OnDisable() {
    // Disabling only the animator freezes it where it is.
    if (GetObject()->IsActiveInHierarchy()) return;
    // The values are emptied but keep their places, so the places that conditions use still hold
    // when the object comes back.
    for (std::optional<Parameter>& value : values) value.reset();
    settledIn = nullptr;
    current = next = {};
    Rebind();
}

void Animator::LateUpdate() {
    if (Controller && IsInitialized()) TakeDueTransition();
    // Asked again, because a hook run by the transition may have ended the playback.
    if (!IsInitialized()) return;

    // A negative Speed counts as 0, so clips do not run backwards.
    const float seconds = (UseUnscaledTime ? Time::UnscaledDelta() : Time::Delta()) * std::max(Speed, 0.f);
    Playback& leading = Leading();
    const double since = std::exchange(leading.Time, leading.Time + seconds * PaceOf(*leading.State));
    // A copy, because FinishFade may empty `next`, which `leading` can refer to. The hooks and
    // events below belong to the playback that this frame has advanced.
    const Playback played = leading;
    fadeElapsed += seconds;
    if (fadeElapsed >= fadeSeconds) FinishFade();

    Pose();
    Tell(played.State, &AnimatorStateBehaviour::OnStateUpdate);
    FireEvents(played, since);
}

// Playback is dropped without a fade, so the state that was left is not told OnStateExit. While
// the animator is inactive nothing starts here, and OnEnable does it later.
void Animator::Restart() {
    current = next = {};
    if (!IsActiveAndEnabled()) return;
    if (Controller && !Controller->States.empty()) {
        CrossFade(Controller->States.front(), 0);
    } else if (Clip) {
        // Kept as a member, because a playback holds just a pointer to its state.
        if (!soleState) soleState = New<AnimatorState>();
        *soleState = {.Name = Clip->Name(), .Clip = Clip};
        CrossFade(*soleState, 0);
    }
}

Animator::Playback Animator::Begin(const AnimatorState& state) const {
    const auto overridden = ClipOverrides.find(state.Name);
    return {&state, overridden == ClipOverrides.end() ? state.Clip : overridden->second};
}

void Animator::TakeDueTransition() {
    const AnimatorState& state = *Leading().State;
    // Most frames change no parameter, and then only the transitions that wait for time can have become due.
    const bool isSettled = settledIn == &state && boundTo == Controller;
    const auto mayBeDue = [&](const AnimatorTransition& transition) {
        return (!isSettled || transition.ExitTime) && IsDue(transition);
    };
    // Triggers are cleared before the new state is entered, so one trigger causes one transition,
    // and a trigger that a hook sets during the change is kept.
    const auto take = [this](const AnimatorTransition& transition) {
        settledIn = nullptr;
        for (const AnimatorConditions::Test& test : transition.When.Tests) {
            std::optional<Parameter>& parameter = Bound(test.Place);
            if (parameter && parameter->IsTrigger) parameter.reset();
        }
        if (const AnimatorState* target = Controller->FindState(transition.To))
            CrossFade(*target, transition.Fade);
    };
    for (const AnimatorTransition& transition : Controller->AnyState) {
        // Transitions from any state come before the state's own. One that leads back into the
        // present state needs a set trigger among its tests. Otherwise a condition that stays
        // true, such as a speed above 1, would start the state again every frame.
        if (mayBeDue(transition) && (transition.To != state.Name || TestsTrigger(transition)))
            return take(transition);
    }
    for (const AnimatorTransition& transition : state.Transitions) {
        if (mayBeDue(transition)) return take(transition);
    }
    // Reached only when nothing was due. Until a parameter changes, the next frames test just the
    // transitions with an exit time.
    settledIn = &state;
}

// All conditions must hold, and a transition without any is due at once or at its exit time. An
// ExitTime of 0.5 on a clip of 2 s is reached after 1 s of playback.
bool Animator::IsDue(const AnimatorTransition& transition) {
    if (transition.ExitTime && Leading().Passes() < *transition.ExitTime) return false;
    for (const AnimatorConditions::Test& test : transition.When.Tests) {
        if (!Holds(test, Bound(test.Place).value_or(Parameter()).Value)) return false;
    }
    return true;
}

bool Animator::TestsTrigger(const AnimatorTransition& transition) {
    return std::ranges::any_of(transition.When.Tests, [this](const AnimatorConditions::Test& test) {
        const std::optional<Parameter>& parameter = Bound(test.Place);
        return parameter && parameter->IsTrigger;
    });
}

// The places are renewed before one is used, since they differ between controllers. The reference
// lasts until a parameter is added.
std::optional<Animator::Parameter>& Animator::Bound(int place) {
    if (boundTo != Controller) PlaceParameters();
    return values[place];
}

// The controller's parameters come first, in its own order, and names it lacks follow. If "jump"
// was set early and lies at 0, and the controller lists "speed" and "jump", its value moves to 1.
// Both vectors are emptied first so that places start at 0 again.
void Animator::PlaceParameters() {
    boundTo = Controller;
    const std::vector<std::optional<Parameter>> held = std::exchange(values, {});
    const std::vector<std::uint32_t> heldNames = std::exchange(names, {});
    for (const std::string& name : Controller->Parameters) ValueOf(NumberOf(name));
    for (std::size_t place = 0; place < heldNames.size(); ++place) ValueOf(heldNames[place]) = held[place];
}

void Animator::Set(const std::string& name, Parameter parameter) {
    std::optional<Parameter>& value = ValueOf(NumberOf(name));
    // Setting the same value again leaves the state settled, so calling this every frame costs no
    // new test of all transitions.
    if (value != parameter) settledIn = nullptr;
    value = parameter;
}

std::size_t Animator::PlaceOf(std::string_view name) const {
    const NameNumbers& numbers = Numbers();
    const auto found = numbers.find(name);
    return found == numbers.end() ? names.size() : PlaceOfNumber(found->second);
}

std::size_t Animator::PlaceOfNumber(std::uint32_t number) const {
    return std::ranges::find(names, number) - names.begin();
}

// `names` and `values` grow together here, which keeps their places equal.
std::optional<Animator::Parameter>& Animator::ValueOf(std::uint32_t number) {
    const std::size_t place = PlaceOfNumber(number);
    if (place == names.size()) {
        names.push_back(number);
        values.emplace_back();
    }
    return values[place];
}

// A fade still under way is finished first, so at most two states are in play. Without a fade, the
// old state hears OnStateExit before the new one hears OnStateEnter. With one, the exit follows
// when the fade ends.
void Animator::CrossFade(const AnimatorState& state, float seconds) {
    FinishFade();
    next = Begin(state);
    fadeElapsed = 0;
    fadeSeconds = seconds;
    if (rig) rig->BeginFade();
    if (seconds <= 0) FinishFade();
    Tell(&state, &AnimatorStateBehaviour::OnStateEnter);
}

// A speed parameter that was never set counts as 1 and leaves the state's own speed. Speed 2 with
// a parameter of 0.5 gives 1, and a negative product gives 0.
float Animator::PaceOf(const AnimatorState& state) {
    const float factor = state.SpeedPlace < 0 ? 1 : Bound(state.SpeedPlace).value_or(Parameter{1}).Value;
    return std::max(state.Speed * factor, 0.f);
}

void Animator::Tell(const AnimatorState* state, void (AnimatorStateBehaviour::*hook)(Animator&) const) {
    if (!state) return;
    for (const Ptr<AnimatorStateBehaviour>& behaviour : state->Behaviours) ((*behaviour).*hook)(*this);
}

void Animator::FinishFade() {
    if (!next.State) return;
    // Both playbacks are in place before the hook runs, so it already finds the new state as the
    // current one.
    const Playback left = std::exchange(current, std::exchange(next, {}));
    Tell(left.State, &AnimatorStateBehaviour::OnStateExit);
}

void Animator::Pose() {
    if (!IsInitialized()) return;
    const Playback playback = Leading();
    // Until a clip plays there is nothing to move or to put back, and most animators of a crowd's pawns
    // never play one.
    if (!rig && !playback.Clip) return;
    if (!rig) rig = New<Rig>(GetObject());
    const bool loops = playback.Clip && playback.Clip->Loop;
    // Only the posed time wraps: 5 s into a loop of 2 s poses at 1 s. The playback's own time
    // keeps growing, since exit times and events count passes by it.
    const double time = loops ? std::fmod(playback.Time, playback.Clip->Length) : playback.Time;
    // Switching a bone on runs hooks, which may drop the rig.
    Ptr<Rig>(rig)->Pose(playback.Clip, static_cast<float>(time), next.State ? fadeElapsed / fadeSeconds : 1);
}

void Animator::FireEvents(const Playback& played, double since) {
    if (!played.Clip || played.Clip->Events.empty()) return;
    const AnimationClip& clip = *played.Clip;
    const double lastPass = clip.Loop ? std::floor(played.Time / clip.Length) : 0;
    // After a long frame, the passes that were skipped whole stay silent.
    for (double pass = std::max(lastPass - 1, 0.0); pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : clip.Events) {
            const double time = pass * clip.Length + event.Time;
            // The start of the span counts and its end does not, so an event on the border of two
            // frames fires once. In a loop of 1 s with an event at 0.1, a frame from 0.9 to 1.2
            // tries 0.1 and 1.1 and fires the second. Activity is asked for each event, as an
            // earlier one may have switched the animator off.
            if (time >= since && time < played.Time && IsActiveAndEnabled()) Dispatch(event);
        }
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    EventFired.Invoke(event);
    const List arguments = event.Argument.empty() ? List() : List{Value(event.Argument)};
    ArgumentReader reader;
    // Loops over a copy of the list, because an action may add or remove components.
    for (const Ptr<Component>& component : std::vector(GetObject()->Components())) {
        Component& receiver = *component;
        const TypeInfo* type = TypeInfo::Find(typeid(receiver));
        // The number of arguments is part of the search, so an event without text finds only an
        // action that can be called with none. Components without a match are passed over
        // silently.
        const ActionInfo* action = type ? type->FindAction(event.FunctionName, arguments.Count()) : nullptr;
        if (action) action->Bind(arguments, reader)->Invoke(receiver);
    }
}

}  // namespace vm
