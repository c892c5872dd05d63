// An instance is in at most one of a pool's two collections. A pool has no upper bound, and puts up with
// instances that are destroyed from outside.
#pragma once

#include <deque>
#include <list>
#include <unordered_map>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ObjectPool;

/// A component on the root of a pooled template that hears every spawn of its pool.
class ISpawnEvent {
public:
    virtual ~ISpawnEvent() = default;
    virtual void OnSpawned(const Ref<GameObject>& instance, ObjectPool& pool) = 0;
};

/// The same for despawns.
class IDespawnEvent {
public:
    virtual ~IDespawnEvent() = default;
    virtual void OnDespawned(const Ref<GameObject>& instance, ObjectPool& pool) = 0;
};

/// Keeps the inactive copies of one template, and hands out the one that has waited longest.
class ObjectPool {
public:
    /// Throws without a template.
    explicit ObjectPool(Ref<GameObject> original, Ref<GameObject> parent = {}, int amount = 0);

    /// At the parent's place.
    Ref<GameObject> Spawn();
    Ref<GameObject> Spawn(Vec3 position, Quat rotation);
    /// False for an instance that is not active in this pool.
    bool Despawn(Ref<GameObject> instance, bool destroy = false, bool returnToParent = false);
    /// In the order they were spawned.
    void DespawnAllActiveObjects(bool destroy = false, bool returnToParent = false);

    /// Creates inactive instances ahead of use.
    void Allocate(int amount);
    void ResetObjectScale(const Ref<GameObject>& instance) const;
    void MoveAllDespawnedToParent();
    /// The active instances that still exist, and the waiting ones.
    int CountAll() const;

    Ref<GameObject> Template;
    Ref<GameObject> Parent;
    Vec3 OriginalLocalScale;
    /// In the order they were spawned.
    std::list<Ref<GameObject>> ActiveObject;
    std::deque<Ref<GameObject>> DespawnedElements;
    Signal<const Ref<GameObject>&, ObjectPool&> OnObjectSpawn;
    Signal<const Ref<GameObject>&, ObjectPool&> OnObjectDeSpawn;

private:
    Ref<GameObject> CreateInstance();
    Ref<GameObject> TakeInstance();
    void KeepActive(const Ref<GameObject>& instance);

    /// Where each active instance is in ActiveObject.
    std::unordered_map<Ref<GameObject>, std::list<Ref<GameObject>>::iterator> activePlaces;
    std::size_t activeAfterSweep = 0;
};

/// Pools by name. Of two with one name, the first is found.
class DictionaryObjectPool {
public:
    /// None for an unknown name.
    Ptr<ObjectPool> operator[](std::string_view name) const;
    Ptr<ObjectPool> AddObjectPool(std::string name, Ptr<ObjectPool> pool);
    Ptr<ObjectPool> AddObjectPool(std::string name, const Template<GameObject>& original,
                                  const Ref<GameObject>& parent = {}, int amount = 0);
    /// Destroys the active instances; those that wait in the pools stay where they are.
    void RemoveAllObjectPools();

private:
    std::vector<std::pair<std::string, Ptr<ObjectPool>>> pools;
};

/// Fills the director's pools when its scene starts, so that the first spawns create nothing.
class ObjectPoolPreallocationList : public PCGBehaviour {
public:
    struct Entry {
        Ref<GameObject> Template;
        int Amount = 0;
    };

    std::vector<Entry> PreallocationList;

private:
    void OnStart() override;
};

}  // namespace vm
