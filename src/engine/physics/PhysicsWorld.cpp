/*
 * Mirrors each enabled collider as a body of the Bullet library, and runs queries and fixed steps
 * on that mirror. Add makes a ColliderProxy without a body; its Sync builds one or carries over
 * what the game has changed, so it has to run before anything reads the body. A step syncs all
 * proxies, moves the dynamic bodies, writes their places back to the objects, and compares the
 * trigger overlaps with those of the step before to tell the listeners. Queries sync everything at
 * most once a frame, and after that only the colliders enabled since.
 */
#include "engine/physics/PhysicsWorld.h"

#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "core/ProcessState.h"

namespace vm {
namespace {

constexpr float kGravity = 9.81f;
/// How much a box's corners are rounded. The library's own default would let a pawn cut a wall's corner.
constexpr float kBoxMargin = 0.004f;
constexpr float kSmallestExtent = 0.005f;
// A body sleeps once it has been this slow for this long.
constexpr float kSleepSpeed = 0.3f;
constexpr float kSleepSpin = 1;
constexpr float kSleepSeconds = 0.3f;
/// Without it a ball would roll for ever.
constexpr float kSpinDrag = 0.98f;

btVector3 ToBullet(Vec3 vector) {
    return {vector.x, vector.y, vector.z};
}

btTransform ToBullet(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

Vec3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

std::unique_ptr<btCollisionShape> MakeVolume(const Collider::Shape& shape) {
    const Vec3 extents = glm::max(shape.Extents, kSmallestExtent);
    switch (shape.Form) {
        case Collider::Shape::Kind::Sphere: return std::make_unique<btSphereShape>(extents.x);
        case Collider::Shape::Kind::Capsule:
            // The library wants the distance between the centres of the two round ends, not the
            // full height: a radius of 0.5 and half a height of 1 give 2 * (1 - 0.5) = 1.
            return std::make_unique<btCapsuleShape>(extents.x, 2 * (extents.y - extents.x));
        case Collider::Shape::Kind::Box: break;
    }
    auto box = std::make_unique<btBoxShape>(ToBullet(extents));
    box->setMargin(kBoxMargin);
    return box;
}

/// The body that this collider gives its shape to, if any.
Ref<Rigidbody> BodyOf(const Ref<Collider>& collider) {
    for (const Ref<Collider>& each : collider->GetObject()->GetComponents<Collider>()) {
        // Only the first solid collider gets the body: on an object with a trigger, a box and a
        // ball in that order, it is the box. The ball and the trigger get none and stay static.
        if (!each->IsTrigger) return each == collider ? collider->GetComponent<Rigidbody>() : nullptr;
    }
    return {};
}

}  // namespace

/// One collider as the library knows it.
class ColliderProxy {
public:
    // The body component is looked up just this once, when the collider is enabled.
    ColliderProxy(const Ref<Collider>& collider, btDynamicsWorld& world)
        : Source(collider), rigidbody(BodyOf(collider)), world(world) {}
    ~ColliderProxy() {
        // A proxy that was removed before its first Sync has no body. One that has it must take it
        // out, as the world keeps a plain pointer to it.
        if (Body) world.removeRigidBody(Body.get());
    }

    // Relies on the user pointer that Build sets. The probe that Overlap makes has none, so it
    // must not be passed in.
    static const ColliderProxy& Of(const btCollisionObject* object) {
        return *static_cast<const ColliderProxy*>(object->getUserPointer());
    }
    static const ColliderProxy& Of(const btBroadphaseProxy* entry) {
        return Of(static_cast<const btCollisionObject*>(entry->m_clientObject));
    }

    bool IsDynamic() const { return isDynamic; }
    /// Whether the library's contact test answers alike from both sides, so that a pair needs one. At the
    /// edge of touching, two boxes may differ.
    bool IsTestedOnceWith(const ColliderProxy& other) const {
        using enum Collider::Shape::Kind;
        return shape.Form != Box || other.shape.Form != Box;
    }
    bool IsSolidOn(const LayerMask& layers) const {
        return Source && !Source->IsTrigger && layers.Contains(Source->GetObject()->Layer);
    }
    bool Accepts(const ColliderProxy& other) const {
        // A static collider leaves the choice to the other side. The Rigidbody may be destroyed
        // while isDynamic is still set, until the next Sync; such a body accepts nothing.
        return !isDynamic || (rigidbody && other.IsSolidOn(rigidbody->CollidesWith));
    }

    /// Takes over what the game has changed.
    void Sync() {
        const GameObject& object = *Source->GetObject();
        const bool hasMoved = !Body || object.LocalToWorld() != syncedPlace || Source->Center != syncedCenter;
        if (hasMoved) scale = object.WorldScale();
        // A mirrored object has a negative scale, but extents must be positive. The field keeps
        // its sign, which AfterStep needs to place the centre.
        const Collider::Shape wanted = Source->ShapeAt(glm::abs(scale));
        const bool shouldBeDynamic = rigidbody && rigidbody->IsEnabled() && !rigidbody->IsKinematic;
        // The library's body is fixed in shape and kind here, so a change of either makes a new
        // one. A mere move takes the cheaper way below.
        if (!Body || wanted != shape || shouldBeDynamic != isDynamic) {
            Build(wanted, shouldBeDynamic);
        } else if (hasMoved) {
            Body->setCenterOfMassTransform(TakePlace());
            // The step refreshes the bounds of active bodies only, so without this a moved static
            // collider would still be found at its old place.
            world.updateSingleAabb(Body.get());
            if (isDynamic) Body->activate();
        }
    }

    void BeforeStep() {
        Body->setGravity({0, rigidbody->UseGravity ? -kGravity : 0, 0});
        Body->setDamping(rigidbody->Drag, kSpinDrag);
        // Without a push the component's velocity is only a copy of the last step's result, and
        // the library's own stays in force. The flag is cleared so that one push is handed over
        // once.
        if (!std::exchange(rigidbody->isPushed, false)) return;
        Body->setLinearVelocity(ToBullet(rigidbody->velocity));
        Body->activate();
    }

    void AfterStep() {
        rigidbody->isSleeping = !Body->isActive();
        rigidbody->velocity = FromBullet(Body->getLinearVelocity());
        // A resting body has not moved, so its object's transform is left alone.
        if (rigidbody->isSleeping) return;
        GameObject& object = *Source->GetObject();
        const btQuaternion turn = Body->getOrientation();
        // Quat takes w first, while the library's quaternion takes it last.
        const Quat rotation(turn.w(), turn.x(), turn.y(), turn.z());
        object.SetRotation(rotation);
        // Undoes the offset that TakePlace added, since the body sits at the collider's centre:
        // with Center (0, 1, 0), scale 1 and no turn, a body at height 3 puts its object at height
        // 2.
        object.SetPosition(FromBullet(Body->getCenterOfMassPosition()) - rotation * (Source->Center * scale));
        // Otherwise the next Sync would take the body's own motion for a move by the game, and
        // would wake the body at every step.
        syncedPlace = object.LocalToWorld();
    }

    Ref<Collider> Source;
    std::unique_ptr<btRigidBody> Body;

private:
    btTransform TakePlace() {
        const GameObject& object = *Source->GetObject();
        syncedPlace = object.LocalToWorld();
        syncedCenter = Source->Center;
        return ToBullet(object.TransformPoint(syncedCenter), object.Rotation());
    }

    void Build(const Collider::Shape& newShape, bool shouldBeDynamic) {
        // The body leaves the world before its shape is replaced, as the world would otherwise
        // still reach the old shape through it.
        if (Body) world.removeRigidBody(Body.get());
        shape = newShape;
        isDynamic = shouldBeDynamic;
        volume = MakeVolume(shape);

        // A mass of 0 makes the body static for the library. That also holds for a kinematic or
        // disabled Rigidbody. Mass, friction and bounciness are read only here, gravity and drag
        // before every step.
        btRigidBody::btRigidBodyConstructionInfo setup(isDynamic ? rigidbody->Mass : 0, nullptr,
                                                       volume.get());
        setup.m_startWorldTransform = TakePlace();
        // The library multiplies these of the two sides, so the body's alone count.
        setup.m_friction = isDynamic ? rigidbody->Friction : 1;
        setup.m_restitution = isDynamic ? rigidbody->Bounciness : 1;
        setup.m_linearSleepingThreshold = kSleepSpeed;
        setup.m_angularSleepingThreshold = kSleepSpin;
        // An inertia left at zero means to the library that no contact can turn the body.
        if (isDynamic && !rigidbody->FreezeRotation)
            volume->calculateLocalInertia(setup.m_mass, setup.m_localInertia);
        Body = std::make_unique<btRigidBody>(setup);
        // Has to come before addRigidBody, which may ask ContactFilter about the new entry at
        // once. The proxy must keep its address from here on; the map holds it by pointer for
        // that.
        Body->setUserPointer(this);
        world.addRigidBody(Body.get());
        // The new body starts at rest. This marks the present velocity as a push, so that
        // BeforeStep hands it over and a rebuild in mid-flight does not stop the object.
        if (isDynamic) rigidbody->SetVelocity(rigidbody->velocity);
    }

    Ref<Rigidbody> rigidbody;
    btDynamicsWorld& world;
    std::unique_ptr<btCollisionShape> volume;
    Collider::Shape shape{};
    Mat4 syncedPlace;
    Vec3 syncedCenter{0};
    Vec3 scale{1};
    bool isDynamic = false;
};

namespace {

/// Lets bodies meet the solid colliders that they accept, and nothing else meet at all.
struct ContactFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        const ColliderProxy& a = ColliderProxy::Of(first);
        const ColliderProxy& b = ColliderProxy::Of(second);
        // Two static colliders need no contact. Two bodies meet only if each accepts the other:
        // one that collides with "Wall" alone passes through a body on "Prop", whatever that one
        // accepts.
        return (a.IsDynamic() || b.IsDynamic()) && a.Accepts(b) && b.Accepts(a);
    }
};

using ProxyFilter = std::function<bool(const ColliderProxy&)>;

/// One of the library's result collectors, for the colliders that a filter lets through.
template <class Collector>
struct Filtered : Collector {
    explicit Filtered(ProxyFilter filter, const auto&... arguments)
        : Collector(arguments...), Filter(std::move(filter)) {}
    bool needsCollision(btBroadphaseProxy* entry) const override { return Filter(ColliderProxy::Of(entry)); }

    ProxyFilter Filter;
};

/// Gathers the colliders that a probe reaches into.
struct Touching : btCollisionWorld::ContactResultCallback {
    explicit Touching(const btCollisionObject* probe) : Probe(probe) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        // The library may pass the probe as either of the two.
        const btCollisionObject* other =
            (first->getCollisionObject() == Probe ? second : first)->getCollisionObject();
        // A negative distance is a depth. Points that merely touch, or are still slightly apart,
        // do not count.
        if (point.getDistance() < 0) Found.push_back(ColliderProxy::Of(other).Source);
        return 0;
    }

    const btCollisionObject* Probe;
    /// Once for each point of contact: a collider may come more than once.
    std::vector<Ref<Collider>> Found;
};

/// Sorted, and each once. A sorted vector, since a crowd's trigger step makes many thousand a frame.
template <class T>
std::vector<T> SortedOnce(std::vector<T> items) {
    std::ranges::sort(items);
    const auto [end, last] = std::ranges::unique(items);
    items.erase(end, last);
    return items;
}

// The filter keeps a reference to the mask, so it must not outlive the query that it was made for.
ProxyFilter SolidOn(const LayerMask& layers) {
    return [&layers](const ColliderProxy& proxy) { return proxy.IsSolidOn(layers); };
}

template <class Closest>
std::optional<RaycastHit> HitOf(const Closest& closest, const btCollisionObject* object, float length) {
    // Comes first, because without a hit there is no object to look up. The object is a parameter
    // since the ray's and the sweep's collectors name that field differently.
    if (!closest.hasHit()) return std::nullopt;
    return RaycastHit{ColliderProxy::Of(object).Source, FromBullet(closest.m_hitPointWorld),
                      FromBullet(closest.m_hitNormalWorld), closest.m_closestHitFraction * length};
}

/// The listeners on each object that overlaps something, looked up once for all of a step's calls: a crowd
/// makes many pairs of few objects.
class ListenersByObject {
public:
    const std::vector<Ref<TriggerListener>>& Of(const Ref<Collider>& collider) {
        const GameObject& object = *collider->GetObject();
        const auto [entry, isNew] = listeners.try_emplace(&object);
        if (isNew) entry->second = object.GetComponents<TriggerListener>();
        return entry->second;
    }

private:
    std::unordered_map<const GameObject*, std::vector<Ref<TriggerListener>>> listeners;
};

void TellBoth(const std::pair<Ref<Collider>, Ref<Collider>>& pair,
              void (TriggerListener::*hook)(const Ref<Collider>&), ListenersByObject& listeners) {
    const auto tell = [hook, &listeners](const Ref<Collider>& own, const Ref<Collider>& other) {
        for (const Ref<TriggerListener>& listener : listeners.Of(own)) {
            // Asked at every call, as the list is looked up once and an earlier hook may have
            // switched this listener off.
            if (!listener.As<Component>()->IsActiveAndEnabled()) continue;
            Log::Guard("A trigger's listener failed", [&] { ((*listener).*hook)(other); });
        }
    };
    // A collider destroyed since the pair was found, perhaps by an earlier hook, leaves a null
    // reference; nobody is told.
    if (!pair.first || !pair.second) return;
    tell(pair.first, pair.second);
    tell(pair.second, pair.first);
}

ProcessState<PhysicsWorld> current;

}  // namespace

/// The library's world, and the parts that it is assembled from.
struct PhysicsWorld::Simulation {
    Simulation() {
        // This is a global of the library, not a setting of this world.
        gDeactivationTime = kSleepSeconds;
        World.setForceUpdateAllAabbs(false);
        World.getPairCache()->setOverlapFilterCallback(&Filter);
    }

    /// Sorted.
    std::vector<Ref<Collider>> FindTouching(btCollisionObject& probe, ProxyFilter filter) {
        Filtered<Touching> touching(std::move(filter), &probe);
        World.contactTest(&probe, touching);
        return SortedOnce(std::move(touching.Found));
    }

    ContactFilter Filter;
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    // Declared last, since it holds pointers to the parts above: it is made after them and
    // destroyed before them.
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
};

PhysicsWorld& PhysicsWorld::Current() {
    return *current;
}

PhysicsWorld::PhysicsWorld() = default;
// The proxies are declared after the simulation and so are destroyed first, while the world that
// they take their bodies out of still exists.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(const Ref<Collider>& collider) {
    // Made only now, since the menus have no use for it.
    if (!simulation) simulation = std::make_unique<Simulation>();
    proxies[collider] = std::make_unique<ColliderProxy>(collider, simulation->World);
    // If a query has already synced this frame, the next one would not look at the newcomer until
    // the following frame. If none has, the first query syncs it with all the others.
    if (syncedFrame == Time::FrameCount()) enabledThisFrame.push_back(collider);
}

void PhysicsWorld::Remove(const Ref<Collider>& collider) {
    proxies.erase(collider);
}

void PhysicsWorld::SyncAll() {
    for (const auto& [collider, proxy] : proxies) proxy->Sync();
}

void PhysicsWorld::SyncForQuery() {
    // The exchange stores this frame and yields the one synced before, so the branch runs for the
    // first query of a frame only.
    if (std::exchange(syncedFrame, Time::FrameCount()) != Time::FrameCount()) {
        enabledThisFrame.clear();
        SyncAll();
    }
    for (const Ref<Collider>& collider : enabledThisFrame) {
        // The collider may have been disabled again since it was listed.
        if (const auto found = proxies.find(collider); found != proxies.end()) found->second->Sync();
    }
}

void PhysicsWorld::Step() {
    SyncAll();
    std::vector<ColliderProxy*> bodies;
    for (const auto& [collider, proxy] : proxies) {
        if (proxy->IsDynamic()) bodies.push_back(proxy.get());
    }
    if (!bodies.empty()) {
        std::ranges::for_each(bodies, &ColliderProxy::BeforeStep);
        // With 0 substeps the library takes a single step of just this length, instead of saving
        // up time and interpolating.
        simulation->World.stepSimulation(Time::kFixedDelta, 0);
        std::ranges::for_each(bodies, &ColliderProxy::AfterStep);
    }
    TellTriggerListeners();
}

std::vector<PhysicsWorld::Pair> PhysicsWorld::FindTriggerOverlaps() {
    std::vector<Pair> found;
    for (const auto& [trigger, proxy] : proxies) {
        if (!trigger->IsTrigger) continue;
        // A pair of triggers that the library answers alike from both sides is tested from the older one.
        const auto isUntested = [&, object = trigger->GetObject().Get()](const ColliderProxy& other) {
            const Collider& collider = *other.Source;
            return collider.GetObject().Get() != object &&
                   !(collider.IsTrigger && other.Source < trigger && proxy->IsTestedOnceWith(other));
        };
        // Step has run SyncAll, so each proxy has a body by now. Colliders of one object never
        // count as overlapping each other.
        for (const Ref<Collider>& other : simulation->FindTouching(*proxy->Body, isUntested)) {
            // The older comes first whichever side was tested, so two trigger boxes that find each
            // other give equal pairs, which SortedOnce reduces to one.
            found.emplace_back(std::minmax(trigger, other));
        }
    }
    return SortedOnce(std::move(found));
}

void PhysicsWorld::TellTriggerListeners() {
    const std::vector<Pair> before = std::exchange(overlaps, FindTriggerOverlaps());
    std::vector<Pair> ended;
    // If the pairs were AB and AC and are now AC and AD, then AB ends, AC stays and AD enters. A
    // disabled collider has no proxy any more, so its pairs end here too.
    std::ranges::set_difference(before, overlaps, std::back_inserter(ended));
    ListenersByObject listeners;
    for (const Pair& pair : ended) TellBoth(pair, &TriggerListener::OnTriggerExit, listeners);
    // Both lists are sorted, so one walk along the earlier one tells which pairs go on.
    auto earlier = before.begin();
    // Walks the pairs and not the proxies, so a hook that enables or disables colliders does not
    // disturb the loop.
    for (const Pair& pair : overlaps) {
        while (earlier != before.end() && *earlier < pair) ++earlier;
        const bool goesOn = earlier != before.end() && *earlier == pair;
        TellBoth(pair, goesOn ? &TriggerListener::OnTriggerStay : &TriggerListener::OnTriggerEnter,
                 listeners);
    }
}

std::vector<Ref<Collider>> PhysicsWorld::Overlap(Vec3 center, float radius, const LayerMask& layers) {
    // Until the first Add there is no simulation to ask.
    if (proxies.empty()) return {};
    SyncForQuery();
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(ToBullet(center, Quat()));
    return simulation->FindTouching(probe, SolidOn(layers));
}

std::optional<RaycastHit> PhysicsWorld::Cast(Vec3 from, Vec3 to, float radius, const LayerMask& layers) {
    const float length = glm::distance(from, to);
    // Put as a negation so that a NaN length also ends here.
    if (proxies.empty() || !(length > SIMD_EPSILON)) return std::nullopt;
    SyncForQuery();
    if (radius <= 0) {
        Filtered<btCollisionWorld::ClosestRayResultCallback> closest(SolidOn(layers), ToBullet(from),
                                                                     ToBullet(to));
        simulation->World.rayTest(ToBullet(from), ToBullet(to), closest);
        return HitOf(closest, closest.m_collisionObject, length);
    }
    Filtered<btCollisionWorld::ClosestConvexResultCallback> closest(SolidOn(layers), ToBullet(from),
                                                                    ToBullet(to));
    const btSphereShape ball(radius);
    simulation->World.convexSweepTest(&ball, ToBullet(from, Quat()), ToBullet(to, Quat()), closest);
    return HitOf(closest, closest.m_hitCollisionObject, length);
}

}  // namespace vm
