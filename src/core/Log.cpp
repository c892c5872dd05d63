/*
 * Sends each line to a single spdlog logger, made on first use, and then to the listeners of
 * MessageLogged. The console sink stays first and the file second, an order that SetConsoleLevel
 * and OpenFile rely on.
 */
#include "core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace vm {
namespace {

constexpr std::size_t kFileLimitBytes = 2 << 20;
constexpr std::size_t kOlderFilesKept = 1;

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    // Indexed by the enumerator's value, so the order must follow LogLevel: Warning is 2 and gives
    // warn.
    constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::info,
                                                     spdlog::level::warn, spdlog::level::err};
    return kLevels[static_cast<int>(level)];
}

/// Its first sink is the console and its second, if any, the file.
spdlog::logger& Logger() {
    static spdlog::logger logger = [] {
        spdlog::logger made("vaultmarch", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        made.set_pattern("%^[%l]%$ %v");
        made.set_level(spdlog::level::debug);
        made.flush_on(spdlog::level::info);
        // Only the console is held to warnings; the logger itself lets debug lines through for the
        // file.
        made.sinks().front()->set_level(spdlog::level::warn);
        return made;
    }();
    return logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Logger().log(ToSpdlog(level), spdlog::string_view_t(message.data(), message.size()));

    // What a listener logs is written, but not heard again.
    static bool isTelling = false;
    if (std::exchange(isTelling, true)) return;
    // Guard stops a listener's std::exception, so the flag is still cleared below. The error it
    // logs arrives while the flag is set, and so is written without calling the listeners again.
    Guard("A log listener failed", [&] { MessageLogged().Invoke(level, message); });
    isTelling = false;
}

void Log::SetConsoleLevel(LogLevel level) {
    Logger().sinks().front()->set_level(ToSpdlog(level));
}

void Log::OpenFile(const std::string& path) {
    // Drops a file opened earlier, so a second call replaces it.
    Logger().sinks().resize(1);
    auto file =
        std::make_shared<spdlog::sinks::rotating_file_sink_st>(path, kFileLimitBytes, kOlderFilesKept);
    file->set_pattern("%Y-%m-%d %T.%e [%l] %v");
    Logger().sinks().push_back(std::move(file));
}

Signal<LogLevel, std::string_view>& Log::MessageLogged() {
    static Signal<LogLevel, std::string_view> signal;
    return signal;
}

}  // namespace vm
