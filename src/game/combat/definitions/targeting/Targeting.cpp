/*
 * Describes the shapes by which an effect finds its targets or points, and turns them into their
 * loaded forms. Every shape carries the filter of TargetingConfig, and families such as lines,
 * circles and random picks add shared fields through bases in between. The default load only wraps
 * the definition. Two shapes override it because they refer to something more: a status, or
 * another shape nested in them.
 */
#include "game/combat/definitions/targeting/Targeting.h"

#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/filters/TargetFilters.h"

namespace vm {

VM_DESCRIBE_RECORD(LineTargeting::Offset) {
    VM_FIELDS(angle, pos);
}

VM_DESCRIBE(TargetingConfig, Object) {
    VM_FIELDS(filter);
}

VM_DESCRIBE(DirectTargeting, TargetingConfig) {
    VM_FIELDS(ignoreLineOfSight, teamTarget, ignoreRange);
}

VM_DESCRIBE(DirectStatusTargeting, TargetingConfig) {
    // Required, because LoadAsync calls through it without a check.
    VM_REQUIRED(statusEffect);
    VM_FIELDS(ignoreLineOfSight);
}

VM_DESCRIBE(DirectPointTargeting, TargetingConfig) {}

VM_DESCRIBE(DirectLineZoneTargeting, TargetingConfig) {
    VM_FIELDS(width, teamTarget);
}

VM_DESCRIBE(SelfTargeting, TargetingConfig) {}
VM_DESCRIBE(SelfPointTargeting, TargetingConfig) {}

VM_DESCRIBE(PointTargeting, TargetingConfig) {
    VM_FIELDS(buffer, validateWalkable, walkableRadius, isFlyingAttack);
}

VM_DESCRIBE(ExactPointTargeting, TargetingConfig) {}
VM_DESCRIBE(Inherit, TargetingConfig) {}
VM_DESCRIBE(StatusSourceRootTargeting, TargetingConfig) {}

VM_DESCRIBE(LocationNodeTargeting, TargetingConfig) {
    VM_FIELDS(tag, allNodes);
}

VM_DESCRIBE(MapRoomEffectNodeTargeting, TargetingConfig) {
    VM_FIELDS(roomNdx, effectNode, count);
}

// The nested targeting makes this shape recursive: it can hold another shape of any kind, with a
// filter of its own beside the one inherited here.
VM_DESCRIBE(MultiEnemyOfTypeTargetingConfig, TargetingConfig) {
    VM_FIELDS(targeting, enemies, count, range, ignoreLineOfSight);
}

VM_DESCRIBE(LineTargeting, TargetingConfig) {
    VM_FIELDS(offsets, pickOneAtRandom, length, useDestinationForLength);
}

VM_DESCRIBE(DirectLineTargeting, LineTargeting) {}
VM_DESCRIBE(ProjectileLineTargeting, LineTargeting) {}

VM_DESCRIBE(LineZoneTargeting, TargetingConfig) {
    VM_FIELDS(width, height, teamTarget);
}

// Has a radius of its own but does not derive from RadiusTargeting, so code that handles that base
// does not cover wedges.
VM_DESCRIBE(WedgeZoneTargeting, TargetingConfig) {
    VM_FIELDS(radius, startAngle, endAngle, ignoreTarget);
}

// Holds only the radius. The team choice is repeated in the kinds that need it, because
// PointsAroundTargeting also builds on this base and picks points, with no teamTarget.
VM_DESCRIBE(RadiusTargeting, TargetingConfig) {
    VM_FIELDS(radius);
}

VM_DESCRIBE(SelfZoneCircleTargeting, RadiusTargeting) {
    VM_FIELDS(teamTarget, ignoreSelf, ignoreLineOfSight);
}

VM_DESCRIBE(PointZoneCircleTargeting, RadiusTargeting) {
    VM_FIELDS(teamTarget);
}

VM_DESCRIBE(TargetZoneCircleTargeting, RadiusTargeting) {
    VM_FIELDS(teamTarget, ignoreDirectTarget);
}

VM_DESCRIBE(InheritPointZoneCircleTargeting, RadiusTargeting) {
    VM_FIELDS(teamTarget);
}

VM_DESCRIBE(PointsAroundTargeting, RadiusTargeting) {
    VM_FIELDS(validateWalkable, walkableRadius, isFlyingAttack, allowInLockedZones);
}

VM_DESCRIBE(PointsAroundMeTargeting, PointsAroundTargeting) {
    VM_FIELDS(offsetAngles);
}

VM_DESCRIBE(RandomPointsTargeting, PointsAroundTargeting) {
    VM_FIELDS(minRadius, points);
}

// These three add no fields, so a field added to RandomPointsTargeting or its bases reaches all of
// them.
VM_DESCRIBE(RandomPointsAroundMeTargeting, RandomPointsTargeting) {}
VM_DESCRIBE(RandomPointsAroundPointTargeting, RandomPointsTargeting) {}
VM_DESCRIBE(RandomPointsAroundTargetTargeting, RandomPointsTargeting) {}

VM_DESCRIBE(RandomTargetsTargeting, RadiusTargeting) {
    VM_FIELDS(teamTarget, targets);
}

VM_DESCRIBE(RandomTargetAroundMeTargeting, RandomTargetsTargeting) {}

VM_DESCRIBE(RandomTargetsAroundMeLineTargeting, RandomTargetsTargeting) {
    VM_FIELDS(length);
}

VM_DESCRIBE(RandomTargetsAroundPointTargeting, RandomTargetsTargeting) {
    VM_FIELDS(selfTarget);
}

VM_DESCRIBE(RandomTargetsAroundDirectPointTargeting, RandomTargetsTargeting) {
    VM_FIELDS(selfTarget);
}

// Has nothing to wait for: the loaded form is built from this definition and returned at once.
Task<Ptr<LoadedTargeting>> TargetingConfig::LoadAsync() const {
    co_return New<LoadedTargeting>(this);
}

// Builds the loaded form directly, as the base does, and then waits for the status, so a caller
// never receives the form before Status is set.
Task<Ptr<LoadedTargeting>> DirectStatusTargeting::LoadAsync() const {
    const auto loaded = New<LoadedDirectStatusTargeting>(this);
    loaded->Status = co_await statusEffect->LoadAsync();
    co_return loaded;
}

// Only the nested shape is loaded into the result; the enemies stay in the definition. The nested
// shape may be none, hence LoadOrDefaultAsync.
Task<Ptr<LoadedTargeting>> MultiEnemyOfTypeTargetingConfig::LoadAsync() const {
    const auto loaded = New<LoadedMultiEnemyOfTypeTargeting>(this);
    loaded->Targeting = co_await LoadOrDefaultAsync(targeting);
    co_return loaded;
}

}  // namespace vm
