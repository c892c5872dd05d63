#pragma once

#include "local/backend/Backend.h"
#include "support/GameTest.h"

namespace vm {

class UnreliableNetwork;

/// A GameTest whose client has joined an embedded backend, which lives in memory and is stepped each frame.
/// Development commands are switched on.
class OnlineTest : public GameTest {
protected:
    OnlineTest();
    ~OnlineTest() override;

    void Step() override;
    /// Signs the client in as a guest; gives the uid.
    std::string SignIn();
    /// Calls a command over the network, as whoever is signed in.
    Dict Call(const std::string& name, const Dict& request = {});
    /// A copy of a player's document as the backend has it.
    Dict StoredPlayer(const std::string& uid);
    /// Stores a party's or a custom match's node, "parties/<code>" or "matches/<code>", as the leader's
    /// client made it and others have changed it since.
    void LeadLobby(const std::string& leader, const std::string& path, const Dict& node);

    Backend backend;
    Ptr<UnreliableNetwork> network;
};

}  // namespace vm
