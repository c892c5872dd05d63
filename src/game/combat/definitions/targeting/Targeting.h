// A shape picks opponents of the caster, or with `teamTarget` its allies. The match server resolves shapes;
// the client reads them only to predict a leap.
#pragma once

#include "game/combat/definitions/Kind.h"
#include "game/foundation/content/RuntimeLoadable.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class EnemySO;
class LoadedStatusEffect;
class LoadedTargeting;
class StatusEffectSO;
class TargetFilter;

/// Where an effect applies: on which pawns, at which points or along which lines.
class TargetingConfig : public Object, public IRuntimeLoadable<LoadedTargeting> {
public:
    /// Which pawns the shape may pick; none lets all pass.
    Ptr<TargetFilter> filter;

    virtual std::string_view Type() const = 0;
    virtual float GetImpactRadius() const { return 0; }
    Task<Ptr<LoadedTargeting>> LoadAsync() const override;
};

/// The pawn that was aimed at or hit.
class DirectTargeting : public Kind<"direct", TargetingConfig> {
public:
    bool ignoreLineOfSight = false;
    bool teamTarget = false;
    bool ignoreRange = false;
};

/// The direct target, if it has a status.
class DirectStatusTargeting : public Kind<"directstatus", TargetingConfig> {
public:
    bool ignoreLineOfSight = false;
    Asset<StatusEffectSO> statusEffect;

    Task<Ptr<LoadedTargeting>> LoadAsync() const override;
};

/// Where the direct target stands.
class DirectPointTargeting : public Kind<"directpoint", TargetingConfig> {};

/// The pawns in a strip from the caster to the direct target.
class DirectLineZoneTargeting : public Kind<"directlinezone", TargetingConfig> {
public:
    TunableFloat width;
    bool teamTarget = false;
};

/// The caster.
class SelfTargeting : public Kind<"self", TargetingConfig> {};

/// Where the caster stands.
class SelfPointTargeting : public Kind<"selfpoint", TargetingConfig> {};

/// The point that was aimed at, or `buffer` short of the target.
class PointTargeting : public Kind<"point", TargetingConfig> {
public:
    TunableFloat buffer;
    bool validateWalkable = false;
    TunableFloat walkableRadius{1};
    bool isFlyingAttack = false;
};

/// The point that was aimed at, unchecked.
class ExactPointTargeting : public Kind<"exactpoint", TargetingConfig> {};

/// The target of the effect that started this one.
class Inherit : public Kind<"inherit", TargetingConfig> {};

/// Whoever applied the status that carries the effect.
class StatusSourceRootTargeting : public Kind<"statussourceroot", TargetingConfig> {};

/// One or all of the map's locations with a tag.
class LocationNodeTargeting : public Kind<"locationnode", TargetingConfig> {
public:
    std::string tag;
    bool allNodes = false;
};

/// Named places in one room of the map.
class MapRoomEffectNodeTargeting : public Kind<"maproomeffectnode", TargetingConfig> {
public:
    int roomNdx = 0;
    std::string effectNode;
    int count = 0;
};

/// Another shape, from each of the monsters of some kinds.
class MultiEnemyOfTypeTargetingConfig : public Kind<"multienemy", TargetingConfig> {
public:
    Ptr<TargetingConfig> targeting;
    std::vector<Asset<EnemySO>> enemies;
    int count = -1;
    TunableFloat range;
    bool ignoreLineOfSight = true;

    Task<Ptr<LoadedTargeting>> LoadAsync() const override;
};

/// Lines from the caster along its aim, one for each offset.
class LineTargeting : public Kind<"line", TargetingConfig> {
public:
    /// How one line is turned, in degrees, and shifted.
    struct Offset {
        TunableFloat angle;
        Vec2 pos{0};
    };

    std::vector<Offset> offsets{Offset{}};
    bool pickOneAtRandom = false;
    TunableFloat length;
    bool useDestinationForLength = false;
};

/// Lines from the caster towards the direct target.
class DirectLineTargeting : public Kind<"directline", LineTargeting> {};

/// Lines from a projectile along its flight.
class ProjectileLineTargeting : public Kind<"projline", LineTargeting> {};

/// The pawns in a strip `height` long, from the caster along its aim.
class LineZoneTargeting : public Kind<"linezone", TargetingConfig> {
public:
    TunableFloat width;
    TunableFloat height;
    bool teamTarget = false;
};

/// The pawns in a slice of a circle, in degrees from the caster's aim. It reports no impact radius.
class WedgeZoneTargeting : public Kind<"wedgezone", TargetingConfig> {
public:
    TunableFloat radius;
    TunableFloat startAngle;
    TunableFloat endAngle;
    bool ignoreTarget = false;
};

/// The base of the shapes that lie within a circle.
class RadiusTargeting : public TargetingConfig {
public:
    TunableFloat radius;

    float GetImpactRadius() const override { return radius; }
};

/// The pawns around the caster.
class SelfZoneCircleTargeting : public Kind<"selfzonecircle", RadiusTargeting> {
public:
    bool teamTarget = false;
    bool ignoreSelf = false;
    bool ignoreLineOfSight = true;
};

/// The pawns around the point that was aimed at.
class PointZoneCircleTargeting : public Kind<"pointzone", RadiusTargeting> {
public:
    bool teamTarget = false;
};

/// The pawns around the direct target.
class TargetZoneCircleTargeting : public Kind<"targetzonecircle", RadiusTargeting> {
public:
    bool teamTarget = false;
    bool ignoreDirectTarget = false;
};

/// The pawns around the point of the effect that started this one.
class InheritPointZoneCircleTargeting : public Kind<"inheritpointzone", RadiusTargeting> {
public:
    bool teamTarget = false;
};

/// The base of the shapes that pick points within a circle.
class PointsAroundTargeting : public RadiusTargeting {
public:
    bool validateWalkable = false;
    TunableFloat walkableRadius{1};
    bool isFlyingAttack = false;
    bool allowInLockedZones = false;
};

/// Points on a circle around the caster, in degrees from its aim.
class PointsAroundMeTargeting : public Kind<"pointsaroundme", PointsAroundTargeting> {
public:
    std::vector<int> offsetAngles{0};
};

/// The base of the shapes that scatter points over a ring.
class RandomPointsTargeting : public PointsAroundTargeting {
public:
    TunableFloat minRadius;
    int points = 1;
};

/// Points scattered around the caster.
class RandomPointsAroundMeTargeting : public Kind<"randompointsaroundme", RandomPointsTargeting> {};

/// Points scattered around the point that was aimed at.
class RandomPointsAroundPointTargeting : public Kind<"randompointsaroundpoint", RandomPointsTargeting> {};

/// Points scattered around the direct target.
class RandomPointsAroundTargetTargeting : public Kind<"randompointsaroundtarget", RandomPointsTargeting> {};

/// The base of the shapes that draw some of the pawns within a circle.
class RandomTargetsTargeting : public RadiusTargeting {
public:
    bool teamTarget = false;
    int targets = 1;
};

/// Some pawns around the caster.
class RandomTargetAroundMeTargeting : public Kind<"randomtargetsaroundme", RandomTargetsTargeting> {};

/// Lines towards some pawns around the caster.
class RandomTargetsAroundMeLineTargeting : public Kind<"randomtargetsaroundmeline", RandomTargetsTargeting> {
public:
    int length = -1;
};

/// Some pawns around the point that was aimed at.
class RandomTargetsAroundPointTargeting : public Kind<"randomtargetsaroundpoint", RandomTargetsTargeting> {
public:
    bool selfTarget = false;
};

/// Some pawns around where the direct target stands.
class RandomTargetsAroundDirectPointTargeting
    : public Kind<"randomtargetsarounddirectpoint", RandomTargetsTargeting> {
public:
    bool selfTarget = false;
};

/// A loaded shape. Most refer to no asset, and load as just this.
class LoadedTargeting : public Object {
public:
    explicit LoadedTargeting(Asset<TargetingConfig> config) : Config(std::move(config)) {}

    Asset<TargetingConfig> Config;
};

/// Keeps the status that its shape looks for.
class LoadedDirectStatusTargeting : public LoadedTargeting {
public:
    using LoadedTargeting::LoadedTargeting;

    Ptr<LoadedStatusEffect> Status;
};

/// Keeps the inner shape; the monsters stay unloaded.
class LoadedMultiEnemyOfTypeTargeting : public LoadedTargeting {
public:
    using LoadedTargeting::LoadedTargeting;

    Ptr<LoadedTargeting> Targeting;
};

}  // namespace vm
