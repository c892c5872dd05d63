// The characters that stand in the menus.
#pragma once

#include "engine/ui/Pointer.h"
#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CosmeticSO;
class WeaponSO;

/// Dresses the character on its object, which then shows off its weapon.
class PlayerMenuRendererUIController : public PCGBehaviour {
public:
    AttachPointMap attachPointRefs;
    /// From a dressing to the showcase.
    float AnimationDelayTime = 1;
    /// It follows the local player's weapon and outfit.
    bool TrackPlayerInfo = true;
    /// The animator's trigger for the showcase.
    std::string AnimationName = "AbilityExecute3";
    Ref<GameObject> ImpactFX;

    /// Does nothing without a weapon.
    void SetWeapon(const Asset<WeaponSO>& weapon, const Asset<CosmeticSO>& head,
                   const Asset<CosmeticSO>& body, const Asset<CosmeticSO>& trail,
                   const Asset<CosmeticSO>& attachment);
    /// Does nothing when the names are those of the last call.
    void SetWeapon(const std::string& weaponId, const std::string& head, const std::string& body,
                   const std::string& trail, const std::string& attachment);
    /// Has the next call by names dress it again.
    void ResetState();
    void UpdateWeaponVisuals();

private:
    void OnCreate() override;
    void After(float seconds, Action action) const;

    std::string lastWeaponId;
    std::string lastApprearanceId;
};

/// Lets a drag over its area spin some models, which come back to rest after a while.
class RotateModel : public PCGBehaviour, public IDragHandler {
public:
    std::vector<Ref<GameObject>> model;
    float resetAngle = 140;
    float resetDelay = 5;
    bool isInteractable = true;

    bool WantsDrag(const PointerEvent&) const override { return isInteractable; }
    void OnBeginDrag(const PointerEvent&) override { interacting = true; }
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent&) override { interacting = false; }

private:
    void Update() override;
    void Spin(GameObject& spun);

    bool interacting = false;
    /// In degrees a frame.
    float rotationalMomentum = 0;
    /// Seconds since the last movement of a drag.
    float hold = 0;
};

}  // namespace vm
