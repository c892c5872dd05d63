/*
 * Keeps game time, which BeginFrame moves once a frame and the accessors only read, apart from
 * real and calendar time, which are read anew on each call. While a virtual clock is set, Real and
 * UtcNow both follow its elapsed seconds, so the two stay in step. Instants are whole
 * milliseconds, and conversions from seconds go through FromUnixSeconds, which clamps and rounds.
 */
#include "core/Time.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "core/ProcessState.h"

namespace vm {
namespace {

constexpr std::int64_t kFirstDocumentTimeInMilliseconds = 10'000'000'000;
/// Some 30,000 years: further than any date, and far from overflowing.
constexpr double kMaxSeconds = 1e12;
/// After a hitch, game time goes on as if the frame had taken this long.
constexpr double kMaxDelta = 1.0 / 3;
constexpr float kSmoothing = 0.2f;

struct GameClock {
    double now = 0;
    double unscaled = 0;
    float delta = 0;
    float smoothDelta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    std::int64_t frameCount = 0;
};

struct VirtualClock {
    DateTime start;
    double elapsed = 0;
};

ProcessState<GameClock> game;
std::optional<VirtualClock> virtualClock;
const auto kProgramStart = std::chrono::steady_clock::now();

}  // namespace

DateTime DateTime::FromUnixSeconds(double seconds) {
    // The clamp would let NaN through, and rounding it has no defined result, so it becomes the
    // epoch.
    if (std::isnan(seconds)) return {};
    return {std::llround(std::clamp(seconds, -kMaxSeconds, kMaxSeconds) * 1000)};
}

DateTime DateTime::FromDocumentTime(std::int64_t count) {
    const auto number = static_cast<double>(count);
    // 1,700,000,000 is taken as seconds, and 1,700,000,000,000 is divided down to the same
    // instant. Negative counts are taken as seconds.
    return FromUnixSeconds(count < kFirstDocumentTimeInMilliseconds ? number : number / 1000);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return FromUnixSeconds(UnixSeconds() + seconds);
}

namespace Time {

double Now() {
    return game->now;
}

float Delta() {
    return game->delta;
}

float SmoothDelta() {
    return game->smoothDelta;
}

double Unscaled() {
    return game->unscaled;
}

float UnscaledDelta() {
    return game->unscaledDelta;
}

float Scale() {
    return game->scale;
}

void SetScale(float scale) {
    // A negative or NaN scale becomes 0, which holds game time still.
    game->scale = std::max(0.f, scale);
}

std::int64_t FrameCount() {
    return game->frameCount;
}

double Real() {
    if (virtualClock) return virtualClock->elapsed;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

DateTime UtcNow() {
    if (virtualClock) return virtualClock->start.AddSeconds(virtualClock->elapsed);
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count()};
}

void BeginFrame(double seconds) {
    GameClock& clock = *game;
    // The cap comes before the scale: a frame of 2 s at scale 2 moves game time by 2/3 s, but
    // unscaled time by the full 2 s.
    const double scaled = std::min(seconds, kMaxDelta) * clock.scale;
    clock.unscaledDelta = static_cast<float>(seconds);
    clock.unscaled += seconds;
    clock.delta = static_cast<float>(scaled);
    clock.now += scaled;
    // The first frame has no average to build on and takes its delta whole, so the count may only
    // go up afterwards. Later frames move a fifth of the way: from 0.02 towards 0.03 gives 0.022.
    clock.smoothDelta = std::lerp(clock.smoothDelta, clock.delta, clock.frameCount == 0 ? 1 : kSmoothing);
    ++clock.frameCount;
}

void UseVirtualClock(DateTime start) {
    virtualClock = {start};
}

void UseSystemClock() {
    virtualClock.reset();
}

bool IsVirtual() {
    return virtualClock.has_value();
}

void AdvanceVirtualClock(double seconds) {
    if (virtualClock) virtualClock->elapsed += seconds;
}

}  // namespace Time
}  // namespace vm
