#pragma once

#include "core/Value.h"
#include "online/Online.h"

/// The backend's commands.
namespace vm::Functions {

/// Sent once and never repeated. Fails with OnlineError, whose text holds "Internet connection appears to be
/// offline" when the backend could not be reached or the connection was lost.
Task<Value> Call(const std::string& name, const Dict& request);

}  // namespace vm::Functions
