// Components that content uses to react to an object coming and going.
#pragma once

#include "engine/audio/Audio.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Canvas;
class RectTransform;

/// Runs its list when a control or an animation calls it.
class BetterEventInvoker : public PCGBehaviour {
public:
    BetterEvent OnInvokeEvent;

    void Invoke() { OnInvokeEvent.Invoke(); }
};

/// Runs a list at each moment of its life.
class LifecycleEventInvoker : public Component {
public:
    BetterEvent OnStartEvent;
    BetterEvent OnEnableEvent;
    BetterEvent OnDisableEvent;
    BetterEvent OnDestroyEvent;

    /// Only runs the list, for a control or an animation event. Being destroyed does not.
    void Destroy() { OnDestroyEvent.Invoke(); }

private:
    void OnStart() override { OnStartEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
};

/// Runs a list when its object is switched on and one when it is switched off.
class SetActiveEventHandler : public Component {
public:
    BetterEvent OnEnableActions;
    BetterEvent OnDisableActions;
    /// When positive, the object stays for that many seconds while the disable actions play.
    float DisableDelayTime = -1;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine Linger();

    bool okToDoActions = true;
};

/// Shows its objects a fixed time after every activation of its own.
class DelayedShowUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> ActiveAfterDelayObjects;
    float DelayTimeSeconds = 0;
    BetterEvent OnTrigger;

private:
    void OnEnable() override;
    void Update() override;
    void SetObjectsActive(bool isActive);

    /// None until the first frame of an activation.
    std::optional<double> triggerTime;
    bool hasTriggered = false;
};

/// Lays out some rectangles again, a while after its creation.
class RelayoutOnDelayController : public PCGBehaviour {
public:
    float DelaySeconds = 0;
    std::vector<Ref<RectTransform>> RelayoutRecTransforms;

private:
    void OnCreate() override;
    void Relayout();
};

/// Keeps the canvas on its object switched off while none of its children is active.
class CanvasEnabler : public Component {
private:
    void OnEnable() override;
    void Update() override;

    Ref<Canvas> canvasToTrack;
};

/// Keeps the first child of a named object active for as long as it is enabled itself.
class CanvasHunter : public Component {
public:
    std::string canvasName;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<GameObject> canvasRef;
};

/// Plays a named sound. It stops when the component is disabled.
class UISoundPlayer : public Component {
public:
    bool PlayWhenEnabled = true;
    bool PlayOnce = false;
    bool StopAllOtherSound = false;
    std::string SoundDatabaseName = "ui";
    std::string SoundName;
    Asset<AudioMixerGroup> OutputAudioMixerGroup;

    void Play();
    void Stop() { std::exchange(controller, {}).Stop(); }

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    SoundHandle controller;
    bool played = false;
};

}  // namespace vm
