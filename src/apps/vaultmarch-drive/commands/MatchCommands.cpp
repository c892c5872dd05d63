// Playing a match.
#include "apps/vaultmarch-drive/Autopilot.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"

namespace vm {
namespace {

constexpr double kLongestMatchSeconds = 420;
/// Looking for the targets costs more than a frame of the match, and a few looks a second are enough.
constexpr int kFramesBetweenLooks = 6;

/// False if it is still not done after the limit.
bool PlayUntil(Driver& driver, bool isRaider, const std::function<bool()>& isDone, double limitSeconds) {
    Autopilot autopilot(isRaider);
    int frame = 0;
    return driver.RunUntil(
        [&] {
            if (frame++ % kFramesBetweenLooks == 0 && isDone()) return true;
            autopilot.Play();
            return false;
        },
        limitSeconds);
}

void Autoplay(Driver& driver, Arguments& arguments) {
    const bool isRaider = arguments.TakeKeyword("raiding");
    if (!arguments.TakeKeyword("until")) {
        PlayUntil(
            driver, isRaider, [] { return false; },
            arguments.TakeNumber("seconds, or \"until\" and a target"));
        return;
    }
    const double limit = arguments.TakeOption("within", kLongestMatchSeconds);
    const std::vector<Word> targets = arguments.TakeAll("a text or an object");
    if (!PlayUntil(driver, isRaider, [&] { return IsAnyShown(targets); }, limit)) {
        throw Error("not shown within {} s", limit);
    }
}

const bool kRegistered = RegisterCommands({{"autoplay", &Autoplay}});

}  // namespace
}  // namespace vm
