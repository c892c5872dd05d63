/*
 * Runs one forecast marker: it fills over time, may follow an object first, and plays an outro
 * before despawning. An Initialize overload comes first, because it clears the state of an earlier
 * use and sets the fill time that SetupTrackingTransform shortens. While trackingTime lasts,
 * LateUpdate moves the marker; a Finalize method stops that and puts it where the caller says.
 * SetScale gives the full size, which StopAtWall may cut short.
 */
#include "game/combat/presentation/ForecastFx.h"

#include "core/Time.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/Physics.h"
#include "game/combat/presentation/BulletFx.h"

namespace vm {
namespace {

/// Tracking up to this long is not announced.
constexpr float kBriefTracking = 0.2f;
constexpr float kShortestFill = 0.01f;
constexpr float kWallSearchDistance = 100;
/// A ray along the floor itself would only graze the walls' feet.
constexpr float kWallSearchHeight = 0.1f;

}  // namespace

VM_DESCRIBE(ForecastFx, PCGBehaviour) {
    VM_FIELDS(bulletFx, trackingObject, progressingObject, introOutroAnimator, canSelfShorten);
}

void ForecastFx::OnCreate() {
    // Inactive children are included because ShowLook switches objects off, and FillIn has to
    // reach animators there too.
    progressAnimator = GetComponentsInChildren<Animator>(Search::IncludeInactive);
    if (!introOutroAnimator || !introOutroAnimator->Controller) return;
    const auto clips = introOutroAnimator->Controller->AnimationClips();
    // The length of the controller's first clip is how long TriggerDespawn leaves for the outro.
    if (!clips.empty()) introOutroTime = clips.front()->Length;
}

void ForecastFx::Initialize(float forecastTime, const Ref<GameObject>& tracked, float trackTime,
                            const Ref<GameObject>& origin) {
    Restart(tracked, trackTime, origin);
    // The fill covers what remains after tracking: 3 seconds of forecast with 1 of tracking fill
    // in 2.
    FillIn(forecastTime - trackTime);
    if (trackTime <= kBriefTracking) return;
    Log::Info("TRACKING TIME: {}", trackTime);
    SwitchToTracking();
}

void ForecastFx::Initialize(float forecastTime, Vec3 source, Vec3 destination, Color teamColor, int layer) {
    Restart(nullptr, 0, nullptr);
    FillIn(forecastTime);
    SwitchToProgressing();
    if (!bulletFx) return;

    const Ref<GameObject> instance = GameOperationsDirector::inst->Spawn(
        bulletFx->GetObject(), source, LookRotation(destination - source), layer);
    if (!instance) return;
    const Ref<BulletFx> bullet = instance->GetComponent<BulletFx>();
    // Chosen so that the bullet covers the distance in the fill time: 12 units in 1.5 seconds give
    // a speed of 8. FillIn must have run before.
    bullet->speed = distance(source, destination) / fillTime;
    bullet->Initialize(source, destination, teamColor, layer);
}

void ForecastFx::Restart(const Ref<GameObject>& tracked, float trackTime, const Ref<GameObject>& origin) {
    // Clearing this matters beyond tracking itself, since SetupTrackingTransform refuses to act
    // while an object is set.
    trackingTransform = tracked;
    originTransform = origin;
    trackingTime = trackTime;
    startingRotation = Quat();
    trackingOffsetPos = Vec3(0);
    trackingOffsetAngle = 0;
}

void ForecastFx::SetupTrackingTransform(const Ref<GameObject>& tracked, Vec3 position, Quat rotation,
                                        float trackTime) {
    if (trackingTransform) return;
    trackingTransform = tracked;
    trackingTime = trackTime;
    startingRotation = GetObject()->LocalRotation();
    trackingOffsetPos = GetObject()->Position() - position;
    trackingOffsetAngle =
        std::remainder(YawOf(rotation * kForward) - YawOf(startingRotation * kForward), 360.f);
    if (trackTime <= kBriefTracking) return;
    Log::Info("STT TRACKING TIME: {}", trackTime);
    SwitchToTracking();
    FillIn(fillTime - trackTime);
}

void ForecastFx::FillIn(float seconds) {
    // The lower bound keeps the division below from meeting zero or a negative time. Two seconds
    // give a speed of 0.5; a forecast that is all tracking gets 0.01 seconds and a speed of 100.
    fillTime = std::max(seconds, kShortestFill);
    for (const Ref<Animator>& animator : progressAnimator) {
        if (animator) animator->Speed = 1 / fillTime;
    }
}

void ForecastFx::SetScale(Vec3 scale) {
    setScale = scale;
    GetObject()->SetLocalScale(scale);
}

void ForecastFx::ShowLook(bool isTracking) const {
    // Without a tracking look there is nothing to swap, so progressingObject is left as it is.
    if (!trackingObject) return;
    trackingObject->SetActive(isTracking);
    if (progressingObject) progressingObject->SetActive(!isTracking);
}

void ForecastFx::LateUpdate() {
    trackingTime -= Time::Delta();
    // The marker moves before the wall search, which casts its ray from the marker's current
    // position and direction.
    if (trackingTime > 0 && trackingTransform) Track();
    if (canSelfShorten) StopAtWall();
}

void ForecastFx::Track() const {
    SwitchToTracking();
    // With no origin the marker takes the tracked object's position and rotation; with one it lies
    // at the origin and points towards the tracked object.
    if (!originTransform) return Place(trackingTransform->Position(), trackingTransform->Rotation());
    const Vec3 origin = originTransform->Position();
    PlaceOnFloor(origin, trackingTransform->Position() - origin);
}

void ForecastFx::Place(Vec3 position, Quat rotation) const {
    GetObject()->SetLocalRotation(rotation * YawRotation(trackingOffsetAngle));
    GetObject()->SetPosition(position + rotation * inverse(startingRotation) * trackingOffsetPos);
}

void ForecastFx::PlaceOnFloor(Vec3 position, Vec3 look) const {
    Place({position.x, 0, position.z}, LookRotation({look.x, 0, look.z}));
}

void ForecastFx::StopAtWall() const {
    GameObject& marker = *GetObject();
    const auto wall = Physics::Raycast(marker.Position() + kUp * kWallSearchHeight, marker.Forward(),
                                       kWallSearchDistance, "Wall");
    // Measured against the full length in setScale, not the current scale, so a marker can grow
    // again. With a length of 8, a wall at 5 gives 5 and one at 12 gives 8.
    if (wall) marker.SetLocalScale({setScale.x, setScale.y, std::min(wall->Distance, setScale.z)});
}

void ForecastFx::StopTracking() {
    // At zero the next LateUpdate no longer calls Track, so the final placement that follows is
    // not overwritten.
    trackingTime = 0;
    SwitchToProgressing();
}

void ForecastFx::FinalizeTracking(float x, float z, float lookX, float lookZ) {
    StopTracking();
    // The given point counts only when there is no origin; otherwise the marker stays at the
    // origin and takes just the look.
    PlaceOnFloor(originTransform ? originTransform->Position() : Vec3(x, 0, z), {lookX, 0, lookZ});
}

void ForecastFx::FinalizeTrackingForPointTarget(float x, float z) {
    StopTracking();
    // The rotation stays as tracking left it, and no tracking offset is added to the point.
    GetObject()->SetPosition({x, 0, z});
}

void ForecastFx::FinalizeTrackingForLineTarget(float startX, float startZ, float endX, float endZ) {
    StopTracking();
    GetObject()->SetLocalRotation(LookRotation({endX - startX, 0, endZ - startZ}) *
                                  YawRotation(trackingOffsetAngle));
    // The start is used as given, without trackingOffsetPos, which Place would have added.
    GetObject()->SetPosition({startX, 0, startZ});
}

void ForecastFx::TriggerDespawn() {
    if (introOutroAnimator) introOutroAnimator->SetTrigger("Outro");
    // The delay lets the outro play before the object is taken away.
    if (GameOperationsDirector::inst) GameOperationsDirector::inst->Despawn(GetObject(), introOutroTime);
}

}  // namespace vm
