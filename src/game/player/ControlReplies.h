// What the backend may put into any reply to take the game over, or to show something on the side.
#pragma once

#include "core/Value.h"

namespace vm::ControlReplies {

/// Leaves through the shell's exit for "update", "maintenance", "reload" or "error", the first that is there.
/// False when none is. `context` names the request in the log.
bool HandleExit(const Dict& reply, std::string_view context);
bool HandleForceRestart(const Dict& reply, std::string_view context);
/// Shows the reply's "popup", if it has one.
void ShowPopup(const Dict& reply);
/// The catastrophic exit, with the generic text and a code.
void FailWithCode(std::string_view code);

}  // namespace vm::ControlReplies
