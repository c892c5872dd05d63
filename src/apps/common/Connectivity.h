#pragma once

#include <filesystem>

#include "online/Network.h"

namespace vm {

class Backend;
class UnreliableNetwork;

/// The far side of a client: a server that it joins, or else the stand-ins embedded in this process. It
/// outlasts restarts of the client.
class Connectivity {
public:
    /// With an empty `serverAddress`, the embedded backend keeps its data in `folder`.
    Connectivity(const std::string& serverAddress, const std::filesystem::path& folder, std::uint64_t seed);
    /// Delivers what the client said last.
    ~Connectivity();

    /// Connects a client that has just started.
    void Join() const;
    void Step() const;

    /// Throws when the client has joined a server instead.
    Backend& EmbeddedBackend() const;
    UnreliableNetwork& GetNetwork() const { return *network; }

private:
    std::unique_ptr<Backend> backend;
    Ptr<UnreliableNetwork> network;
    Endpoint server;
};

}  // namespace vm
