/*
 * Runs routines as a chain of coroutine frames on one strand. Start gives the outermost frame to a
 * new strand, awaiting passes that strand on to the inner frame, and Return goes back up the chain
 * or ends it.
 */
#include "core/Routine.h"

#include "core/Log.h"

namespace vm {

void RoutineHandle::Stop() const {
    if (strand) strand->Stop();
}

Routine::~Routine() {
    if (frame) frame.destroy();
}

RoutineHandle Routine::Start(std::vector<RoutineHandle>& host) && {
    // Emptied here so that the destructor does not destroy a frame the strand has adopted.
    const Frame root = std::exchange(frame, nullptr);
    const Ptr<detail::Strand> strand = detail::Strand::Adopt(root);
    const RoutineHandle handle(strand);
    host.push_back(handle);
    // Must precede Resume: a routine awaited in the first stretch copies this pointer.
    root.promise().strand = strand.Get();
    strand->Resume(root);
    return handle;
}

Routine::Frame Routine::await_suspend(Frame caller) const {
    frame.promise().caller = caller;
    frame.promise().strand = caller.promise().strand;
    return frame;
}

void Routine::await_resume() const {
    if (frame.promise().failure) std::rethrow_exception(frame.promise().failure);
}

std::coroutine_handle<> Routine::Return::await_suspend(Frame frame) const noexcept {
    const Promise& promise = frame.promise();
    // A failure is not logged on this path, since await_resume throws it again in the caller. With
    // a stopped strand the caller stays suspended and the failure is logged below.
    if (promise.caller && promise.strand->IsAlive()) return promise.caller;
    if (promise.failure) Log::Error("A routine failed: {}", MessageOf(promise.failure));
    return std::noop_coroutine();
}

}  // namespace vm
