#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "apps/vaultmarch-drive/Driver.h"
#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentCheck.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

/// What the command line says.
struct Options {
    ClientOptions Game{.Seed = 1};
    std::string Script;
    std::string Size;
    std::string ShotsFolder;
    bool ChecksContent = false;
    bool IsVerbose = false;
};

bool CheckShippedContent() {
    const ContentReport report = CheckContent();
    for (const std::string& name : report.Unplaced) fmt::print("nothing places {}\n", name);
    for (const std::string& problem : report.Problems) fmt::print("{}\n", problem);
    fmt::print("unplaced {} of {}\n", report.Unplaced.size(), report.ComponentTypeCount);
    ResetProcessState();
    return report.Problems.empty();
}

bool PlayScript(const Options& options) {
    if (!options.Size.empty()) {
        const glm::ivec2 size = ParseScreenSize(options.Size);
        Screen::SetSize(size.x, size.y);
    }
    const bool isPiped = options.Script == "-";
    Driver driver(options.Game);
    if (isPiped || !options.ShotsFolder.empty()) driver.ShotsFolder = options.ShotsFolder;
    if (isPiped) return driver.Play(std::cin, "standard input");

    std::ifstream script(options.Script);
    if (!script || std::filesystem::is_directory(options.Script))
        throw Error("Cannot read {}", options.Script);
    driver.ScriptFolder = std::filesystem::path(options.Script).parent_path();
    return driver.Play(script, options.Script);
}

bool Run(const Options& options) {
    if (options.Script.empty() && !options.ChecksContent) throw Error("Name a script, or see --help.");
    Log::SetConsoleLevel(options.IsVerbose ? LogLevel::Debug : LogLevel::Warning);
    Assets::Mount(Assets::ShippedFolder());
    return options.ChecksContent ? CheckShippedContent() : PlayScript(options);
}

}  // namespace
}  // namespace vm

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
    CLI11_PARSE(app, argc, argv);
    return vm::Run(options) ? 0 : 1;
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-drive: {}\n", failure.what());
    return 1;
}
