/*
 * Gathers facts about the machine from system calls, /proc, SDL and OpenGL into one record.
 * Collect starts from the record's defaults and its helpers fill in their parts, so a graphics or
 * screen query that fails leaves its defaults standing. Both of those look at the GL context that
 * is current on the calling thread, so Collect has to run on the thread that holds it.
 */
#include "engine/device/SystemInfo.h"

#include <fstream>
#include <thread>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vm {
namespace {

constexpr int kBytesPerMegabyte = 1024 * 1024;
/// What a device with OpenGL ES 3.0 offers, in the store's terms.
constexpr int kShaderLevelOfGles3 = 35;

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null without a current context, and a std::string must not be made from
    // null.
    return text ? text : "";
}

std::string ProcessorModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // On many systems the line is repeated for each logical processor, and the first is
        // enough. "model name : Fast CPU" gives "Fast CPU".
        if (!line.starts_with("model name")) continue;
        const std::size_t colon = line.find(':');
        return colon == line.npos ? "" : line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return "";
}

void ReadBattery(SystemInfo& info) {
    int percent = -1;
    switch (SDL_GetPowerInfo(nullptr, &percent)) {
        case SDL_POWERSTATE_ON_BATTERY: info.BatteryStatus = "Discharging"; break;
        case SDL_POWERSTATE_CHARGING: info.BatteryStatus = "Charging"; break;
        case SDL_POWERSTATE_CHARGED: info.BatteryStatus = "Full"; break;
        case SDL_POWERSTATE_NO_BATTERY: info.BatteryStatus = "NotCharging"; break;
        default: info.BatteryStatus = "Unknown"; break;
    }
    // A percent still below zero means that SDL cannot tell the charge. 85 becomes 0.85.
    info.BatteryLevel = percent < 0 ? -1 : static_cast<float>(percent) / 100;
}

void ReadGraphics(SystemInfo& info) {
    info.GraphicsDeviceName = GlText(GL_RENDERER);
    // An empty name means there is no context to ask, so the remaining fields keep their defaults.
    if (info.GraphicsDeviceName.empty()) return;
    info.GraphicsDeviceVersion = GlText(GL_VERSION);
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    info.MaxTextureSize = maxTexture;
    info.ShaderLevel = kShaderLevelOfGles3;
    info.Supports3DTextures = true;
    info.SupportsShadows = true;
}

void ReadScreen(SystemInfo& info) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    // This size is in pixels, which on a dense display differs from the window's own units.
    SDL_GL_GetDrawableSize(window, &info.ScreenWidth, &info.ScreenHeight);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0)
        info.ScreenDpi = dpi;
}

}  // namespace

SystemInfo SystemInfo::Collect() {
    SystemInfo info;
    utsname system{};
    if (uname(&system) == 0) {
        info.Platform = system.sysname;
        info.Model = system.machine;
        info.OperatingSystem = std::string(system.sysname) + " " + system.release;
    }
    const char* language = std::getenv("LANG");  // NOLINT(concurrency-mt-unsafe): read on the main thread.
    info.SystemLanguage = language ? language : "";
    info.DeviceType = "Desktop";
    // The product is taken in double because a count of bytes soon exceeds an int. 4194304 pages
    // of 4096 bytes give 16384 megabytes.
    info.SystemMemoryMegabytes =
        static_cast<int>(static_cast<double>(sysconf(_SC_PHYS_PAGES)) *
                         static_cast<double>(sysconf(_SC_PAGE_SIZE)) / kBytesPerMegabyte);
    info.ProcessorCount = static_cast<int>(std::thread::hardware_concurrency());
    info.ProcessorType = ProcessorModel();
    ReadBattery(info);
    ReadGraphics(info);
    ReadScreen(info);
    return info;
}

}  // namespace vm
