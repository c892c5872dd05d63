/*
 * Runs the SDL window and turns what SDL reports into the game's own input. ReadEvents sets the
 * screen size, then offers each event to four readers, which pass over the types that are not
 * theirs. Keys, pointers, text and sticks go to Input, where they are queued until its next
 * BeginFrame, so ReadEvents has to come first for them to count in the same frame. Positions are
 * turned into pixels with the origin at the bottom left. The window also offers the clipboard,
 * links and controller rumble.
 */
#include "engine/device/Window.h"

#include <cstring>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

// The mouse's number as a pointer source. Input tells sources apart by number, and touches use
// SDL's finger ids.
constexpr std::int64_t kMouse = -1;
/// What a title bar takes of the display's height.
constexpr int kFrameHeight = 48;

// Scancodes name places on the keyboard, not letters, so W, A, S and D keep their shape on other
// layouts. Several codes may share one key, as both Shift keys do.
constexpr std::pair<int, Key> kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_LSHIFT, Key::Shift},
    {SDL_SCANCODE_RSHIFT, Key::Shift},
    {SDL_SCANCODE_LCTRL, Key::Control},
    {SDL_SCANCODE_RCTRL, Key::Control},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
};

constexpr std::pair<int, Key> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Key::PadSouth},
    {SDL_CONTROLLER_BUTTON_B, Key::PadEast},
    {SDL_CONTROLLER_BUTTON_X, Key::PadWest},
    {SDL_CONTROLLER_BUTTON_Y, Key::PadNorth},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
};

// A code without an entry injects nothing, so unmapped keys and buttons are dropped here.
void InjectMapped(std::span<const std::pair<int, Key>> keys, int code, bool isDown) {
    for (const auto& [mappedCode, key] : keys) {
        if (mappedCode == code) Input::InjectKey(key, isDown);
    }
}

// SDL gives a finger's place as a fraction of the window, counted from the top. On a screen of
// 1920 by 1080, (0.25, 0.25) becomes (480, 810).
Vec2 PositionOf(const SDL_TouchFingerEvent& finger) {
    return Vec2(finger.x, 1 - finger.y) * Screen::Size();
}

}  // namespace

Window::Window(glm::ivec2 size)
    : Window(std::make_unique<GlSurface>(GlSurface::Kind::Window, size.x, size.y)) {}

Window::Window(std::unique_ptr<GlSurface> openedSurface) : surface(std::move(openedSurface)) {
    surface->TakeOver();
    // Without this SDL would also report a touch as a mouse event, and one finger would reach
    // Input as two pointers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Waits for the display's refresh when swapping. The setting applies to the current GL
    // context, so the surface has to be taken over first.
    SDL_GL_SetSwapInterval(1);
    inst = this;
}

Window::~Window() {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Window::FitToDisplay() {
    SDL_Window* window = surface->Handle();
    SDL_Rect display;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
    int width, height;
    SDL_GetWindowSize(window, &width, &height);
    const int room = display.h - kFrameHeight;
    // Nothing to do if the window fits, and nothing sensible to do if the title bar leaves no
    // room.
    if (height <= room || room <= 0) return;
    // A window of 540 by 960 with a room of 720 becomes 405 by 720. Multiplying before dividing
    // keeps the integer result close to the true proportion.
    SDL_SetWindowSize(window, width * room / height, room);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::ReadEvents() {
    // Lets a pending resize take effect before the size is read, because the positions below are
    // scaled by Screen::Size().
    SDL_PumpEvents();
    int width, height;
    SDL_GL_GetDrawableSize(surface->Handle(), &width, &height);
    Screen::SetSize(width, height);

    for (SDL_Event event; SDL_PollEvent(&event);) {
        ReadWindowEvent(event);
        ReadPointerEvent(event);
        ReadKeyboardEvent(event);
        ReadControllerEvent(event);
    }
    // waitpid gives 0 while the process still runs. Any other result means that it was reaped or
    // cannot be waited for, so it leaves the list. Ended openers would otherwise stay as zombies.
    std::erase_if(openers, [](int process) { return waitpid(process, nullptr, WNOHANG) != 0; });
}

void Window::ReadWindowEvent(const SDL_Event& event) {
    if (event.type == SDL_QUIT) Application::Quit();
    if (event.type == SDL_APP_WILLENTERBACKGROUND) isHidden = true;
    if (event.type == SDL_APP_DIDENTERFOREGROUND) isHidden = false;
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: isHidden = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: isHidden = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Input::InjectFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::InjectFocus(false); break;
        default: break;
    }
}

void Window::ReadPointerEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return Input::InjectPointerMove(kMouse, ToScreen(event.motion.x, event.motion.y));
        case SDL_MOUSEWHEEL: return Input::InjectWheel({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_FINGERDOWN:
            return Input::InjectPointerDown(event.tfinger.fingerId, PositionOf(event.tfinger));
        case SDL_FINGERMOTION:
            return Input::InjectPointerMove(event.tfinger.fingerId, PositionOf(event.tfinger));
        case SDL_FINGERUP: return Input::InjectPointerUp(event.tfinger.fingerId, PositionOf(event.tfinger));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
            // The right button is a key to the game, while the left one is a pointer that can
            // press and drag like a finger.
            if (event.button.button == SDL_BUTTON_RIGHT) Input::InjectKey(Key::MouseRight, isDown);
            if (event.button.button != SDL_BUTTON_LEFT) return;
            const Vec2 position = ToScreen(event.button.x, event.button.y);
            return isDown ? Input::InjectPointerDown(kMouse, position)
                          : Input::InjectPointerUp(kMouse, position);
        }
        default: return;
    }
}

void Window::ReadKeyboardEvent(const SDL_Event& event) {
    // Typed characters arrive as events of their own, already shaped by the keyboard layout. The
    // key events below carry no text.
    if (event.type == SDL_TEXTINPUT) Input::InjectText(event.text.text);
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const bool isDown = event.type == SDL_KEYDOWN;
    const SDL_Keysym& key = event.key.keysym;
    // Goes by the letter instead of the place, so that paste follows the layout. The clipboard
    // then reaches Input like typed text.
    if (isDown && key.sym == SDLK_v && (key.mod & KMOD_CTRL)) return Input::InjectText(Clipboard());
    // Repeats of a key that is held down are passed on too. Input makes keystrokes of them but no
    // new presses.
    InjectMapped(kKeys, key.scancode, isDown);
}

void Window::ReadControllerEvent(const SDL_Event& event) {
    // Makes a key of an analogue trigger and injects only when it crosses the middle. The values
    // 0.3, 0.6, 0.8 and 0.4 give one press at 0.6 and one release at 0.4.
    const auto pullTrigger = [](bool& isPulled, Key key, float value) {
        if (isPulled != (value > 0.5f)) Input::InjectKey(key, !isPulled);
        isPulled = value > 0.5f;
    };
    switch (event.type) {
        // A controller sends its events only once it is opened. Here `which` is a device index,
        // while in the other controller events it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(event.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED:
            return SDL_GameControllerClose(SDL_GameControllerFromInstanceID(event.cdevice.which));
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons alone choose the controller that rumbles. Sticks and triggers leave the
            // choice as it was.
            controllerId = event.cbutton.which;
            return InjectMapped(kPadButtons, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        default: break;
    }
    if (event.type != SDL_CONTROLLERAXISMOTION) return;
    const float value = static_cast<float>(event.caxis.value) / SDL_JOYSTICK_AXIS_MAX;
    switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return Input::InjectPadAxis(PadAxis::LeftX, value);
        // SDL counts down as positive, the game counts up.
        case SDL_CONTROLLER_AXIS_LEFTY: return Input::InjectPadAxis(PadAxis::LeftY, -value);
        case SDL_CONTROLLER_AXIS_RIGHTX: return Input::InjectPadAxis(PadAxis::RightX, value);
        case SDL_CONTROLLER_AXIS_RIGHTY: return Input::InjectPadAxis(PadAxis::RightY, -value);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return pullTrigger(isTriggerPulled[0], Key::PadLeftTrigger, value);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return pullTrigger(isTriggerPulled[1], Key::PadRightTrigger, value);
        default: return;
    }
}

// In a window of 800 by 600 units with 1600 by 1200 pixels, (200, 150) becomes (400, 900).
Vec2 Window::ToScreen(int x, int y) const {
    // On a dense display the window's own units are larger than pixels.
    int width, height;
    SDL_GetWindowSize(surface->Handle(), &width, &height);
    return Vec2(x, height - y) * Screen::Size() / Vec2(width, height);
}

void Window::Present() {
    SDL_GL_SwapWindow(surface->Handle());
}

std::string Window::Clipboard() {
    // SDL allocated the text, so SDL_free has to release it.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
    return text ? text.get() : "";
}

void Window::SetClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

// The address is passed as a single argument without a shell, so characters such as & need no
// quoting. True means that the opener was started, not that it showed the page.
bool Window::OpenUrl(const std::string& url) {
    std::string opener = "xdg-open";
    std::string address = url;
    char* const arguments[] = {opener.data(), address.data(), nullptr};
    pid_t process = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (const int failure = posix_spawnp(&process, opener.c_str(), nullptr, nullptr, arguments, environ)) {
        Log::Warning("Cannot start {}: {}", opener, std::strerror(failure));
        return false;
    }
    openers.push_back(process);
    return true;
}

void Window::Rumble(HapticType type) {
    // Null while controllerId is still -1, and also after that controller was closed.
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(controllerId);
    if (!controller) return;
    const bool isLight = type == HapticType::Selection || type == HapticType::LightImpact;
    const bool isHeavy = type == HapticType::Failure || type == HapticType::HeavyImpact;
    // Strength is out of 0xffff and the last argument below is in milliseconds. A heavy impact
    // runs both motors at 0xd000 for 160, a light one at 0x3000 for 70.
    const Uint16 strength = isLight ? 0x3000 : isHeavy ? 0xd000 : 0x7000;
    SDL_GameControllerRumble(controller, strength, strength, isHeavy ? 160 : 70);
}

}  // namespace vm
