#include <chrono>
#include <future>
#include <random>
#include <thread>

#include <CLI/CLI.hpp>

#include "apps/common/Client.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundDevice.h"
#include "engine/device/DesktopNotifier.h"
#include "engine/device/Profile.h"
#include "engine/device/Window.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// What the command line says.
struct Options {
    ClientOptions Game;
    std::string Size;
    std::vector<std::filesystem::path> Mounts;
};

/// While the game starts up, the steps go a frame at a time, and waiting for the display between them would
/// make the start last as many displayed frames as it has steps. So this many frames are stepped for each one
/// drawn, and the screen still shows no more frames than the target rate.
constexpr int kStartUpFramesPerDrawn = 4;

/// Holds the frames to the target rate, where the display does not do so already.
class FramePacer {
public:
    /// Gives the seconds since the last frame began. `framesPerDrawn` frames come in the time of one drawn
    /// frame.
    double WaitForNextFrame(int framesPerDrawn) {
        const std::chrono::microseconds period(1'000'000 / (Application::TargetFrameRate() * framesPerDrawn));
        std::this_thread::sleep_until(due);
        const Clock::time_point now = Clock::now();
        // Counting from when the frame was due keeps oversleeping from adding up.
        due = std::max(due + period, now);
        return std::chrono::duration<double>(now - std::exchange(began, now)).count();
    }

    /// Of frames that come faster than the target rate: whether a whole period has gone since the last drawn
    /// frame began. Counts this one as drawn if so.
    bool TakeDrawnFrame() {
        const std::chrono::microseconds period(1'000'000 / Application::TargetFrameRate());
        if (began < lastDrawn + period) return false;
        lastDrawn = began;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point began = Clock::now();
    Clock::time_point due = began;
    Clock::time_point lastDrawn;
};

/// The window's surface, opened on a thread of its own. Loading the graphics driver is the longest part of
/// the start, and the start-up steps need no window, so the game steps meanwhile. Nothing of the game's state
/// is touched there: the surface is all that thread makes, and it lets the context go for the main thread to
/// take. SDL's video is used by one thread at a time, that one until the surface is taken and the main thread
/// after, which reads no window events before then. That suits X11 and Wayland; a system whose window events
/// go to the thread that made the window would need the window made on the main thread.
class SurfaceOpening {
public:
    explicit SurfaceOpening(glm::ivec2 size) : opened(std::async(std::launch::async, Open, size)) {}

    /// Once the surface is open. Throws what opening it threw.
    std::unique_ptr<GlSurface> TakeIfOpen() {
        if (!opened.valid() || opened.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return {};
        return opened.get();
    }

private:
    static std::unique_ptr<GlSurface> Open(glm::ivec2 size) {
        auto surface = std::make_unique<GlSurface>(GlSurface::Kind::Window, size.x, size.y);
        surface->LetGo();
        return surface;
    }

    std::future<std::unique_ptr<GlSurface>> opened;
};

/// The window and what draws into it, once its surface is open.
struct Screenside {
    Window View;
    Renderer Drawing;

    explicit Screenside(std::unique_ptr<GlSurface> surface) : View(std::move(surface)) {}
};

void Play(Options options) {
    const glm::ivec2 size =
        options.Size.empty() ? glm::ivec2(Screen::kReferenceSize) : ParseScreenSize(options.Size);
    if (options.Game.ProfileFolder.empty()) options.Game.ProfileFolder = Profile::DefaultFolder();
    options.Game.Seed = std::uint64_t{std::random_device()()} << 32 | std::random_device()();
    // A missing font stops the start before the game steps, as the renderer would once the window is up.
    Font::Get(FontWeight::Regular);
    Assets::Mount(Assets::ShippedFolder());
    for (const std::filesystem::path& folder : options.Mounts) Assets::Mount(folder);

    Client client(options.Game);
    // The sound device starts before the window's thread, so that the two never start at once, and after the
    // client, whose log tells when there is none.
    SoundDevice soundDevice;
    SurfaceOpening opening(size);
    DesktopNotifier notifier("Vaultmarch");
    std::unique_ptr<Screenside> screen;

    bool hasShownPlayable = false;
    for (FramePacer pacer; !Application::IsQuitting();) {
        const bool isStartingUp = client.IsStartingUp();
        const double seconds = pacer.WaitForNextFrame(isStartingUp ? kStartUpFramesPerDrawn : 1);
        if (!screen) {
            if (std::unique_ptr<GlSurface> surface = opening.TakeIfOpen()) {
                screen = std::make_unique<Screenside>(std::move(surface));
                if (options.Size.empty()) screen->View.FitToDisplay();
            } else {
                // Until the window is up, the frames are stepped and not drawn.
                client.Step(seconds);
                continue;
            }
        }
        Window& window = screen->View;
        window.ReadEvents();
        client.SetPaused(window.IsHidden());
        soundDevice.SetPaused(window.IsHidden());
        client.Step(seconds);
        if (window.IsHidden()) {
            // The game's reminders reach the player only while it is out of sight.
            for (const auto& due : LocalNotifications::TakeDue(Time::UtcNow()))
                notifier.Show(due.Title, due.Text);
            continue;
        }
        if (isStartingUp && !pacer.TakeDrawnFrame()) continue;
        client.Draw(screen->Drawing);
        window.Present();
        // The line tells how long the start took, as the player saw it.
        if (!hasShownPlayable && client.CanPlay()) {
            hasShownPlayable = true;
            Log::Info(kPlayableShownLine);
        }
    }
    client.Quit();
}

}  // namespace
}  // namespace vm

int main(int argc, char** argv) try {
    vm::Options options;
    CLI::App app("Vaultmarch: short dungeon matches in teams of three.");
    app.add_option("link", options.Game.DeepLink, "A link to open once the game is up");
    app.add_option("--profile", options.Game.ProfileFolder, "The folder that keeps this player's data")
        ->type_name("DIR");
    app.add_option("--server", options.Game.Server, "Join this server instead of playing alone")
        ->type_name("HOST:PORT");
    app.add_option("--size", options.Size, "The window's size, by default 540x960")->type_name("WxH");
    app.add_option("--mount", options.Mounts, "More content, over the game's own")
        ->type_name("DIR")
        ->allow_extra_args(false);
    app.add_option("--scene", options.Game.FirstScene, "Start in this scene")->type_name("NAME");
    app.set_version_flag("--version", vm::Application::Version());
    CLI11_PARSE(app, argc, argv);
    vm::Play(options);
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch: {}\n", failure.what());
    return 1;
}
