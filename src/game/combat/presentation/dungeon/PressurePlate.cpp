/*
 * Tracks who stands on the plates and shows the outcome on them and on the devices that depend on
 * them. A plate goes down with the first friendly collider and comes up when the last has left or
 * been destroyed. Plates notify no one: a device gathers its plates once, in OnStart, and asks
 * them again in each Update.
 */
#include "game/combat/presentation/dungeon/PressurePlate.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchCameras.h"

namespace vm {

VM_DESCRIBE(PressurePlate, Component) {
    VM_REQUIRED(plateUp, platePressed, pressedFX);
    VM_FIELDS(color);
    VM_ACTIONS(Unpress);
}

VM_DESCRIBE(PressurePlateDevice, Component) {
    VM_REQUIRED(activeState, disabledState);
    VM_FIELDS(conditions);
}

namespace {

void ShakeMainCamera() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    if (const auto shaker = camera->GetComponent<CameraShakeController>()) shaker->CameraShakeAuto();
}

bool IsAnyPressed(const std::vector<Ref<PressurePlate>>& plates) {
    // A plate that is gone counts as not pressed, and a condition without plates is never met.
    return std::ranges::any_of(plates,
                               [](const Ref<PressurePlate>& plate) { return plate && plate->IsPressed(); });
}

}  // namespace

void PressurePlate::OnStart() {
    // Not SetPressed, which would shake the camera at the start.
    ShowLook();
    // Both looks are coloured now, so the hidden one is right when it is swapped in.
    for (const Ref<GameObject>& look : {plateUp, platePressed}) {
        look->GetComponent<Renderable>()->SetColor("_PlateColor", color);
    }
}

void PressurePlate::OnTriggerEnter(const Ref<Collider>& other) {
    if (other->GetObject()->Layer != CharacterLayers::kFriendly) return;
    // Noted even when the plate is already down, so that a second player holds it when the first
    // steps off.
    standingPlayers.push_back(other);
    if (pressed) return;
    SetPressed(true);
    const Ref<ParticleSystem> effect = pressedFX->GetComponent<ParticleSystem>();
    // Clears particles that an earlier press may have left, so the effect starts afresh.
    effect->Clear();
    effect->Play();
}

void PressurePlate::OnTriggerExit(const Ref<Collider>& other) {
    std::erase(standingPlayers, other);
    if (pressed && standingPlayers.empty()) Unpress();
}

void PressurePlate::Update() {
    // A collider that is destroyed leaves without notice.
    std::erase_if(standingPlayers, [](const Ref<Collider>& player) { return !player; });
    if (pressed && standingPlayers.empty()) Unpress();
}

void PressurePlate::SetPressed(bool isPressed) {
    pressed = isPressed;
    ShowLook();
    ShakeMainCamera();
}

void PressurePlate::ShowLook() const {
    plateUp->SetActive(!pressed);
    platePressed->SetActive(pressed);
}

void PressurePlateDevice::OnStart() {
    // Keeps the order and count of the conditions, one list of plates for each.
    for (const Ref<GameObject>& condition : conditions) {
        platesByCondition.push_back(condition->GetComponentsInChildren<PressurePlate>());
    }
    ShowLook(false);
}

void PressurePlateDevice::Update() {
    // With no conditions at all this is true, and the disabled look shows from the first Update.
    ShowLook(std::ranges::all_of(platesByCondition, &IsAnyPressed));
}

void PressurePlateDevice::ShowLook(bool isSatisfied) const {
    activeState->SetActive(!isSatisfied);
    disabledState->SetActive(isSatisfied);
}

}  // namespace vm
