/*
 * Turns a targeting definition into the fighters it picks or the places it names. Pawns handles
 * singles directly and tests the battle's fighters against the Covers overload of an area, while
 * Spots replaces the cast with the copies that the SpotsOf overload of a place makes. CanResolve
 * asks the same three type lists up front, so a new area or place needs both a list entry and its
 * overload.
 */
#include "local/match/Shapes.h"

#include "game/combat/definitions/targeting/Targeting.h"
#include "local/match/KindList.h"

namespace vm::Shapes {
namespace {

using Areas =
    KindList<SelfZoneCircleTargeting, InheritPointZoneCircleTargeting, LineZoneTargeting, WedgeZoneTargeting>;
using Places = KindList<SelfPointTargeting, PointTargeting, LineTargeting, RandomPointsAroundMeTargeting>;
using Singles = KindList<DirectTargeting, SelfTargeting>;

bool IsOnSide(const Cast& cast, const Fighter& other, bool wantsAllies) {
    return (other.Team == cast.Caster->Team) == wantsAllies;
}

// ignoreSelf matters for shapes that target the own team; for the others IsOnSide already leaves
// the caster out.
bool Covers(const SelfZoneCircleTargeting& shape, const Cast& cast, const Fighter& other) {
    return IsOnSide(cast, other, shape.teamTarget) && !(shape.ignoreSelf && &other == cast.Caster) &&
           cast.Caster->GapTo(other) <= shape.radius;
}

bool Covers(const InheritPointZoneCircleTargeting& shape, const Cast& cast, const Fighter& other) {
    // A body counts once its edge touches the circle: radius 3 and a body of 0.5 reach centres up
    // to 3.5 away.
    return IsOnSide(cast, other, shape.teamTarget) &&
           distance(cast.Point, other.Position) <= shape.radius + other.Radius;
}

bool Covers(const LineZoneTargeting& shape, const Cast& cast, const Fighter& other) {
    const Vec2 from = cast.Caster->Position;
    // Past either end the nearest point is that end, so the zone has round ends. The width spans
    // both sides: width 2 and a body of 0.5 cover centres up to 1.5 away.
    const Vec2 nearest = NearestOnSegment(from, from + cast.Aim * shape.height.Get(), other.Position);
    return IsOnSide(cast, other, shape.teamTarget) &&
           distance(nearest, other.Position) <= shape.width / 2 + other.Radius;
}

bool Covers(const WedgeZoneTargeting& shape, const Cast& cast, const Fighter& other) {
    if (!IsOnSide(cast, other, false) || cast.Caster->GapTo(other) > shape.radius) return false;
    const Vec2 offset = other.Position - cast.Caster->Position;
    // A body over the caster's centre counts whatever its direction. Past this line the length
    // exceeds the radius, which keeps the division and the arcsine below defined.
    if (length(offset) <= other.Radius) return true;
    const Vec2 middle = Turned(cast.Aim, (shape.startAngle + shape.endAngle) / 2);
    const float offMiddle = AngleBetween({middle.x, 0, middle.y}, {offset.x, 0, offset.y});
    // Half the angle that the body fills as seen by the caster: radius 1 at distance 2 gives 30
    // degrees, so a wedge from -45 to 45 accepts centres up to 75 degrees off its middle.
    const float halfBody = glm::degrees(std::asin(other.Radius / length(offset)));
    return offMiddle <= (shape.endAngle - shape.startAngle) / 2 + halfBody;
}

Cast At(Cast cast, Vec2 point) {
    cast.Point = point;
    return cast;
}

Vec2 Standable(const Battle& battle, const Fighter& caster, Vec2 point) {
    return battle.Floor.Reachable(caster.Position, point, battle.LastOpenFor(caster));
}

std::vector<Cast> SpotsOf(Battle&, const Cast& cast, const SelfPointTargeting&) {
    return {At(cast, cast.Caster->Position)};
}

std::vector<Cast> SpotsOf(Battle& battle, const Cast& cast, const PointTargeting& shape) {
    const Fighter& caster = *cast.Caster;
    float reach = distance(caster.Position, cast.Point);
    if (cast.Target && !cast.IsAimed) {
        // Stops short of the target, but neither behind the caster nor past the cast's own point:
        // target at 6, buffer 1 and point at 8 give 5.
        reach = std::clamp(distance(caster.Position, cast.Target->Position) - shape.buffer, 0.f, reach);
    }
    const Vec2 point = caster.Position + cast.Aim * reach;
    return {At(cast, shape.validateWalkable ? Standable(battle, caster, point) : point)};
}

std::vector<Cast> SpotsOf(Battle&, const Cast& cast, const LineTargeting& shape) {
    std::vector<Cast> lines;
    for (const LineTargeting::Offset& offset : shape.offsets) {
        const Vec2 aim = Turned(cast.Aim, offset.angle);
        lines.push_back(At(cast, cast.Caster->Position + aim * shape.length.Get()));
        // Shots::Fire takes its length from Point and flies along Aim, so both must describe the
        // same line.
        lines.back().Aim = aim;
    }
    return lines;
}

std::vector<Cast> SpotsOf(Battle& battle, const Cast& cast, const RandomPointsAroundMeTargeting& shape) {
    std::vector<Cast> points;
    for (int count = 0; count < shape.points; ++count) {
        const Vec2 direction = Turned({0, 1}, battle.Chance.Range(0.f, 360.f));
        const float reach = battle.Chance.Range(shape.minRadius.Get(), shape.radius.Get());
        const Vec2 point = cast.Caster->Position + direction * reach;
        points.push_back(At(cast, shape.validateWalkable ? Standable(battle, *cast.Caster, point) : point));
    }
    return points;
}

}  // namespace

std::vector<Fighter*> Pawns(const Battle& battle, const Cast& cast, const TargetingConfig* shape) {
    std::vector<Fighter*> picked;
    const auto isThere = [&](const Fighter* fighter) {
        return fighter && fighter->IsAlive() && fighter->Layer == cast.Caster->Layer;
    };
    if (!shape || Singles::Has(*shape)) {
        // Casting a null shape gives null, so having no shape leads to the direct target.
        Fighter* single = dynamic_cast<const SelfTargeting*>(shape) ? cast.Caster : cast.Target;
        if (isThere(single)) picked.push_back(single);
        return picked;
    }
    Areas::Visit(*shape, [&](const auto& area) {
        for (Fighter* other : battle.Present) {
            if (isThere(other) && Covers(area, cast, *other)) picked.push_back(other);
        }
    });
    return picked;
}

std::vector<Cast> Spots(Battle& battle, const Cast& cast, const TargetingConfig* shape) {
    std::vector<Cast> spots{cast};
    if (shape) Places::Visit(*shape, [&](const auto& place) { spots = SpotsOf(battle, cast, place); });
    return spots;
}

bool CanResolve(const TargetingConfig& shape) {
    // Nothing here applies a filter, so a shape with one is refused even if its type is listed.
    return !shape.filter && (Areas::Has(shape) || Places::Has(shape) || Singles::Has(shape));
}

Vec2 NearestOnSegment(Vec2 from, Vec2 to, Vec2 point) {
    const Vec2 span = to - from;
    // Equal ends would divide by 0. From (0,0) to (4,0), the point (6,3) gives 24/16, clamped to
    // 1, and so (4,0).
    return from == to ? from : from + span * Clamp01(dot(point - from, span) / dot(span, span));
}

Vec2 Turned(Vec2 direction, float degrees) {
    const float sine = std::sin(glm::radians(degrees));
    const float cosine = std::cos(glm::radians(degrees));
    // {0, 1} turned by 90 becomes {1, 0}.
    return {direction.x * cosine + direction.y * sine, direction.y * cosine - direction.x * sine};
}

}  // namespace vm::Shapes
