#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// Follows the local player's own guild document and hands each change to the guild service. Listens while
/// it is enabled, the app is in front and the player is in a guild; every join or leave starts it again.
class GuildManagerDataProvider : public PCGBehaviour {
private:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void StartListener();
    void StopListener();
    void Reconnect();
    void HandleSnapshot(const DocumentSnapshot& snapshot);

    Subscription docListener;
};

}  // namespace vm
