/*
 * Chooses whom the hero attacks, and starts attacks, the special ability and potions without
 * waiting for an answer from the server. Update refreshes the target each frame, and range checks,
 * messages and facing all read that one field. A use is first sent to the server, then shown on
 * the pawn by StartCast, and then sets a timer that makes IsBusy hold back automatic attacks.
 * Aiming is a sequence of its own around abilityReticle: start spawns the reticle, input moves it,
 * and end or cancel removes it.
 */
#include "game/match/control/PlayerPredictionController.h"

#include "engine/physics/Physics.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/DungeonRules.h"
#include "game/match/MatchCameras.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/control/Reticles.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

using namespace AbilityIndex;

/// The attacking stance outlasts the pause between two attacks by this much, so that it does not flicker.
constexpr float kStanceMargin = 0.1f;

const LayerMask kSightBlockers(kWallLayer);

/// The best target of one kind so far.
struct Nearest {
    Ref<DynamicPawn> Pawn;
    /// To its edge.
    float Distance = Physics::kUnlimited;
};

}  // namespace

// A dead hero or a missing match gives an empty choice, which clears the target. The old target
// loses its mark only if the choice differs; a kept one is just marked again.
void PlayerPredictionController::UpdateTargeting() {
    const Ref<MatchController>& match = MatchController::inst;
    const Ref<DynamicPawn> choice = match && playerPawn->health > 0 ? ChooseTarget() : nullptr;
    if (target && target != choice) target->SetIsPlayerActiveTarget(false);
    if (choice) choice->SetIsPlayerActiveTarget(true);
    if (match) match->SetPlayerTarget(choice);
    target = choice;
}

Ref<DynamicPawn> PlayerPredictionController::ChooseTarget() const {
    const Vec3 eye = playerPawn->GetObject()->Position();
    Nearest player, monster;
    for (const Ref<DynamicPawn>& pawn : MatchController::inst->GetTargetablePawns()) {
        const Vec3 position = pawn->GetObject()->Position();
        const float distance = glm::distance(position, eye) - pawn->radius;
        Nearest& best = pawn->IsPlayerPawn() ? player : monster;
        // The cheap tests come first, so that the line of sight is traced only for a pawn that
        // would become the new best. Of two equally distant pawns the earlier one stays.
        if (distance > playerPawn->sightRange || distance >= best.Distance) continue;
        if (!Physics::Linecast(position, eye, kSightBlockers)) best = {pawn, distance};
    }
    if (!player.Pawn) return monster.Pawn;
    if (!monster.Pawn) return player.Pawn;

    // A monster in reach of the first attack beats a player out of reach; otherwise a player
    // nearer than sightRangePvp wins. With a range of 5 and a sightRangePvp of 9, a monster at 4
    // beats a player at 7, but a monster at 6 loses to that player.
    const float range = AutoRange(kFirstAttack);
    if (monster.Distance <= range && player.Distance > range) return monster.Pawn;
    return player.Distance < playerPawn->sightRangePvp ? player.Pawn : monster.Pawn;
}

float PlayerPredictionController::AutoRange(int abilityNdx) const {
    const Asset<AbilitySO> ability = playerPawn->GetAbilityConfig(abilityNdx);
    return ability ? playerPawn->Perks().GetAutoRange(abilityNdx, ability->range) : 0;
}

float PlayerPredictionController::SpecialRange(const AbilitySO& ability) const {
    return ability.range + playerPawn->Perks().GetAdditionalRange(kSpecial);
}

// Measures from the predicted position, not from the pawn's object as ChooseTarget does. The
// radius extends the range: a range of 5 and a radius of 1 reach a centre up to 6 away.
bool PlayerPredictionController::IsTargetInRange(int abilityNdx) const {
    if (!target) return false;
    const float distance = glm::distance(predictedPosition, target->GetObject()->Position());
    return distance <= AutoRange(abilityNdx) + target->radius;
}

// The weapon is loaded as well as known: a player who rejoins a running match may act before it has loaded.
bool PlayerPredictionController::CanCast() const {
    return playerPawn && playerConfig && playerPawn->IsAlive() && playerPawn->weaponConfig &&
           playerPawn->Weapon && !playerPawn->isSilenced;
}

void PlayerPredictionController::RecieveAbilityAction(AbilityAction action) {
    if (shuttingDown || !IsPawnInPlay() || playerPawn->isMatchFinished) return;
    const Ref<MatchController>& match = MatchController::inst;
    // Whatever was asked of a hero who cannot cast becomes StopAttacking, so a silence ends the
    // automatic attack instead of pausing it.
    switch (CanCast() ? action : AbilityAction::StopAttacking) {
        case AbilityAction::StopAttacking: isAutoAttack = false; break;
        case AbilityAction::Attack: KeepAttacking(); break;
        case AbilityAction::Special:
            if (abilityAvailable && (!match || match->IsAbilityAvailable())) QuickCast(kSpecial);
            break;
        case AbilityAction::Potion:
            if (!match || match->IsPotionAvailable()) QuickCast(kPotion);
            break;
    }
}

// Asks for attacking to go on, not for a single attack. If the hero is busy or out of range,
// isAutoAttack stays set, and Update asks again while the hero stands still.
void PlayerPredictionController::KeepAttacking() {
    if (!std::exchange(isAutoAttack, true)) predictedAutoChainNdx = 0;
    if (dodgeTimeRemaining > 0 || IsBusy()) return;
    const int abilityNdx = kFirstAttack + predictedAutoChainNdx;
    const Asset<AbilitySO> ability = playerPawn->GetAbilityConfig(abilityNdx);
    if (!ability || !IsTargetInRange(abilityNdx)) return;

    SendAbility(abilityNdx, std::nullopt);
    StartCast(ability, abilityNdx, std::nullopt);
    attackTimeRemaining = playerPawn->Perks().GetAutoCooldown(abilityNdx, ability->cooldown);
    const float chainTime =
        ability->autoChainCooldown > 0 ? ability->autoChainCooldown.Get() : attackTimeRemaining;
    // With a cooldown of 0.8 and no chain cooldown the stance lasts 0.9 seconds, so the next
    // attack can renew it before it ends.
    chainValidTimeRemaining = chainTime + kStanceMargin;
    if (++predictedAutoChainNdx >= std::ssize(playerPawn->weaponConfig->autoAbilityChain)) {
        predictedAutoChainNdx = 0;
    }
    FaceTarget();
}

// Unlike KeepAttacking this does not wait for IsBusy, so it can start during an attack's cooldown.
// It also ends the automatic attack, which needs a new Attack action to resume.
void PlayerPredictionController::QuickCast(int abilityNdx) {
    const Asset<AbilitySO> ability = playerPawn->GetAbilityConfig(abilityNdx);
    if (!ability) return;
    isAutoAttack = false;
    predictedAutoChainNdx = 0;
    SendAbility(abilityNdx, std::nullopt);
    WaitOutCast(*ability, StartCast(ability, abilityNdx, std::nullopt));
    FaceTarget();
}

// The origin counts a pending push as already done: at x 3, z 4 with (1, 0) pending, it is x 4, z
// 4. Without an aimed point the origin is sent in its place, and the last argument tells the two
// cases apart.
void PlayerPredictionController::SendAbility(int abilityNdx, std::optional<Vec3> aimedPoint) const {
    if (!RaidNetworkController::inst) return;
    const Vec3 origin = predictedPosition + OnFloor(pendingPush);
    const Vec3 point = aimedPoint.value_or(origin);
    RaidNetworkController::inst->PerformAbility(abilityNdx, origin.x, origin.z, point.x, point.z,
                                                target ? target->EntityId : "", aimedPoint.has_value());
}

float PlayerPredictionController::StartCast(const Asset<AbilitySO>& ability, int abilityNdx,
                                            std::optional<Vec3> aimedPoint) {
    CheckAndHandleMovementAbilities(ability, abilityNdx, aimedPoint);
    const float castTime = ability->GetCastTime(playerPawn->Perks().GetAdditionalCastTime(abilityNdx));
    playerPawn->PlayCastAbilityVisuals(abilityNdx, castTime);
    return castTime;
}

// Both timers make IsBusy true, but only attackTimeRemaining also shows the attacking stance. The
// new time replaces whatever was left on the chosen timer.
void PlayerPredictionController::WaitOutCast(const AbilitySO& ability, float castTime) {
    (ability.canMoveWhileCasting ? castTimeRemaining : attackTimeRemaining) = castTime;
}

void PlayerPredictionController::FaceTarget() {
    if (!target) return;
    playerPawn->targetLookDirection = predictedDirection = DirectionTo(target->GetObject()->Position());
}

void PlayerPredictionController::RecieveClientStartAbility(const ViewCamera& camera) {
    // The stick and the keys may both start an aim; they share the one reticle.
    if (abilityReticle || !abilityAvailable || !CanCast() || !playerPawn->Weapon) return;
    const Ref<GameObject> spawned = GameOperationsDirector::inst->Spawn(
        playerPawn->GetAbilityReticleTemplate(), predictedPosition, Quat(), kGeneralLayer);
    if (!spawned) return;

    abilityReticle = spawned->GetComponent<ReticleController>();
    abilityReticle->Initialize(kWallRaycastHeight);
    // A size of 0 selects the reticle's assumedSize, and the perks' increase is added either way:
    // 0 with an assumed 2 and an increase of 0.5 gives 2.5.
    const float size = playerPawn->GetAbilityConfig(kSpecial)->reticleSize;
    abilityReticle->AbilitySize = (size != 0 ? size : abilityReticle->assumedSize) +
                                  playerPawn->Perks().GetReticleSizeIncrease(kSpecial);
    abilityReticle->UpdateTransforms(predictedPosition, predictedPosition);
    if (camera) camera->ReticleTransform = spawned;
}

void PlayerPredictionController::RecieveClientAbilityInput(Vec2 aim, const ViewCamera& camera) {
    if (!abilityReticle || !IsPawnInPlay()) return;
    if (!CanCast()) return RecieveClientCancelAbility(camera);
    const bool isLocked = playerPawn->GetAbilityConfig(kSpecial)->lockToMaxRange;
    playerPawn->targetLookDirection = DirectionTo(PlaceReticle(isLocked ? Normalized(aim) : aim));
}

void PlayerPredictionController::RecieveClientEndAbility(Vec2 aim, bool tapDetected,
                                                         const ViewCamera& camera) {
    if (shuttingDown || !abilityReticle) return;
    // A tap has cast the ability already.
    if (!tapDetected && CanCast()) Log::Guard("Aimed ability", [&] { CastAt(PlaceReticle(aim)); });
    RecieveClientCancelAbility(camera);
}

// The aim's length is a share of the range: with a range of 8, (0.5, 0) asks for a point 4 away
// along x. Needs a spawned reticle and a configured special ability.
Vec3 PlayerPredictionController::PlaceReticle(Vec2 aim) const {
    const float range = SpecialRange(*playerPawn->GetAbilityConfig(kSpecial));
    return abilityReticle->UpdateTransforms(predictedPosition, predictedPosition + OnFloor(aim * range));
}

void PlayerPredictionController::CastAt(Vec3 point) {
    const Asset<AbilitySO> ability = playerPawn->GetAbilityConfig(kSpecial);
    SendAbility(kSpecial, point);
    WaitOutCast(*ability, StartCast(ability, kSpecial, point));
    predictedDirection = DirectionTo(point);
}

void PlayerPredictionController::RecieveClientCancelAbility(const ViewCamera& camera) {
    if (!abilityReticle) return;
    if (camera) camera->ReticleTransform = {};
    // The field is emptied before the object is despawned, so a second cancel finds nothing left
    // to remove.
    GameOperationsDirector::inst->Despawn(std::exchange(abilityReticle, {})->GetObject());
}

}  // namespace vm
