// A hit is in the queue of the pawn that deals it, and names its target.
#include "game/combat/presentation/ActionPlayback.h"

#include "engine/assets/Localization.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/presentation/BulletFx.h"
#include "game/combat/presentation/CastVisuals.h"
#include "game/combat/presentation/StatusFx.h"
#include "game/combat/presentation/StatusVisuals.h"
#include "game/combat/presentation/dungeon/InteractablePawn.h"
#include "game/match/MatchController.h"

namespace vm::ActionPlayback {
namespace {

/// The arguments of "it".
namespace Action_Impact_V1 {
// The order is the position in the entry, from 0 for AbilityNdx to 5 for IgnoreFx. Reordering
// would break both ReadImpact and AbilityImpact.
enum { AbilityNdx, TargetId, HealthDelta, IsKill, IsCrit, IgnoreFx };
}

// Reads the named arguments that the hits other than "it" share. It leaves AbilityNdx at its
// default, so a caller that has one sets it afterwards, as ProjectileHit does.
Hit ReadHit(const ActionArguments& args) {
    return {.HealthDelta = args.Int("h"),
            .IsKill = args.Bool("k"),
            .IsCrit = args.Bool("c"),
            .IgnoreFx = args.Bool("if")};
}

// The positional twin of ReadHit. The target's id is not part of a Hit, so AbilityImpact reads it
// itself.
Hit ReadImpact(const ActionQueueEntry& entry) {
    using namespace Action_Impact_V1;
    return {.HealthDelta = entry.GetInteger(HealthDelta),
            .IsKill = entry.GetBoolean(IsKill),
            .IsCrit = entry.GetBoolean(IsCrit),
            .AbilityNdx = entry.GetInteger(AbilityNdx),
            .IgnoreFx = entry.GetBoolean(IgnoreFx)};
}

/// The target takes the hit when the bullet arrives.
void SendByBullet(const DynamicPawn& pawn, const Template<GameObject>& effect, const Ref<GameObject>& origin,
                  const Ref<BasePawn>& source, const Ref<DynamicPawn>& target, const Hit& hit) {
    // Initialize hands the health change and the kill and crit flags to the bullet, and OnHit is
    // not called here.
    if (const Ref<BulletFx> bullet = pawn.SpawnBullet(effect, origin->Position(), origin->Rotation())) {
        bullet->Initialize(source, origin, target, pawn.teamColor, hit.HealthDelta, hit.IsKill, hit.IsCrit);
    }
}

// Shows an ability's hit, by bullet if its execute effect travels and otherwise at once. The
// target is resolved first, since all later steps need it.
void AbilityImpact(DynamicPawn& pawn, const ActionArguments& args) {
    const std::string targetId = std::to_string(args.Entry.GetInteger(Action_Impact_V1::TargetId));
    const Hit hit = ReadImpact(args.Entry);
    const Ref<DynamicPawn> target = FindFighter(targetId);
    if (!target) {
        // A hit on a pawn that is still loading has nothing to show it on; the state carries its health.
        if (MatchController::inst->IsEntityLoading(targetId)) return;
        return Log::Error("'it': Entity not found for target id: {}", targetId);
    }

    // A negative index means a hit without an ability and must not reach GetAbilityConfig. Such a
    // hit, or one whose ability has no FX config, still lands on the target, but with no effect
    // and without launching pending bullets.
    const auto config = hit.AbilityNdx < 0 ? nullptr : pawn.GetAbilityConfig(hit.AbilityNdx)->FXConfig;
    if (!config) return target->OnHit(nullptr, &pawn, hit);

    const Ref<GameObject> origin = pawn.Casts().AttachPointOf(hit.AbilityNdx);
    // The execute effect decides the path: a travelling one becomes the bullet that carries the
    // hit, while any other leaves the target to show the hit effect now.
    if (const auto effect = config->onExecuteFxTemplate(); BasePawn::IsTravellingFx(effect)) {
        SendByBullet(pawn, effect, origin, &pawn, target, hit);
    } else {
        target->OnHit(config->onHitFxTemplate(), &pawn, hit);
    }
    // Follows either path, with the same origin, target and hit.
    pawn.Casts().LaunchPendingBullets(origin, target, hit);
}

// OnHit gets no template because the effect is spawned apart, by the projectile's id at the
// target's hit transform. IgnoreFx drops that effect but not the hit.
void ProjectileHit(DynamicPawn& pawn, const ActionArguments& args) {
    Hit hit = ReadHit(args);
    hit.AbilityNdx = args.Int("a");
    const std::string projectileId = args.Id("p");
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    if (!target) return;
    target->OnHit(nullptr, &pawn, hit);
    if (!hit.IgnoreFx) MatchController::inst->SpawnProjectileHitFx(projectileId, target->HitTransform);
}

void OrbitalHit(DynamicPawn& pawn, const ActionArguments& args) {
    const Hit hit = ReadHit(args);
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    if (!target) return;
    const Asset<OrbitalSO> orbital = pawn.GetOrbitalConfig(args.Int("o"));
    // An orbital without a config costs the hit its effect, not the hit itself.
    target->OnHit(orbital ? orbital->hitTemplate() : nullptr, &pawn, hit);
}

/// It names both sides, whichever queue it is in.
void InteractableHit(DynamicPawn&, const ActionArguments& args) {
    const auto trap = MatchController::inst->GetEntityById(args.Id("s")).As<InteractablePawn>();
    // A source that is no interactable, or has no definition, leaves the hit without an effect.
    const bool hasEffect = trap && trap->interactableSO;
    FindFighter(args.Id("t"))
        ->OnHit(hasEffect ? trap->interactableSO->hitTemplate : nullptr, trap, ReadHit(args));
}

/// Dealt through a status that this pawn carries, on behalf of the source.
void StatusHit(DynamicPawn& pawn, const ActionArguments& args) {
    Hit hit = ReadHit(args);
    // Set here because ReadHit does not read "id".
    hit.IgnoreDamageNumbersAndFlash = args.Entry.Data.GetBool("id");
    // The source may be any entity, so it is not narrowed to a fighter as the target is.
    const Ref<BasePawn> source = MatchController::inst->GetEntityById(args.Id("s"));
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    if (!target) return;

    // The effect comes from the status on this pawn. If the status is gone by now, the hit has
    // none.
    const Ref<StatusFx> status = pawn.Statuses().Find(args.String("n"));
    const Template<GameObject> effect = status ? status->onHitFxTemplate : nullptr;
    // A bullet starts from this pawn, which carries the status, while the hit is still credited to
    // the source.
    if (BasePawn::IsTravellingFx(effect))
        return SendByBullet(pawn, effect, pawn.GetObject(), source, target, hit);
    target->OnHit(effect, source, hit);
}

// Shows the text just when the local player is on one side, as this pawn or as the dealer, so
// blocks between others stay silent. A dealer that cannot be found counts as not local.
void Blocked(DynamicPawn& pawn, const ActionArguments& args) {
    if (!pawn.damageFloatBlocked) return;
    const Ref<DynamicPawn> dealer = FindFighter(args.Id("d"));
    if (pawn.IsLocalPlayer() || (dealer && dealer->IsLocalPlayer())) {
        pawn.ShowFloatingText(pawn.damageFloatBlocked, Localization::Translate("Hud_Blocked"));
    }
}

void AddStack(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Statuses().AddStack(args.String("n"), args.Id("e"));
}

void RemoveStack(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Statuses().RemoveStack(args.String("n"));
}

void TickStatus(DynamicPawn& pawn, const ActionArguments& args) {
    // A tick for a status that this pawn does not have is dropped.
    if (const Ref<StatusFx> status = pawn.Statuses().Find(args.String("n"))) status->DoTick();
}

void ClearStatuses(DynamicPawn& pawn, const ActionArguments&) {
    pawn.Statuses().ClearStatuses();
}

/// Unlike other named directions, this one comes in hundredths.
void Reflect(DynamicPawn& pawn, const ActionArguments& args) {
    // An "h" of 50 becomes 0.5.
    pawn.Statuses().Reflect(args.Float("h") / 100, args.Float("v") / 100);
}

// Codes are compared whole, so "is", "isr" and "ist" do not clash despite their shared start.
constexpr Handler kHandlers[] = {
    {"it", AbilityImpact},
    {"ph", ProjectileHit},
    {"oh", OrbitalHit},
    {"ih", InteractableHit},
    {"sit", StatusHit},
    {"bl", Blocked},
    // Statuses.
    {"is", AddStack},
    {"isr", RemoveStack},
    {"ist", TickStatus},
    {"cs", ClearStatuses},
    {"rl", Reflect},
};

}  // namespace

// FindHandler searches this table before the others.
std::span<const Handler> HitHandlers() {
    return kHandlers;
}

}  // namespace vm::ActionPlayback
