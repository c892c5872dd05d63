/*
 * Shows a pawn's ability forecasts and takes them away on time. Each Display method packs its way
 * of spawning and initializing into a setup callback; Start checks the request, loads the
 * template, then runs the callback and passes the result to Keep. Two maps share the forecasts:
 * forecastMap finds them by the server's id and their place, while shown holds those still to be
 * ended, by serial. Their end comes from a timer or from EndAll.
 */
#include "game/combat/presentation/ForecastDisplay.h"

#include "core/Schedule.h"
#include "game/combat/definitions/EffectAddress.h"
#include "game/combat/presentation/ActionPlayback.h"
#include "game/combat/presentation/ForecastFx.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {
namespace {

/// A forecast starts to leave this long before it is full.
constexpr float kOutroLead = 0.25f;

}  // namespace

bool ForecastDisplay::ShouldShowForecast(const ForecastRequest& request) const {
    // Forecasts of pawns outside the player's team show whenever the pawn is in the player's room;
    // those of the team also need VisibleToTeam.
    return pawn.IsInPlayersRoom() && (request.VisibleToTeam || !pawn.IsOnPlayersTeam());
}

void ForecastDisplay::DisplayAbilityForecastAtPoint(const ForecastRequest& request, Vec3 point) {
    // The request and the points are captured by copy, since this runs once the template has
    // loaded. The pawn's position is read at that later time.
    const auto setup = [=, this](const Template<GameObject>& original) {
        const Ref<ForecastFx> forecast = Spawn(original, point);
        const Vec3 source = pawn.GetObject()->Position();
        if (forecast) forecast->Initialize(request.ForecastTime, source, point, pawn.teamColor, pawn.room);
        return forecast;
    };
    Start(request, {&pawn, setup});
}

void ForecastDisplay::DisplayAbilityForecastAlongLine(const ForecastRequest& request, Vec3 source,
                                                      Vec3 destination) {
    const auto setup = [=, this](const Template<GameObject>& original) {
        const Ref<ForecastFx> forecast = Spawn(original, source, YawRotation(YawOf(destination - source)));
        if (forecast)
            forecast->Initialize(request.ForecastTime, source, destination, pawn.teamColor, pawn.room);
        return forecast;
    };
    Start(request, {&pawn, setup});
}

void ForecastDisplay::DisplayAbilityForecast(const ForecastRequest& request, const Ref<GameObject>& target,
                                             bool resolveToPoints, bool resolveToLines) {
    const auto startFrom = [&](const Ref<GameObject>& origin) {
        const auto setup = [=, this,
                            targetPosition = target->Position()](const Template<GameObject>& original) {
            const Ref<ForecastFx> forecast = Spawn(original, origin ? origin->Position() : targetPosition);
            if (forecast) forecast->Initialize(request.ForecastTime, target, request.TrackTime, origin);
            return forecast;
        };
        Start(request, {&pawn, setup});
    };
    if (resolveToPoints) startFrom(nullptr);
    if (resolveToLines) startFrom(pawn.GetObject());
}

void ForecastDisplay::Start(const ForecastRequest& request, Setup setup) {
    if (!ShouldShowForecast(request)) return;
    // Turning the pawn comes before its position and rotation are read below, so the tracking
    // offsets are measured from the new look.
    pawn.SnapLook(request.Look);
    if (request.TemplateName.empty() || request.TemplateName == "Empty") {
        return Log::Error("No forecast template is given; use a delay effect instead. Entity {} ({})",
                          pawn.EntityId, pawn.Name());
    }

    // All as of now, however long the load takes.
    const double endTime = Time::Unscaled() + request.ForecastTime - kOutroLead;
    const Vec3 position = pawn.GetObject()->Position();
    const Quat rotation = pawn.GetObject()->Rotation();
    const auto show = [=, this](const Template<GameObject>& original) {
        if (!original) {
            return Log::Error("Unable to load the forecast {} at {}", request.TemplateName,
                              EffectAddress::FromName(request.TemplateName));
        }
        const Ref<ForecastFx> forecast = setup(original);
        if (!forecast) return;
        // Has an effect on forecasts at a point or along a line, which then follow the caster. One
        // that already tracks a target ignores the call, so setup must have run before.
        if (request.TrackTime > 0) {
            forecast->SetupTrackingTransform(pawn.GetObject(), position, rotation, request.TrackTime);
        }
        forecast->SetScale({request.Width, 1, request.Length});
        Keep(forecast, request.Id, endTime);
    };
    ActionPlayback::LoadEffect(pawn, request.TemplateName, {&pawn, show});
}

Ref<ForecastFx> ForecastDisplay::Spawn(const Template<GameObject>& original, Vec3 position,
                                       Quat rotation) const {
    const Ref<GameObject> instance =
        GameOperationsDirector::inst->Spawn(original, position, rotation, pawn.room);
    return instance ? instance->GetComponent<ForecastFx>() : nullptr;
}

void ForecastDisplay::Keep(const Ref<ForecastFx>& forecast, int id, double endTime) {
    // Find's number is the place in this list, which follows the order in which forecasts arrive
    // here after loading.
    forecastMap[id].push_back(forecast);
    const int serial = nextSerial++;
    shown.emplace(serial, forecast);
    // Time lost to loading is taken off. With a ForecastTime of 2 announced at 10, endTime is
    // 11.75; shown at 10.5, it stays 1.25 seconds. If that moment has passed, the delay is 0.
    Timers::AfterUnscaled(std::max(endTime - Time::Unscaled(), 0.0),
                          {&pawn, [this, serial] { End(serial); }});
}

void ForecastDisplay::End(int serial) {
    // Extracting makes a second end harmless: a timer that fires after EndAll finds no such serial
    // and returns.
    const auto ended = shown.extract(serial);
    if (!ended) return;
    const Ref<ForecastFx>& forecast = ended.mapped();
    // It keeps its place in the numbering, but a late lock must not move it: it may serve another by then.
    for (auto& [id, forecasts] : forecastMap) std::ranges::replace(forecasts, forecast, Ref<ForecastFx>());
    if (forecast) forecast->TriggerDespawn();
}

void ForecastDisplay::EndAll() {
    while (!shown.empty()) End(shown.begin()->first);
}

Ref<ForecastFx> ForecastDisplay::Find(int id, int number) const {
    const auto found = forecastMap.find(id);
    // A negative number passes this test and makes at() throw, because it turns into a huge index.
    if (found == forecastMap.end() || number >= std::ssize(found->second)) return nullptr;
    return found->second.at(number);
}

std::vector<Ref<ForecastFx>> ForecastDisplay::Forget(int id) {
    // Only the lookup by id goes. The entries in shown remain, so the timers still end these
    // forecasts.
    const auto forgotten = forecastMap.extract(id);
    if (!forgotten) return {};
    // Drops the empty places left by ended forecasts, so positions in the result need not match
    // the numbers that Find takes.
    std::erase_if(forgotten.mapped(), [](const Ref<ForecastFx>& forecast) { return !forecast; });
    return std::move(forgotten.mapped());
}

}  // namespace vm
