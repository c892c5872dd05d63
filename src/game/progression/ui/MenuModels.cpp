/*
 * Dresses a menu character with a weapon and cosmetics, starts its showcase, and spins models
 * under a drag. Dressing from the local player's equipment and dressing from names both end in the
 * SetWeapon that takes assets, which sets up the appearance and queues the impact effect and the
 * animation trigger. The path by names remembers its last names to skip repeats; the path by
 * assets doesn't. RotateModel gathers drag movement into a momentum that Update spends on the
 * models, and eases them back to a rest angle once no drag has moved them for a while.
 */
#include "game/progression/ui/MenuModels.h"

#include "engine/animation/Animator.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/PlayerAppearanceConfig.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

constexpr float kDressDelay = 0.01f;
constexpr float kImpactDelay = 0.2f;

// A drag of 100 pixels adds 10 degrees of momentum. With one model and a decay to 95% a frame,
// that turns it by 9.5 + 9.025 + ..., about 190 degrees in total.
constexpr float kDegreesPerPixel = 0.1f;
constexpr float kDizzyMomentum = 75;
// For each frame.
constexpr float kMomentumKept = 0.95f;
// The share of the remaining turn covered in one frame, so the return starts fast and slows near
// the rest angle.
constexpr float kReturnToRest = 0.04f;

}  // namespace

VM_DESCRIBE(PlayerMenuRendererUIController, PCGBehaviour) {
    VM_FIELDS(attachPointRefs, AnimationDelayTime, TrackPlayerInfo, AnimationName, ImpactFX);
}

void PlayerMenuRendererUIController::OnCreate() {
    // Read only at creation: switching it on later adds no listeners.
    if (!TrackPlayerInfo) return;
    EventManager::StartListening("WeaponChanged",
                                 {this, &PlayerMenuRendererUIController::UpdateWeaponVisuals});
    EventManager::StartListening("OutfitChanged",
                                 {this, &PlayerMenuRendererUIController::UpdateWeaponVisuals});
    // The first dressing can't wait for the two events, which may not come while the menu is open.
    After(kDressDelay, {this, &PlayerMenuRendererUIController::UpdateWeaponVisuals});
}

void PlayerMenuRendererUIController::After(float seconds, Action action) const {
    GameOperationsDirector::inst->DelayedAction(GetObject(), seconds, std::move(action));
}

void PlayerMenuRendererUIController::UpdateWeaponVisuals() {
    const PlayerManager& player = *PlayerManager::inst;
    ShowIf(ImpactFX, false);
    SetWeapon(player.GetCurrentEquippedWeaponSO(), player.GetCurrentCosmeticForType(CosmeticSO::kHead),
              player.GetCurrentCosmeticForType(CosmeticSO::kBody),
              player.GetCurrentCosmeticForType(CosmeticSO::kTrail), player.GetCurrentAttachmentCosmetic());
}

void PlayerMenuRendererUIController::SetWeapon(const Asset<WeaponSO>& weapon, const Asset<CosmeticSO>& head,
                                               const Asset<CosmeticSO>& body, const Asset<CosmeticSO>& trail,
                                               const Asset<CosmeticSO>& attachment) {
    if (!weapon) return;
    GetComponent<PlayerAppearanceConfig>()->Initialize(0, head, body, trail, attachment, weapon->Name(),
                                                       weapon->GetAbilityConfigs(), attachPointRefs);
    const auto land = [this] {
        ShowIf(ImpactFX, true);
        GetComponent<Animator>()->SetBool("isChanneling", true);
    };
    After(kImpactDelay, {this, land});
    // Both delays count from the dressing, so at the default of 1 second the trigger follows the
    // effect by 0.8 seconds.
    After(AnimationDelayTime, {this, [this] { GetComponent<Animator>()->SetTrigger(AnimationName); }});
}

void PlayerMenuRendererUIController::SetWeapon(const std::string& weaponId, const std::string& head,
                                               const std::string& body, const std::string& trail,
                                               const std::string& attachment) {
    const std::string appearanceId = head + body + trail + attachment;
    if (weaponId == lastWeaponId && appearanceId == lastApprearanceId) return;
    lastWeaponId = weaponId;
    lastApprearanceId = appearanceId;
    ShowIf(ImpactFX, false);
    // The names are captured by copy, because the parameters are references that may be gone when
    // the delay ends.
    const auto dress = [=, this, weapon = PlayerManager::inst->GetWeaponConfigById(weaponId)] {
        const PlayerManager& player = *PlayerManager::inst;
        SetWeapon(weapon, player.GetCosmeticByName(head), player.GetCosmeticByName(body),
                  player.GetCosmeticByName(trail), player.GetCosmeticByName(attachment));
    };
    After(kDressDelay, {this, dress});
}

void PlayerMenuRendererUIController::ResetState() {
    lastWeaponId.clear();
    lastApprearanceId.clear();
}

VM_DESCRIBE(RotateModel, PCGBehaviour) {
    VM_REQUIRED(model);
    VM_FIELDS(resetAngle, resetDelay, isInteractable);
}

void RotateModel::OnDrag(const PointerEvent& pointer) {
    hold = 0;
    rotationalMomentum -= pointer.Delta.x * kDegreesPerPixel;
}

void RotateModel::Update() {
    // Time counts only between drags, so a finger resting on the model doesn't start the return.
    if (!interacting) hold += Time::Delta();
    for (const Ref<GameObject>& spun : model) {
        if (spun) Spin(*spun);
    }
}

void RotateModel::Spin(GameObject& spun) {
    if (hold > resetDelay)
        spun.SetLocalRotation(Lerp(spun.LocalRotation(), YawRotation(resetAngle), kReturnToRest));
    if (std::abs(rotationalMomentum) > kDizzyMomentum) {
        if (const Ref<Animator> animator = spun.GetComponentInChildren<Animator>())
            animator->SetTrigger("Dizzy");
        // Clamping after the trigger keeps it from firing again by itself: 75 decays to 71.25,
        // below the threshold, until a new drag pushes past it.
        rotationalMomentum = std::clamp(rotationalMomentum, -kDizzyMomentum, kDizzyMomentum);
    }
    rotationalMomentum *= kMomentumKept;
    spun.SetLocalRotation(glm::normalize(spun.LocalRotation() * YawRotation(rotationalMomentum)));
}

}  // namespace vm
