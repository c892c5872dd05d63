// "Doobers" show a gain on its way: icons burst out of the button that caused it and home in on its counter,
// which counts up as each arrives.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ProgressBar;
class UIDooberTarget;

/// One kind of flying icon.
struct UIDoober {
    std::string targetType;
    Template<GameObject> doober;
    // Particle effects, either of which may be left out.
    Template<GameObject> spawnFX;
    Template<GameObject> impactFX;
    /// The amount that one icon stands for.
    int displayRatio = 1;
    int maxDisplayed = 1;

    std::vector<Ref<GameObject>> pooledDoobers;
};

/// Sends the icons off.
class UIDooberController : public Component {
public:
    static inline Ref<UIDooberController> inst;

    std::vector<UIDoober> uiDoobers;

    /// An unknown type takes the kind or the target of the spawn before.
    void SpawnUIDoobers(int amount, std::string_view type, const Ref<GameObject>& origin);
    /// Plays an effect on an object, and removes it afterwards.
    void PlayFX(const Template<GameObject>& effect, const Ref<GameObject>& place);

private:
    friend class UIDooberTarget;

    void OnCreate() override;
    static Routine KillFX(Ref<GameObject> effect);
    Ref<GameObject> PooledIcon(int index);

    std::vector<Ref<UIDooberTarget>> uiDooberTargets;
    Ref<UIDooberTarget> latestTarget;
    /// One of uiDoobers.
    UIDoober* dooberToSpawn = nullptr;
};

/// The counter that the icons of one type fly to.
class UIDooberTarget : public Component {
public:
    std::string targetType;
    Ref<ProgressBar> progressBar;
    int dooberSortOrder = 30000;
    float dooberBurstRange = 150;

    /// Call this in place of setting the bar: it gets there as the icons arrive.
    void ProgressBarChange(int newValue);

private:
    friend class UIDooberController;

    void OnStart() override;
    Ref<GameObject> EnsureCanvas();
    /// Sends every icon under the canvas on a new flight.
    void DooberBatch();
    void Arrive(const Ref<GameObject>& icon);

    Template<GameObject> impactFX;
    Ref<GameObject> dooberCanvas;
    int valueChanged = 0;
    int finalValue = 0;
    int batchCount = 0;
    int flyingCount = 0;
};

}  // namespace vm
