#pragma once

#include "online/LocalNetwork.h"
#include "support/GameTest.h"

namespace vm {

class Backend;
class ServerProcess;

enum class NetworkForm { InProcess, Sockets };

/// A client joined to a backend with the probe feature: an embedded one, or a server process.
class NetworkTest : public GameTest, public testing::WithParamInterface<NetworkForm> {
protected:
    /// Another player's connection, which speaks the protocol by hand.
    struct Peer {
        Ptr<Channel> Line;
        std::string Uid;
        std::string Token;
    };

    NetworkTest();
    ~NetworkTest() override;

    void Step() override;
    std::string SignIn();
    /// Ends the client without a goodbye, and starts another on the same profile.
    void KillClient();
    /// Ends the backend without warning, and starts another on the same data.
    void KillServer();
    /// Starts the backend again as a development one, which makes new guests as fast as they are asked for.
    void StartDevelopmentServer();
    /// Lets everything that the backend has been told so far come back.
    void Settle();
    /// What the server processes have written to standard error; empty for an embedded backend.
    std::string ServerLog() const;
    /// The resident memory of the process that serves, which is this one for an embedded backend.
    std::size_t ServerMemory() const;

    Ptr<Channel> Connect(const std::string& path);
    Peer SignInPeer();
    Value NextFrame(const Ptr<Channel>& line);
    /// The whole reply.
    Dict Ask(const Ptr<Channel>& line, const Dict& request);

    /// The text of a task's failure; empty when it succeeds.
    template <class T>
    std::string FailureOf(const Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return MessageOf(task.Failure());
    }

    std::filesystem::path folder;
    /// The peers' way to the backend, which the client's troubles leave alone.
    Ptr<Network> direct;
    Ptr<UnreliableNetwork> network;
    Endpoint address;

private:
    class Relay;

    void StartServer();

    std::unique_ptr<Backend> backend;
    std::unique_ptr<Relay> relay;
    std::unique_ptr<ServerProcess> server;
    bool isDevelopment = false;
};

}  // namespace vm
