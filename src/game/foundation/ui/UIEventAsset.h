#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class UIEventListener;

/// An event channel that lives in an asset, so that a screen can signal screens that it has no link to.
class UIEventAsset : public PCGSerializedAsset {
public:
    /// Tells the listeners in the order they registered.
    void Raise() const;
    void Register(const Ref<UIEventListener>& listener) const;
    void Unregister(const Ref<UIEventListener>& listener) const;
};

/// Runs its callback list when a channel is raised, for as long as it is enabled.
class UIEventListener : public PCGBehaviour {
public:
    Asset<UIEventAsset> eventAssetReference;
    BetterEvent onEventReceived;

    void OnEventRaised() { onEventReceived.Invoke(); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
