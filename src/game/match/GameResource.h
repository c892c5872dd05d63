#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Camera;
class GameResource;

/// Plays a resource's pickup animation in every frame in which the pointer is held on it in the world.
class GameResourceManager : public PCGBehaviour {
public:
    enum class ResourceType { TierKey };
    /// Only the world is ever searched.
    enum class DetectionMode { Detect2D, Detect3D };

    /// By default the main camera.
    Ref<Camera> targetCamera;
    Ref<GameObject> targetCanvas;
    Template<GameObject> tierKeyAnimatedTemplate;
    DetectionMode detectionMode = DetectionMode::Detect3D;
    // The mouse counts as a finger, so either switch admits both.
    bool useMouse = true;
    bool useTouch = true;

    /// Of the object that was hit last.
    Ref<GameResource> gameResource;

private:
    void OnStart() override;
    void Update() override;
};

/// Makes the collider on its object something to collect by touch.
class GameResource : public PCGBehaviour {
public:
    GameResourceManager::ResourceType resourceType = GameResourceManager::ResourceType::TierKey;
    int value = 1;
};

}  // namespace vm
