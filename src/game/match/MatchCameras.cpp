/*
 * Drives the picture of a match from virtual cameras. Enabled cameras register in a shared list,
 * and the one that wins by priority hands itself to the CameraRig, which blends the view, adds the
 * shake and writes the real camera. The trackers and the composer only move objects, which may
 * carry such a camera or be followed by one. CameraShakeController sets the rig's gains and the
 * global time scale, and resets both when a shake ends or it is disabled.
 */
#include "game/match/MatchCameras.h"

#include "core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"
#include "game/match/TeamLineupData.h"

namespace vm {
namespace {

/// In the order in which they were enabled.
ProcessState<std::vector<Ref<VirtualCamera>>> enabledCameras;

/// One frame of a critically damped spring, which arrives in about `smoothTime` and never overshoots.
template <class T>
T SmoothDamp(T current, T target, T& velocity, float smoothTime) {
    // The lower bound keeps a smooth time of 0 from dividing by zero.
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float decay = std::exp(-omega * Time::Delta());
    const T offset = current - target;
    const T push = (velocity + omega * offset) * Time::Delta();
    // The caller keeps the velocity between frames, one for each smoothed value. This is the
    // spring's exact solution, so for a fixed target two short frames end where one long frame
    // would.
    velocity = (velocity - omega * push) * decay;
    return target + (offset + push) * decay;
}

}  // namespace

VM_DESCRIBE(TeamLineupData, PCGBehaviour) {
    VM_FIELDS(PlayerLocators, VirtualCamera);
}

VM_DESCRIBE(VirtualCamera, Component) {
    VM_FIELDS(Priority, FieldOfView, MinAspect, BlendTime);
}

Ref<VirtualCamera> VirtualCamera::Live() {
    Ref<VirtualCamera> live;
    for (const Ref<VirtualCamera>& camera : *enabledCameras) {
        // The list is in order of enabling, so >= lets the later of two equals win: of the
        // priorities 5, 10, 10 the third is live.
        if (camera && (!live || camera->Priority >= live->Priority)) live = camera;
    }
    return live;
}

float VirtualCamera::FieldOfViewOnScreen() const {
    const float aspect = Screen::Size().x / Screen::Size().y;
    if (aspect >= MinAspect) return FieldOfView;
    // Scales the half height so that the width stays that of MinAspect. With 90 degrees, a
    // MinAspect of 1 and an aspect of 0.5, the half height goes from 1 to 2 and the angle to about
    // 127 degrees.
    const float halfHeight = std::tan(glm::radians(FieldOfView) / 2) * MinAspect / aspect;
    return glm::degrees(2 * std::atan(halfHeight));
}

void VirtualCamera::OnEnable() {
    enabledCameras->emplace_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(*enabledCameras, Ref<VirtualCamera>(this));
}

void VirtualCamera::LateUpdate() {
    // Each enabled camera gets here, but only the live one passes, so the rig moves once a frame.
    if (CameraRig::inst && Live().Get() == this) CameraRig::inst->Follow(this);
}

VM_DESCRIBE(CameraRig, Component) {
    VM_FIELDS(NoiseAmplitude, NoiseFrequency);
}

void CameraRig::OnCreate() {
    inst = this;
    camera = GetComponent<Camera>();
}

void CameraRig::Follow(const Ref<VirtualCamera>& view) {
    if (view != live) {
        live = view;
        blendRemaining = shown ? view->BlendTime : 0;
        // Starts from what is on screen, even in the middle of another blend, so an interrupted
        // blend does not jump. The first view has nothing to blend from and shows at once.
        blendStart = shown.value_or(Pose());
    }
    Pose pose{view->GetObject()->Position(), view->GetObject()->Rotation(), view->FieldOfViewOnScreen()};
    blendRemaining -= Time::UnscaledDelta();
    // With a BlendTime of 0 the remainder is never above 0 here, which also keeps the division
    // below from meeting a zero.
    if (blendRemaining > 0) {
        // The live camera's pose is read anew each frame, so the blend ends on it even if it
        // moves. Halfway through the time the share is 0.5; with a quarter left it is about 0.84.
        const float share = glm::smoothstep(0.f, 1.f, 1 - blendRemaining / view->BlendTime);
        pose = {Lerp(blendStart.Position, pose.Position, share),
                Lerp(blendStart.Rotation, pose.Rotation, share),
                Lerp(blendStart.FieldOfView, pose.FieldOfView, share)};
    }
    // Stored without the shake, or a blend that begins during one would start from a displaced
    // view.
    shown = pose;
    // The shake is turned with the view, so it moves the camera sideways and up or down on screen,
    // not in depth.
    GetObject()->SetPosition(pose.Position + pose.Rotation * NextShake());
    GetObject()->SetRotation(pose.Rotation);
    camera->FieldOfView = pose.FieldOfView;
}

// Waves that share no period look like noise, and leave the game's chance alone.
Vec3 CameraRig::NextShake() {
    if (AmplitudeGain == 0) return Vec3(0);
    // The phase is accumulated, so a change of the frequency gain alters the speed without a jump.
    noisePhase += 2 * kPi * NoiseFrequency * FrequencyGain * Time::UnscaledDelta();
    const Vec3 noise{std::sin(noisePhase) + std::sin(noisePhase * 0.43f + 1),
                     std::sin(noisePhase * 0.83f + 2) + std::sin(noisePhase * 0.37f), 0};
    // Each axis sums two sines and stays within -2 to 2, hence the half. An amplitude of 4 with a
    // gain of 0.05 moves the camera by at most 0.2 per axis.
    return noise * (NoiseAmplitude * AmplitudeGain / 2);
}

VM_DESCRIBE(PlayerTargetComposerCamera, Component) {
    VM_REQUIRED(PlayerTransform, TargetTransform, lookDirection);
    VM_FIELDS(zoomSmoothTime, offsetSmoothTime, zoomLimiter, zoomMinTrigger, maxWeight, minWeight,
              weightLimiter, minDistance, maxDistance, MinX, MaxX);
}

void PlayerTargetComposerCamera::OnStart() {
    // Without this the zoom would ease out from 0, which is on top of the player.
    currentZoom = minDistance;
}

void PlayerTargetComposerCamera::LateUpdate() {
    constexpr float kSubjectWidth = 0.5f;
    const Vec3 player = PlayerTransform->Position();
    const Vec3 aim = (ReticleTransform ? ReticleTransform : TargetTransform)->Position();
    const float spread = std::abs(player.x - aim.x) + kSubjectWidth;

    // With the defaults and 5.5 between player and aim, the spread is 6, the share (6 - 2) / 8 =
    // 0.5 and the zoom 25.
    const float zoom = Lerp(minDistance, maxDistance, (spread - zoomMinTrigger) / zoomLimiter);
    currentZoom = SmoothDamp(currentZoom, zoom, zoomVelocity, zoomSmoothTime);
    const float weight = Lerp(maxWeight, minWeight, spread / weightLimiter);
    // Zoom and lean are smoothed apart, each with its own time and velocity. The player's own
    // movement is not smoothed.
    currentOffset = SmoothDamp(currentOffset, (aim - player) * weight, offsetVelocity, offsetSmoothTime);

    Vec3 position = player + currentOffset + currentZoom * Normalized(lookDirection);
    // MinX wins if the limits cross. With both at their default of 0 the camera stays at x = 0.
    position.x = std::max(std::min(position.x, MaxX), MinX);
    GetObject()->SetPosition(position);
}

VM_DESCRIBE(SmoothTargetTracker, PCGBehaviour) {
    VM_REQUIRED(FocalTarget);
    VM_FIELDS(GroupTarget, smoothing, maxDistance);
}

void SmoothTargetTracker::LateUpdate() {
    if (!GroupTarget) return;
    // With the group target 12 away from the focal one and a maxDistance of 5, the goal lies 5
    // along that line.
    const Vec3 target = MoveTowards(FocalTarget->Position(), GroupTarget->Position(), maxDistance);
    GetObject()->SetPosition(Lerp(GetObject()->Position(), target, smoothing));
}

VM_DESCRIBE(PlayerFollow, PCGBehaviour) {
    VM_FIELDS(trackRotation, trackPosition);
}

void PlayerFollow::LateUpdate() {
    // The pawn can appear after this component, so it is looked up each frame until found.
    // Following starts in the frame after.
    if (!player) {
        const Ref<MatchController>& match = MatchController::inst;
        if (match && match->myPlayerPawn) player = match->myPlayerPawn->GetObject();
        return;
    }
    if (trackPosition) GetObject()->SetPosition(player->Position());
    if (trackRotation) GetObject()->SetRotation(player->Rotation());
}

VM_DESCRIBE(SoftFollow, PCGBehaviour) {
    VM_FIELDS(followObject, followSpeed);
}

void SoftFollow::OnStart() {
    instObject = GameOperationsDirector::inst->Spawn(followObject, GetObject()->Position() + 0.5f * kUp,
                                                     GetObject()->Rotation(), kGeneralLayer);
}

void SoftFollow::OnEnable() {
    if (!instObject) return;
    // Jumps to the leader before showing, or the follower would be seen trailing in from where it
    // was switched off.
    instObject->SetPosition(GetObject()->Position());
    instObject->SetRotation(GetObject()->Rotation());
    instObject->SetActive(true);
}

void SoftFollow::OnDisable() {
    if (instObject) instObject->SetActive(false);
}

void SoftFollow::OnDestroy() {
    // The object goes back through the director, which may itself be gone by now.
    if (instObject && GameOperationsDirector::inst) GameOperationsDirector::inst->Despawn(instObject);
}

void SoftFollow::Update() {
    if (!instObject) return;
    instObject->SetPosition(Lerp(instObject->Position(), GetObject()->Position(), followSpeed));
    instObject->SetRotation(Lerp(instObject->Rotation(), GetObject()->Rotation(), followSpeed));
}

VM_DESCRIBE(InverseTracker, Component) {
    VM_REQUIRED(focalTarget, inverseTarget);
}

void InverseTracker::LateUpdate() {
    // Mirrors the inverse target through the focal one: with these at x = 1 and x = 3, it stands
    // at x = 5.
    GetObject()->SetPosition(2.f * focalTarget->Position() - inverseTarget->Position());
}

VM_DESCRIBE(CameraShakeController, Component) {
    VM_FIELDS(Rig, ShakeDuration, AutoAttackShakeAmplitude, CritShakeAmplitude, AbilityShakeAmplitude,
              ShakeFrequency, EnableTimeDilationOnKill, TimeDilationAmount, TimeDilationDuration);
    VM_ACTIONS(CameraShakeAuto, CameraShakeCrit, CameraShakeAbility, CameraShakeKill, CameraShakeImpulse);
}

void CameraShakeController::CameraShakeKill() {
    // Set before the shake starts, because Shake reads it to choose the time scale.
    if (Rig && EnableTimeDilationOnKill) timeDilationTime = TimeDilationDuration;
    CameraShakeCrit();
}

void CameraShakeController::CameraShakeImpulse(float amplitude, float duration) {
    if (!Rig || !IsActiveAndEnabled()) return;
    // Ending the old routine first leaves one writer of the gains and the time scale.
    cameraShake.Stop();
    cameraShake = StartRoutine(Shake(amplitude, duration));
}

Routine CameraShakeController::Shake(float amplitude, float duration) {
    Rig->AmplitudeGain = amplitude;
    Rig->FrequencyGain = ShakeFrequency;
    // Unscaled time keeps slow motion from stretching the shake. With the defaults, a kill shakes
    // for 0.3 seconds, of which about the first 0.1 run slowed. The amplitude stays constant
    // throughout.
    for (float remaining = duration; remaining > 0; remaining -= Time::UnscaledDelta()) {
        Time::SetScale(timeDilationTime > 0 ? TimeDilationAmount : 1);
        co_await NextFrame();
        timeDilationTime -= Time::UnscaledDelta();
    }
    Settle();
}

// Common end of a shake that ran out and of one cut off by disabling; the rig may be unset or gone
// in the latter case.
void CameraShakeController::Settle() {
    if (Rig) Rig->AmplitudeGain = 0;
    timeDilationTime = 0;
    Time::SetScale(1);
}

// A scene that is left in slow motion must not hand it on to the next.
void CameraShakeController::OnDisable() {
    cameraShake.Stop();
    Settle();
}

VM_DESCRIBE(CameraShakeEvent, Component) {
    VM_FIELDS(delay);
}

void CameraShakeEvent::OnEnable() {
    StartRoutine(ShakeLater());
}

Routine CameraShakeEvent::ShakeLater() {
    co_await Seconds(delay);
    // Looked up after the wait, so it is the main camera of that moment which shakes.
    const Ref<Camera> camera = Camera::Main();
    if (!camera) co_return;
    if (const auto shaker = camera->GetComponent<CameraShakeController>()) shaker->CameraShakeCrit();
}

VM_DESCRIBE(targetIndicator, PCGBehaviour) {}

void targetIndicator::Update() {
    // Despite the parameter's name, the shaders receive the object's world position, with 0 as the
    // fourth component.
    ShaderValues::Global().SetVector("_TargetDirection", Vec4(GetObject()->Position(), 0));
}

}  // namespace vm
