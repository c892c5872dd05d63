/*
 * Runs script lines against a client that is built on first use, and makes unexpected logged
 * errors fail the script. RunLine cuts up a line, finds its command in a table filled by
 * RegisterCommands, and afterwards checks for leftover words and logged errors. Game time moves
 * through Step, which the longer waits repeat. An error is noted where it is logged and thrown
 * later, at the next check, so the code that logs it is not interrupted.
 */
#include "apps/vaultmarch-drive/Driver.h"

#include <istream>
#include <thread>

#include "apps/vaultmarch-drive/Targets.h"
#include "core/Text.h"
#include "engine/device/Device.h"
#include "engine/device/GlSurface.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

/// Every run starts on Wednesday, 7 January 2026, at noon.
constexpr DateTime kStartTime{1'767'787'200'000};

auto& Commands() {
    // Local to the function, so that it exists whichever file's static initializer registers
    // first. The keys only view the names, which must therefore last as long as the table, as
    // literals do.
    static std::map<std::string_view, DriverCommand> commands;
    return commands;
}

const DriverCommand& FindCommand(const std::string& name) {
    if (const auto found = Commands().find(name); found != Commands().end()) return found->second;
    std::vector<std::string> names;
    for (const auto& [known, command] : Commands()) names.emplace_back(known);
    throw Error("there is no command {}, only: {}", name, Text::Join(names, ", "));
}

fs::path MakeTemporaryFolder() {
    std::string name = fs::temp_directory_path() / "vaultmarch-XXXXXX";
    // mkdtemp writes the real name over the X's in place.
    if (!mkdtemp(name.data())) throw Error("Cannot make a folder like {}", name);
    return name;
}

}  // namespace

bool RegisterCommands(std::initializer_list<DriverCommand> commands) {
    for (const DriverCommand& command : commands) {
        if (!Commands().emplace(command.Name, command).second) throw Error("Two commands {}", command.Name);
    }
    return true;
}

/// What taking a shot needs. It is made only then, since a GL context puts an end to leak checking.
struct Driver::Darkroom {
    Vec2 Size = Screen::Size();
    // Declared before the painter, so the surface is made first and destroyed last.
    GlSurface Surface{GlSurface::Kind::Offscreen, Screen::Width(), Screen::Height()};
    Renderer Painter;
};

Driver::Driver(ClientOptions options) : Options(std::move(options)) {
    // Only a folder made here is noted as temporary, so a profile that was passed in is not
    // deleted at the end.
    if (Options.ProfileFolder.empty()) Options.ProfileFolder = temporaryProfile = MakeTemporaryFolder();
    if (Options.Server.empty()) Time::UseVirtualClock(kStartTime);
    Log::MessageLogged().Add({this, &Driver::OnLogged});
}

Driver::~Driver() {
    // Listening ends first, so errors logged during the teardown no longer reach this object. The
    // client goes before the folder that it plays on.
    Log::MessageLogged().RemoveAllOf(this);
    darkroom.reset();
    client.reset();
    std::error_code ignored;
    if (!temporaryProfile.empty()) fs::remove_all(temporaryProfile, ignored);
}

bool Driver::Play(std::istream& script, const std::string& scriptName) {
    int number = 0;
    std::string line;
    try {
        while (std::getline(script, line)) {
            ++number;
            RunLine(line);
        }
        // Failures in Finish are reported under this text, with the number of the last line.
        line = "(the end)";
        Finish();
        return true;
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}:{}: {}\n  failed: {}\n", scriptName, number, line, failure.what());
        if (HasStarted()) fmt::print(stderr, "On screen:\n{}", DescribeTexts());
        return false;
    }
}

void Driver::RunLine(const std::string& line) {
    Arguments arguments(line);
    if (arguments.IsEmpty()) return;
    Log::Debug("> {}", line);
    FindCommand(arguments.Take("a command").Text).Run(*this, arguments);
    arguments.ExpectEnd();
    ThrowIfErrorLogged();
    std::fflush(stdout);
}

void Driver::TryLine(const std::string& line) {
    try {
        RunLine(line);
    } catch (const std::exception& failure) {
        // Otherwise the forgiven error would fail the next line as well.
        unexpectedError.reset();
        fmt::print("Tried: {}: {}\n", line, failure.what());
        std::fflush(stdout);
    }
}

void Driver::Finish() {
    // Checked before quitting, so an error logged only during the quit comes too late to fulfil an
    // expectation. An unexpected one is still caught below.
    for (const ExpectedError& expected : expectedErrors) {
        if (!expected.WasLogged) throw Error("the expected error \"{}\" was never logged", expected.Text);
    }
    if (client) client->Quit();
    ThrowIfErrorLogged();
}

Client& Driver::Game() {
    if (!client) client = std::make_unique<Client>(Options);
    return *client;
}

void Driver::RequireNotStarted() const {
    if (HasStarted()) throw Error("this must come before the commands that play the game");
}

void Driver::Step() {
    double seconds = 1.0 / Application::TargetFrameRate();
    if (!Time::IsVirtual()) {
        // Waits out the rest of the frame: at 60 frames a second, after 5 ms of work, about 11.7
        // ms. When the frame is already late, the time is negative and the sleep returns at once.
        std::this_thread::sleep_for(std::chrono::duration<double>(lastStepTime + seconds - Time::Real()));
        const double now = Time::Real();
        // The game gets the time that really passed since the last step, not the nominal frame.
        seconds = now - std::exchange(lastStepTime, now);
    }
    if (StepFrame) {
        // The client has to exist before the hook steps it.
        Game();
        StepFrame(seconds);
    } else {
        Game().Step(seconds);
    }
    if (Stepped) Stepped();
    ThrowIfErrorLogged();
}

void Driver::RunSeconds(double seconds) {
    RunUntil([] { return false; }, seconds);
}

bool Driver::RunUntil(const std::function<bool()>& isDone, double limitSeconds) {
    // Starts the client before the deadline is set, so that its start-up does not use up the
    // limit.
    Game();
    // A little less, so that rounding does not add a frame.
    const double deadline = Time::Real() + limitSeconds - 1e-4;
    // Asked before the deadline is looked at, so success on the last frame still counts.
    while (!isDone()) {
        if (Time::Real() >= deadline) return false;
        Step();
    }
    return true;
}

void Driver::ExpectError(std::string text) {
    expectedErrors.push_back({std::move(text)});
}

void Driver::OnLogged(LogLevel level, std::string_view message) {
    if (level != LogLevel::Error || (IsErrorExplained && IsErrorExplained(message))) return;
    bool isExpected = false;
    // Goes through the whole list, since one message may fulfil several expectations.
    for (ExpectedError& expected : expectedErrors) {
        if (Text::Contains(message, expected.Text)) isExpected = expected.WasLogged = true;
    }
    if (!isExpected && !unexpectedError) unexpectedError = message;
}

void Driver::ThrowIfErrorLogged() const {
    // Throwing does not clear the error, so later checks fail too until TryLine forgives it.
    if (unexpectedError) throw Error("an error was logged: {}", *unexpectedError);
}

void Driver::SaveScreenshot(const fs::path& file) {
    if (darkroom && darkroom->Size != Screen::Size()) darkroom.reset();
    if (!darkroom) darkroom = std::make_unique<Darkroom>();
    Game().Draw(darkroom->Painter);
    // Made absolute first, because a bare file name has an empty parent path.
    fs::create_directories(fs::absolute(file).parent_path());
    darkroom->Painter.SaveScreenshot(file);
}

}  // namespace vm
