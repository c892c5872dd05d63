#pragma once

#include "game/foundation/GameOperationsDirector.h"

namespace vm {

class Animator;
class BulletFx;

/// The marker on the floor that warns where an ability will land. It may first track something, and then
/// fills up. Its filling clips are one second long; times are seconds.
class ForecastFx : public PCGBehaviour, public ISelfDespawner {
public:
    /// Flies from the source of a fixed forecast, and arrives as that ends.
    Template<BulletFx> bulletFx;
    /// The two looks. Without the first, neither is ever switched.
    Ref<GameObject> trackingObject;
    Ref<GameObject> progressingObject;
    /// Its first clip is as long as the outro that the trigger "Outro" starts.
    Ref<Animator> introOutroAnimator;
    /// It stops at the first wall ahead.
    bool canSelfShorten = false;

    /// On the tracked object; with an origin, aimed at it from there.
    void Initialize(float forecastTime, const Ref<GameObject>& tracked, float trackTime,
                    const Ref<GameObject>& origin);
    /// Fixed between two points.
    void Initialize(float forecastTime, Vec3 source, Vec3 destination, Color teamColor, int layer);
    /// Ignored when it tracks something already.
    void SetupTrackingTransform(const Ref<GameObject>& tracked, Vec3 position, Quat rotation,
                                float trackTime);
    void SetScale(Vec3 scale);

    // The ability has locked: with a direction, on a point, or along a line.
    void FinalizeTracking(float x, float z, float lookX, float lookZ);
    void FinalizeTrackingForPointTarget(float x, float z);
    void FinalizeTrackingForLineTarget(float startX, float startZ, float endX, float endZ);

    void SwitchToTracking() const { ShowLook(true); }
    void SwitchToProgressing() const { ShowLook(false); }
    void TriggerDespawn() override;

private:
    void OnCreate() override;
    void LateUpdate() override;

    void Restart(const Ref<GameObject>& tracked, float trackTime, const Ref<GameObject>& origin);
    void FillIn(float seconds);
    void ShowLook(bool isTracking) const;
    void Track() const;
    void StopTracking();
    void Place(Vec3 position, Quat rotation) const;
    void PlaceOnFloor(Vec3 position, Vec3 look) const;
    void StopAtWall() const;

    std::vector<Ref<Animator>> progressAnimator;
    float introOutroTime = 0;
    float fillTime = 1;
    /// Before any shortening.
    Vec3 setScale{1};

    Ref<GameObject> trackingTransform;
    Ref<GameObject> originTransform;
    /// What is left of it, in scaled time.
    float trackingTime = 0;
    // How it stood to the tracked object when tracking began.
    Quat startingRotation;
    Vec3 trackingOffsetPos{0};
    float trackingOffsetAngle = 0;
};

}  // namespace vm
