/*
 * Moves a pooled effect from a start to a pawn or a point and reports the hit on arrival. The
 * Initialize overloads fill in source, origin, target and payload, then meet in Launch, which
 * starts the clock; from there Update drives Travel, and Travel calls Arrive. Subclasses change
 * the look through the virtual steps. Going back to the pool ends in Reset, which readies the
 * instance for its next use.
 */
#include "game/combat/presentation/BulletFx.h"

#include "core/Time.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {

VM_DESCRIBE(BulletFx, PCGBehaviour) {
    VM_FIELDS(speed, muzzleTemplate, hitTemplate, arcCurve, arcHeight);
}

void BulletFx::Initialize(const Ref<BasePawn>& sourcePawn, const Ref<GameObject>& from,
                          const Ref<DynamicPawn>& targetPawn, Color color, int healthDelta, bool kill,
                          bool isCrit) {
    if (!targetPawn) return Despawn();
    source = sourcePawn;
    origin = from;
    destinationTrans = targetPawn->HitTransform ? targetPawn->HitTransform : targetPawn->GetObject();
    payload = {targetPawn, healthDelta, kill, isCrit};
    // The effect lives in the source's layer, or in the target's when there is no source.
    Launch((from ? from : GetObject())->Position(), destinationTrans->Position(), color,
           source ? source->room : targetPawn->room);
}

void BulletFx::Initialize(const Ref<GameObject>& from, Vec3 to, Color color, int layer) {
    // The instance may have flown at a pawn before, so what is left of that is cleared. Otherwise
    // Update would follow the old target and Arrive would report its hit.
    source = nullptr;
    origin = from;
    destinationTrans = nullptr;
    payload = {};
    Launch((from ? from : GetObject())->Position(), to, color, layer);
}

void BulletFx::Initialize(Vec3 from, Vec3 to, Color color, int layer) {
    GetObject()->SetPosition(from);
    Initialize(Ref<GameObject>(), to, color, layer);
}

void BulletFx::Launch(Vec3 from, Vec3 to, Color color, int layer) {
    hasInitialized = true;
    startPos = from;
    destination = to;
    startTime = Time::Now();
    distToTarget = distance(from, to);
    GetObject()->SetPosition(from);

    GameOperationsDirector& director = *GameOperationsDirector::inst;
    if (origin) {
        director.SpawnFlashFx(muzzleTemplate, origin, color, layer);
    } else {
        director.SpawnFlashFx(muzzleTemplate, from, LookRotation(to - from), color, layer);
    }
    GameOperationsDirector::ApplyTeamColor(GetObject(), color);
    AfterInitialize();
    // In a hidden layer it gets no updates, and would keep its hit and its place in the pool until shown.
    if (!GetObject()->IsActiveInHierarchy()) Arrive();
}

void BulletFx::Update() {
    if (!hasInitialized) return;
    if (destinationTrans) destination = destinationTrans->Position();
    Travel();
}

float BulletFx::Progress() const {
    // Counts as arrived, which also keeps the division below from a zero. Otherwise 6 units at
    // speed 3 are half done after 1 second. The distance is that at launch, so a moving target
    // bends the path but does not change the duration.
    if (speed <= 0 || distToTarget <= 0) return 1;
    return static_cast<float>(Time::Now() - startTime) * speed / distToTarget;
}

void BulletFx::Travel() {
    const float progress = Progress();
    GetObject()->SetPosition(Lerp(startPos, destination, progress) +
                             kUp * (arcCurve.Evaluate(progress) * arcHeight));
    if (progress >= 1) Arrive();
}

void BulletFx::Arrive() {
    // The payload is emptied before the hit is reported, because a cast effect stays alive after
    // arriving and gets here again every frame.
    if (const Payload hit = std::exchange(payload, {}); hit.Target) {
        hit.Target->OnHit(hitTemplate, source,
                          {.HealthDelta = hit.HealthDelta, .IsKill = hit.IsKill, .IsCrit = hit.IsCrit});
    }
    if (!isCastFx) Despawn();
}

void BulletFx::Despawn() {
    hasInitialized = false;
    GameOperationsDirector::inst->Despawn(GetObject());
}

void BulletFx::OnDespawned(const Ref<GameObject>& instance, ObjectPool&) {
    if (instance == GetObject()) Reset();
}

void BulletFx::Reset() {
    hasInitialized = false;
    // The mark holds for one use. If it stayed, the next flight of this instance would not despawn
    // itself.
    isCastFx = false;
}

}  // namespace vm
