/*
 * Eases the global fog colour and range towards a target look, centred on the first object of a
 * sorted list. Presets, trigger volumes and the spotlight set the target, which controllers share;
 * each controller keeps its own live look, and LateUpdate moves that a step per frame. A change of
 * the object list resets the live look, so the fog opens again from range 0. The side fog is not
 * eased: it is written at once, when a preset is chosen by index.
 */
#include "game/combat/presentation/dungeon/Fog.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Scenes.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/match/MatchController.h"
#include "game/match/connection/GameController.h"

namespace vm {

VM_DESCRIBE(FogPreset, PCGBehaviour) {
    VM_FIELDS(FogColor, FogRange, SideFog, SideFogDistance);
}

VM_DESCRIBE(FogController, PCGBehaviour) {
    VM_REQUIRED(FogPresets);
    VM_FIELDS(defaultPresetIndex);
    VM_ACTIONS(SpotlightOn, SpotlightOff);
    VM_ACTION_OVERLOAD(SetPresetValues, void(int));
}

VM_DESCRIBE(FogTarget, PCGBehaviour) {
    VM_FIELDS(priorityLevel);
}

VM_DESCRIBE(TriggerVolume, PCGBehaviour) {
    VM_FIELDS(fogPreset);
}

VM_DESCRIBE(FogDefaultPresetSetter, PCGBehaviour) {
    VM_FIELDS(fogPresetIndex);
}

namespace {

constexpr float kStartRange = 12;
constexpr float kNoFogRange = 1000;
/// The share of the way that the fog goes each frame.
constexpr float kEasing = 0.05f;
constexpr int kSpotlightPreset = 3;

float DistanceBetween(Color a, Color b) {
    return glm::length(Vec4(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a));
}

float PriorityOf(const Ref<GameObject>& object) {
    // An object that is gone or has no FogTarget counts as level 0, so a target added after it
    // needs a level below 0 to become the focus.
    const Ref<FogTarget> target = object ? object->GetComponent<FogTarget>() : Ref<FogTarget>();
    return target ? target->priorityLevel : 0;
}

}  // namespace

ProcessState<FogController::Look> FogController::target;

void FogController::OnStart() {
    live = {PresetAt(0).FogColor, kStartRange};
    SetPresetValues(defaultPresetIndex);
}

const FogPreset& FogController::PresetAt(int index) const {
    // The index must lie within FogPresets, or at() throws, and the object there must carry a
    // FogPreset, since the result is dereferenced unchecked.
    return *FogPresets.at(index)->GetComponent<FogPreset>();
}

// Only stores the choice. The look follows when SetPresetValues is called or the targets change.
void FogController::SetDefaultPresetIndex(int index) {
    Log::Info("Setting default fog preset index to {0} (was {1})", index, defaultPresetIndex);
    defaultPresetIndex = index;
}

void FogController::SetPresetValues(int presetIndex) {
    const FogPreset& preset = PresetAt(presetIndex);
    SetPresetValues(preset);
    ShaderValues::Global().SetFloat("_SideFog", preset.SideFog);
    ShaderValues::Global().SetFloat("_SideFogDistance", preset.SideFogDistance);
}

void FogController::SetFogValues(Color color, float range) {
    *target = {color, range};
}

void FogController::SpotlightOn() {
    Log::Info("Invoked SpotlightOn");
    // Made the default as well, so that a change of targets during the spotlight goes back to the
    // spotlight.
    SetDefaultPresetIndex(kSpotlightPreset);
    SetPresetValues(defaultPresetIndex);
}

void FogController::SpotlightOff() {
    Log::Info("Invoked SpotlightOff");
    SetDefaultPresetIndex(0);
    SetPresetValues(defaultPresetIndex);
}

void FogController::AddTarget(const Ref<GameObject>& object) {
    // A second request for the same object stops here and does not make the fog close in again.
    if (std::ranges::count(fogTarget, object) > 0) return;
    fogTarget.push_back(object);
    SortTargets();
}

void FogController::RemoveTarget(const Ref<GameObject>& object) {
    std::erase(fogTarget, object);
    SortTargets();
}

void FogController::SortTargets() {
    // The lowest level comes first. Equal levels keep their order, so the object added earlier
    // stays the focus.
    std::ranges::stable_sort(fogTarget, {}, &PriorityOf);
    live = {kWhite, 0};
    // Returning to the default also replaces a look that a TriggerVolume has set.
    SetPresetValues(defaultPresetIndex);
}

void FogController::LateUpdate() {
    const Ref<MatchController>& match = MatchController::inst;
    if (fogTarget.empty() && match && match->myPlayerPawn) AddTarget(match->myPlayerPawn->GetObject());

    if (fogTarget.empty()) {
        SwitchOff();
    } else if (!fogTarget.front()) {
        // Drops one lost focus per frame. The rest is still in order, so no sorting is needed and
        // the fog does not close in.
        fogTarget.erase(fogTarget.begin());
    } else {
        ShaderValues::Global().SetVector("_PlayerPos", Vec4(fogTarget.front()->Position(), 0));
        // Once the look has arrived, the colour and range are no longer written. After SwitchOff
        // it is the reset in SortTargets that makes the two differ and brings the fog back.
        if (live != *target) EaseTowardsTarget();
    }
}

void FogController::EaseTowardsTarget() {
    const auto [tint, range] = *target;
    // Each frame covers a twentieth of what is left: from 0 towards 20 the range goes to 1, then
    // to 1.95. Such steps alone would only creep closer, so the last 0.1 is jumped, which lets the
    // look equal the target and the easing stop.
    live.Range = std::abs(live.Range - range) < 0.1f ? range : Lerp(live.Range, range, kEasing);
    live.Tint = DistanceBetween(live.Tint, tint) < 0.01f ? tint : Lerp(live.Tint, tint, kEasing);
    disableFog = false;
    ShaderValues::Global().SetFloat("_FogRange", live.Range);
    ShaderValues::Global().SetColor("_FogColor", live.Tint);
}

void FogController::SwitchOff() {
    // The flag limits the write to the first frame without a target; easing clears it again.
    if (!std::exchange(disableFog, true)) ShaderValues::Global().SetFloat("_FogRange", kNoFogRange);
}

void FogTarget::OnStart() {
    if (MatchController::inst) MatchController::inst->fogController->AddTarget(GetObject());
    // If both hold the same controller, AddTarget ignores the second call.
    if (GameController::inst && GameController::inst->fogController) {
        GameController::inst->fogController->AddTarget(GetObject());
    }
}

void TriggerVolume::OnTriggerEnter(const Ref<Collider>& other) {
    if (!fogPreset || !other->GetComponent<FogTarget>()) return;
    const Ref<Camera> camera = Camera::Main();
    if (const Ref<FogController> fog =
            camera ? camera->GetComponent<FogController>() : Ref<FogController>()) {
        // Nothing here undoes this on leaving the trigger: the look lasts until another one is set
        // or the targets change.
        fog->SetPresetValues(*fogPreset);
    }
}

void FogDefaultPresetSetter::OnStart() {
    StartRoutine(SetWhenFound());
}

Routine FogDefaultPresetSetter::SetWhenFound() {
    Ref<FogController> fog;
    while (!(fog = Scenes::FindComponent<FogController>())) co_await NextFrame();
    // Read before the index is overwritten. At 0 the map's preset is shown at once. At another
    // value, such as the spotlight's 3, the present look stays and the map's preset appears with
    // the next change of targets.
    const bool hadNoChoice = fog->defaultPresetIndex == 0;
    fog->SetDefaultPresetIndex(fogPresetIndex);
    if (hadNoChoice) fog->SetPresetValues(fogPresetIndex);
}

}  // namespace vm
