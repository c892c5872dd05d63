/*
 * Plays the hero by deciding, at most ten times a second, where to walk and whether to dodge, use
 * a potion or cast, and by injecting controller input for it. Play lets a decision through only in
 * a running match with a living hero. Decide notes the hero's position first, because the choices
 * after it measure from there. The left stick carries the heading or the dodge, the right one the
 * aim, which has to be held over several decisions before the ability button is tapped.
 */
#include "apps/vaultmarch-drive/Autopilot.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scenes.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/presentation/ForecastFx.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/combat/presentation/dungeon/MatchEventListeners.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/match/DungeonRules.h"
#include "game/match/MatchController.h"
#include "game/match/control/PlayerControlManager.h"
#include "game/match/control/PlayerPredictionController.h"

namespace vm {
namespace {

constexpr double kReactionSeconds = 0.1;
// The third decision in a row taps the button, so the reticle is out for at least 0.2 seconds
// first.
constexpr int kDecisionsToAim = 3;
constexpr int kDecisionsToRememberWalls = 10;
constexpr double kLootPatienceSeconds = 4;
constexpr float kHurtShare = 0.5f;

// Distances on the floor.
constexpr float kArrived = 0.4f;
constexpr float kThreatening = 6;
constexpr float kWorthFetching = 8;
constexpr float kDangerous = 2.5f;
constexpr float kDodgeRoom = 2;
constexpr float kLookAhead = 8;

// As input/Bindings has them.
constexpr Key kAbilityButton = Key::PadWest;
constexpr Key kDodgeButton = Key::PadSouth;
constexpr Key kPotionButton = Key::PadNorth;
constexpr float kStickDeadZone = 0.2f;

// The floor is the x-z plane, so the y of a floor position is the scene's z.
template <class T>
Vec2 PlaceOf(const Ref<T>& component) {
    const Vec3 position = component->GetObject()->Position();
    return {position.x, position.z};
}

/// None if there is nothing within that distance.
template <class T>
Ref<T> Nearest(const std::vector<Ref<T>>& candidates, Vec2 point, float within) {
    Ref<T> nearest;
    for (const Ref<T>& candidate : candidates) {
        const float away = distance(PlaceOf(candidate), point);
        // The limit shrinks to the best distance so far. Something exactly at the limit does not
        // count, and of two equally near the earlier one wins.
        if (away >= within) continue;
        nearest = candidate;
        within = away;
    }
    return nearest;
}

void PushStick(PadAxis x, PadAxis y, Vec2 onScreen) {
    // Lifts a push out of the dead zone: 0.5 becomes 0.2 + 0.4 = 0.6, and 1 stays 1. The sign of 0
    // is 0, so an axis at rest stays at rest.
    const Vec2 pushed = glm::sign(onScreen) * kStickDeadZone + onScreen * (1 - kStickDeadZone);
    Input::InjectPadAxis(x, pushed.x);
    Input::InjectPadAxis(y, pushed.y);
}

// Needs a match. LetGo pushes plain zeros instead, so it also works after the match has gone.
Vec2 ToScreen(Vec2 onFloor) {
    return MatchController::inst->inputManager->Mirrored(onFloor);
}

void Tap(Key button) {
    Input::InjectKey(button, true);
    Input::InjectKey(button, false);
}

/// Whether a lesson of the tutorial waits for the player to do that.
template <class Listener>
bool IsAskedFor() {
    return std::ranges::any_of(Scenes::FindComponents<Listener>(), &Listener::IsWaiting);
}

}  // namespace

void Autopilot::Play() {
    if (Time::Real() < nextDecisionAt) return;
    // Counted from now and not from when the decision was due, so a long frame is not followed by
    // a burst of decisions.
    nextDecisionAt = Time::Real() + kReactionSeconds;

    const Ref<MatchController>& match = MatchController::inst;
    // Looked up afresh for each decision, so a pawn of an ended match is not steered on.
    hero = match && match->IsMatchActive && match->IsMatchStarted ? match->myPlayerPawn : nullptr;
    if (!hero || !hero->predictionController || !hero->IsReady() || !hero->IsAlive()) return LetGo();
    Decide();
}

void Autopilot::LetGo() {
    PushStick(PadAxis::LeftX, PadAxis::LeftY, Vec2(0));
    PushStick(PadAxis::RightX, PadAxis::RightY, Vec2(0));
    // A count left over would let the next aim fire too early.
    aimedFor = 0;
}

void Autopilot::Decide() {
    position = PlaceOf(hero);
    if (++decisions % kDecisionsToRememberWalls == 0) paths.ForgetWalls();

    const Vec2 heading = ChooseHeading();
    const std::optional<Vec2> dodge = ChooseDodge(heading);
    // The tap itself has no direction, so the stick has to point the way of the dodge before it.
    PushStick(PadAxis::LeftX, PadAxis::LeftY, ToScreen(dodge.value_or(heading)));
    if (dodge) Tap(kDodgeButton);

    const bool isHurt = hero->health < hero->maxHealth * kHurtShare;
    if (isHurt && MatchController::inst->IsPotionAvailable()) Tap(kPotionButton);
    UseSpecialAbility();
}

// The order is the priority: an open portal for a raider, a target in range, loot while no enemy
// is within 6, the nearest enemy, and at last the way onwards.
Vec2 Autopilot::ChooseHeading() {
    // A portal stays open for a short while only, so the raider leaves the fight for it.
    if (const Ref<Portal> portal = isRaider ? NearestOpenPortal() : nullptr)
        return HeadingTo(PlaceOf(portal));
    if (CanAttackFromHere()) return Vec2(0);
    const Ref<DynamicPawn> enemy = NearestEnemy();
    const bool isThreatened = enemy && distance(PlaceOf(enemy), position) < kThreatening;
    // ChooseLoot leaves its pick in the loot field, which the heading then reads.
    if (!isThreatened && ChooseLoot()) return HeadingTo(PlaceOf(loot));
    // The gates lie around x = 0, one after the other along z.
    return HeadingTo(enemy ? PlaceOf(enemy) : Vec2(0, position.y + kLookAhead));
}

bool Autopilot::CanAttackFromHere() const {
    const Ref<DynamicPawn>& target = hero->predictionController->Target();
    const float range = hero->predictionController->AutoRange(AbilityIndex::kFirstAttack);
    // Measured to the target's edge: with a range of 5 and a radius of 0.5, the hero stops closer
    // than 5.5.
    return target && distance(PlaceOf(target), position) < range + target->radius;
}

Vec2 Autopilot::HeadingTo(Vec2 goal) {
    const Vec2 way = paths.NextWaypoint(position, goal) - position;
    // Stopping short of the waypoint also keeps a zero vector from being normalized.
    return length(way) < kArrived ? Vec2(0) : Normalized(way);
}

Ref<Portal> Autopilot::NearestOpenPortal() const {
    const Ref<MatchController>& match = MatchController::inst;
    if (!match->IsPlayerInHomeRoom()) return nullptr;
    std::vector<Ref<Portal>> open = Scenes::FindComponents<Portal>();
    std::erase_if(open, [&](const Ref<Portal>& portal) {
        return !portal->IsActive || !match->InSameRoomAsPlayer(portal->roomId);
    });
    return Nearest(open, position, Physics::kUnlimited);
}

Ref<DynamicPawn> Autopilot::NearestEnemy() const {
    return Nearest(MatchController::inst->GetTargetablePawns(), position, Physics::kUnlimited);
}

// Stays with one pickup until it is gone or its time is up, so the hero does not waver between
// two. The patience runs from the choice, also while a fight keeps the hero away.
Ref<Doober> Autopilot::ChooseLoot() {
    // A pickup that has gone back to its pool may lie somewhere else next.
    const auto isGone = [](const Ref<Doober>& pickup) { return !pickup || !pickup->IsActiveAndEnabled(); };
    std::erase_if(lootOutOfReach, isGone);
    if (!isGone(loot)) {
        if (Time::Real() < givesUpLootAt) return loot;
        // Four seconds were not enough, so it is passed over for as long as it lies there.
        lootOutOfReach.push_back(loot);
    }

    std::vector<Ref<Doober>> lying = Scenes::FindComponents<Doober>();
    for (const Ref<Doober>& pickup : lootOutOfReach) std::erase(lying, pickup);
    loot = Nearest(lying, position, kWorthFetching);
    givesUpLootAt = Time::Real() + kLootPatienceSeconds;
    return loot;
}

std::optional<Vec2> Autopilot::ChooseDodge(Vec2 heading) const {
    if (hero->predictionController->OnDodgeCooldown()) return std::nullopt;
    const Ref<ForecastFx> warning = Nearest(Scenes::FindComponents<ForecastFx>(), position, kDangerous);
    // A lesson that waits for a dodge gets one even with no warning near.
    if (!warning && !IsAskedFor<DodgeRollListener>()) return std::nullopt;

    // Sideways leaves a line of attack as well as a circle.
    const Vec2 threat = warning ? PlaceOf(warning) - position : heading;
    // A hero right on the warning, or one with no heading, has no direction to normalize, so +z
    // stands in.
    const Vec2 ahead = threat == Vec2(0) ? Vec2(0, 1) : Normalized(threat);
    // A quarter turn: ahead (0, 1) gives side (1, 0). A wall within 2 on that side flips it to
    // (-1, 0).
    const Vec2 side(ahead.y, -ahead.x);
    const bool isWalled =
        Physics::Raycast({position.x, 0, position.y}, {side.x, 0, side.y}, kDodgeRoom, kWallLayer)
            .has_value();
    return isWalled ? -side : side;
}

void Autopilot::UseSpecialAbility() {
    // Once it has cast, the stick rests for a decision: a new aim begins only from there.
    const std::optional<Vec2> aim = aimedFor < kDecisionsToAim ? ChooseAim() : std::nullopt;
    // Losing the aim sets the count back to 0, so only decisions in a row add up to a cast.
    aimedFor = aim ? aimedFor + 1 : 0;
    PushStick(PadAxis::RightX, PadAxis::RightY, ToScreen(aim.value_or(Vec2(0))));
    if (aimedFor == kDecisionsToAim) Tap(kAbilityButton);
}

std::optional<Vec2> Autopilot::ChooseAim() const {
    if (!MatchController::inst->IsAbilityAvailable()) return std::nullopt;
    const Asset<AbilitySO> ability = hero->GetAbilityConfig(AbilityIndex::kSpecial);
    // Half the reticle is the least reach, however short the ability's range.
    const float reach =
        std::max(hero->predictionController->SpecialRange(*ability), ability->reticleSize / 2);
    const Ref<DynamicPawn>& target = hero->predictionController->Target();
    // The push is the share of the reach: a target 3 away with a reach of 6 tilts the stick
    // halfway. The range check keeps it from exceeding 1.
    if (target && distance(PlaceOf(target), position) <= reach) return (PlaceOf(target) - position) / reach;
    if (!NearestEnemy() && IsAskedFor<AbilityUsedListener>()) return Vec2(0, 1);
    return std::nullopt;
}

}  // namespace vm
