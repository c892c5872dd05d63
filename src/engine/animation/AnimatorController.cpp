/*
 * Turns authored data into a state machine that can be run by index instead of by name. Reading
 * goes in two passes: first each state and condition is parsed by itself, then OnRead works on the
 * whole, since a transition may name a state written further down. That second pass checks the
 * targets, fills in missing exit times and numbers the parameters that tests and speeds read.
 */
#include "engine/animation/AnimatorController.h"

#include "core/Text.h"
#include "engine/animation/AnimationClip.h"

namespace vm {

VM_DESCRIBE_RECORD(AnimatorTransition) {
    VM_REQUIRED(To);
    VM_FIELDS(When, ExitTime, Fade);
}

VM_DESCRIBE(AnimatorStateBehaviour, Object) {}

// Name is absent here because it comes from the key in the mapping, and SpeedPlace because
// PlaceParameters works it out.
VM_DESCRIBE_RECORD(AnimatorState) {
    VM_FIELDS(Clip, Speed, SpeedParameter, Transitions, Then, Behaviours);
}

VM_DESCRIBE(AnimatorController, Definition) {
    VM_REQUIRED(States);
    VM_FIELDS(AnyState);
}

namespace {

using Comparison = AnimatorConditions::Comparison;

// "c > 1" becomes c, Greater, 1. A bare "a" becomes a NotEqual 0 and "!b" becomes b Equal 0, so
// switches and numbers share one kind of test.
AnimatorConditions::Test ParseTest(const std::string& text) {
    constexpr std::pair<std::string_view, Comparison> kSigns[] = {{"==", Comparison::Equal},
                                                                  {"!=", Comparison::NotEqual},
                                                                  {"<", Comparison::Less},
                                                                  {">", Comparison::Greater}};
    for (const auto& [sign, comparison] : kSigns) {
        const size_t at = text.find(sign);
        if (at == text.npos) continue;
        const float operand = Value(Text::Trim(text.substr(at + sign.size()))).AsFloat();
        return {Text::Trim(text.substr(0, at)), comparison, operand};
    }
    if (text.starts_with('!')) return {Text::Trim(text.substr(1)), Comparison::Equal};
    return {text, Comparison::NotEqual};
}

}  // namespace

void AnimatorConditions::Read(const Value& authored, Reader& reader) {
    Tests.clear();
    for (const std::string& text : Text::Split(authored.AsString(), '&')) {
        const Test& test = Tests.emplace_back(ParseTest(Text::Trim(text)));
        // No operator but & is known. "a | b" holds no comparison sign, so it would otherwise pass
        // as one parameter of that odd name.
        if (test.Parameter.empty() || test.Parameter.find_first_of(" =!|") != std::string::npos) {
            throw Error("expected tests such as a & !b & c > 1, not {}", authored);
        }
    }
}

void AnimatorStates::Read(const Value& authored, Reader& reader) {
    clear();
    for (const auto& [name, fields] : authored.AsDict()) {
        AnimatorState& state = emplace_back(AnimatorState{.Name = name});
        Authored::Read(state, fields, reader);
        // Added behind the authored transitions, so those are tried first. It has neither tests
        // nor an exit time, which OnRead turns into an exit after one pass.
        if (!state.Then.empty()) state.Transitions.push_back({.To = state.Then});
    }
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    const auto found = std::ranges::find(States, name, &AnimatorState::Name);
    return found == States.end() ? nullptr : &*found;
}

// A clip that several states share is listed once for each of them.
std::vector<Asset<AnimationClip>> AnimatorController::AnimationClips() const {
    std::vector<Asset<AnimationClip>> clips;
    for (const AnimatorState& state : States) {
        if (state.Clip) clips.push_back(state.Clip);
    }
    return clips;
}

void AnimatorController::OnRead() {
    if (States.empty()) throw Error("expected at least one state");
    const auto complete = [this](AnimatorTransition& transition) {
        if (!FindState(transition.To)) throw Error("there is no state {} to go to", transition.To);
        // With neither tests nor a time, nothing would hold the transition back. One with tests
        // keeps its exit time empty and waits for the tests alone.
        if (transition.When.Tests.empty() && !transition.ExitTime) transition.ExitTime = 1;
    };
    std::ranges::for_each(AnyState, complete);
    for (AnimatorState& state : States) std::ranges::for_each(state.Transitions, complete);
    PlaceParameters();
}

int AnimatorController::PlaceOf(const std::string& parameter) {
    const auto found = std::ranges::find(Parameters, parameter);
    if (found != Parameters.end()) return static_cast<int>(found - Parameters.begin());
    Parameters.push_back(parameter);
    return static_cast<int>(Parameters.size()) - 1;
}

// Starts afresh, so places follow the order of first use: AnyState, then each state's transitions
// and its speed parameter. Tests changed later need this run again.
void AnimatorController::PlaceParameters() {
    Parameters.clear();
    const auto place = [this](AnimatorTransition& transition) {
        for (AnimatorConditions::Test& test : transition.When.Tests) test.Place = PlaceOf(test.Parameter);
    };
    std::ranges::for_each(AnyState, place);
    for (AnimatorState& state : States) {
        std::ranges::for_each(state.Transitions, place);
        if (!state.SpeedParameter.empty()) state.SpeedPlace = PlaceOf(state.SpeedParameter);
    }
}

}  // namespace vm
