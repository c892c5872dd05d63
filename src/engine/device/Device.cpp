/*
 * Keeps what the game has asked of the machine in one Requests record and passes it on to the
 * Desktop where there is one. The record is written either way, so clipboard text, opened
 * addresses and haptics can be read back without a window. On the virtual clock, country and new
 * identifiers come from repeatable sources instead of the system.
 */
#include "engine/device/Device.h"

#include <random>

#include <SDL.h>

#include "core/ProcessState.h"
#include "core/Random.h"
#include "core/Text.h"
#include "engine/device/Profile.h"

namespace vm {

VM_ENUM(HapticType, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact);

namespace {

constexpr char kIdentifierFile[] = "device-id";
constexpr size_t kHapticsKept = 64;

/// What the game has asked of the device and the program.
struct Requests {
    std::string Clipboard;
    bool IsQuitting = false;
    int TargetFrameRate = 60;
    int QualityLevel = 4;
    int SleepTimeout = Screen::SystemSetting;
    std::vector<std::string> OpenedUrls;
    std::string AbsoluteUrl;
    Signal<std::string> DeepLinkActivated;
    std::vector<HapticType> Haptics;
};

ProcessState<Requests> requests;

/// The country of the user's first choice of language.
std::string PreferredCountry() {
    std::string country = "US";
    if (Time::IsVirtual()) return country;
    SDL_Locale* preferred = SDL_GetPreferredLocales();
    // SDL ends its list with an entry that has no language, and a locale may name no country; both
    // leave "US".
    if (preferred && preferred->language && preferred->country) country = preferred->country;
    SDL_free(preferred);
    return country;
}

// Four draws of eight hex digits make 32. On the virtual clock they come from the shared
// generator, so making an identifier advances it for its other users.
std::string NewIdentifier() {
    std::random_device entropy;
    const auto draw = [&] {
        return Time::IsVirtual() ? static_cast<std::uint32_t>(Random::Shared().Next()) : entropy();
    };
    std::string identifier;
    while (identifier.size() < 32) identifier += fmt::format("{:08x}", draw());
    return identifier;
}

/// Without one the opener would take the text for a file or an option.
bool StartsWithScheme(std::string_view url) {
    const size_t end = url.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.");
    return end != url.npos && url[end] == ':' && std::isalpha(static_cast<unsigned char>(url[0]));
}

}  // namespace

std::string Device::UniqueIdentifier() {
    // A blank file counts as a missing one, and a new identifier is written over it.
    std::string identifier = Text::Trim(Profile::ReadFile(kIdentifierFile).value_or(""));
    if (identifier.empty()) {
        identifier = NewIdentifier();
        Profile::WriteFile(kIdentifierFile, identifier);
    }
    return identifier;
}

std::string Device::CountryCode() {
    return PreferredCountry();
}

std::string Device::Clipboard() {
    return Desktop::inst ? Desktop::inst->Clipboard() : requests->Clipboard;
}

void Device::SetClipboard(const std::string& text) {
    // Kept here even with a desktop, though Clipboard then reads the desktop's own.
    requests->Clipboard = text;
    if (Desktop::inst) Desktop::inst->SetClipboard(text);
}

int Screen::SleepTimeout() {
    return requests->SleepTimeout;
}

void Screen::SetSleepTimeout(int timeout) {
    // Only NeverSleep holds the screen saver off. A number of seconds is remembered but not passed
    // to SDL, which goes back to allowing the screen saver.
    requests->SleepTimeout = timeout;
    // Does nothing without a window.
    timeout == NeverSleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

std::string Application::Version() {
    return VM_VERSION;
}

void Application::Quit() {
    requests->IsQuitting = true;
}

bool Application::IsQuitting() {
    return requests->IsQuitting;
}

int Application::TargetFrameRate() {
    return requests->TargetFrameRate;
}

// Zero and negative rates become 1.
void Application::SetTargetFrameRate(int framesPerSecond) {
    requests->TargetFrameRate = std::max(framesPerSecond, 1);
}

int Application::QualityLevel() {
    return requests->QualityLevel;
}

void Application::SetQualityLevel(int level) {
    requests->QualityLevel = std::clamp(level, 0, 5);
}

bool Application::OpenUrl(const std::string& url) {
    if (!StartsWithScheme(url)) {
        Log::Warning("Not opening \"{}\": it is no address", url);
        return false;
    }
    // Recorded before the desktop is asked, so an address is listed even when the result is false.
    // One without a scheme is not listed.
    requests->OpenedUrls.push_back(url);
    return Desktop::inst && Desktop::inst->OpenUrl(url);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return requests->OpenedUrls;
}

const std::string& Application::AbsoluteUrl() {
    return requests->AbsoluteUrl;
}

Signal<std::string>& Application::DeepLinkActivated() {
    return requests->DeepLinkActivated;
}

void Application::ActivateDeepLink(const std::string& url) {
    // Set before the signal, so that listeners who read AbsoluteUrl find the new link.
    requests->AbsoluteUrl = url;
    Log::Guard("Opening a deep link", [&] { requests->DeepLinkActivated.Invoke(url); });
}

void Haptics::Play(HapticType type) {
    std::vector<HapticType>& played = requests->Haptics;
    // The oldest makes room, so the list never grows beyond 64.
    if (played.size() == kHapticsKept) played.erase(played.begin());
    played.push_back(type);
    if (Desktop::inst) Desktop::inst->Rumble(type);
}

const std::vector<HapticType>& Haptics::Played() {
    return requests->Haptics;
}

}  // namespace vm
