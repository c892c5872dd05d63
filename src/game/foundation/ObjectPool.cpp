/*
 * Reuses copies of a template instead of creating and destroying them each time. TakeInstance
 * draws from DespawnedElements or makes a copy, Spawn enters it in ActiveObject, and Despawn puts
 * it back in the queue or destroys it. activePlaces mirrors ActiveObject and must change along
 * with it. DictionaryObjectPool finds pools by name, and ObjectPoolPreallocationList asks the
 * director to fill them ahead of use.
 */
#include "game/foundation/ObjectPool.h"

#include "game/foundation/GameOperationsDirector.h"

namespace vm {

ObjectPool::ObjectPool(Ref<GameObject> original, Ref<GameObject> parent, int amount)
    : Template(std::move(original)), Parent(std::move(parent)) {
    if (!Template) throw Error("An object pool needs a template");
    OriginalLocalScale = Template->LocalScale();
    Allocate(amount);
}

Ref<GameObject> ObjectPool::Spawn() {
    return Parent ? Spawn(Parent->Position(), Parent->Rotation()) : Spawn(Vec3(0), Quat());
}

// Position and rotation are set while the instance is still inactive, so that nothing that starts
// on activation sees the old place. Scale and parent are not touched here.
Ref<GameObject> ObjectPool::Spawn(Vec3 position, Quat rotation) {
    const Ref<GameObject> instance = TakeInstance();
    instance->SetPosition(position);
    instance->SetRotation(rotation);
    KeepActive(instance);
    instance->SetActive(true);
    OnObjectSpawn.Invoke(instance, *this);
    return instance;
}

// The instance is taken by value because DespawnAllActiveObjects passes the front of the very list
// that is erased from here. A second despawn of the same instance finds no place and gives false,
// so it cannot wait in the queue twice.
bool ObjectPool::Despawn(Ref<GameObject> instance, bool destroy, bool returnToParent) {
    const auto place = activePlaces.find(instance);
    if (place == activePlaces.end()) return false;
    ActiveObject.erase(place->second);
    activePlaces.erase(place);
    // An instance destroyed from outside is struck from both collections before this test, so
    // DespawnAllActiveObjects gets past it.
    if (!instance) return false;

    OnObjectDeSpawn.Invoke(instance, *this);
    if (destroy) {
        Destroy(instance);
        return true;
    }
    if (returnToParent && Parent) instance->SetParent(Parent);
    instance->SetActive(false);
    DespawnedElements.push_back(std::move(instance));
    return true;
}

void ObjectPool::DespawnAllActiveObjects(bool destroy, bool returnToParent) {
    while (!ActiveObject.empty()) Despawn(ActiveObject.front(), destroy, returnToParent);
}

int ObjectPool::CountAll() const {
    const auto isAlive = [](const Ref<GameObject>& active) { return static_cast<bool>(active); };
    return static_cast<int>(std::ranges::count_if(ActiveObject, isAlive) + DespawnedElements.size());
}

// A crowd's pools hold hundreds of active instances, some for the whole match, and despawn dozens a frame:
// each instance's place is kept, so that no despawn searches, and those destroyed from outside are dropped
// only once the list has doubled since it was last swept.
void ObjectPool::KeepActive(const Ref<GameObject>& instance) {
    // With 0 or 3 left after the last sweep, the next one comes at 8 entries; with 100 left, at
    // 200.
    constexpr std::size_t kFewestSwept = 8;
    if (ActiveObject.size() >= std::max(kFewestSwept, 2 * activeAfterSweep)) {
        const auto isGone = [](const Ref<GameObject>& active) { return !active; };
        // Both collections are swept together: a place left behind would point to an erased list
        // node. The other places stay valid, as std::list keeps its iterators.
        std::erase_if(activePlaces, [&](const auto& place) { return isGone(place.first); });
        ActiveObject.remove_if(isGone);
        activeAfterSweep = ActiveObject.size();
    }
    activePlaces.emplace(instance, ActiveObject.insert(ActiveObject.end(), instance));
}

void ObjectPool::Allocate(int amount) {
    for (int made = 0; made < amount; ++made) DespawnedElements.push_back(CreateInstance());
}

void ObjectPool::ResetObjectScale(const Ref<GameObject>& instance) const {
    instance->SetLocalScale(OriginalLocalScale);
}

void ObjectPool::MoveAllDespawnedToParent() {
    if (!Parent) return;
    for (const Ref<GameObject>& instance : DespawnedElements) {
        if (instance) instance->SetParent(Parent);
    }
}

// Listeners hear the whole pool: with three copies that carry one, a single spawn calls all three.
// A listener that cares only for its own object must compare it with the instance it is given.
Ref<GameObject> ObjectPool::CreateInstance() {
    const Ref<GameObject> instance = Instantiate(Template, Parent);
    if (const auto listener = instance->GetComponent<ISpawnEvent>()) {
        OnObjectSpawn.Add({listener, [listener](const Ref<GameObject>& spawned, ObjectPool& pool) {
                               listener->OnSpawned(spawned, pool);
                           }});
    }
    if (const auto listener = instance->GetComponent<IDespawnEvent>()) {
        OnObjectDeSpawn.Add({listener, [listener](const Ref<GameObject>& despawned, ObjectPool& pool) {
                                 listener->OnDespawned(despawned, pool);
                             }});
    }
    instance->SetActive(false);
    return instance;
}

// Waiting instances that were destroyed from outside are dropped on the way: with one of those
// ahead of A and B, A is handed out and B stays.
Ref<GameObject> ObjectPool::TakeInstance() {
    while (!DespawnedElements.empty()) {
        const Ref<GameObject> waiting = std::move(DespawnedElements.front());
        DespawnedElements.pop_front();
        if (waiting) return waiting;
    }
    return CreateInstance();
}

Ptr<ObjectPool> DictionaryObjectPool::operator[](std::string_view name) const {
    for (const auto& [poolName, pool] : pools) {
        if (poolName == name) return pool;
    }
    return nullptr;
}

Ptr<ObjectPool> DictionaryObjectPool::AddObjectPool(std::string name, Ptr<ObjectPool> pool) {
    pools.emplace_back(std::move(name), pool);
    return pool;
}

Ptr<ObjectPool> DictionaryObjectPool::AddObjectPool(std::string name, const Template<GameObject>& original,
                                                    const Ref<GameObject>& parent, int amount) {
    return AddObjectPool(std::move(name), New<ObjectPool>(original, parent, amount));
}

void DictionaryObjectPool::RemoveAllObjectPools() {
    // The list is emptied before the first despawn, so listeners that look up or add a pool do not
    // disturb the loop.
    for (const auto& [name, pool] : std::exchange(pools, {})) pool->DespawnAllActiveObjects(true);
}

VM_DESCRIBE_RECORD(ObjectPoolPreallocationList::Entry) {
    VM_REQUIRED(Template, Amount);
}

VM_DESCRIBE(ObjectPoolPreallocationList, PCGBehaviour) {
    VM_FIELDS(PreallocationList);
}

void ObjectPoolPreallocationList::OnStart() {
    if (!GameOperationsDirector::inst) return;
    for (const Entry& entry : PreallocationList) {
        GameOperationsDirector::inst->PreallocateObjects(entry.Template, entry.Amount);
    }
}

}  // namespace vm
