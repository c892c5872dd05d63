#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

/// The development menu: developer actions that the backend carries out before the game reloads, match
/// replays, test notifications and the account. Development builds only; elsewhere the backend call sends
/// nothing.
class DebugSettingsUIController : public PCGBehaviour {
public:
    /// Shows from sending an action until the game reloads.
    Ref<GameObject> loadingObject;
    /// The map forced for development play.
    Ref<Label> mapNameText;

    /// Sends "debugAction" with an action of the backend's, such as "tierup" or "dailyLoginCompleteAll".
    void DebugAction(const std::string& action);
    void DebugActionWithParam(const std::string& action, const std::string& param);

    void ClearUserData();
    void MarkUserForDeletion();
    void ReloadGame();
    void DebugShowAdDebugger();
    void DebugScheduleNotif(int index);
    void DebugReplayStartCapture();
    void DebugReplayStopCapture();
    void DebugReplaySaveSlot(int index);
    void DebugReplayLoadSlot(int index);

private:
    static constexpr int kTestNotificationSeconds = 180;

    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

    std::string shownMapName;
};

}  // namespace vm
