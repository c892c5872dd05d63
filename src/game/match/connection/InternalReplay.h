// Recording a match and playing it back, in development builds.
#pragma once

#include "game/match/connection/NetworkController.h"

namespace vm {

/// The messages of one match, each as {"t": seconds since its scene started, "c": command, "m": payload}.
class InternalReplay {
public:
    bool IsCapturing = false;

    /// A match scene starts: drops the messages and goes on capturing.
    void Initialize();
    void StartCapture() { IsCapturing = true; }
    /// Also drops the messages.
    void StopCapture();
    void OnMessage(const std::string& commandName, const Value& m);

    // A slot is a file in the profile's "Replays" folder. A failure is logged and changes nothing.
    void Save(int index) const;
    bool Load(int index);

    /// Absent past the end.
    Value GetMessage(int index) const;

private:
    List messages;
    double startTime = 0;
};

/// Plays a saved match into the match connection's handlers, as if the server were sending it.
class InternalReplayNetworkController : public NetworkController {
public:
    static inline Ref<InternalReplayNetworkController> inst;

    /// A replay has been loaded for the coming or running match.
    bool IsFromLoad = false;

    /// There is a controller, and the match is a replay.
    static bool IsReplaying() { return inst && inst->IsFromLoad; }

    /// A slot that cannot be loaded ends in `closeCallback`.
    void LoadReplay(int index, const Action& onConnect, CloseCallback closeCallback);
    void SetMatchStarted();
    void SetMatchEnded();

private:
    void OnCreate() override;
    void Update() override;

    bool PlayIfDue(const Value& entry) const;

    /// On the game's clock.
    double startTime = 0;
    bool isMatchStarted = false;
    int currentMessagesIndex = 0;
};

}  // namespace vm
