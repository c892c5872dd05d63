#pragma once

#include "game/foundation/GameOperationsDirector.h"

namespace vm {

/// The marker on the floor that warns where an ability will land. Times are seconds.
class ForecastFx : public PCGBehaviour, public ISelfDespawner {
public:
    /// On the tracked object; with an origin, aimed at it from there.
    void Initialize(float forecastTime, const Ref<GameObject>& tracked, float trackTime,
                    const Ref<GameObject>& origin);
    /// Fixed between two points.
    void Initialize(float forecastTime, Vec3 source, Vec3 destination, Color teamColor, int layer);
    /// Ignored when it tracks something already.
    void SetupTrackingTransform(const Ref<GameObject>& tracked, Vec3 position, Quat rotation,
                                float trackTime);
    void SetScale(Vec3 scale);

    void FinalizeTracking(float x, float z, float lookX, float lookZ);
    void FinalizeTrackingForPointTarget(float x, float z);
    void FinalizeTrackingForLineTarget(float startX, float startZ, float endX, float endZ);
    void TriggerDespawn() override;
};

}  // namespace vm
