/*
 * Casts a ray from the first touch into the world each frame, and spawns the pickup animation on
 * the canvas when it hits a tier key. The manager does the detecting; GameResource only marks and
 * describes the object that was hit.
 */
#include "game/match/GameResource.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace vm {

VM_ENUM(GameResourceManager::ResourceType, TierKey);
VM_ENUM(GameResourceManager::DetectionMode, Detect2D, Detect3D);

VM_DESCRIBE(GameResourceManager, PCGBehaviour) {
    VM_REQUIRED(targetCanvas, tierKeyAnimatedTemplate);
    VM_FIELDS(targetCamera, detectionMode, useMouse, useTouch);
}

VM_DESCRIBE(GameResource, PCGBehaviour) {
    VM_FIELDS(resourceType, value);
}

void GameResourceManager::OnStart() {
    if (!targetCamera) targetCamera = Camera::Main();
}

void GameResourceManager::Update() {
    if (detectionMode != DetectionMode::Detect3D || !(useMouse || useTouch)) return;
    if (Input::Touches().empty() || !Input::Touches().front().IsDown()) return;
    const Ray ray = targetCamera->ScreenPointToRay(Input::Touches().front().Position);
    const std::optional<RaycastHit> hit = Physics::Raycast(ray.Origin, ray.Direction);
    if (!hit) return;
    // Overwritten on each hit, so hitting something that is no resource clears it. A ray that hits
    // nothing leaves the former value.
    gameResource = hit->Collider->GetComponent<GameResource>();
    if (gameResource && gameResource->resourceType == ResourceType::TierKey) {
        Instantiate(tierKeyAnimatedTemplate, targetCanvas);
    }
}

}  // namespace vm
