#pragma once

#include <array>
#include <memory>

#include "core/Math.h"
#include "engine/device/Device.h"
#include "engine/device/GlSurface.h"

union SDL_Event;

namespace vm {

/// The game's window, with the keyboard, mouse, touch screen and controller that belong to it.
class Window : public Desktop {
public:
    /// Throws a message for the player when there is no display or no GL.
    explicit Window(glm::ivec2 size);
    /// Takes over a surface that another thread opened and let go.
    explicit Window(std::unique_ptr<GlSurface> openedSurface);
    ~Window() override;

    /// Makes the window smaller, in proportion, if the display cannot hold it.
    void FitToDisplay();
    /// Hands what happened since the last call to Input, Screen and Application.
    void ReadEvents();
    /// Minimised or in the background. Losing the focus is neither.
    bool IsHidden() const { return isHidden; }
    void Present();

    std::string Clipboard() override;
    void SetClipboard(const std::string& text) override;
    bool OpenUrl(const std::string& url) override;
    void Rumble(HapticType type) override;

private:
    void ReadWindowEvent(const SDL_Event& event);
    void ReadPointerEvent(const SDL_Event& event);
    void ReadKeyboardEvent(const SDL_Event& event);
    void ReadControllerEvent(const SDL_Event& event);
    Vec2 ToScreen(int x, int y) const;

    std::unique_ptr<GlSurface> surface;
    /// The controller that was last used.
    int controllerId = -1;
    std::array<bool, 2> isTriggerPulled{};
    bool isHidden = false;
    /// The processes of the system's opener that have not ended yet.
    std::vector<int> openers;
};

}  // namespace vm
