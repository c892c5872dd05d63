#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace vm {

class ColliderProxy;

/// A volume on its object's layer, which follows the object's place and scale.
class Collider : public Component {
public:
    /// The volume at a scale.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };

        Kind Form;
        /// Half the size along each axis.
        Vec3 Extents;

        bool operator==(const Shape&) const = default;
    };

    Vec3 Center{0};
    /// A trigger blocks nothing and reports what overlaps it.
    bool IsTrigger = false;

    virtual Shape ShapeAt(Vec3 scale) const = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A box.
class BoxCollider : public Collider {
public:
    Vec3 Size{1};

    Shape ShapeAt(Vec3 scale) const override;
};

/// A ball.
class SphereCollider : public Collider {
public:
    float Radius = 0.5f;

    Shape ShapeAt(Vec3 scale) const override;
};

/// An upright capsule.
class CapsuleCollider : public Collider {
public:
    float Radius = 0.5f;
    /// From tip to tip.
    float Height = 2;

    Shape ShapeAt(Vec3 scale) const override;
};

/// A second base for components that hear of overlaps between a collider on their object and another, one of
/// the two being a trigger. Neither needs a body. A collider that is switched off leaves; one that is
/// destroyed goes without notice.
class TriggerListener {
public:
    virtual void OnTriggerEnter(const Ref<Collider>& other) {}
    /// At every later fixed step.
    virtual void OnTriggerStay(const Ref<Collider>& other) {}
    virtual void OnTriggerExit(const Ref<Collider>& other) {}

protected:
    ~TriggerListener() = default;
};

/// Lets forces move its object, by the first solid collider on it. Setting the object's place moves the body.
class Rigidbody : public Component {
public:
    float Mass = 1;
    bool UseGravity = true;
    /// Only its transform moves it.
    bool IsKinematic = false;
    bool FreezeRotation = false;
    /// The fraction of its speed that it loses in a second.
    float Drag = 0;
    float Bounciness = 0;
    float Friction = 0.6f;
    LayerMask CollidesWith;

    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 newVelocity);
    /// Acts during the next fixed step.
    void AddForce(Vec3 force);
    void AddImpulse(Vec3 impulse);
    /// It has come to rest. Being enabled, moved or pushed wakes it.
    bool IsSleeping() const { return isSleeping; }
    void OnRead() override;

private:
    friend class ColliderProxy;

    void OnDisable() override;

    Vec3 velocity{0};
    bool isPushed = false;
    bool isSleeping = false;
};

}  // namespace vm
