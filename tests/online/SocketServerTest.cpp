// The server's side of the sockets against peers that do not play by the rules: raw connections that hold
// places, trickle bytes or send what no client sends.
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "online/Sockets.h"

namespace vm {
namespace {

using Clock = std::chrono::steady_clock;

/// Answers every page and echoes every message.
class EchoService : public NetworkService {
public:
    void Accept(std::string_view, Ptr<Channel> channel) override { channels.push_back(std::move(channel)); }
    HttpResponse Get(std::string_view) override { return {200, "ok"}; }
    void Echo() {
        for (const Ptr<Channel>& channel : channels)
            while (std::optional<std::string> message = channel->Receive()) channel->Send(*message);
    }

private:
    std::vector<Ptr<Channel>> channels;
};

/// A connection made by hand, from a chosen loopback address.
class RawPeer {
public:
    RawPeer(const Endpoint& server, const char* from = "127.0.0.1")
        : socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{.sin_family = AF_INET};
        inet_pton(AF_INET, from, &local.sin_addr);
        EXPECT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
        sockaddr_in remote{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(server.Port))};
        inet_pton(AF_INET, server.Host.c_str(), &remote.sin_addr);
        isConnected = connect(socket, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0;
        fcntl(socket, F_SETFL, O_NONBLOCK);
    }
    ~RawPeer() { close(socket); }
    RawPeer(const RawPeer&) = delete;

    void Send(std::string_view bytes) const {
        EXPECT_EQ(send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL), bytes.size());
    }
    /// What has come so far; `isClosed` once the server has hung up.
    std::string Take() {
        char chunk[4096];
        for (ssize_t count; (count = recv(socket, chunk, sizeof chunk, 0)) != 0;) {
            if (count < 0) return received;
            received.append(chunk, static_cast<std::size_t>(count));
        }
        isClosed = true;
        return received;
    }

    int socket;
    bool isConnected = false;
    bool isClosed = false;
    std::string received;
};

class SocketServerTest : public testing::Test {
protected:
    void Start(const ServerLimits& limits = {}) {
        server = std::make_unique<SocketServer>(service, Endpoint::Parse("127.0.0.1:0"), limits);
        address = server->Address();
    }
    /// Serves for so long, or until `isDone`.
    bool Serve(double seconds, const std::function<bool()>& isDone = [] { return false; }) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (Clock::now() < end) {
            server->Poll(0.005);
            service.Echo();
            if (isDone()) return true;
        }
        return false;
    }
    /// Opens a WebSocket by hand and reads the server's agreement.
    void Upgrade(RawPeer& peer) {
        peer.Send(
            "GET /echo HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        ASSERT_TRUE(Serve(2, [&] { return peer.Take().find("\r\n\r\n") != std::string::npos; }));
        ASSERT_THAT(peer.received, testing::StartsWith("HTTP/1.1 101"));
        peer.received.clear();
    }

    EchoService service;
    std::unique_ptr<SocketServer> server;
    Endpoint address;
};

/// A masked binary frame's header, for a payload of up to 125 bytes, with a mask of zeros.
std::string FrameHeader(std::size_t payload) {
    return {'\x82', static_cast<char>(0x80 | payload), 0, 0, 0, 0};
}

TEST_F(SocketServerTest, EveryWebRequestIsAnsweredTheOnesWithABodyToo) {
    Start();
    const std::pair<std::string, std::string> cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 405"},
        {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 200"},
        {"PUT / HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n" + std::string(1'000'000, 'x'),
         "HTTP/1.1 413"},
    };
    for (const auto& [request, answer] : cases) {
        RawPeer peer(address);
        peer.Send(request.substr(0, 100'000));
        EXPECT_TRUE(Serve(3, [&] { return peer.Take().size() >= answer.size(); })) << request.substr(0, 20);
        EXPECT_THAT(peer.received, testing::StartsWith(answer)) << request.substr(0, 20);
    }
}

TEST_F(SocketServerTest, OneAddressCannotTakeEveryPlace) {
    Start({.MostPerAddress = 4});
    std::vector<std::unique_ptr<RawPeer>> squatters;
    for (int i = 0; i < 6; ++i) squatters.push_back(std::make_unique<RawPeer>(address, "127.0.0.2"));
    Serve(0.3);
    int closed = 0;
    for (const auto& squatter : squatters) {
        squatter->Take();
        closed += squatter->isClosed;
    }
    EXPECT_EQ(closed, 2);

    // Another address is still served, and a place that is given up can be taken again.
    RawPeer visitor(address);
    visitor.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(Serve(2, [&] { return visitor.Take().starts_with("HTTP/1.1 200"); }));
    squatters.front().reset();
    Serve(0.1);
    RawPeer returning(address, "127.0.0.2");
    returning.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(Serve(2, [&] { return returning.Take().starts_with("HTTP/1.1 200"); }));
}

TEST_F(SocketServerTest, AMessageThatTricklesInIsDroppedAndAWholeOneIsNot) {
    Start({.MessageSeconds = 0.4});
    RawPeer prompt(address);
    Upgrade(prompt);
    prompt.Send(FrameHeader(3) + "abc");
    EXPECT_TRUE(Serve(2, [&] { return prompt.Take().ends_with("abc"); }));

    RawPeer trickler(address);
    Upgrade(trickler);
    trickler.Send(FrameHeader(100));
    const auto start = Clock::now();
    for (int i = 0; i < 30 && !trickler.isClosed; ++i) {
        if (send(trickler.socket, "x", 1, MSG_NOSIGNAL) != 1) break;
        Serve(0.05);
        trickler.Take();
    }
    Serve(0.2, [&] { return trickler.Take(), trickler.isClosed; });
    EXPECT_TRUE(trickler.isClosed);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1200));
    // The prompt one, idle meanwhile, is still open.
    prompt.Send(FrameHeader(2) + "ok");
    EXPECT_TRUE(Serve(2, [&] { return prompt.Take().ends_with("ok"); }));
}

TEST_F(SocketServerTest, AMessageLongerThanPeersMaySendIsRefusedBeforeItsBytesCome) {
    Start({.LongestMessage = 1000});
    RawPeer peer(address);
    Upgrade(peer);
    peer.Send(FrameHeader(100) + std::string(100, 'x'));
    EXPECT_TRUE(Serve(2, [&] { return peer.Take().size() >= 102; }));
    peer.received.clear();
    // The header of a 4 MiB message, with a mask of zeros, and none of its bytes.
    peer.Send(std::string{'\x82', '\xff', 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(Serve(2, [&] { return peer.Take().size() >= 4; }));
    EXPECT_EQ(peer.received.substr(0, 4), std::string("\x88\x02\x03\xf1", 4)) << "closed with 1009";
}

TEST_F(SocketServerTest, RunningOutOfDescriptorsRestsInsteadOfSpinning) {
    Start();
    std::vector<std::unique_ptr<RawPeer>> waiting;
    for (int i = 0; i < 3; ++i) waiting.push_back(std::make_unique<RawPeer>(address));
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    // No descriptor is left for the server to accept with.
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(waiting.back()->socket) + 1;
    setrlimit(RLIMIT_NOFILE, &none);
    const auto start = Clock::now();
    for (int i = 0; i < 10; ++i) server->Poll(0.05);
    const auto spent = Clock::now() - start;
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_GT(spent, std::chrono::milliseconds(300));

    // Once descriptors are free again, the waiting connections are served.
    for (const auto& peer : waiting) peer->Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(Serve(3, [&] {
        return std::ranges::all_of(waiting,
                                   [](const auto& peer) { return peer->Take().starts_with("HTTP/1.1 200"); });
    }));
}

}  // namespace
}  // namespace vm
