#include "engine/device/GlSurface.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include "core/Text.h"

namespace {
bool hasLoadedDrivers = false;
}

/// Asked by the leak checker at exit. Graphics drivers leak, and by then are unloaded and cannot be named.
extern "C" int __lsan_is_turned_off() {  // NOLINT(bugprone-reserved-identifier): the checker's own name.
    return hasLoadedDrivers;
}

namespace vm {
namespace {

constexpr int kSampleCount = 4;

bool IsSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return !name || Text::Contains(name, "llvmpipe") || Text::Contains(name, "softpipe");
}

/// With no display to be found, SDL falls back on a driver that shows nothing.
bool FellBackOnNoDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

void StartVideo(GlSurface::Kind kind) {
    const bool isOffscreen = kind == GlSurface::Kind::Offscreen;
    if (isOffscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody reads its events, so an interrupt must not become one.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || FellBackOnNoDisplay()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error(
            "There is no display to open a window on. Start the game from a desktop, or play it without "
            "one through vaultmarch-drive.");
    }
}

}  // namespace

GlSurface::GlSurface(Kind kind, int width, int height) {
    hasLoadedDrivers = true;
    StartVideo(kind);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Smooth edges cost a graphics card nothing, but a software renderer cannot afford them. Which of the two
    // draws is known only once a context is open, and the software renderer keeps part of what a closed one
    // took, so the plain surface comes first.
    bool isOpen = TryOpen(width, height, 0);
    if (isOpen && kind == Kind::Window && !IsSoftwareRenderer()) {
        isOpen = TryOpen(width, height, kSampleCount) || TryOpen(width, height, 0);
    }
    if (!isOpen) {
        const std::string reason = SDL_GetError();
        Release();
        throw Error("The graphics driver offers no OpenGL ES 3.0 ({}).", reason);
    }
    SDL_ShowWindow(window);
}

bool GlSurface::TryOpen(int width, int height, int sampleCount) {
    Close();
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, sampleCount > 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, sampleCount);
    window = SDL_CreateWindow(
        "Vaultmarch", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

void GlSurface::LetGo() {
    SDL_GL_MakeCurrent(window, nullptr);
}

void GlSurface::TakeOver() {
    if (SDL_GL_MakeCurrent(window, context) != 0)
        throw Error("The graphics driver cannot hand the window over ({}).", SDL_GetError());
}

GlSurface::~GlSurface() {
    Release();
}

void GlSurface::Close() {
    if (context) SDL_GL_DeleteContext(std::exchange(context, nullptr));
    if (window) SDL_DestroyWindow(std::exchange(window, nullptr));
}

void GlSurface::Release() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace vm
