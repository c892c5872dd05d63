// Measures the game as a player runs it, and prints one "name value" a line. `./run bench` runs each
// measure in a process of its own, so that each peak of memory is its own.
#include <chrono>

#include <CLI/CLI.hpp>

#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "bench/BusyRoom.h"
#include "bench/Measures.h"
#include "bench/MenuTour.h"
#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "engine/audio/SoundDevice.h"
#include "engine/device/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/player/PlayerManager.h"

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

/// As the game runs in its window: the real clock, and a frame as soon as the last is shown.
class Session {
public:
    explicit Session(ClientOptions options) : client(std::move(options)) {}

    void Frame() {
        const double seconds = SecondsSince(std::exchange(frameBegan, Clock::now()));
        window.ReadEvents();
        client.Step(seconds);
        client.Draw(renderer);
        window.Present();
    }
    void Quit() { client.Quit(); }

private:
    Client client;
    Window window{glm::ivec2(Screen::kReferenceSize)};
    Renderer renderer;
    SoundDevice sound;
    Clock::time_point frameBegan = Clock::now();
};

/// Whether every feature's manager has been built, the last of them once the player's document is in.
bool HasEveryManager() {
    const Ref<PlayerManager> player = PlayerManager::inst;
    return PlayerManager::IsInitialized() && player->GetShopManager() && player->GetTalentsManager() &&
           player->GetScheduleManager() && player->GetEventsManager() &&
           player->GetWeeklyTournamentManager() && player->GetBattlePassManager() &&
           player->GetTokenPoolManager() && player->GetQuestManager() && player->GetMailManager() &&
           player->GetPromoCodeManager() && player->GetGuildManager() && player->GetLeaderboardManager() &&
           player->GetDailyRewardManager();
}

/// A returning player starts the game: from `startedAt`, when the process was started, to a menu whose
/// Play button can be pressed, with every feature's manager built.
void MeasureLaunch(const std::filesystem::path& profile, double startedAt) {
    Assets::Mount(Assets::ShippedFolder());
    Session session({.ProfileFolder = profile, .Seed = 1});
    while (!HasEveryManager() || !IsShown(Word{"Play", true})) session.Frame();
    Print("launch_to_menu_ms", (Measures::EpochSeconds() - startedAt) * 1000);
    session.Quit();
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
    double startedAt = 0;
    CLI::App* launch = app.add_subcommand("launch", "A returning player's start, to a usable menu");
    launch->add_option("--profile", profile, "A profile that has been to the menu before")->required();
    launch->add_option("--started-at", startedAt, "When the process was started, in seconds since 1970")
        ->required();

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
    if (*launch) vm::MeasureLaunch(profile, startedAt);
    if (*menu) vm::MeasureMenu(profile);
    if (*match) vm::MeasureMatch(scale, frameCount, shot);
    if (*headless) vm::MeasureHeadless();
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-bench: {}\n", failure.what());
    return 1;
}
