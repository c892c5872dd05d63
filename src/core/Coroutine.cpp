#include "core/Coroutine.h"

#include <map>

#include "core/ProcessState.h"
#include "core/Schedule.h"

namespace vm {
namespace detail {
namespace {

/// The unfinished strands, by identity.
ProcessState<std::map<std::uint64_t, Ptr<Strand>>> strands;

}  // namespace

Ptr<Strand> Strand::Adopt(std::coroutine_handle<> root) {
    Ptr<Strand> strand = New<Strand>(root);
    strands->emplace(strand->GetLifeline().Id(), strand);
    return strand;
}

Strand::~Strand() {
    CutLifeline();
    root.destroy();
}

void Strand::Resume(std::coroutine_handle<> frame) {
    isRunning = true;
    frame.resume();
    isRunning = false;
    if (isStopped || root.done()) End();
}

Action Strand::Resumer(std::coroutine_handle<> frame) {
    return {this, [this, frame] { Resume(frame); }};
}

void Strand::Stop() {
    isStopped = true;
    CutLifeline();
    if (!isRunning) End();
}

void Strand::End() {
    CutLifeline();
    // The frame goes only after the map is whole again: its locals may end other strands.
    const auto ended = strands->extract(GetLifeline().Id());
}

}  // namespace detail

detail::Wait NextFrame() {
    return {&Timers::After, 0};
}

detail::Wait Seconds(double seconds) {
    return {&Timers::After, seconds};
}

detail::Wait UnscaledSeconds(double seconds) {
    return {&Timers::AfterUnscaled, seconds};
}

}  // namespace vm
