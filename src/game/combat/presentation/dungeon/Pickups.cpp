/*
 * Carries experience and power-ups from a burst of loot to the pawn that collects them.
 * LootSpawner splits an amount into pickups and flings them out; a PickupController claims those
 * in its trigger, and each Doober flies to its claimant once it has come to rest. On arrival it
 * hands itself to Impact, which rewards the pawn, and is then despawned. Objects are reused, so
 * Initialize must clear what an earlier use left.
 */
#include "game/combat/presentation/dungeon/Pickups.h"

#include "core/Random.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"

namespace vm {

VM_DESCRIBE(Doober, PCGBehaviour) {
    VM_FIELDS(impactColor, impactFx, powerupType, xpValue);
}

VM_DESCRIBE(PickupController, PCGBehaviour) {
    VM_REQUIRED(parentPawn);
    VM_ACTIONS(RangeAdjust);
}

VM_DESCRIBE(LootSpawner, PCGBehaviour) {
    VM_FIELDS(DooberFX, Doober1, Doober5, Doober10, Doober50, force);
}

namespace {

/// What a flying pickup's share of the way grows by in each frame.
constexpr float kSpeedBoostPerFrame = 0.02f;
constexpr float kArrivalDistance = 0.4f;
constexpr float kFlashSeconds = 0.1f;
/// So that a newcomer levels up without knowing of pickups.
constexpr float kTutorialRange = 8;
constexpr float kLootHeight = 0.5f;

}  // namespace

void Doober::OnCreate() {
    rigidbod = GetComponent<Rigidbody>();
}

void Doober::Initialize(float lifetime) {
    // A target left from an earlier use would make SetTarget refuse the new collector. The speed
    // needs no reset here, as SetTarget does it.
    target = nullptr;
    canBePickedUp = false;
    expireTime = lifetime;
}

void Doober::Fling(Vec3 force) {
    // Looked up here and not taken from rigidbod, so this does not rely on OnCreate having run.
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    body->SetVelocity(Normalized(Random::Shared().InsideUnitSphere()));
    body->AddForce(force);
}

void Doober::SetTarget(const Ref<PickupController>& collector) {
    // The trigger can report the same pickup again and again. Without this return, speedBoost
    // would fall back to zero each time and the flight would never gain speed.
    if (target) return;
    target = collector;
    speedBoost = 0;
}

void Doober::Update() {
    expireTime -= Time::UnscaledDelta();
    // Once true it stays so, since the flight itself may wake the body and must not stop halfway.
    canBePickedUp = canBePickedUp || rigidbod->IsSleeping();
    const bool isCollected = target && canBePickedUp && FlyToTarget();
    if (isCollected) target->Impact(*this, impactColor, impactFx);
    // One test for both ends, so a pickup that arrives just as its time runs out is despawned
    // once.
    if (isCollected || expireTime <= 0) GameOperationsDirector::inst->Despawn(GetObject());
}

bool Doober::FlyToTarget() {
    // The share of the remaining way grows by frame: from 10 units off a still target, 0.02 leaves
    // 9.8, then 0.04 leaves about 9.4. By about the fiftieth frame the share reaches 1, so even a
    // moving target is caught.
    speedBoost += kSpeedBoostPerFrame;
    const Vec3 goal = target->GetObject()->Position();
    GetObject()->SetPosition(Lerp(GetObject()->Position(), goal, speedBoost));
    return glm::distance(GetObject()->Position(), goal) < kArrivalDistance;
}

void PickupController::OnEnable() {
    if (MatchController::inst && MatchController::inst->CurrentMap == "Tutorial_Map1")
        RangeAdjust(kTutorialRange);
}

void PickupController::RangeAdjust(float radius) {
    GetComponent<CapsuleCollider>()->Radius = radius;
}

void PickupController::OnTriggerStay(const Ref<Collider>& other) {
    if (other->GetObject()->Tag != "Pickup") return;
    if (const Ref<Doober> pickup = other->GetComponent<Doober>()) pickup->SetTarget(this);
}

void PickupController::Impact(const Doober& pickup, Color color, const Template<GameObject>& effect) {
    parentPawn->ImpactFlash(color, kFlashSeconds);
    GameOperationsDirector::inst->SpawnFlashFx(effect, GetObject(), kWhite, parentPawn->room);
    // The two rewards are independent: a power-up that also has an xpValue gives both.
    if (pickup.xpValue > 0) parentPawn->CollectXP(pickup.xpValue);
    if (pickup.powerupType != Doober::kExperienceType)
        parentPawn->CollectPowerup(pickup.id, pickup.powerupType);
}

int LootSpawner::Initialize(int amount, int layer, float lifetime) {
    const Ref<GameOperationsDirector>& director = GameOperationsDirector::inst;
    const Vec3 position = GetObject()->Position();
    const Quat rotation = GetObject()->Rotation();
    int unplaced = 0;
    // With pickups worth what their piece says, 60 becomes one 50, one 5 and five 1s. Zero or less
    // spawns no pickups and returns 0.
    while (amount > 0) {
        const Piece piece = PieceFor(amount);
        const Ref<GameObject> spawned =
            director->Spawn(piece.Original, position + kUp * kLootHeight, rotation, layer);
        // The amount must shrink here too, or a spawn that keeps failing would loop forever.
        if (!spawned) {
            unplaced += piece.Worth;
            amount -= piece.Worth;
            continue;
        }
        const Ref<Doober> pickup = spawned->GetComponent<Doober>();
        pickup->Fling(rotation * kUp * force);
        pickup->Initialize(lifetime);
        // A pickup that is worth nothing would never end the burst.
        amount -= pickup->xpValue > 0 ? pickup->xpValue : piece.Worth;
    }
    director->SpawnFlashFx(DooberFX, position, rotation, kWhite, kGeneralLayer);
    return unplaced;
}

LootSpawner::Piece LootSpawner::PieceFor(int amount) const {
    // An amount just above a piece's worth looks richer as a handful of smaller ones.
    if (amount > 52) return {Doober50, 50};
    // The limits lie above the worths: 52 gives four 10s, two 5s and two 1s, while 53 gives one 50
    // and three 1s.
    if (amount > 17) return {Doober10, 10};
    if (amount >= 7) return {Doober5, 5};
    return {Doober1, 1};
}

}  // namespace vm
