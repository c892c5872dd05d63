#pragma once

struct SDL_Window;

namespace vm {

/// Something to draw on, with an OpenGL ES 3.0 context that is current for as long as it lives, on the thread
/// that opened it or on the one that took it over.
class GlSurface {
public:
    /// An offscreen one needs no display.
    enum class Kind { Window, Offscreen };

    /// Throws a message for the player when there is no display or no GL.
    GlSurface(Kind kind, int width, int height);
    GlSurface(const GlSurface&) = delete;
    ~GlSurface();

    SDL_Window* Handle() const { return window; }
    /// A context is current on one thread at a time: the thread that opened it lets it go before another
    /// takes it.
    void LetGo();
    void TakeOver();

private:
    bool TryOpen(int width, int height, int sampleCount);
    void Close();
    void Release();

    SDL_Window* window = nullptr;
    void* context = nullptr;
};

}  // namespace vm
