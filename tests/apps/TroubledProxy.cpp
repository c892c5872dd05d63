// troubled-proxy TARGET_PORT SEED: a loopback proxy between one client and the server, whose network lags,
// stalls and drops its connections at random from the seed. It prints "Listening on 127.0.0.1:PORT" and
// carries every byte at once until SIGUSR2 starts the troubles; SIGUSR1 heals it for good.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <random>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t isTroubled = 0;
volatile std::sig_atomic_t isHealed = 0;

/// Bytes read from one side, held until their time to go to the other.
struct Held {
    Clock::time_point Due;
    std::string Bytes;
};

/// One side's socket and what waits to be written to it.
struct Side {
    int Socket = -1;
    std::deque<Held> Waiting;
};

/// A client's connection and the proxy's own to the server.
struct Pair {
    Side Client;
    Side Server;
    /// One side has closed: what it sent before still goes to the other, and then both close.
    bool IsEnding = false;
};

/// What the network is like now: it changes every few seconds.
struct Weather {
    std::chrono::milliseconds Lag{0};
    Clock::time_point StallEnd;
    Clock::time_point Next;
};

int Listen() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 64) != 0) {
        std::perror("troubled-proxy");
        std::exit(1);
    }
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::printf("Listening on 127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    return listener;
}

int ConnectToServer(int port) {
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET,
                        .sin_port = htons(static_cast<uint16_t>(port)),
                        .sin_addr = {htonl(INADDR_LOOPBACK)},
                        .sin_zero = {}};
    if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(server);
        return -1;
    }
    return server;
}

void Close(Pair& pair) {
    for (Side* side : {&pair.Client, &pair.Server}) {
        if (side->Socket >= 0) close(side->Socket);
        side->Socket = -1;
    }
}

/// Reads what the socket has and holds it for the other side; false when that side has closed.
bool Carry(int from, Side& to, const Weather& weather, Clock::time_point now) {
    char buffer[65536];
    const ssize_t count = recv(from, buffer, sizeof buffer, MSG_DONTWAIT);
    if (count <= 0) return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    Clock::time_point due = std::max(now + weather.Lag, weather.StallEnd);
    // Bytes keep their order: none overtakes what was read before it.
    if (!to.Waiting.empty()) due = std::max(due, to.Waiting.back().Due);
    to.Waiting.push_back({due, std::string(buffer, static_cast<size_t>(count))});
    return true;
}

/// Writes what is due; false when the connection has ended.
bool Deliver(Side& side, Clock::time_point now) {
    while (!side.Waiting.empty() && side.Waiting.front().Due <= now) {
        std::string& bytes = side.Waiting.front().Bytes;
        const ssize_t count = send(side.Socket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        bytes.erase(0, static_cast<size_t>(count));
        if (!bytes.empty()) return true;
        side.Waiting.pop_front();
    }
    return true;
}

/// Every few seconds the network turns: a new lag, now and then a stall of a few seconds or a cut.
void Turn(Weather& weather, std::list<Pair>& pairs, std::mt19937_64& chance, Clock::time_point now) {
    if (!isTroubled || isHealed) {
        weather = {.Lag = std::chrono::milliseconds(0), .StallEnd = now, .Next = now};
        return;
    }
    if (now < weather.Next) return;
    std::uniform_int_distribution<int> percent(0, 99);
    static constexpr int kLags[] = {0, 0, 30, 120, 400, 1200};
    weather.Lag = std::chrono::milliseconds(kLags[chance() % std::size(kLags)]);
    if (percent(chance) < 15) weather.StallEnd = now + std::chrono::milliseconds(1000 + chance() % 9000);
    if (percent(chance) < 12) {
        for (Pair& pair : pairs) Close(pair);
    }
    weather.Next = now + std::chrono::milliseconds(2000 + chance() % 4000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: troubled-proxy TARGET_PORT SEED\n");
        return 2;
    }
    const int target = std::atoi(argv[1]);
    std::mt19937_64 chance(std::strtoull(argv[2], nullptr, 10));
    std::signal(SIGUSR1, [](int) { isHealed = 1; });
    std::signal(SIGUSR2, [](int) { isTroubled = 1; });
    const int listener = Listen();
    std::list<Pair> pairs;
    Weather weather{.Lag = std::chrono::milliseconds(0), .StallEnd = Clock::now(), .Next = Clock::now()};
    for (;;) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        for (const Pair& pair : pairs) {
            // An ending pair reads no more, but still writes what it holds.
            const short events = pair.IsEnding ? 0 : POLLIN;
            watched.push_back({pair.Client.Socket, events, 0});
            watched.push_back({pair.Server.Socket, events, 0});
        }
        poll(watched.data(), watched.size(), 5);
        const Clock::time_point now = Clock::now();
        Turn(weather, pairs, chance, now);
        size_t at = 1;
        for (Pair& pair : pairs) {
            at += 2;
            if (pair.Client.Socket < 0) continue;
            constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
            if (!pair.IsEnding) {
                pair.IsEnding = ((watched[at - 2].revents & kReadable) &&
                                 !Carry(pair.Client.Socket, pair.Server, weather, now)) ||
                                ((watched[at - 1].revents & kReadable) &&
                                 !Carry(pair.Server.Socket, pair.Client, weather, now));
            }
            const bool isDelivered = Deliver(pair.Server, now) && Deliver(pair.Client, now);
            if (!isDelivered || (pair.IsEnding && pair.Client.Waiting.empty() && pair.Server.Waiting.empty()))
                Close(pair);
        }
        // The new pair comes after the others, which the watched sockets cover.
        if (watched[0].revents & POLLIN) {
            const int client = accept(listener, nullptr, nullptr);
            const int server = client < 0 ? -1 : ConnectToServer(target);
            if (server >= 0) {
                pairs.push_back({.Client = {.Socket = client, .Waiting = {}},
                                 .Server = {.Socket = server, .Waiting = {}}});
            } else if (client >= 0) {
                close(client);
            }
        }
        pairs.remove_if([](const Pair& pair) { return pair.Client.Socket < 0; });
    }
}
