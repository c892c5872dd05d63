// The fog is only a look: global shader values that close the view in around one focus.
#pragma once

#include "core/ProcessState.h"
#include "engine/physics/Collider.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// One look of the fog.
class FogPreset : public PCGBehaviour {
public:
    Color FogColor = kBlack;
    float FogRange = 0;
    /// Sideways distance counts as the first over the second times as much.
    float SideFog = 1;
    float SideFogDistance = 1;
};

/// Eases the fog towards a preset and keeps it on the focus. In a match it sits on the main camera.
class FogController : public PCGBehaviour {
public:
    /// Each carries a FogPreset. 1 is for the other team's layer and 3 is the spotlight.
    std::vector<Ref<GameObject>> FogPresets;
    /// The preset at home.
    int defaultPresetIndex = 0;

    void SetDefaultPresetIndex(int index);
    void SetPresetValues(int presetIndex);
    /// Leaves the side fog as it is.
    void SetPresetValues(const FogPreset& preset) { SetFogValues(preset.FogColor, preset.FogRange); }
    void SetFogValues(Color color, float range);
    void SpotlightOn();
    void SpotlightOff();

    // With every change of the targets the fog closes in and opens again.
    void AddTarget(const Ref<GameObject>& object);
    void RemoveTarget(const Ref<GameObject>& object);

private:
    /// A colour and a range.
    struct Look {
        Color Tint = kClear;
        float Range = 0;

        bool operator==(const Look&) const = default;
    };

    void OnStart() override;
    void LateUpdate() override;

    const FogPreset& PresetAt(int index) const;
    void SortTargets();
    void EaseTowardsTarget();
    void SwitchOff();

    /// Shared by all controllers.
    static ProcessState<Look> target;
    Look live;
    /// The first is the focus.
    std::vector<Ref<GameObject>> fogTarget;
    bool disableFog = false;
};

/// Asks the fog to follow its object. The lowest level wins.
class FogTarget : public PCGBehaviour {
public:
    float priorityLevel = 0;

private:
    void OnStart() override;
};

/// Changes the fog when a fog target enters its trigger.
class TriggerVolume : public PCGBehaviour, public TriggerListener {
public:
    Ref<FogPreset> fogPreset;

private:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};

/// Lets a map choose the preset at home.
class FogDefaultPresetSetter : public PCGBehaviour {
public:
    int fogPresetIndex = 0;

private:
    void OnStart() override;
    Routine SetWhenFound();
};

}  // namespace vm
