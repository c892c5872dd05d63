// Measures the game as a player runs it, and prints one "name value" a line. `./run bench` runs each
// measure in a process of its own, so that each peak of memory is its own.
#include <chrono>
#include <fstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apps/common/Client.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "bench/BusyRoom.h"
#include "bench/Measures.h"
#include "bench/MenuTour.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundDevice.h"
#include "engine/device/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

/// Frames drawn before any is measured, for shaders, atlases and pools to fill.
constexpr int kWarmFrames = 120;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Print(std::string_view name, double value) {
    fmt::print("{} {:.2f}\n", name, value);
    std::fflush(stdout);
}

/// Watches a log file for a line while it grows.
class LogWatch {
public:
    explicit LogWatch(std::filesystem::path file) : file(std::move(file)) {}

    bool HasLine(std::string_view line) {
        std::ifstream log(file);
        log.seekg(readUpTo);
        // A line is counted once its end is written.
        for (std::string text; std::getline(log, text) && !log.eof();) {
            readUpTo += static_cast<std::streamoff>(text.size()) + 1;
            if (text.ends_with(line)) return true;
        }
        return false;
    }

private:
    std::filesystem::path file;
    std::streamoff readUpTo = 0;
};

/// The game's own program, on a copy of the profile so that each launch starts from the same one.
class GameProcess {
public:
    GameProcess(const std::filesystem::path& program, const std::filesystem::path& profile)
        : copy(Measures::TemporaryFolder()) {
        std::filesystem::copy(profile, copy, std::filesystem::copy_options::recursive);
        // The log is read from its start, so the lines of earlier runs go.
        std::filesystem::remove(LogFile());
        const std::string folder = copy.string();
        std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>("--profile"),
                                     const_cast<char*>(folder.c_str()), nullptr};
        startedAt = Clock::now();
        if (posix_spawn(&id, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0)
            throw Error("{} cannot be started", program.string());
    }
    GameProcess(const GameProcess&) = delete;
    ~GameProcess() {
        // The game takes the signal as the window's closing, and ends in good order.
        if (!HasEnded()) kill(id, SIGTERM);
        if (!hasEnded) waitpid(id, nullptr, 0);
        std::filesystem::remove_all(copy);
    }

    std::filesystem::path LogFile() const { return copy / "vaultmarch.log"; }
    /// Just before the process was made.
    Clock::time_point StartedAt() const { return startedAt; }
    bool HasEnded() {
        if (!hasEnded) hasEnded = waitpid(id, nullptr, WNOHANG) == id;
        return hasEnded;
    }

private:
    std::filesystem::path copy;
    Clock::time_point startedAt;
    pid_t id = 0;
    bool hasEnded = false;
};

/// A returning player starts the game: from the start of its process to the first frame shown in which Play
/// can be pressed, as the game's log tells it.
void MeasureLaunch(const std::filesystem::path& program, const std::filesystem::path& profile) {
    constexpr double kLimitSeconds = 60;
    GameProcess game(program, profile);
    LogWatch log(game.LogFile());
    while (!log.HasLine(kPlayableShownLine)) {
        if (game.HasEnded()) throw Error("the game ended before Play could be pressed");
        if (SecondsSince(game.StartedAt()) > kLimitSeconds)
            throw Error("Play could not be pressed within a minute");
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Print("launch_to_menu_ms", SecondsSince(game.StartedAt()) * 1000);
}

/// A returning player opens every tab and the Home tab's popups and screens, and scrolls the longest lists:
/// the client's work in each frame, the slowest opening, and the memory that it all took.
void MeasureMenu(const std::filesystem::path& profile) {
    Assets::Mount(Assets::ShippedFolder());
    Driver driver({.ProfileFolder = profile, .Seed = 1});
    Window window{glm::ivec2(Screen::kReferenceSize)};
    Renderer renderer;
    SoundDevice sound;
    std::vector<double> frameMs;
    driver.StepFrame = [&](double seconds) {
        window.ReadEvents();
        const double began = Measures::ThreadSeconds();
        driver.Game().Step(seconds);
        driver.Game().Draw(renderer);
        frameMs.push_back((Measures::ThreadSeconds() - began) * 1000);
        window.Present();
    };
    driver.RunLine("wait \"Play\" within 60");
    // The leaderboard's bots make up a hundred rows.
    driver.RunLine("backend switch leaderboardBots 100");
    // What the start loads is the launch's: the first opening should not wait for it.
    if (!driver.RunUntil([] { return Assets::LoadsUnderWay() == 0; }, 10))
        throw Error("the start's loads never ended");
    frameMs.clear();

    const std::vector<Opening> openings = PlayTour(driver, frameMs);
    const Opening& slowest = *std::ranges::max_element(openings, {}, &Opening::Ms);
    Print("menu_frame_cpu_p99_ms", Measures::Percentile(frameMs, 0.99));
    Print("tab_open_ms", slowest.Ms);
    Print("menu_rss_mb", Measures::PeakMegabytes());
    for (const Opening& opening : openings)
        fmt::print(stderr, "{:>8.1f} ms to open the {}\n", opening.Ms, opening.Stop);
    driver.Finish();
}

/// The busy match in a window, on the game's clock: the client's own work in each frame (without the match
/// server's ticks), and how many frames the window shows in a second of the real clock.
void MeasureMatch(int scale, int frameCount, const std::filesystem::path& shot) {
    Assets::Mount(Assets::ShippedFolder());
    Driver driver({.Seed = 1});
    driver.RunLine("backend switch pastTutorial true");
    driver.RunLine("wait \"Play\" within 60");
    Window window{glm::ivec2(Screen::kReferenceSize)};
    Renderer renderer;
    SoundDevice sound;
    const Ptr<BusyRoom> room = BusyRoom::Enter(driver, Crowd().Times(scale));

    // The stand-in match server runs inside the client's step; its ticks are left out of the client's work.
    const auto frame = [&] {
        window.ReadEvents();
        const double began = Measures::ThreadSeconds();
        const double serverBefore = room->SecondsTicking();
        driver.Step();
        driver.Game().Draw(renderer);
        const double spent = Measures::ThreadSeconds() - began - (room->SecondsTicking() - serverBefore);
        window.Present();
        return spent;
    };
    for (int count = 0; count < kWarmFrames; ++count) frame();

    std::vector<double> spent;
    const Clock::time_point start = Clock::now();
    for (int count = 0; count < frameCount; ++count) spent.push_back(frame() * 1000);
    const double seconds = SecondsSince(start);
    if (!shot.empty()) {
        // What the window shows is read before it is swapped.
        driver.Step();
        driver.Game().Draw(renderer);
        renderer.SaveScreenshot(shot);
    }

    const std::string suffix = scale == 1 ? "" : fmt::format("_{}x", scale);
    Print("frame_cpu_median_ms" + suffix, Measures::Percentile(spent, 0.5));
    if (scale != 1) return;
    Print("frame_cpu_p99_ms", Measures::Percentile(spent, 0.99));
    Print("draw_calls", renderer.DrawCallCount());
    Print("software_fps", frameCount / seconds);
    Print("match_rss_mb", Measures::PeakMegabytes());
}

/// A whole match with nothing drawn, from pressing Play to its result: game time over real time.
void MeasureHeadless() {
    Assets::Mount(Assets::ShippedFolder());
    Driver driver({.Seed = 1});
    driver.RunLine("backend switch pastTutorial true");
    driver.RunLine("wait \"Play\" within 60");
    const double gameStart = Time::Real();
    const Clock::time_point start = Clock::now();
    driver.RunLine("tap \"Play\"");
    driver.RunLine("autoplay until \"Victory\" \"Defeat\"");
    Print("headless_speedup", (Time::Real() - gameStart) / SecondsSince(start));
}

}  // namespace
}  // namespace vm

int main(int argc, char** argv) try {
    CLI::App app("Measures the game. ./run bench runs every measure.");
    app.require_subcommand(1);

    std::filesystem::path profile;
    std::filesystem::path game;
    CLI::App* launch = app.add_subcommand("launch", "A returning player starts the game, up to Play");
    launch->add_option("--profile", profile, "A profile that has been to the menu before")->required();
    launch->add_option("--game", game, "The game's program")->required()->check(CLI::ExistingFile);

    int scale = 1;
    int frameCount = 600;
    CLI::App* match = app.add_subcommand("match", "A busy match in a window");
    match->add_option("--scale", scale, "So many times the crowd")->check(CLI::Range(1, 100));
    std::filesystem::path shot;
    match->add_option("--shot", shot, "Saves a frame that follows the measured ones, as PNG")
        ->type_name("FILE");
    match->add_option("--frames", frameCount, "How many frames are measured")->check(CLI::Range(10, 100000));

    CLI::App* menu = app.add_subcommand("menu", "A returning player opens every tab, popup and screen once");
    menu->add_option("--profile", profile, "A profile that has been to the menu before")->required();

    CLI::App* headless = app.add_subcommand("headless", "A whole match with nothing drawn");
    CLI11_PARSE(app, argc, argv);
    vm::Log::SetConsoleLevel(vm::LogLevel::Warning);
    if (*launch) vm::MeasureLaunch(game, profile);
    if (*menu) vm::MeasureMenu(profile);
    if (*match) vm::MeasureMatch(scale, frameCount, shot);
    if (*headless) vm::MeasureHeadless();
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-bench: {}\n", failure.what());
    return 1;
}
