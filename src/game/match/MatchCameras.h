// The scene has one real camera, which a CameraRig puts where the foremost virtual camera is. The components
// here move virtual cameras and what they look at, late in the frame, when the pawns have moved.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Camera;

/// A point of view: its object's place and direction. Of those that are enabled, the one with the highest
/// priority is shown, and of equals the one enabled last.
class VirtualCamera : public Component {
public:
    int Priority = 0;
    /// Vertical, in degrees.
    float FieldOfView = 40;
    /// On a screen narrower than this (width over height) the view widens, so that it shows as much across.
    /// None when 0.
    float MinAspect = 0;
    /// How long the view takes to get here from the camera before, in unscaled seconds.
    float BlendTime = 1;

    static Ref<VirtualCamera> Live();
    /// What it shows on this screen.
    float FieldOfViewOnScreen() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

/// Moves the Camera beside it to the live virtual camera, blending from one to the next, and shakes it.
class CameraRig : public Component {
public:
    static inline Ref<CameraRig> inst;

    /// How far a gain of 1 throws the camera, and how many times a second.
    float NoiseAmplitude = 4;
    float NoiseFrequency = 9;
    float AmplitudeGain = 0;
    float FrequencyGain = 1;

    /// The live camera calls it once a frame, after whatever moves that camera.
    void Follow(const Ref<VirtualCamera>& view);

private:
    /// Where a camera is and what it sees.
    struct Pose {
        Vec3 Position{0};
        Quat Rotation;
        float FieldOfView = 0;
    };

    void OnCreate() override;
    Vec3 NextShake();

    Ref<VirtualCamera> live;
    Ref<Camera> camera;
    std::optional<Pose> shown;
    Pose blendStart;
    float blendRemaining = 0;
    float noisePhase = 0;
};

/// Frames the player together with what they aim at, and backs off as the two move apart.
class PlayerTargetComposerCamera : public Component {
public:
    Ref<GameObject> PlayerTransform;
    Ref<GameObject> TargetTransform;
    /// While it is set, it stands in for the target.
    Ref<GameObject> ReticleTransform;
    /// From the player towards the camera.
    Vec3 lookDirection{0};
    float zoomSmoothTime = 0.5f;
    float offsetSmoothTime = 0.5f;
    /// The zoom begins at a spread of `zoomMinTrigger` along x, and is full `zoomLimiter` later.
    float zoomLimiter = 8;
    float zoomMinTrigger = 2;
    /// How far the view leans towards the target: `maxWeight` close by, `minWeight` at `weightLimiter`.
    float maxWeight = 0.3f;
    float minWeight = 0.05f;
    float weightLimiter = 100;
    float minDistance = 20;
    float maxDistance = 30;
    float MinX = 0;
    float MaxX = 0;

private:
    void OnStart() override;
    void LateUpdate() override;

    float currentZoom = 0;
    float zoomVelocity = 0;
    Vec3 currentOffset{0};
    Vec3 offsetVelocity{0};
};

/// Eases towards the group target, but no further than `maxDistance` from the focal one.
class SmoothTargetTracker : public PCGBehaviour {
public:
    Ref<GameObject> FocalTarget;
    Ref<GameObject> GroupTarget;
    /// The share of the way that it goes each frame.
    float smoothing = 0.01f;
    float maxDistance = 5;

private:
    void LateUpdate() override;
};

/// Stays with the local player's pawn.
class PlayerFollow : public PCGBehaviour {
public:
    bool trackRotation = true;
    bool trackPosition = true;

private:
    void LateUpdate() override;

    Ref<GameObject> player;
};

/// Has a pooled object trail behind it.
class SoftFollow : public PCGBehaviour {
public:
    Template<GameObject> followObject;
    /// The share of the way that the follower goes each frame.
    float followSpeed = 0.05f;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    Ref<GameObject> instObject;
};

/// Stands opposite one object, as seen from another.
class InverseTracker : public Component {
public:
    Ref<GameObject> focalTarget;
    Ref<GameObject> inverseTarget;

private:
    void LateUpdate() override;
};

/// The shakes of hits and kills. It sits on the main camera, and counts in unscaled seconds.
class CameraShakeController : public Component {
public:
    Ref<CameraRig> Rig;
    float ShakeDuration = 0.3f;
    float AutoAttackShakeAmplitude = 0.03f;
    float CritShakeAmplitude = 0.05f;
    float AbilityShakeAmplitude = 0.04f;
    float ShakeFrequency = 2;
    /// A kill slows the game down to that time scale for a moment.
    bool EnableTimeDilationOnKill = true;
    float TimeDilationAmount = 0.1f;
    float TimeDilationDuration = 0.1f;

    void CameraShakeAuto() { CameraShakeImpulse(AutoAttackShakeAmplitude, ShakeDuration); }
    void CameraShakeCrit() { CameraShakeImpulse(CritShakeAmplitude, ShakeDuration); }
    void CameraShakeAbility() { CameraShakeImpulse(AbilityShakeAmplitude, ShakeDuration); }
    void CameraShakeKill();
    /// Replaces the running shake. Its slow motion goes on.
    void CameraShakeImpulse(float amplitude, float duration);

private:
    void OnDisable() override;
    Routine Shake(float amplitude, float duration);
    void Settle();

    RoutineHandle cameraShake;
    float timeDilationTime = 0;
};

/// Shakes the main camera some time after its object is switched on.
class CameraShakeEvent : public Component {
public:
    float delay = 0;

private:
    void OnEnable() override;
    Routine ShakeLater();
};

/// Tells the floor where it is, which is lit a little there.
class targetIndicator : public PCGBehaviour {
    void Update() override;
};

}  // namespace vm
