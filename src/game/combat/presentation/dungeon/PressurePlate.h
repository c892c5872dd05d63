// Plates that only the client knows of. Those that change the match are interactables.
#pragma once

#include "engine/physics/Collider.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Is pressed while a friendly character stands in its trigger.
class PressurePlate : public Component, public TriggerListener {
public:
    Ref<GameObject> plateUp;
    Ref<GameObject> platePressed;
    /// Carries a particle system.
    Ref<GameObject> pressedFX;
    Color color = kWhite;

    bool IsPressed() const { return pressed; }
    void Unpress() { SetPressed(false); }

private:
    void OnStart() override;
    void Update() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;
    void SetPressed(bool isPressed);
    void ShowLook() const;

    bool pressed = false;
    std::vector<Ref<Collider>> standingPlayers;
};

/// Shows its disabled look while each of its conditions has a pressed plate under it.
class PressurePlateDevice : public Component {
public:
    Ref<GameObject> activeState;
    Ref<GameObject> disabledState;
    std::vector<Ref<GameObject>> conditions;

private:
    void OnStart() override;
    void Update() override;
    void ShowLook(bool isSatisfied) const;

    std::vector<std::vector<Ref<PressurePlate>>> platesByCondition;
};

}  // namespace vm
