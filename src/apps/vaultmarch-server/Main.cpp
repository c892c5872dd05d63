/*
 * Runs a backend behind a socket server until it is told to stop, or prints one stored value and
 * ends. The command line fills one Options, and a non-empty print option selects printing over
 * serving. Both ways find the data folder by the same rule, so printing without a folder option
 * looks where a server started without one keeps its data. While serving, one loop alternates
 * between network input and backend steps, and a flag set by the signal handler ends it. Failures
 * travel as exceptions to main, which reports them on stderr and returns 1.
 */
#include <csignal>
#include <random>

#include <CLI/CLI.hpp>

#include "core/Codec.h"
#include "core/ProcessState.h"
#include "core/Text.h"
#include "engine/assets/Assets.h"
#include "engine/device/Profile.h"
#include "local/backend/Backend.h"
#include "local/backend/Database.h"
#include "local/backend/Store.h"
#include "online/Sockets.h"

namespace vm {
namespace {

/// The longest that a room's tick is late while nothing arrives.
constexpr double kPollSeconds = 0.004;

/// What the command line says.
struct Options {
    std::string Address = "127.0.0.1:7350";
    std::filesystem::path DataFolder;
    ServerSettings Settings;
    // Held as JSON text until Serve parses it. The default is an empty object, so the conversion
    // to a Dict also works when the option is not given.
    std::string RemoteConfig = "{}";
    std::string Switches = "{}";
    std::string PrintedPath;
    std::string PrintedNode;
};

// This is the type that the standard lets a signal handler write, and volatile makes the loop read
// it afresh on each pass.
volatile std::sig_atomic_t isStopping = 0;

std::filesystem::path DataFolderOf(const Options& options) {
    return options.DataFolder.empty() ? Profile::DefaultFolder() / "server" : options.DataFolder;
}

void Serve(const Options& options) {
    Assets::Mount(Assets::ShippedFolder());
    const std::filesystem::path folder = DataFolderOf(options);
    // Each call gives 32 bits, and the two together fill the 64-bit seed. The first is widened
    // before the shift, because shifting a 32-bit value by 32 is undefined.
    Backend backend(folder, std::uint64_t{std::random_device()()} << 32 | std::random_device()());
    // The whole settings are copied first. Done after the two parsed values below, this assignment
    // would overwrite them.
    backend.Settings = options.Settings;
    backend.Settings.RemoteConfig = Json::Parse(options.RemoteConfig, kTrustedLimits).AsDict();
    backend.Settings.Switches = Json::Parse(options.Switches, kTrustedLimits).AsDict();
    // No client sends a longer message on any path.
    SocketServer server(backend, Endpoint::Parse(options.Address), {.LongestMessage = kRequestLimits.Bytes});

    // The handlers are in place before the line below announces the server, so a launcher that
    // waits for that line can stop it by signal from then on.
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { isStopping = 1; });
    fmt::print("Listening on {}\n", server.Address().Authority());
    // Output into a pipe is buffered in blocks, so without the flush a program waiting for the
    // line would not see it yet.
    std::fflush(stdout);
    Log::Info("Data and mailed codes are in {}", folder.string());
    // A signal does not break off a pass: the step under way finishes before the flag is read
    // again.
    while (!isStopping) {
        server.Poll(kPollSeconds);
        backend.Step();
    }
}

/// Prints a stored document, or a value inside it, as JSON: "players/UID/currencies/Gold"; or a node of a
/// realtime instance: "chat-0:chatrooms/KEY/ms". The folder must be
/// one that no running server holds, such as a copy of its files. It only reads: a backend started on it
/// would first carry out the writes that its clients left for their disconnection.
void Print(const Options& options) {
    Database database(DataFolderOf(options) / "backend.sqlite");
    Random chance(0);
    Store store(database, options.Settings, chance);
    // A node is handled before a document, so it wins when both options are given.
    if (!options.PrintedNode.empty()) {
        // Only the first colon splits, so later ones stay in the path. "chat-0:chatrooms/KEY/ms"
        // gives the instance "chat-0" and the path "chatrooms/KEY/ms".
        const size_t colon = options.PrintedNode.find(':');
        if (colon == std::string::npos) throw Error("a node is INSTANCE:PATH: {}", options.PrintedNode);
        const Value node =
            store.ReadNode(options.PrintedNode.substr(0, colon), options.PrintedNode.substr(colon + 1));
        fmt::print("{}\n", Json::Write(node));
        return;
    }
    const std::vector<std::string> keys = Text::Split(options.PrintedPath, '/');
    // The lookups of keys[0] and keys[1] and the subspan below rely on at least two parts.
    if (keys.size() < 2)
        throw Error("a stored path names a collection and a document: {}", options.PrintedPath);
    Value value;
    if (const auto found = store.Find(keys[0], keys[1])) value = *found;
    // "players/UID/currencies/Gold" has four parts: the first two found the document, and the loop
    // goes on through "currencies" and then "Gold". Inside a list the part is converted to a
    // number and used as the index.
    for (const std::string& key : std::span(keys).subspan(2)) {
        value = value.IsList() ? value[Value(key).AsInt()] : value[key];
    }
    fmt::print("{}\n", Json::Write(value));
}

}  // namespace
}  // namespace vm

// The try block is the whole function body, so errors from setting up the options are caught as
// well. The handler cannot use the locals, which are already destroyed when it runs.
int main(int argc, char** argv) try {
    vm::Options options;
    CLI::App app("The local backend and game server, for several windows that play together.");
    app.footer("Join it with: ./run --server HOST:PORT --profile DIR");
    app.add_option("--listen", options.Address, "By default " + options.Address + "; port 0 takes any")
        ->type_name("HOST:PORT");
    app.add_option("--data", options.DataFolder, "The folder that keeps all players' data")->type_name("DIR");
    app.add_flag("--development", options.Settings.AllowsDevelopmentCommands, "Allow development commands");
    app.add_option("--maintenance", options.Settings.MaintenanceMessage,
                   "Turn players away with this message");
    app.add_option("--minimum-version", options.Settings.MinimumVersion, "Tell older clients to update");
    app.add_option("--config", options.RemoteConfig, "Remote-configuration values")->type_name("JSON");
    app.add_option("--switches", options.Switches, "The features' own switches")->type_name("JSON");
    app.add_option("--print", options.PrintedPath,
                   "Print a stored value as JSON and stop, from a data folder that no server holds")
        ->type_name("COLLECTION/ID[/KEY...]");
    app.add_option("--print-node", options.PrintedNode, "The same for a node of a realtime instance")
        ->type_name("INSTANCE:PATH");
    // The macro returns from main itself when parsing ends the run, as with --help or a bad
    // option, so nothing below it happens then.
    CLI11_PARSE(app, argc, argv);
    options.PrintedPath.empty() && options.PrintedNode.empty() ? vm::Serve(options) : vm::Print(options);
    vm::ResetProcessState();
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-server: {}\n", failure.what());
    vm::ResetProcessState();
    return 1;
}
