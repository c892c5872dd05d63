// An emote goes to the match server as a relay message, and shows on every client, its sender's too, when the
// server passes it on.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CosmeticSO;
class DisplayableButtonUIController;
class DynamicPawn;

/// On a pawn, shows its emotes. On any object, reacts to the relayed messages that it is near enough to hear.
class EmoteSpawnController : public PCGSerializedBehaviour {
public:
    /// A reaction to one message.
    struct MessageHandler {
        BetterEvent onMessage;
        float hearingRange = 10;
    };
    using Handlers = std::map<std::string, MessageHandler>;

    Handlers OnMessage;
    /// From its own pawn or, without one, from the local player.
    Handlers OnMyMessage;
    Handlers OnOthersMessage;

    void OnRelayMessage(const Dict& payload);
    /// Emotes show there, and not on the pawn, until it is cleared.
    void SetOverrideTransform(const Ref<GameObject>& anchor) { overrideAttachTransform = anchor; }
    void ClearOverrideTransform() { overrideAttachTransform = nullptr; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void ShowEmote(const DynamicPawn& pawn, const CosmeticSO& emote);
    void HideEmote();
    void CheckDistanceAndInvoke(const std::string& senderId, const Handlers& handlers,
                                const std::string& message);

    Ref<GameObject> emoteInstance;
    /// What the emote on show follows.
    Ref<GameObject> attachInstance;
    Ref<GameObject> overrideAttachTransform;
    /// The unscaled seconds that it has left.
    float destroyTime = 0;
};

/// The panel of the player's equipped emotes in a match.
class EmoteMenuUIController : public PCGBehaviour {
public:
    Template<DisplayableButtonUIController> EmoteButtonTemplate;
    Ref<GameObject> GridRoot;
    BetterEvent OnEmoteSelect;

    void Rebuild();
    void TriggerEmote(const Asset<CosmeticSO>& emote);

private:
    void OnCreate() override { Rebuild(); }
};

}  // namespace vm
