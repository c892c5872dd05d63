/*
 * Joins a game client to a backend that runs either inside the test process or as a child process,
 * as the test's parameter says. The constructor starts the backend before it joins the client,
 * because a child reports its address once it is up. The client goes through an unreliable network
 * laid over the direct one, while hand-made peers use the direct one. Restarts take the same start
 * path with the same data folder and address, so the client can find the new backend.
 */
#include "online/NetworkTest.h"

#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include "core/Codec.h"
#include "core/ProcessState.h"
#include "core/Text.h"
#include "engine/device/Profile.h"
#include "local/backend/Backend.h"
#include "online/Auth.h"
#include "online/Functions.h"
#include "online/Sockets.h"

namespace vm {

namespace fs = std::filesystem;

/// Beside the data: the standard error of the server processes.
constexpr const char* kServerLog = "server.log";

/// A running server, which ends by kill -9.
class ServerProcess {
public:
    ServerProcess(const fs::path& data, const std::string& address, bool isDevelopment) {
        const fs::path program = fs::canonical("/proc/self/exe").parent_path() / "vaultmarch-probe-server";
        int output[2];
        if (pipe(output) != 0) throw Error("Cannot start {}", program.string());
        id = fork();
        if (id < 0) throw Error("Cannot start {}", program.string());
        if (id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(output[1], STDOUT_FILENO);
            const int log =
                open((data.parent_path() / kServerLog).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (log >= 0) dup2(log, STDERR_FILENO);
            // Descriptors copied by the fork would otherwise stay open in the server after the
            // test has closed its own.
            closefrom(STDERR_FILENO + 1);
            execl(program.c_str(), "server", "--data", data.c_str(), "--listen", address.c_str(),
                  isDevelopment ? "--development" : nullptr, nullptr);
            // Reached only when the exec fails; it skips the exit handlers and buffers copied from
            // the test.
            _exit(1);
        }
        // With this end left open, the read below would wait forever if the child ended before
        // printing a line.
        close(output[1]);
        std::string line;
        for (char next; read(output[0], &next, 1) == 1 && next != '\n';) line += next;
        close(output[0]);
        Address = Endpoint::Parse(Text::Replace(line, "Listening on ", ""));
    }
    ~ServerProcess() {
        int status = 0;
        // An ended child keeps its id until waitpid collects it, so the signal cannot hit a
        // stranger. One that had crashed or exited earlier shows another status and fails the
        // test.
        kill(id, SIGKILL);
        waitpid(id, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "The server had ended by itself";
    }

    pid_t Id() const { return id; }

    Endpoint Address;

private:
    pid_t id = 0;
};

/// Leads to whichever embedded backend is running.
class NetworkTest::Relay : public NetworkService {
public:
    explicit Relay(const std::unique_ptr<Backend>& backend) : backend(backend) {}
    void Accept(std::string_view path, Ptr<Channel> channel) override { backend->Accept(path, channel); }
    HttpResponse Get(std::string_view path) override { return backend->Get(path); }

private:
    // Refers to the owner's pointer, not to the backend, so one relay serves across restarts. It
    // must not be used while that pointer is empty.
    const std::unique_ptr<Backend>& backend;
};

NetworkTest::NetworkTest() : relay(std::make_unique<Relay>(backend)) {
    std::string name = fs::temp_directory_path() / "vaultmarch-XXXXXX";
    folder = mkdtemp(name.data());
    Profile::Open(folder);
    if (GetParam() == NetworkForm::Sockets) {
        direct = New<SocketNetwork>();
        // Port 0 lets the system pick a free one. StartServer then stores the reported port, so a
        // restart asks for that same port again.
        address = Endpoint::Parse("127.0.0.1:0");
    } else {
        direct = New<LocalNetwork>(*relay);
        address = LocalNetwork::ServiceAddress();
    }
    StartServer();
    network = New<UnreliableNetwork>(direct);
    Online::Join(network, address);
}

NetworkTest::~NetworkTest() {
    ResetProcessState();
    Profile::Close();
    server.reset();
    backend.reset();
    fs::remove_all(folder);
}

void NetworkTest::StartServer() {
    if (GetParam() == NetworkForm::InProcess) {
        backend = std::make_unique<Backend>(folder / "data", 1);
        backend->Settings.AllowsDevelopmentCommands = isDevelopment;
    } else {
        server = std::make_unique<ServerProcess>(folder / "data", address.Authority(), isDevelopment);
        address = server->Address;
    }
}

void NetworkTest::Step() {
    // A server process runs by itself and needs real time to answer; an embedded backend is moved
    // on here, before the client updates.
    backend ? backend->Step() : std::this_thread::sleep_for(std::chrono::milliseconds(8));
    Online::Update();
    GameTest::Step();
}

std::string NetworkTest::SignIn() {
    return Await(Auth::SignInAnonymously())->UserId;
}

void NetworkTest::KillClient() {
    network->DropConnections();
    ResetProcessState();
    Online::Join(network, address);
}

void NetworkTest::KillServer() {
    // The old one must be gone first, or two would share the data folder and the port. Whichever
    // form is not in use is already null.
    server.reset();
    backend.reset();
    StartServer();
}

void NetworkTest::StartDevelopmentServer() {
    isDevelopment = true;
    KillServer();
}

std::string NetworkTest::ServerLog() const {
    std::ifstream file(folder / kServerLog);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::size_t NetworkTest::ServerMemory() const {
    std::ifstream status(server ? fmt::format("/proc/{}/status", server->Id()) : "/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The kernel reports kibibytes: "VmRSS: 2048 kB" gives 2048 << 10 = 2097152 bytes.
        if (line.starts_with("VmRSS:"))
            return std::stoul(line.substr(line.find_first_of("0123456789"))) << 10;
    }
    throw Error("The server's memory cannot be read");
}

void NetworkTest::Settle() {
    Await(Functions::Call("probeGreet", {}));
    RunFrames(1);
}

Ptr<Channel> NetworkTest::Connect(const std::string& path) {
    Endpoint endpoint = address;
    endpoint.Path = path;
    return direct->Connect(endpoint);
}

NetworkTest::Peer NetworkTest::SignInPeer() {
    const Ptr<Channel> line = Connect("/backend");
    const Dict user = Ask(line, {{"op", "auth.guest"}}).GetDict("result");
    return {line, user.GetString("uid"), user.GetString("token")};
}

Value NetworkTest::NextFrame(const Ptr<Channel>& line) {
    std::optional<std::string> message;
    // The condition itself takes the message off the channel, so the next call gets the following
    // frame.
    if (!RunUntil([&] { return (message = line->Receive()).has_value(); })) throw Error("No frame came");
    return MessagePack::Decode(*message, kServerMessageLimits);
}

// Takes the next frame as the reply without comparing ids, so a line can have just one request
// under way. The id is written into the caller's own Dict.
Dict NetworkTest::Ask(const Ptr<Channel>& line, const Dict& request) {
    request.Set("id", 1);
    line->Send(MessagePack::Encode(request));
    return NextFrame(line).AsDict();
}

INSTANTIATE_TEST_SUITE_P(Both, NetworkTest, testing::Values(NetworkForm::InProcess, NetworkForm::Sockets),
                         [](const auto& info) {
                             return info.param == NetworkForm::Sockets ? "Sockets" : "InProcess";
                         });

}  // namespace vm
