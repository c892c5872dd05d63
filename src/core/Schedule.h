// Work to be done later. Nothing here runs inside the call that asks for it, and what the work throws is
// logged. All of it is process state.
#pragma once

#include "core/Callback.h"

namespace vm {

/// The main thread's queue. Only the main thread uses it: sockets and devices are polled, never call in.
namespace MainThread {

/// Runs in posting order, later in this frame or early in the next.
void Post(Action action);
/// Runs what was posted, and what that posts in turn.
void Drain();

}  // namespace MainThread

/// Delays in seconds. A zero delay means the next frame; actions that fall due together keep their order.
namespace Timers {

void After(double delay, Action action);
void AfterUnscaled(double delay, Action action);
void NextFrame(Action action);
void RunDue();

}  // namespace Timers
}  // namespace vm
