/*
 * Puts an embedded backend and the client in one process, joined by a local network that can be
 * switched offline. Requests complete only while frames run, so SignIn and Call wait through
 * Await, whereas StoredPlayer and LeadLobby go straight to the store.
 */
#include "support/OnlineTest.h"

#include "local/backend/PlayerAccess.h"
#include "online/Auth.h"
#include "online/Functions.h"
#include "online/LocalNetwork.h"

namespace vm {

OnlineTest::OnlineTest() : backend({}, 1), network(New<UnreliableNetwork>(New<LocalNetwork>(backend))) {
    backend.Settings.AllowsDevelopmentCommands = true;
    Online::Join(network, LocalNetwork::ServiceAddress());
}

// The client is torn down after the backend, and must not reach for it then.
OnlineTest::~OnlineTest() {
    network->SetOffline(true);
}

void OnlineTest::Step() {
    // The clock advances in GameTest::Step, so the backend and the online layer have their turn
    // before it moves.
    backend.Step();
    Online::Update();
    GameTest::Step();
}

std::string OnlineTest::SignIn() {
    return Await(Auth::SignInAnonymously())->UserId;
}

Dict OnlineTest::Call(const std::string& name, const Dict& request) {
    return Await(Functions::Call(name, request)).AsDict();
}

Dict OnlineTest::StoredPlayer(const std::string& uid) {
    Dict player;
    // Cloned, so later changes in the store don't alter the returned document.
    backend.Transact([&](Store& store) { player = store.Player(uid).Clone(); });
    return player;
}

void OnlineTest::LeadLobby(const std::string& leader, const std::string& path, const Dict& node) {
    const std::string instance =
        path.starts_with("parties/") ? "vaultmarch-party-prod" : "vaultmarch-custommatch-prod";
    const Dict made{{"leaderUid", leader},
                    {"players", Dict{{leader, Dict{{"name", leader}}}}},
                    {"playerOrder", List{leader}}};
    backend.Transact([&](Store& db) {
        // The node is first made on the leader's behalf with the leader as sole player, then
        // overwritten directly with the wanted state.
        PlayerAccess(db, leader).WriteNodes(instance, {{path, made}});
        db.WriteNode(instance, path, node);
    });
}

}  // namespace vm
