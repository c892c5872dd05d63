// What the client is started with, and what happens to it from outside.
#include "apps/vaultmarch-drive/Driver.h"
#include "core/Text.h"
#include "engine/assets/Assets.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

void Mount(Driver& driver, Arguments& arguments) {
    driver.RequireNotStarted();
    Assets::Mount(driver.ScriptFolder / arguments.Take("a folder").Text);
}

void Scene(Driver& driver, Arguments& arguments) {
    driver.RequireNotStarted();
    driver.Options.FirstScene = arguments.Take("a scene's name").Text;
}

void Size(Driver& driver, Arguments& arguments) {
    const glm::ivec2 size = ParseScreenSize(arguments.Take("WIDTHxHEIGHT").Text);
    Screen::SetSize(size.x, size.y);
    if (driver.HasStarted()) driver.Step();
}

void Link(Driver& driver, Arguments& arguments) {
    const std::string link = arguments.Take("a link").Text;
    if (driver.HasStarted()) {
        driver.Game().OpenLink(link);
    } else {
        driver.Options.DeepLink = link;
    }
}

void Run(Driver& driver, Arguments& arguments) {
    driver.RunSeconds(arguments.TakeNumber("seconds"));
}

void Pause(Driver& driver, Arguments& arguments) {
    driver.Game().SetPaused(true);
}

void Resume(Driver& driver, Arguments& arguments) {
    driver.Game().SetPaused(false);
}

void Restart(Driver& driver, Arguments& arguments) {
    driver.Game().Restart(arguments.IsEmpty() ? "" : arguments.Take("a link").Text);
}

/// As a settings switch would set it; a match reads its settings when it starts.
void Preference(Driver& driver, Arguments& arguments) {
    const std::string key = arguments.Take("a preference's key").Text;
    Preferences::SetInt(key, static_cast<int>(arguments.TakeNumber("a whole number")));
    Preferences::Save();
}

/// For a player at random, whose taps may miss: the rest of the line runs, and its failure does not end the
/// script.
void Try(Driver& driver, Arguments& arguments) {
    std::vector<std::string> words;
    for (const Word& word : arguments.TakeAll("a command")) words.push_back(word.ToString());
    driver.TryLine(Text::Join(words, " "));
}

void ExpectError(Driver& driver, Arguments& arguments) {
    driver.ExpectError(arguments.Take("a part of the error's text").Text);
}

const bool kRegistered = RegisterCommands({
    {"mount", &Mount},
    {"scene", &Scene},
    {"size", &Size},
    {"link", &Link},
    {"run", &Run},
    {"pause", &Pause},
    {"resume", &Resume},
    {"restart", &Restart},
    {"preference", &Preference},
    {"expect-error", &ExpectError},
    {"try", &Try},
});

}  // namespace
}  // namespace vm
