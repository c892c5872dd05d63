/*
 * Reads the command line and does one of three jobs: check the content, play at random, or play a
 * script. Run sets the log level and mounts the content before it picks the job. The job's result
 * comes back as a bool and becomes the exit code, 0 or 1. Failures while playing are printed on
 * the spot with what led to them; what is thrown outside of that ends up in main's handler.
 */
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Monkey.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentCheck.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

/// What the command line says.
struct Options {
    // Overrides the default of 0 in ClientOptions. The seed is fixed, not drawn, so plain runs
    // start alike.
    ClientOptions Game{.Seed = 1};
    std::string Script;
    std::string Size;
    std::string ShotsFolder;
    double MonkeySeconds = 0;
    bool ChecksContent = false;
    bool IsVerbose = false;
};

bool CheckShippedContent() {
    const ContentReport report = CheckContent();
    for (const std::string& name : report.Unplaced) fmt::print("nothing places {}\n", name);
    for (const std::string& problem : report.Problems) fmt::print("{}\n", problem);
    fmt::print("unplaced {} of {}\n", report.Unplaced.size(), report.ComponentTypeCount);
    ResetProcessState();
    // Only problems fail the check; unplaced names are merely listed.
    return report.Problems.empty();
}

void SetScreenSize(const Options& options) {
    if (options.Size.empty()) return;
    const glm::ivec2 size = ParseScreenSize(options.Size);
    Screen::SetSize(size.x, size.y);
}

bool PlayScript(const Options& options) {
    SetScreenSize(options);
    const bool isPiped = options.Script == "-";
    Driver driver(options.Game);
    // A piped script gets a folder even when none was named: an empty path still counts as set. A
    // script file without one leaves it unset, which skips the shots.
    if (isPiped || !options.ShotsFolder.empty()) driver.ShotsFolder = options.ShotsFolder;
    if (isPiped) return driver.Play(std::cin, "standard input");

    std::ifstream script(options.Script);
    // Opening a directory can succeed on some platforms, so the stream alone does not tell.
    if (!script || std::filesystem::is_directory(options.Script))
        throw Error("Cannot read {}", options.Script);
    driver.ScriptFolder = std::filesystem::path(options.Script).parent_path();
    return driver.Play(script, options.Script);
}

bool LetMonkeyPlay(const Options& options) {
    SetScreenSize(options);
    Driver driver(options.Game);
    // The client and the monkey share the seed, so one number names the whole run.
    Monkey monkey(driver, options.Game.Seed);
    try {
        const std::uint64_t hash = monkey.Play(options.MonkeySeconds);
        // Inside the try, so an error logged while quitting fails the run like one during play.
        driver.Finish();
        // The hash is padded to 16 hex digits, so 5 prints as 0000000000000005 and runs compare at
        // a glance.
        fmt::print("seed {}: {:016x}\nbegan {}\n", options.Game.Seed, hash, monkey.BeganAs());
        const std::set<std::string>& opened = monkey.OpenedViews();
        std::vector<std::string> unopened;
        // Needs both ranges sorted alike. The opened views are a std::set, so the known ones have
        // to be in ascending order too.
        std::ranges::set_difference(monkey.KnownViews(), opened, std::back_inserter(unopened));
        fmt::print("opened {} of {} views: {}\nnot opened: {}\n", opened.size(), monkey.KnownViews().size(),
                   fmt::join(opened, " "), fmt::join(unopened, " "));
        return true;
    } catch (const std::exception& failure) {
        fmt::print(stderr, "The monkey of seed {}, which began {}, did last:\n{}\n  failed: {}\n",
                   options.Game.Seed, monkey.BeganAs(), monkey.DescribeRecent(), failure.what());
        if (driver.HasStarted()) fmt::print(stderr, "On screen:\n{}", DescribeTexts());
        return false;
    }
}

bool Run(const Options& options) {
    // Zero or negative seconds count as no monkey, and a script is then required.
    const bool isMonkey = options.MonkeySeconds > 0;
    if (options.Script.empty() && !options.ChecksContent && !isMonkey)
        throw Error("Name a script, or see --help.");
    Log::SetConsoleLevel(options.IsVerbose ? LogLevel::Debug : LogLevel::Warning);
    Assets::Mount(Assets::ShippedFolder());
    // The options allow this together with the monkey, and the content check then wins.
    if (options.ChecksContent) return CheckShippedContent();
    return isMonkey ? LetMonkeyPlay(options) : PlayScript(options);
}

}  // namespace
}  // namespace vm

// The try spans the whole body, so failures while setting up the options are reported as well.
int main(int argc, char** argv) try {
    vm::Options options;
    CLI::App app("Plays a script against the real client, on a virtual clock and with no display.");
    app.footer("docs/journeys.md lists the commands.");
    CLI::Option* script =
        app.add_option("script", options.Script, "The script's file, or - for standard input");
    app.add_option("--profile", options.Game.ProfileFolder, "The profile to play on; by default a fresh one")
        ->type_name("DIR");
    app.add_option("--server", options.Game.Server, "Join this server, and run on the real clock")
        ->type_name("HOST:PORT");
    app.add_option("--seed", options.Game.Seed, "One seed gives one run; by default 1")->type_name("N");
    app.add_option("--size", options.Size, "The screen's size, by default 540x960")->type_name("WxH");
    app.add_option("--shots", options.ShotsFolder, "Where shots go; without it a script file's are skipped")
        ->type_name("DIR");
    app.add_flag("--verbose", options.IsVerbose, "Show the whole log, not only warnings and errors");
    app.add_flag("--check-content", options.ChecksContent, "Load all content and name its faults")
        ->excludes(script);
    app.add_option(
           "--monkey", options.MonkeySeconds,
           "Play at random for so many seconds on a troubled network, then heal it and finish a match")
        ->type_name("SECONDS")
        ->excludes(script);
    // Returns from main by itself for --help and for bad arguments, so these do not reach the
    // handler below.
    CLI11_PARSE(app, argc, argv);
    return vm::Run(options) ? 0 : 1;
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-drive: {}\n", failure.what());
    return 1;
}
