/*
 * Keeps the enabled lights in the order they were enabled, and lights a camera by the newest one
 * whose object's layer it shows.
 */
#include "engine/render/Light.h"

#include <ranges>

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/Camera.h"

namespace vm {
namespace {

ProcessState<std::vector<Ref<Light>>> enabledLights;

}  // namespace

VM_DESCRIBE(Light, Component) {
    VM_FIELDS(Sun, Sky, Ground);
}

void Light::OnEnable() {
    enabledLights->emplace_back(this);
}

void Light::OnDisable() {
    std::erase(*enabledLights, Ref<Light>(this));
}

Lighting Light::For(const Camera& camera) {
    // Goes from the back, so disabling the newest light returns the camera to the one enabled
    // before it.
    for (const Ref<Light>& light : std::views::reverse(*enabledLights)) {
        const GameObject& object = *light->GetObject();
        if (camera.Shows(object.Layer)) return {object.Forward(), light->Sun, light->Sky, light->Ground};
    }
    return {};
}

}  // namespace vm
