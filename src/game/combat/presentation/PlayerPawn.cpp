/*
 * Drives a player's hero on top of what DynamicPawn does: its weapon and abilities, its look, its
 * walking animation and its way from the lineup into the match. Initialize reads the server's data
 * and picks the weapon's configuration; LoadAssets later brings in the weapon itself, and until
 * then asking for a loaded ability throws. Perk swaps take precedence over the weapon's own
 * abilities in every lookup. When a prediction controller is present, jumps and pushes are handed
 * to it. Each frame the velocity is measured from the change in position, and feeds the walk
 * blend.
 */
#include "game/combat/presentation/PlayerPawn.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/foundation/EventManager.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/control/PlayerPredictionController.h"
#include "game/match/ui/HPBarUIController.h"
#include "game/match/ui/MatchUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/PlayerAppearanceConfig.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

/// The targeting circle is drawn with a radius of one over this.
constexpr float kTargetingCircleScale = 100;
/// A jump in position that is shorter than this takes no step.
constexpr float kShortestStep = 0.1f;
constexpr float kObjectiveReachedDistance = 5;
constexpr float kStartMoveLockTime = 0.1f;

// An empty name means that nothing is worn in that slot, so the manager is not asked.
Asset<CosmeticSO> ReadCosmetic(const Dict& data, std::string_view key) {
    const std::string name = data.GetString(key);
    return name.empty() ? nullptr : PlayerManager::inst->GetCosmeticByName(name);
}

}  // namespace

VM_DESCRIBE(PlayerPawn, DynamicPawn) {
    VM_FIELDS(playerAppearanceConfig, predictionController, targetingCircle, objectiveArrow,
              objectiveLocation, damping);
    VM_ACTIONS(Spawn);
}

void PlayerPawn::Initialize(const Dict& data) {
    DynamicPawn::Initialize(data);
    if (const Value& uid = data["uid"]; uid.IsString()) playerUid = uid.AsString();
    weaponConfig = PlayerManager::inst->GetWeaponConfigById(data.GetString("wn"));
    // The weapon is used without a check, so "wn" has to name a known one. The abilities must be
    // read before Dress, which hands them to the appearance.
    abilities = weaponConfig->GetAbilityConfigs();
    weaponLevel = data.GetInt("wl");
    trophies = data.GetInt("pt");
    rank = data.GetInt("lr", -1);
    ReadSightRanges(data);

    // An attack range of 7 gives a scale of 700, which makes the circle's radius of 0.01 a radius
    // of 7. The height keeps its own scale.
    const float circleScale = weaponConfig->attackRange * kTargetingCircleScale;
    if (targetingCircle)
        targetingCircle->SetLocalScale({circleScale, targetingCircle->LocalScale().y, circleScale});
    Dress(data);
    if (Hud() && !IsOnPlayersTeam() && MatchController::inst->IsHomeRoom(room))
        Hud()->HandleInvaderEntering();
}

void PlayerPawn::FinalizeHealthBarInitialization(const Dict& data) {
    DynamicPawn::FinalizeHealthBarInitialization(data);
    playerName = data.GetString("n");
    playerGuildName = data.GetString("gn");
    ForEachBar([&](auto& bar) { bar.SetName(playerName); });
}

void PlayerPawn::Dress(const Dict& data) {
    if (!playerAppearanceConfig) return;
    playerAppearanceConfig->Initialize(team, ReadCosmetic(data, "ah"), ReadCosmetic(data, "ab"),
                                       ReadCosmetic(data, "at"), ReadCosmetic(data, "aa"),
                                       data.GetString("wn"), abilities, AttachPoints());
    // The skin is read after the appearance has been initialized with the cosmetics, as that call
    // is what it depends on.
    abilityVisuals = playerAppearanceConfig->currentSkin;
}

void PlayerPawn::ReadSightRanges(const Dict& state) {
    state.TryGetFixedNumber("sr", sightRange);
    state.TryGetFixedNumber("srp", sightRangePvp);
}

Task<> PlayerPawn::LoadAssets() {
    Ptr<LoadedWeapon> loaded;
    try {
        // A failed load is logged and goes on with no weapon, so that the pawn still finishes its
        // initialization. GetLoadedAbility keeps throwing for it.
        loaded = co_await LoadOrDefaultAsync(weaponConfig);
    } catch (const std::exception& failure) {
        Log::Error("The weapon {} failed to load: {}", weaponConfig->Name(), failure.what());
    }
    // By then the match controller knows whose pawn this is, however quick the load was.
    co_await NextFrame();
    // The pawn can be destroyed while the coroutine waits, so nothing is stored on it before this
    // check.
    if (!IsValid()) co_return;

    // The weapon is stored before the event is raised, so that a listener can ask for loaded
    // abilities at once.
    Weapon = std::move(loaded);
    if (MatchController::inst && MatchController::inst->myPlayerPawn.Get() == this) {
        EventManager::TriggerEvent("AbilityLoaded");
    }
    PostInitialization();
}

void PlayerPawn::OnDestroyDerived() {
    Weapon = nullptr;
    DynamicPawn::OnDestroyDerived();
}

// Ready means that the weapon is known, not that it has loaded.
bool PlayerPawn::IsReady() const {
    return static_cast<bool>(weaponConfig);
}

// The swap is looked up first. An index outside the weapon's list gives none instead of failing.
Asset<AbilitySO> PlayerPawn::GetAbilityConfig(int abilityNdx) const {
    if (const Ptr<LoadedAbility> swapped = LoadedSwap(abilityNdx)) return swapped->Config;
    return abilityNdx >= 0 && abilityNdx < std::ssize(abilities) ? abilities[abilityNdx] : nullptr;
}

// Throwing keeps "not loaded yet" apart from an ability that does not exist. The check comes
// before the swap, so even a swapped ability is refused while the weapon is missing.
Ptr<LoadedAbility> PlayerPawn::GetLoadedAbility(int abilityNdx) const {
    if (!Weapon) {
        throw RuntimeDataNotLoadedException::For<LoadedWeapon>(weaponConfig,
                                                               weaponConfig ? weaponConfig->Name() : "");
    }
    if (Ptr<LoadedAbility> swapped = LoadedSwap(abilityNdx)) return swapped;
    return Weapon->GetAbility(GetAbilityConfig(abilityNdx));
}

Ptr<LoadedAbility> PlayerPawn::LoadedSwap(int abilityNdx) const {
    const auto modification = Perks().GetLoadedAbilityModification(abilityNdx);
    // Callers test the result, so a modification without a swap handle counts as no swap.
    return modification ? modification->AbilitySwapHandle : nullptr;
}

Asset<Sprite> PlayerPawn::GetAbilityIcon() const {
    return GetLoadedAbility(AbilityIndex::kSpecial)->displayIcon();
}

Template<GameObject> PlayerPawn::GetAbilityReticleTemplate() const {
    return GetLoadedAbility(AbilityIndex::kSpecial)->ReticleTemplate();
}

void PlayerPawn::UpdateNetworkState(const Dict& state, const ActionQueue& actions) {
    // Read first, so that the base class handles the rest of the state with the new ranges in
    // place.
    ReadSightRanges(state);
    DynamicPawn::UpdateNetworkState(state, actions);
}

void PlayerPawn::SyncPosition(float x, float z, float h, float v, int tick) {
    DynamicPawn::SyncPosition(x, z, h, v, tick);
    if (predictionController) predictionController->SyncPosition(x, z, h, v, tick);
}

void PlayerPawn::JumpToPosition(float x, float z, float h, float v, float moveLockTime) {
    const Vec3 position{x, 0, z};
    // The distance is measured before anything moves. A jump of 0.05 plays no step, one of 2 does.
    if (glm::distance(position, GetObject()->Position()) > kShortestStep) AnimatePush();
    if (predictionController) return predictionController->JumpToPosition(x, z, h, v, moveLockTime);
    GetObject()->SetPosition(position);
    // Both ends are set to the same point, so that no stretch from the old place is left between
    // them.
    targetPosition = previousPosition = position;
}

// A pawn without prediction does nothing here.
void PlayerPawn::Push(float h, float v) {
    if (predictionController) predictionController->Push(h, v, true);
}

void PlayerPawn::AnimatePush() const {
    TriggerAnimation("Step");
}

void PlayerPawn::Spawn() const {
    if (playerAppearanceConfig) playerAppearanceConfig->Spawn();
}

void PlayerPawn::CollectXP(int amount) {
    RaidNetworkController::inst->CollectXP(amount);
}

void PlayerPawn::CollectPowerup(const std::string& id, const std::string& type) {
    RaidNetworkController::inst->CollectPowerup(id, type);
}

void PlayerPawn::UpdateAnimationState(const AnimationState& state) {
    if (!animator) return;
    if (!state.IsDead) {
        // The base class gets the new state last, so this flag still tells of the previous one,
        // and the body returns just on the change from dead to alive.
        if (animStateIsDead) Spawn();
        AnimateWalk(state.IsMoving);
    }
    DynamicPawn::UpdateAnimationState(state);
}

void PlayerPawn::AnimateWalk(bool isMoving) {
    const float delta = Time::UnscaledDelta();
    // Idle time is counted even while the animator cannot be used, so that the value is right once
    // it can.
    idleTime = isMoving ? 0 : idleTime + delta;
    if (!IsAnimatorUsable()) return;
    animator->SetFloat("IdleTime", idleTime);

    // The velocity is turned into the pawn's own axes, so that walking along the world's z while
    // facing along x plays as a sidestep.
    const Vec3 ownVelocity = glm::inverse(GetObject()->Rotation()) * velocity;
    // With a damping of 0.05, a frame of 0.05 seconds covers half of the gap and a longer one
    // more, but never more than all of it. Without damping the value is taken over at once.
    const float blend = damping > 0 ? delta / (damping + delta) : 1;
    animator->SetFloat("MoveVectorH", Lerp(animator->GetFloat("MoveVectorH"), ownVelocity.x, blend));
    animator->SetFloat("MoveVectorV", Lerp(animator->GetFloat("MoveVectorV"), ownVelocity.z, blend));
}

void PlayerPawn::UpdateDerived() {
    DynamicPawn::UpdateDerived();
    MeasureVelocity();
    if (objectiveArrow && objectiveLocation) PointAtObjective();
}

/// No force ever moves a pawn, so physics does not know how fast it goes.
void PlayerPawn::MeasureVelocity() {
    const Vec3 position = GetObject()->Position();
    const float delta = Time::UnscaledDelta();
    // The first frame has nothing to compare with, and a frame of no length would divide by zero.
    // The last velocity stays in both cases.
    if (lastFramePosition && delta > 0) velocity = (position - *lastFramePosition) / delta;
    lastFramePosition = position;
}

void PlayerPawn::PointAtObjective() {
    const Vec3 way = objectiveLocation->Position() - GetObject()->Position();
    const bool isReached = glm::length(way) < kObjectiveReachedDistance;
    objectiveArrow->SetActive(!isReached);
    if (isReached) {
        // The pawn becomes its own objective, at distance zero. The arrow thus stays hidden when
        // the pawn walks away, until another objective is set.
        objectiveLocation = GetObject();
    } else {
        objectiveArrow->SetRotation(LookRotation(way));
    }
}

void PlayerPawn::DoMatchLineupPositioning(Vec3 position, Quat rotation) {
    ForEachBar([](auto& bar) { bar.SetInLineupMode(true); });
    GetObject()->SetPosition(position);
    GetObject()->SetRotation(rotation);
}

void PlayerPawn::HandleStartMatch() {
    isMatchStarted = true;
    LeaveLineupMode(IsLocalPlayer() || IsInPlayersRoom());
}

void PlayerPawn::LeaveLineupMode(bool areBarsVisible) const {
    ForEachBar([&](auto& bar) {
        bar.SetInLineupMode(false);
        bar.SetVisible(areBarsVisible);
    });
}

void PlayerPawn::DoMatchStartTransition(int layer, float nx, float nz, const StartTimings& timings) {
    const Vec3 spawnPoint{nx, 0, nz};
    const Vec3 way = spawnPoint - GetObject()->Position();
    const float limit =
        PlayerManager::inst->GetRemoteConfigManager()->GetFloat("MAX_MATCH_START_LERP_DISTANCE_SQ");
    // Both sides are squared distances: a way of 30 is compared as 900. The return comes before
    // any change, so a pawn that is too far off keeps its room and state.
    if (glm::dot(way, way) > limit) return;

    isStartTransition = true;
    room = layer;
    if (IsOnPlayersTeam()) {
        WalkOutOfLineup(spawnPoint, timings);
    } else {
        PortalOutOfLineup(timings);
    }
}

void PlayerPawn::PortalOutOfLineup(const StartTimings& timings) {
    // This runs at the end of both delays: with 1 second and then 0.5, the opponent is gone after
    // 1.5. The match may have ended by then, hence the check.
    const auto vanish = [this] {
        if (!MatchController::inst) return;
        isStartTransition = false;
        TriggerMotion("PortalIn");
        LeaveLineupMode(false);
        SetInSameRoom(false);
    };
    After(timings.PortalDelayTime, {this, [this, vanish, timings] {
                                        TriggerMotion("PortalOut");
                                        After(timings.PortalOutTime, {this, vanish});
                                    }});
}

void PlayerPawn::WalkOutOfLineup(Vec3 spawnPoint, const StartTimings& timings) {
    SetInSameRoom(true);
    // The logical position is the spawn point from the start, while the tween below brings the
    // body there.
    targetPosition = previousPosition = spawnPoint;
    animator->SetBool("isWalking", true);

    const Quat from = GetObject()->Rotation();
    const Quat to = YawRotation(YawOf(spawnPoint - GetObject()->Position()));
    Tween::Run(this, timings.PlayerRotateTime,
               {this, [=, this](float progress) { GetObject()->SetRotation(Lerp(from, to, progress)); }});
    // The delay equals the turning time, so that the walk starts as the turn ends. With 0.5
    // seconds to turn and 2 to walk, the pawn arrives after 2.5.
    Tween::Move(GetObject(), spawnPoint, timings.PlayerMoveTime)
        .SetDelay(timings.PlayerRotateTime)
        .SetEase(Ease::Linear)
        .OnComplete({this, [this, spawnPoint] { ArriveAtStart(spawnPoint); }});
}

void PlayerPawn::ArriveAtStart(Vec3 spawnPoint) {
    // The match may have been torn down for a reconnect during the walk.
    if (!MatchController::inst) return;
    isStartTransition = false;
    // The jump passes the arrival on to the prediction controller, if there is one. The body
    // already stands there, so no step is played.
    JumpToPosition(spawnPoint.x, spawnPoint.z, 0, 1, kStartMoveLockTime);
    targetLookDirection = kForward;
    targetDirection = Vec3(0);
    animator->SetBool("isWalking", false);
    // Just the local player's arrival tells the match controller which room to start in.
    if (IsLocalPlayer()) MatchController::inst->HandleStartRoomSet(room);
    LeaveLineupMode(IsInPlayersRoom());
}

}  // namespace vm
