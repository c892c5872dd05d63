#pragma once

#include "core/Cancellation.h"
#include "game/foundation/content/UIConfigSO.h"

namespace vm {

class LoadedWeapon;

/// Every weapon that the gear screens show, loaded. The screens share one.
class LoadedUIConfigGear : public Object {
public:
    /// The loaded weapons of one type.
    struct Group {
        std::string type;
        std::vector<Ptr<LoadedWeapon>> weapons;
    };

    /// Ends as cancelled if that was asked for by the time all have loaded.
    static Task<Ptr<LoadedUIConfigGear>> FromConfigAsync(std::vector<GearGroup> gear,
                                                         CancellationToken token);
    static Task<Group> LoadWeaponListAsync(GearGroup group);

    /// In the order of the UI configuration.
    std::vector<Group> Gear;
};

/// Runs its callback list once the gear has loaded, each time it is shown.
class UIConfigGearLoadedDispatcher : public PCGBehaviour {
public:
    BetterEvent onLoaded;

private:
    using GearTask = Task<Ptr<LoadedUIConfigGear>>;

    void OnEnable() override;
    void OnDisable() override;
    Routine TrackGearTask();
    void ContinueUIConfigGearTask(GearTask task);

    GearTask trackedTask;
};

}  // namespace vm
