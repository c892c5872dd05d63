// What the rewarded-video service does next.
#include "apps/vaultmarch-drive/Driver.h"
#include "online/RewardedVideos.h"

namespace vm {
namespace {

// The first word picks the setting, and just "fail-show" and "country" read another after it. An
// unknown word throws, so that a misspelt setting does not pass unnoticed.
void Ads(Driver& driver, Arguments& arguments) {
    const std::string what = arguments.Take("fail-load, fail-show, close-early or country").Text;
    if (what == "fail-load") {
        RewardedVideos::FailNextLoad();
    } else if (what == "fail-show") {
        RewardedVideos::FailNextShow(static_cast<int>(arguments.TakeNumber("an error code")));
    } else if (what == "close-early") {
        RewardedVideos::CloseNextEarly();
    } else if (what == "country") {
        RewardedVideos::SetCountry(arguments.Take("a country code").Text);
    } else {
        throw Error("the rewarded-video service has no setting {}", what);
    }
}

// Nothing reads this; it exists so that its initializer registers the command.
const bool kRegistered = RegisterCommands({{"ads", &Ads}});

}  // namespace
}  // namespace vm
