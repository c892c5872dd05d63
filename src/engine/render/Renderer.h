#pragma once

#include <filesystem>
#include <memory>

namespace vm {

class DrawList;
struct Bitmap;

/// Draws frames with OpenGL ES 3.0. It is made, used and destroyed while one context is current; there is one
/// at a time, and it may outlast a process-state reset.
class Renderer {
public:
    /// Throws when a font is missing or the context cannot run the shaders.
    Renderer();
    ~Renderer();

    /// Draws the cameras that are on the screen and then the list, into the window's back buffer, which has
    /// the size of the Screen.
    void Render(const DrawList& overlay);
    /// The frame just rendered. Both come before the buffers are swapped.
    Bitmap ReadFrame() const;
    /// Throws when the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& file) const;
    /// Of the last frame.
    int DrawCallCount() const;

private:
    struct Passes;

    std::unique_ptr<Passes> passes;
};

}  // namespace vm
