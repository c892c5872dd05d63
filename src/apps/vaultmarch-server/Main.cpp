#include <csignal>
#include <random>

#include <CLI/CLI.hpp>

#include "core/Codec.h"
#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "engine/device/Profile.h"
#include "local/backend/Backend.h"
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
    std::string RemoteConfig = "{}";
    std::string Switches = "{}";
};

volatile std::sig_atomic_t isStopping = 0;

void Serve(const Options& options) {
    Assets::Mount(Assets::ShippedFolder());
    const auto folder = options.DataFolder.empty() ? Profile::DefaultFolder() / "server" : options.DataFolder;
    Backend backend(folder, std::uint64_t{std::random_device()()} << 32 | std::random_device()());
    backend.Settings = options.Settings;
    backend.Settings.RemoteConfig = Json::Parse(options.RemoteConfig).AsDict();
    backend.Settings.Switches = Json::Parse(options.Switches).AsDict();
    SocketServer server(backend, Endpoint::Parse(options.Address));

    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { isStopping = 1; });
    fmt::print("Listening on {}\n", server.Address().Authority());
    std::fflush(stdout);
    Log::Info("Data and mailed codes are in {}", folder.string());
    while (!isStopping) {
        server.Poll(kPollSeconds);
        backend.Step();
    }
}

}  // namespace
}  // namespace vm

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
    CLI11_PARSE(app, argc, argv);
    vm::Serve(options);
    vm::ResetProcessState();
} catch (const std::exception& failure) {
    fmt::print(stderr, "vaultmarch-server: {}\n", failure.what());
    vm::ResetProcessState();
    return 1;
}
