// Time reaches the game only through here, so that a run on the virtual clock repeats exactly.
#pragma once

#include <compare>
#include <cstdint>

namespace vm {

/// An instant in UTC. Spans of time are plain seconds.
struct DateTime {
    std::int64_t UnixMilliseconds = 0;

    static DateTime FromUnixSeconds(double seconds);
    /// Documents count in seconds below 10,000,000,000 and in milliseconds from there on.
    static DateTime FromDocumentTime(std::int64_t count);
    double UnixSeconds() const { return static_cast<double>(UnixMilliseconds) / 1000; }
    DateTime AddSeconds(double seconds) const;
    double SecondsSince(DateTime earlier) const { return UnixSeconds() - earlier.UnixSeconds(); }
    auto operator<=>(const DateTime&) const = default;
};

/// The clocks, in seconds. Game time stands still during a frame and starts anew with the client; the real
/// and calendar clocks run on.
namespace Time {

/// Game time, which follows the time scale.
double Now();
float Delta();
/// Delta averaged over the last frames, for displays that should not jitter.
float SmoothDelta();
double Unscaled();
float UnscaledDelta();
float Scale();
void SetScale(float scale);
std::int64_t FrameCount();

/// The length of a fixed step.
constexpr float kFixedDelta = 0.02f;

/// Since the program started. Never runs backwards.
double Real();
DateTime UtcNow();

/// Begins a frame that comes `seconds` after the last one. Only the frame loop calls it.
void BeginFrame(double seconds);
/// From now on the real and calendar clocks move only by AdvanceVirtualClock.
void UseVirtualClock(DateTime start);
void UseSystemClock();
bool IsVirtual();
/// Does nothing on the system clock.
void AdvanceVirtualClock(double seconds);

}  // namespace Time
}  // namespace vm
