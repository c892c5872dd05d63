#pragma once

#include "game/foundation/BaseInitializer.h"

namespace vm {

struct ReconnectionInfo;
struct SceneLoad;

/// The last start-up step. It attaches to a stored party, then leaves "Load" for the match in which the
/// player still has a seat, for a new player's first match, or for the menus. It completes once that scene is
/// up.
class ReconnectAndSceneInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
    float GetProgress() const override;

private:
    /// How far the choice of the scene has come.
    struct GameLoadProgress {
        bool done = false;
        bool isReconnect = false;
        bool isFirstMatch = false;
        bool firstMatchMatchmakingDone = false;
    };

    void ReattachParty();
    void ReattachCustomMatch();
    void SettleParty();
    void Rejoin(const ReconnectionInfo& info);
    void RequestFirstMatch();
    void JoinFirstMatch(const std::string& host, const std::string& matchId, const Dict& joinData);

    void Mark(bool GameLoadProgress::* flag);
    Action EnterMatch();
    Action EnterMenus();
    void ChooseScene(const std::string& name);
    void LoadIfSettled();

    Action onSceneLoaded;
    Ptr<SceneLoad> load;
    bool partyDone = false;
    GameLoadProgress gameLoadProgress;
};

}  // namespace vm
