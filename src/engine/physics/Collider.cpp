/*
 * Computes each collider's half extents at a scale and keeps it in the physics world while it is
 * enabled. A body's setters only record a velocity and mark it as pushed; the world hands that to
 * the library in the next fixed step.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace vm {

VM_DESCRIBE(Collider, Component) {
    VM_FIELDS(Center, IsTrigger);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Current().Remove(this);
}

VM_DESCRIBE(BoxCollider, Collider) {
    VM_FIELDS(Size);
}

Collider::Shape BoxCollider::ShapeAt(Vec3 scale) const {
    return {Shape::Kind::Box, Size * scale / 2.f};
}

VM_DESCRIBE(SphereCollider, Collider) {
    VM_FIELDS(Radius);
}

Collider::Shape SphereCollider::ShapeAt(Vec3 scale) const {
    return {Shape::Kind::Sphere, Vec3(Radius * std::max({scale.x, scale.y, scale.z}))};
}

VM_DESCRIBE(CapsuleCollider, Collider) {
    VM_FIELDS(Radius, Height);
}

Collider::Shape CapsuleCollider::ShapeAt(Vec3 scale) const {
    const float radius = Radius * std::max(scale.x, scale.z);
    // Half the height is never less than the radius: at scale 1, Radius 0.5 with Height 0.6 gives
    // 0.5, not 0.3.
    return {Shape::Kind::Capsule, {radius, std::max(Height * scale.y / 2, radius), radius}};
}

VM_DESCRIBE(Rigidbody, Component) {
    VM_FIELDS(Mass, UseGravity, IsKinematic, FreezeRotation, Drag, Bounciness, Friction, CollidesWith);
}

void Rigidbody::SetVelocity(Vec3 newVelocity) {
    velocity = newVelocity;
    isPushed = true;
    isSleeping = false;
}

void Rigidbody::AddForce(Vec3 force) {
    AddImpulse(force * Time::kFixedDelta);
}

void Rigidbody::AddImpulse(Vec3 impulse) {
    // With Mass 2, an impulse of 4 adds 2 to the speed. Several before one step add up.
    SetVelocity(velocity + impulse / Mass);
}

void Rigidbody::OnRead() {
    if (Mass <= 0) throw Error("expected a Mass above 0");
}

void Rigidbody::OnDisable() {
    SetVelocity(Vec3(0));
}

}  // namespace vm
