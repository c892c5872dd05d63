#include <chrono>
#include <random>
#include <thread>

#include <CLI/CLI.hpp>

#include "apps/common/Client.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundDevice.h"
#include "engine/device/DesktopNotifier.h"
#include "engine/device/Profile.h"
#include "engine/device/Window.h"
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

/// Holds the frames to the target rate, where the display does not do so already.
class FramePacer {
public:
    /// Gives the seconds since the last frame began.
    double WaitForNextFrame() {
        const std::chrono::microseconds period(1'000'000 / Application::TargetFrameRate());
        std::this_thread::sleep_until(due);
        const Clock::time_point now = Clock::now();
        // Counting from when the frame was due keeps oversleeping from adding up.
        due = std::max(due + period, now);
        return std::chrono::duration<double>(now - std::exchange(began, now)).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point began = Clock::now();
    Clock::time_point due = began;
};

void Play(Options options) {
    const glm::ivec2 size =
        options.Size.empty() ? glm::ivec2(Screen::kReferenceSize) : ParseScreenSize(options.Size);
    if (options.Game.ProfileFolder.empty()) options.Game.ProfileFolder = Profile::DefaultFolder();
    options.Game.Seed = std::uint64_t{std::random_device()()} << 32 | std::random_device()();
    Assets::Mount(Assets::ShippedFolder());
    for (const std::filesystem::path& folder : options.Mounts) Assets::Mount(folder);

    Client client(options.Game);
    Window window(size);
    if (options.Size.empty()) window.FitToDisplay();
    Renderer renderer;
    SoundDevice soundDevice;
    DesktopNotifier notifier("Vaultmarch");

    bool hasShownPlayable = false;
    for (FramePacer pacer; !Application::IsQuitting();) {
        const double seconds = pacer.WaitForNextFrame();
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
        client.Draw(renderer);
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
