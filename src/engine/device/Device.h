// What the game knows of the machine and the running program, and what it can ask of them. Without a window
// nothing leaves the process: the clipboard, opened addresses and haptics stay where tests can read them.
#pragma once

#include <string>
#include <vector>

#include "core/Signal.h"

namespace vm {

namespace Device {

/// Made up at first use and kept in the profile.
std::string UniqueIdentifier();
/// Such as "US". On the virtual clock always that, so that runs repeat.
std::string CountryCode();

std::string Clipboard();
void SetClipboard(const std::string& text);

}  // namespace Device

namespace Application {

/// Such as "0.1.0".
std::string Version();
/// The program ends after this frame.
void Quit();
bool IsQuitting();

int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
/// From 0 to 5; 4 at the start.
int QualityLevel();
void SetQualityLevel(int level);

/// Hands an address that starts with a scheme to the system's opener. Anything else is logged and ignored.
/// False when nothing took the address: no scheme, no desktop, or an opener that could not be started.
bool OpenUrl(const std::string& url);
const std::vector<std::string>& OpenedUrls();

/// The link that the program was started with, or the last one activated since; else empty.
const std::string& AbsoluteUrl();
Signal<std::string>& DeepLinkActivated();
void ActivateDeepLink(const std::string& url);

}  // namespace Application

namespace Screen {

/// The screen never dims.
constexpr int NeverSleep = -1;
/// The system's own setting, as at the start.
constexpr int SystemSetting = -2;

/// Seconds without input before the screen dims, or one of the two above.
int SleepTimeout();
void SetSleepTimeout(int timeout);

}  // namespace Screen

/// The kinds of vibration.
enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

namespace Haptics {

/// Rumbles the controller, if there is one.
void Play(HapticType type);
/// The latest, oldest first.
const std::vector<HapticType>& Played();

}  // namespace Haptics

/// The desktop around the program, which the window provides.
class Desktop : public Object {
public:
    /// Unlike process state, it stays across a restart of the client.
    static inline Ref<Desktop> inst;

    virtual std::string Clipboard() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    /// False when the opener could not be started.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Rumble(HapticType type) = 0;
};

}  // namespace vm
