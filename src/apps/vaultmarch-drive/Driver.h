// A script is one command a line; docs/journeys.md lists them. A command fails by throwing. Each file under
// commands/ registers its own:
//
//   const bool kRegistered = RegisterCommands({{"pause", &Pause}, {"resume", &Resume}});
#pragma once

#include <functional>
#include <iosfwd>

#include "apps/common/Client.h"
#include "apps/vaultmarch-drive/Arguments.h"
#include "core/Log.h"
#include "core/Time.h"

namespace vm {

class Driver;

/// One verb of the script language.
struct DriverCommand {
    std::string_view Name;
    void (*Run)(Driver& driver, Arguments& arguments);
};

bool RegisterCommands(std::initializer_list<DriverCommand> commands);

/// Plays a script against the real client on the virtual clock, or on the real one when it joins a server.
class Driver : public Object {
public:
    /// Without a profile folder it makes a fresh one, and removes it afterwards.
    explicit Driver(ClientOptions options);
    ~Driver() override;

    /// False after a failure, which it has told on standard error with the line and the texts on screen.
    bool Play(std::istream& script, const std::string& scriptName);
    void RunLine(const std::string& line);
    /// Runs the line; a failure, or an error logged meanwhile, is printed as "Tried: LINE: WHY" and forgiven.
    void TryLine(const std::string& line);
    /// Fails if an expected error never came. Then it quits the client.
    void Finish();

    /// The client, which starts when a command first needs it.
    Client& Game();
    bool HasStarted() const { return client != nullptr; }
    void RequireNotStarted() const;

    // Each throws as soon as an error is logged that the script did not expect.
    void Step();
    void RunSeconds(double seconds);
    /// False if it is still not so after the limit.
    bool RunUntil(const std::function<bool()>& isDone, double limitSeconds);

    /// Errors that hold this text no longer fail the script, but the lack of one by its end does.
    void ExpectError(std::string text);
    /// Errors for which it is true do not fail the script.
    std::function<bool(std::string_view message)> IsErrorExplained;
    void SaveScreenshot(const std::filesystem::path& file);

    /// What the client will be started with.
    ClientOptions Options;
    /// What relative paths of the script start from.
    std::filesystem::path ScriptFolder;
    /// Where shots go; none skips them.
    std::optional<std::filesystem::path> ShotsFolder;
    /// Steps the client by so many seconds in place of a plain step: a window draws and shows the frame
    /// there.
    std::function<void(double seconds)> StepFrame;
    /// Runs after each frame, so that what shows only for a moment inside a long command is seen.
    std::function<void()> Stepped;

private:
    struct Darkroom;
    struct ExpectedError {
        std::string Text;
        bool WasLogged = false;
    };

    void OnLogged(LogLevel level, std::string_view message);
    void ThrowIfErrorLogged() const;

    std::filesystem::path temporaryProfile;
    std::unique_ptr<Client> client;
    std::unique_ptr<Darkroom> darkroom;
    std::vector<ExpectedError> expectedErrors;
    std::optional<std::string> unexpectedError;
    double lastStepTime = Time::Real();
};

}  // namespace vm
