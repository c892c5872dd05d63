/*
 * Turns queued actions about casts, effects, channels and forecasts into visuals on the pawn whose
 * queue holds them. A handler decodes its arguments and hands them to the pawn's casts, statuses
 * or forecasts; the table at the end binds handlers to the codes that FindHandler looks up.
 * Effects are split in two: a placement function settles where to play, and NamedEffect or
 * PerkEffect settles what. Channels and forecasts live on between actions, so a later action must
 * carry the same key or number as the one that started them.
 */
#include "game/combat/presentation/ActionPlayback.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/CastVisuals.h"
#include "game/combat/presentation/ForecastDisplay.h"
#include "game/combat/presentation/ForecastFx.h"
#include "game/combat/presentation/StatusFx.h"
#include "game/combat/presentation/StatusVisuals.h"
#include "game/match/MatchController.h"

namespace vm::ActionPlayback {
namespace {

// Casts.

/// Keeps the attacking pose up between two steps of a chain.
constexpr float kAttackPoseLinger = 0.1f;

/// The local player's casts have played by the time the server reports them.
bool IsShownByPrediction(const DynamicPawn& pawn) {
    // Both must hold: a predicted pawn that is not the local player's still gets its visuals from
    // the queue.
    return pawn.IsPredicted() && pawn.IsLocalPlayer();
}

// Plays the cast visuals, then holds the attacking pose. A predicted cast of the local player
// returns before either, or both would play twice.
void Cast(DynamicPawn& pawn, const ActionArguments& args) {
    const int abilityNdx = args.Int("a");
    const float castTime = args.Float("t");
    if (IsShownByPrediction(pawn)) return;
    pawn.PlayCastAbilityVisuals(abilityNdx, castTime);

    const Asset<AbilitySO> ability = pawn.GetAbilityConfig(abilityNdx);
    if (!ability) return;
    // Indexes from kFirstAttack up hold the pose for the cooldown, lower ones for the cast time
    // including what perks add. A cooldown of 0.5 gives 0.5 + 0.1 = 0.6 seconds.
    const float seconds = abilityNdx >= AbilityIndex::kFirstAttack
                              ? ability->cooldown.Get()
                              : ability->GetCastTime(pawn.Perks().GetAdditionalCastTime(abilityNdx));
    pawn.ShowAttackingFor(seconds + kAttackPoseLinger);
}

void Execute(DynamicPawn& pawn, const ActionArguments& args) {
    if (!IsShownByPrediction(pawn)) pawn.Casts().PlayExecute(args.Int("a"));
}

// Has no prediction check, unlike Execute, so it plays for the local player too.
void ExecuteEffect(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Casts().PlayExecuteEffect(args.Int("a"));
}

void PointImpact(DynamicPawn& pawn, const ActionArguments& args) {
    const Vec3 point = args.Point("x", "z");
    const int abilityNdx = args.Int("a");
    // An ability without an FX config shows nothing at the point.
    if (const auto config = pawn.GetAbilityFXConfig(abilityNdx)) {
        pawn.Casts().SpawnFXWithDestination(config->onPointFxTemplate(), abilityNdx, point);
    }
}

// Effects. An action says which effect (by name, or by the number of a perk's trigger) and where it goes.

/// Plays an effect at the place that an action gave. Empty when that place is a pawn that is gone.
using Placement = Callback<void(const Template<GameObject>&)>;

// Looks up the target now but reads its position only when the effect plays, so an effect that
// took time to load appears where the target is by then.
Placement AtTarget(DynamicPawn& pawn, const ActionArguments& args) {
    const int abilityNdx = args.Int("a");
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    if (!target) return nullptr;
    return {&pawn, [caster = Ref<DynamicPawn>(&pawn), abilityNdx,
                    place = target->HitTransform](const Template<GameObject>& effect) {
                // The target can disappear while the effect loads, and its transform with it.
                if (place)
                    caster->Casts().SpawnFXWithDestination(effect, abilityNdx, place->Position(),
                                                           place->Rotation());
            }};
}

// Copies the point and the ability number into the callback, since NamedEffect may call it after
// the action's arguments are gone.
Placement AtPoint(DynamicPawn& pawn, const ActionArguments& args) {
    const int abilityNdx = args.Int("a");
    const Vec3 point = args.Point("x", "z");
    return {&pawn, [=, caster = Ref<DynamicPawn>(&pawn)](const Template<GameObject>& effect) {
                caster->Casts().SpawnFXWithDestination(effect, abilityNdx, point);
            }};
}

// Needs no ability number: both ends of the line come from the action, and the pawn itself spawns
// the effect rather than its Casts.
Placement AlongLine(DynamicPawn& pawn, const ActionArguments& args) {
    const Vec3 start = args.Point("sx", "sz");
    const Vec3 end = args.Point("ex", "ez");
    return {&pawn, [=, caster = Ref<DynamicPawn>(&pawn)](const Template<GameObject>& effect) {
                caster->SpawnFXWithSourceAndDestination(effect, start, end);
            }};
}

// Where is one of the three placement functions above, and each gives a handler of its own in the
// table. The placement is made before the load starts, so the arguments are read while they are
// valid and nothing is loaded when the target is gone.
template <auto Where>
void NamedEffect(DynamicPawn& pawn, const ActionArguments& args) {
    const std::string name = args.String("f");
    const Placement play = Where(pawn, args);
    if (!play) return;
    // LoadEffect passes a null template when the load fails; the name is captured for that
    // message.
    LoadEffect(pawn, name, Unowned([name, play](const Template<GameObject>& effect) {
                   if (!effect) return Log::Error("Unable to load fx at path {}", name);
                   play(effect);
               }));
}

// Plays one effect for each perk config that has a template at the trigger's number. Trigger 1
// picks the second template; a config with just one is skipped and the others still play. One
// placement serves them all.
template <auto Where>
void PerkEffect(DynamicPawn& pawn, const ActionArguments& args) {
    const int trigger = args.Int("i");
    const Placement play = Where(pawn, args);
    if (!play) return;
    for (const Ptr<AbilityFXConfig>& config : pawn.Perks().GetAdditionalFx(args.Int("a"))) {
        const auto& effects = config->onTriggeredFxTemplateRefs;
        if (!effects.empty() && trigger < std::ssize(effects)) play(effects.at(trigger).Peek());
    }
}

// Channels.

void StartAbilityChannel(DynamicPawn& pawn, const ActionArguments& args) {
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    const int abilityNdx = args.Int("a");
    const auto config = pawn.GetAbilityFXConfig(abilityNdx);
    if (!target || !config) return;
    // The ability number as text is the channel's key: ability 3 starts channel "3", and
    // EndAbilityChannel must build the same text to stop it.
    pawn.Casts().startChannelFx(config->onIndirectTargetFxTemplate(), std::to_string(abilityNdx),
                                pawn.Casts().AttachPointOf(abilityNdx), target);
}

// Passes on the target's id without looking the pawn up, so the stop is also requested for a
// target that is gone.
void EndAbilityChannel(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Casts().stopChannelEffect(std::to_string(args.Int("a")), args.Id("t"));
}

// Keyed by the status name instead of a number. The effect and its attach point come from the
// status on this pawn, so the status must be there before the channel starts, or nothing is shown.
void StartStatusChannel(DynamicPawn& pawn, const ActionArguments& args) {
    const Ref<DynamicPawn> target = FindFighter(args.Id("t"));
    const std::string name = args.String("n");
    const Ref<StatusFx> status = pawn.Statuses().Find(name);
    if (!target || !status) return;
    pawn.Casts().startChannelFx(status->onIndirectTargetFxTemplate, name,
                                pawn.GetAttachPoint(status->attachPoint), target);
}

void EndStatusChannel(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Casts().stopChannelEffect(args.String("n"), args.Id("t"));
}

// Forecasts. The positional arguments of each form follow those that all have.

namespace Action_ForecastBase_V1 {
// The order is the order in the entry, counted from 0. PARAM_COUNT must stay last: it equals 9,
// the index where each form's own arguments begin, so an argument added here moves all of theirs.
enum {
    ForecastId,
    VisibleToTeam,
    LookX,
    LookZ,
    ForecastTime,
    TemplateName,
    Width,
    Length,
    TrackTime,
    PARAM_COUNT
};
}
namespace Action_ForecastPoint_V1 {
// X is at 9 and Z at 10.
enum { X = Action_ForecastBase_V1::PARAM_COUNT, Z };
}
namespace Action_ForecastLine_V1 {
enum { StartX = Action_ForecastBase_V1::PARAM_COUNT, StartZ, EndX, EndZ };
}
namespace Action_ForecastTarget_V1 {
// Starts at 9 like the other forms, which is why the entry's form must be known before anything
// past the shared part is read.
enum { TargetId = Action_ForecastBase_V1::PARAM_COUNT, ResolveToPoints, ResolveToLines };
}

// Reads by position and touches only the shared part, so it serves the point, line and target
// forms alike.
ForecastRequest ReadForecast(const ActionArguments& args) {
    using namespace Action_ForecastBase_V1;
    return {.Id = args.Entry.GetInteger(ForecastId),
            .VisibleToTeam = args.Entry.GetBoolean(VisibleToTeam),
            .Look = args.Point(LookX, LookZ),
            .ForecastTime = args.Entry.GetSeconds(ForecastTime),
            .TemplateName = args.Entry.GetString(TemplateName),
            .Width = args.Entry.GetFixedNumber(Width),
            .Length = args.Entry.GetFixedNumber(Length),
            .TrackTime = args.Entry.GetSeconds(TrackTime)};
}

void ForecastPoint(DynamicPawn& pawn, const ActionArguments& args) {
    using namespace Action_ForecastPoint_V1;
    pawn.Forecasts().DisplayAbilityForecastAtPoint(ReadForecast(args), args.Point(X, Z));
}

void ForecastLine(DynamicPawn& pawn, const ActionArguments& args) {
    using namespace Action_ForecastLine_V1;
    pawn.Forecasts().DisplayAbilityForecastAlongLine(ReadForecast(args), args.Point(StartX, StartZ),
                                                     args.Point(EndX, EndZ));
}

void ForecastTarget(DynamicPawn& pawn, const ActionArguments& args) {
    using namespace Action_ForecastTarget_V1;
    // The positional id is an integer, while entities are looked up by text. Any entity will do
    // here, not just a fighter; without one no forecast is shown.
    const auto target = MatchController::inst->GetEntityById(std::to_string(args.Entry.GetInteger(TargetId)));
    if (!target) return;
    pawn.Forecasts().DisplayAbilityForecast(ReadForecast(args), target->GetObject(),
                                            args.Entry.GetBoolean(ResolveToPoints),
                                            args.Entry.GetBoolean(ResolveToLines));
}

void LockForecastOnPoint(DynamicPawn& pawn, const ActionArguments& args) {
    const Vec3 point = args.Point("x", "z");
    // One forecast is found by "i" and "n" together; if there is none, the action has no effect.
    if (const auto forecast = pawn.Forecasts().Find(args.Int("i"), args.Int("n"))) {
        forecast->FinalizeTrackingForPointTarget(point.x, point.z);
    }
}

void LockForecastOnLine(DynamicPawn& pawn, const ActionArguments& args) {
    const Vec3 start = args.Point("sx", "sz");
    // The end is in "x" and "z" here, not in "ex" and "ez" as for AlongLine.
    const Vec3 end = args.Point("x", "z");
    if (const auto forecast = pawn.Forecasts().Find(args.Int("i"), args.Int("n"))) {
        forecast->FinalizeTrackingForLineTarget(start.x, start.z, end.x, end.z);
    }
}

// Forget hands back the forecasts kept under the id, and each is finalized with the same start and
// look.
void LockAllForecasts(DynamicPawn& pawn, const ActionArguments& args) {
    const Vec3 start = args.Point("sx", "sz");
    const Vec3 look = args.Point("lx", "lz");
    for (const Ref<ForecastFx>& forecast : pawn.Forecasts().Forget(args.Int("i"))) {
        forecast->FinalizeTracking(start.x, start.z, look.x, look.z);
    }
}

// Ignores what Forget returns, so these forecasts are not finalized here as they are in
// LockAllForecasts.
void ForgetForecast(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Forecasts().Forget(args.Int("i"));
}

// The three placements appear twice: "fx", "fxp" and "fxl" load an effect by name, and the same
// codes with an "i" at the end pick it by a perk trigger's number. A code must not recur in
// another topic's table, since FindHandler takes the first match.
constexpr Handler kHandlers[] = {
    {"a", Cast},
    {"ae", Execute},
    {"afe", ExecuteEffect},
    {"ip", PointImpact},
    {"fx", NamedEffect<AtTarget>},
    {"fxp", NamedEffect<AtPoint>},
    {"fxl", NamedEffect<AlongLine>},
    {"fxi", PerkEffect<AtTarget>},
    {"fxpi", PerkEffect<AtPoint>},
    {"fxli", PerkEffect<AlongLine>},
    {"cst", StartAbilityChannel},
    {"cet", EndAbilityChannel},
    {"scst", StartStatusChannel},
    {"scet", EndStatusChannel},
    {"fp", ForecastPoint},
    {"fl", ForecastLine},
    {"ft", ForecastTarget},
    {"ffp", LockForecastOnPoint},
    {"ffl", LockForecastOnLine},
    {"fr", LockAllForecasts},
    {"fe", ForgetForecast},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid after the call.
std::span<const Handler> AbilityHandlers() {
    return kHandlers;
}

}  // namespace vm::ActionPlayback
