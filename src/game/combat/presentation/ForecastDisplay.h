#pragma once

#include <map>

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

class ForecastFx;

/// What every form of forecast is announced with. Times are seconds.
struct ForecastRequest {
    /// The server's. Several forecasts may share one.
    int Id = 0;
    bool VisibleToTeam = false;
    Vec3 Look{0};
    float ForecastTime = 0;
    std::string TemplateName;
    float Width = 0;
    float Length = 0;
    /// For how long it follows its caster or its target, unless it is locked earlier.
    float TrackTime = 0;
};

/// The warnings on the floor of one pawn's abilities, from their announcement until they end.
class ForecastDisplay {
public:
    explicit ForecastDisplay(DynamicPawn& pawn) : pawn(pawn) {}

    void DisplayAbilityForecastAtPoint(const ForecastRequest& request, Vec3 point);
    void DisplayAbilityForecastAlongLine(const ForecastRequest& request, Vec3 source, Vec3 destination);
    /// One on the target, one aimed at it from the pawn, or both.
    void DisplayAbilityForecast(const ForecastRequest& request, const Ref<GameObject>& target,
                                bool resolveToPoints, bool resolveToLines);

    /// By its place among those of the id. None until it has loaded and once it has ended. Throws below 0.
    Ref<ForecastFx> Find(int id, int number) const;
    /// Gives those that the id had, which stay until their time is over.
    std::vector<Ref<ForecastFx>> Forget(int id);
    void EndAll();

private:
    using Setup = Callback<Ref<ForecastFx>(const Template<GameObject>&)>;

    bool ShouldShowForecast(const ForecastRequest& request) const;
    void Start(const ForecastRequest& request, Setup setup);
    Ref<ForecastFx> Spawn(const Template<GameObject>& original, Vec3 position, Quat rotation = {}) const;
    void Keep(const Ref<ForecastFx>& forecast, int id, double endTime);
    void End(int serial);

    DynamicPawn& pawn;
    std::map<int, std::vector<Ref<ForecastFx>>> forecastMap;
    /// By a serial number, since a pooled object alone does not tell which of its uses a timer means.
    std::map<int, Ref<ForecastFx>> shown;
    int nextSerial = 0;
};

}  // namespace vm
