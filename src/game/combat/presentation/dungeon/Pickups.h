// A pickup bounces until it rests, flies to the first magnet that reaches it, and goes back to its pool when
// it gets there or its time is up.
#pragma once

#include "engine/physics/Collider.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class DynamicPawn;
class PickupController;

/// Experience or a power-up that lies on the floor. Its object is tagged "Pickup".
class Doober : public PCGBehaviour {
public:
    static constexpr const char* kExperienceType = "XP";

    /// The flash and the effect on whoever collects it.
    Color impactColor = kWhite;
    Template<GameObject> impactFx;
    /// "XP", "PowerSmall", "PowerBig" or "PowerTeam".
    std::string powerupType = kExperienceType;
    int xpValue = 0;

    /// What the server calls a power-up.
    std::string id;

    /// The lifetime is in unscaled seconds.
    void Initialize(float lifetime);
    /// Throws it up, and a little way in any direction.
    void Fling(Vec3 force);
    /// The first collector keeps it.
    void SetTarget(const Ref<PickupController>& collector);

private:
    void OnCreate() override;
    void Update() override;
    /// True once it is there.
    bool FlyToTarget();

    Ref<Rigidbody> rigidbod;
    Ref<PickupController> target;
    float speedBoost = 0;
    bool canBePickedUp = false;
    float expireTime = 600;
};

/// The magnet that draws pickups in: a capsule trigger on its object. What it collects is reported as the
/// local player's, so no other pawn has one.
class PickupController : public PCGBehaviour, public TriggerListener {
public:
    Ref<DynamicPawn> parentPawn;

    void RangeAdjust(float radius);
    void Impact(const Doober& pickup, Color color, const Template<GameObject>& effect);

private:
    void OnEnable() override;
    void OnTriggerStay(const Ref<Collider>& other) override;
};

/// Scatters an amount of experience as pickups around its object.
class LootSpawner : public PCGBehaviour {
public:
    Template<GameObject> DooberFX;
    // By what they are worth.
    Template<GameObject> Doober1;
    Template<GameObject> Doober5;
    Template<GameObject> Doober10;
    Template<GameObject> Doober50;
    float force = 30;

    /// Gives back the experience that no pickup could be spawned for.
    int Initialize(int amount, int layer, float lifetime);

private:
    /// A pickup's template, and what it is meant to be worth.
    struct Piece {
        const Template<GameObject>& Original;
        int Worth;
    };

    Piece PieceFor(int amount) const;
};

}  // namespace vm
