#include "local/match/Steering.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/player/PlayerConfigSO.h"
#include "local/match/Combat.h"
#include "local/match/Effects.h"
#include "local/match/Heroes.h"
#include "local/match/Perks.h"
#include "local/match/Wire.h"

namespace vm::Steering {
namespace {

/// For so long a client may have moved without a word, or its words may have been held up.
constexpr float kLongestSilence = 2;
/// After a jump or a sync, a client may still report from before for so long.
constexpr float kSettleSeconds = 1.5f;
constexpr float kLeewayAfterJump = 1.5f;
constexpr float kAttackSlackSeconds = 0.35f;
/// A client sees its target where it was a moment ago.
constexpr float kRangeSlack = 2;
/// The target of an ability that is cast at none.
constexpr int kNoTarget = -1;

Vec2 ReadPair(const Dict& message, std::string_view x, std::string_view z) {
    return {Wire::ReadNumber(message, x), Wire::ReadNumber(message, z)};
}

bool CanAct(const Battle& battle, const Hero& hero) {
    return hero.IsAlive() && battle.HasCome(hero.LockedUntil);
}

float TopSpeed(const Battle& battle, const Hero& hero) {
    return std::max(Combat::Speed(hero), hero.RunSpeed) * battle.HeroRules.dodgeMultiplier;
}

bool IsPlausible(const Battle& battle, const Hero& hero, Vec2 position) {
    return distance(hero.Predicted.Trusted, position) <= hero.Predicted.Leeway &&
           battle.Floor.IsOnOpenFloor(position, battle.LastOpenFor(hero));
}

void Follow(Battle& battle, Hero& hero, Vec2 position) {
    if (IsPlausible(battle, hero, position)) {
        hero.Predicted.Leeway -= distance(std::exchange(hero.Predicted.Trusted, position), position);
        if (!hero.IsCarried) hero.Position = position;
    } else if (battle.HasCome(hero.Predicted.SettlesAt)) {
        Place(battle, hero, hero.Position, 0);
        Wire::ShowSync(hero, battle.Tick);
    }
}

Fighter* FindTarget(const Battle& battle, const Hero& hero, int id) {
    const auto found = std::ranges::find(battle.Present, id, &Fighter::Id);
    return found != battle.Present.end() && hero.Opposes(**found) ? *found : nullptr;
}

void Attack(Battle& battle, Hero& hero, int abilityNdx, Fighter* target) {
    if (!battle.HasCome(hero.NextAttackAt - kAttackSlackSeconds)) return;
    hero.NextAttackAt = std::max(hero.NextAttackAt, battle.Now()) + Perks::AttackCooldown(hero, abilityNdx);
    if (target && hero.GapTo(*target) > Perks::AttackRange(hero, abilityNdx) + kRangeSlack) target = nullptr;
    Effects::UseAbility(battle, hero, abilityNdx, target);
}

}  // namespace

void OnMove(Battle& battle, Hero& hero, const Dict& message) {
    const Vec2 position = ReadPair(message, "x", "z");
    const Vec2 heading = ReadPair(message, "h", "v");
    const float speed = Wire::ReadNumber(message, "s");
    const bool isDodging = message.GetBool("d");
    if (!hero.IsAlive()) return;

    // The heading counts even while the hero is locked: the client will not say it again.
    hero.Heading = length(heading) > 1 ? Normalized(heading) : heading;
    hero.Predicted.Speed = std::clamp(speed, 0.f, Combat::Speed(hero));
    if (!CanAct(battle, hero)) return;
    if (heading != Vec2(0)) hero.Look = Normalized(heading);
    Follow(battle, hero, position);
    if (isDodging) {
        Heroes::Dodge(battle, hero);
    } else {
        hero.DodgingUntil = 0;
    }
}

void OnAbility(Battle& battle, Hero& hero, const Dict& message) {
    const std::optional<int> sentNdx =
        Wire::ReadWhole(message, "n", 0, static_cast<int>(hero.Abilities.size()) - 1);
    const Vec2 position = ReadPair(message, "x", "z");
    const auto point = message.GetBool("l") ? std::optional(ReadPair(message, "tx", "tz")) : std::nullopt;
    const std::optional<int> targetId =
        Wire::ReadWhole(message, "e", kNoTarget, std::numeric_limits<int>::max());
    Fighter* target = FindTarget(battle, hero, targetId.value_or(kNoTarget));
    if (!hero.IsAlive() || !sentNdx) return;
    const int abilityNdx = *sentNdx;

    // This position runs ahead of a push, so it may lie in a wall: it is no reason for a sync.
    if (CanAct(battle, hero) && IsPlausible(battle, hero, position)) Follow(battle, hero, position);
    if (abilityNdx >= AbilityIndex::kFirstAttack) return Attack(battle, hero, abilityNdx, target);
    // On the client, a cast replaces what is left of the last swing.
    if (Heroes::UseCharge(battle, hero, abilityNdx, target, point)) hero.NextAttackAt = battle.Now();
}

void Advance(Battle& battle, Hero& hero) {
    if (!CanAct(battle, hero)) return;
    Hero::Prediction& predicted = hero.Predicted;
    if (predicted.Leeway < TopSpeed(battle, hero) * kLongestSilence) {
        predicted.Leeway += TopSpeed(battle, hero) * Battle::kTickSeconds;
    }
    if (hero.IsCarried || Combat::IsRooted(hero)) return;
    const float boost = battle.HasCome(hero.DodgingUntil) ? 1 : battle.HeroRules.dodgeMultiplier;
    battle.Shift(hero, hero.Heading * predicted.Speed * boost * Battle::kTickSeconds);
}

void Place(const Battle& battle, Hero& hero, Vec2 position, float lockSeconds) {
    hero.Position = position;
    hero.Heading = {};
    hero.LockedUntil = battle.Now() + lockSeconds;
    hero.Predicted = {
        .Trusted = position, .Leeway = kLeewayAfterJump, .SettlesAt = hero.LockedUntil + kSettleSeconds};
}

void Push(Hero& hero, Vec2 push) {
    if (!hero.IsSteered) return;
    Allow(hero, length(push));
    Wire::ShowPush(hero, push);
}

void Allow(Fighter& fighter, float distance) {
    if (Hero* hero = fighter.AsHero()) hero->Predicted.Leeway += distance;
}

}  // namespace vm::Steering
