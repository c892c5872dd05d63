/*
 * Moves a projectile, or a pool on the ground, towards what the server last reported, and plays
 * its effects when it is fired, hits and ends. Initialize reads the first state and places the
 * body; later states change the targets, and Update draws the body after them each frame. It ends
 * when its lifetime runs out or when OnDeath is called from outside, whichever comes first. The
 * hit flash and the death effect share flags, so that a hit is not shown twice.
 */
#include "game/combat/presentation/ProjectilePawn.h"

#include "core/Time.h"
#include "game/combat/presentation/BasePawn.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {
namespace {

constexpr float kFlyingHeight = 0.8f;
/// One that the server has nearer than this to its attach point starts there.
constexpr float kAttachReach = 1;
constexpr float kShortestDirection = 0.1f;
// The share of the way that is covered each frame.
constexpr float kTurnSmoothing = 0.1f;
constexpr float kFollowSmoothing = 0.3f;

}  // namespace

VM_DESCRIBE(ProjectilePawn, PCGBehaviour) {
    VM_FIELDS(muzzleTemplate, hitTemplate, deathTemplate, ignoreDeath, smoothMove, isPool, isGrounded,
              lockPoolHeight, allowServerScaling, startDetached);
}

void ProjectilePawn::Initialize(const Dict& data, const Ref<BasePawn>& firedBy, Color color) {
    EntityId = std::to_string(data.GetInt("id"));
    owner = firedBy;
    teamColor = color;
    selfHandleHit = true;
    room = data.GetInt("rm");
    abilityNdx = data.GetInt("an");
    data.TryGetFixedNumber("s", speed);
    speedEasing = EasingFunctionFactory::Create(data.GetString("se", "linear"));
    originalLifetimeSeconds = data.GetFloat("ol");
    alwaysPlayDeathWhenNotHit = data.GetBool("apd");
    // This has to come before the scaling and placing below, which use the size, position and
    // direction that it reads.
    ReadMotion(data);

    if (FollowsServerSize()) GetObject()->SetLocalScale(Vec3(targetSize));
    PlaceAtStart();
    // With a hit effect and no death effect, the end is normally silent. OnDeath lists the cases
    // that override this.
    if (!deathTemplate && hitTemplate) ignoreDeath = true;
}

void ProjectilePawn::ReadMotion(const Dict& state) {
    state.TryGetFixedNumber("x", targetPosition.x);
    state.TryGetFixedNumber("z", targetPosition.z);
    targetPosition.y = Height();
    state.TryGetFixedNumber("h", targetDirection.x);
    state.TryGetFixedNumber("v", targetDirection.z);
    // The server sends a radius, while the scale is a diameter: 0.4 becomes 0.8.
    if (float radius = 0; state.TryGetFixedNumber("r", radius)) targetSize = 2 * radius;
}

void ProjectilePawn::PlaceAtStart() {
    const Ref<GameObject> attachPoint =
        ShouldStartAtAttach() && owner ? owner->GetProjectileAttachPointForAbilityNdx(abilityNdx) : nullptr;
    // Beyond that reach the server's position wins, so that a projectile that first appears far
    // along its way is not pulled back to its owner.
    const bool isAttached = attachPoint && distance(attachPoint->Position(), targetPosition) < kAttachReach;
    StartAt(isAttached ? attachPoint->Position() : targetPosition);
    if (targetDirection != Vec3(0)) GetObject()->SetRotation(LookRotation(targetDirection));
}

void ProjectilePawn::StartAtAttachPoint(Vec3 startPosition) {
    if (ShouldStartAtAttach()) StartAt(startPosition);
}

void ProjectilePawn::StartAt(Vec3 position) {
    GetObject()->SetPosition(position);
    // The body keeps the height of the point it starts from, but the target lies at the height for
    // its kind.
    targetPosition = {position.x, Height(), position.z};
}

float ProjectilePawn::Height() const {
    return isPool || isGrounded ? 0 : kFlyingHeight;
}

void ProjectilePawn::UpdateNetworkPosition(const Dict& state) {
    ReadMotion(state);
    // A direction this short is too weak to aim by. Zero makes Update leave the rotation alone.
    if (length(targetDirection) <= kShortestDirection) targetDirection = Vec3(0);
}

void ProjectilePawn::Update() {
    // Without an owner it neither moves nor ages.
    if (!owner || deathHandled) return;
    timeAliveSeconds += Time::UnscaledDelta();
    const bool hasLifetime = originalLifetimeSeconds > 0;
    // A lifetime of zero means no limit here.
    if (hasLifetime && timeAliveSeconds > originalLifetimeSeconds) return OnDeath(false);

    GameObject& body = *GetObject();
    if (targetDirection != Vec3(0)) {
        body.SetRotation(Lerp(body.Rotation(), LookRotation(targetDirection), kTurnSmoothing));
    }
    if (smoothMove) {
        // Without a lifetime there is no age to go by, so the direction and the way to the target
        // weigh the same throughout.
        Steer(hasLifetime ? timeAliveSeconds / originalLifetimeSeconds : 0.5f);
    } else {
        // Of a gap of 10, the first frame covers 3 and the next 2.1, so it slows down as it gets
        // near.
        body.SetPosition(Lerp(body.Position(), targetPosition, kFollowSmoothing));
    }
    if (FollowsServerSize()) FollowSize();
}

/// The older it gets, the more it heads for the server's position rather than along the server's direction.
void ProjectilePawn::Steer(float progress) {
    const Vec3 position = GetObject()->Position();
    // At 1 second of 4, progress is 0.25, and the heading is three quarters direction and one
    // quarter the way to the target. That way is not normalized, so a distant target pulls harder.
    const Vec3 heading = Normalized(Lerp(targetDirection, targetPosition - position, progress));
    // The curve describes the distance covered, so its slope is what scales the speed.
    const float pace = originalLifetimeSeconds > 0 ? speedEasing.InterpolateDerivative(progress) : 1;
    GetObject()->SetPosition(position + heading * (speed * pace * Time::UnscaledDelta()));
}

void ProjectilePawn::FollowSize() {
    const Vec3 size{targetSize, isPool && lockPoolHeight ? 1 : targetSize, targetSize};
    GetObject()->SetLocalScale(Lerp(GetObject()->LocalScale(), size, kFollowSmoothing));
}

std::vector<Ref<ProjectilePawn>> ProjectilePawn::Parts() const {
    return GetComponentsInChildren<ProjectilePawn>(Search::IncludeInactive);
}

void ProjectilePawn::MakeVisible() {
    if (!owner) return;
    owner->AttachAdditionalProjectileFx(abilityNdx, GetObject());
    const Ref<GameObject> attachPoint = owner->GetProjectileAttachPointForAbilityNdx(abilityNdx);
    // Colouring comes after the additional effects are attached, so that it can reach them too.
    GameOperationsDirector::ApplyTeamColor(GetObject(), teamColor);
    if (!attachPoint) return;
    for (const Ref<ProjectilePawn>& part : Parts()) {
        GameOperationsDirector::inst->SpawnFlashFx(part->muzzleTemplate, attachPoint, teamColor, room);
    }
}

void ProjectilePawn::SpawnHitFlash(const Ref<GameObject>& attachPoint) {
    // Several hits in one frame make a single flash.
    if (std::exchange(lastHitFrame, Time::FrameCount()) == Time::FrameCount()) return;
    // The hit has now been shown, so OnDeath no longer plays the death effect on that account.
    selfHandleHit = false;
    for (const Ref<ProjectilePawn>& part : Parts()) {
        // When the end came first and already played this same effect, showing it again would
        // double it.
        const bool wasShownAsDeath =
            deathHandled && alwaysPlayDeathWhenNotHit && part->hitTemplate == part->DeathEffect();
        if (wasShownAsDeath) continue;
        GameOperationsDirector::inst->SpawnFlashFx(part->hitTemplate, attachPoint, teamColor, room);
    }
}

void ProjectilePawn::OnDeath(bool wasHit) {
    // The lifetime and an outside call can both end it; the second is ignored.
    if (std::exchange(deathHandled, true)) return;
    // With ignoreDeath set, a projectile that is no pool and has flashed its hit ends without
    // effect when wasHit is true. If it simply expires, alwaysPlayDeathWhenNotHit still brings the
    // effect.
    const bool isShown = selfHandleHit || isPool || !ignoreDeath || (alwaysPlayDeathWhenNotHit && !wasHit);
    if (!isShown) return;

    GameObject& body = *GetObject();
    // The body may lag behind, so it is put where the server has it before the effects play there.
    body.SetPosition(targetPosition);
    for (const Ref<ProjectilePawn>& part : Parts()) {
        GameOperationsDirector::inst->SpawnFlashFx(part->DeathEffect(), targetPosition, body.Rotation(),
                                                   teamColor, room);
    }
    body.SetActive(false);
}

}  // namespace vm
