#pragma once

#include <string_view>

#include "core/Error.h"
#include "core/Signal.h"

namespace vm {

enum class LogLevel { Debug, Info, Warning, Error };

/// The program's log: standard error and, once opened, a file. Main thread only. Never log a secret.
namespace Log {

void Write(LogLevel level, std::string_view message);
/// Lines below this level stay off standard error.
void SetConsoleLevel(LogLevel level);
void OpenFile(const std::string& path);
/// Hears every line. Listeners outlast a process-state reset for as long as their owners do.
Signal<LogLevel, std::string_view>& MessageLogged();

template <class... Args>
void Debug(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(LogLevel::Debug, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void Info(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void Warning(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void Error(fmt::format_string<const Args&...> format, const Args&... args) {
    Write(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

/// Runs `work`; what it throws is logged as an error after `context`, and goes no further.
template <class F>
void Guard(std::string_view context, F&& work) {
    try {
        work();
    } catch (const std::exception& failure) {
        Error("{}: {}", context, failure.what());
    }
}

}  // namespace Log
}  // namespace vm
