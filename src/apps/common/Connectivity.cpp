/*
 * Gives a client its far side in one of two forms, an in-process backend or a socket to a parsed
 * address, and hides both behind the same unreliable network. The constructor chooses once; from
 * then on a null backend is what marks a joined server.
 */
#include "apps/common/Connectivity.h"

#include "local/backend/Backend.h"
#include "online/LocalNetwork.h"
#include "online/Online.h"
#include "online/Sockets.h"

namespace vm {

Connectivity::Connectivity(const std::string& serverAddress, const std::filesystem::path& folder,
                           std::uint64_t seed) {
    if (serverAddress.empty()) {
        backend = std::make_unique<Backend>(folder, seed);
        backend->Settings.AllowsDevelopmentCommands = VM_DEVELOPMENT;
        server = LocalNetwork::ServiceAddress();
        // The backend is declared before the network, so it is destroyed after this hold on the
        // network.
        network = New<UnreliableNetwork>(New<LocalNetwork>(*backend));
    } else {
        server = Endpoint::Parse(serverAddress);
        network = New<UnreliableNetwork>(New<SocketNetwork>());
    }
}

Connectivity::~Connectivity() {
    if (backend) backend->Step();
}

void Connectivity::Join() const {
    Online::Join(network, server);
}

void Connectivity::Step() const {
    if (backend) backend->Step();
    Online::Update();
}

Backend& Connectivity::EmbeddedBackend() const {
    if (!backend) throw Error("this needs the embedded backend, and the client has joined a server");
    return *backend;
}

}  // namespace vm
