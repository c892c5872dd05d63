/*
 * Holds the live objects of the scene and decides when their components' hooks run. Objects come
 * in through Enter or ReplaceScene, the latter with a copy made by SubtreeCopy. Schedule lists
 * components for their start and for each phase, and RunPhase first starts the new ones, then
 * walks one phase's list. Doom takes an object out of the hierarchy and queues it; Sweep later
 * runs the last hooks and ends the handles. Flags on the components mirror these lists and must
 * change together with them.
 */
#include "engine/scene/Stage.h"

#include "core/Log.h"
#include "core/ProcessState.h"

namespace vm {
namespace {

ProcessState<Stage> stage;

// As in drawing: a component's hook waits first for its fields, then for its object, whose address is among
// them, then for its object's parent, whose placement a hook that asks for its own world placement checks.
constexpr std::size_t kFieldsAhead = 8;
constexpr std::size_t kObjectAhead = 4;
constexpr std::size_t kParentAhead = 2;
/// Its first two cache lines: the pointer to its virtual table, its object, the flags that say whether it is
/// due, and the first of its own fields.
constexpr std::size_t kComponentBytes = 128;

/// Asks for what the hooks of the listed components a few steps ahead read first.
void PrefetchAhead(const std::vector<Ptr<Component>>& listed, std::size_t index) {
    // At index 10 this asks for the fields of component 18, the object of 14 and the parent of 12.
    // Component 14's own fields were asked for at index 6, so reading its object's address here
    // should not have to wait.
    if (index + kFieldsAhead < listed.size()) Prefetch(listed[index + kFieldsAhead].Get(), kComponentBytes);
    if (index + kObjectAhead < listed.size())
        listed[index + kObjectAhead]->GetObject().Prefetch(GameObject::kLeadingBytes);
    // A destroyed object's components stay listed until the pass ends.
    if (index + kParentAhead < listed.size()) {
        const Ref<GameObject>& coming = listed[index + kParentAhead]->GetObject();
        if (coming) coming->PrefetchParentPlacement();
    }
}

}  // namespace

Stage& Stage::Current() {
    return *stage;
}

// Runs no hooks, only ends handles and routines. Doomed objects need their own loop because Doom
// has already taken them out of the roots.
Stage::~Stage() {
    for (const Ptr<GameObject>& root : roots.Items()) EndHandles(*root);
    for (const Ptr<GameObject>& object : doomedObjects) EndHandles(*object);
}

void Stage::MarkOnStage(GameObject& object) {
    object.isOnStage = true;
    for (const Ptr<GameObject>& child : object.children.Items()) MarkOnStage(*child);
}

// Marks the components as being on a doomed object, which keeps StartNewComponents from starting
// them. Their own isDoomed is set only in Sweep.
void Stage::MarkDoomed(GameObject& object) {
    object.isDoomed = true;
    for (const Ptr<Component>& component : object.components) component->isOnDoomedObject = true;
    for (const Ptr<GameObject>& child : object.children.Items()) MarkDoomed(*child);
}

void Stage::EndHandles(GameObject& object) {
    object.CutLifeline();
    for (const Ptr<Component>& component : object.components) {
        component->CutLifeline();
        component->StopAllRoutines();
    }
    for (const Ptr<GameObject>& child : object.children.Items()) EndHandles(*child);
}

// The template check comes before any change, so a throw leaves the stage as it was. Activity is
// refreshed last because it can run hooks, and these should find the object marked and in its
// place.
void Stage::Enter(const Ptr<GameObject>& object, const Ref<GameObject>& parent) {
    if (parent && parent->IsTemplate())
        throw Error("Nothing can be put into the template {}", parent->Name());
    MarkOnStage(*object);
    if (parent) {
        parent->Link(object);
        parent->NotifyChildrenChanged();
    } else {
        roots.Add(object);
    }
    object->RefreshActivity();
}

void Stage::ReplaceScene(const GameObject& scene) {
    // Walks a copy of the list, since Doom takes roots out of the real one. The sweep then runs
    // the old scene's last hooks before any object of the new scene exists.
    for (const Ptr<GameObject>& root : std::vector(roots.Items())) {
        if (!root->survivesSceneLoads) Doom(*root);
    }
    Sweep();

    // The new roots come to life together, so that each finds the others created.
    const Ptr<GameObject> copy = SubtreeCopy::Of(scene);
    MarkOnStage(*copy);
    std::vector<Ptr<Component>> affected;
    for (const Ptr<GameObject>& root : copy->children.TakeAll()) {
        // The parent is a plain pointer to the copied scene object, which is not put on the stage
        // and goes away when this function returns.
        root->parent = nullptr;
        roots.Add(root);
        root->SpreadActivity(true, affected);
    }
    // Every creation hook runs before the first enabling hook. The list owns its components, so
    // one that a hook destroys stays in memory until both loops are through.
    for (const Ptr<Component>& component : affected) component->CreateIfDue();
    for (const Ptr<Component>& component : affected) component->EnableIfDue();
}

void Stage::KeepAcrossScenes(GameObject& object) {
    // It has to be a root, because ReplaceScene looks at the flag on roots only and dooms
    // everything below a root that lacks it.
    object.SetParent({});
    object.survivesSceneLoads = true;
}

void Stage::Doom(GameObject& object) {
    if (object.IsTemplate()) throw Error("The template {} cannot be destroyed", object.Name());
    if (object.isDoomed) return;
    // Its last hooks and the rest of this frame should still see it where it stood.
    const Vec3 position = object.Position();
    // Once it has no parent, its local placement is its world placement. An unrotated object at
    // local x 3 with scale 1, under a root at x 10 with scale 2, gets local x 16 and scale 2.
    object.localRotation = object.Rotation();
    object.localScale = object.WorldScale();
    object.SetLocalPosition(position);
    // The queue takes its share before Unlink, since the parent's list or the roots may hold the
    // only other one.
    doomedObjects.push_back(Share(&object));
    MarkDoomed(object);
    object.Unlink();
}

void Stage::Doom(Component& component) {
    if (!std::exchange(component.isDoomed, true)) doomedComponents.push_back(Share(&component));
}

// Hooks may doom more, so both queues are emptied into locals first and the loop goes round again
// for what was added. Within a round every component is disabled before the first destroy hook
// runs, and handles are cut only after the last, so the dying can still reach each other. Single
// components are detached before the objects' handles end, while their owner can still be found
// through its handle.
void Stage::Sweep() {
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        const auto components = std::exchange(doomedComponents, {});
        const auto objects = std::exchange(doomedObjects, {});
        std::vector<Ptr<Component>> ending = components;
        for (const Ptr<GameObject>& object : objects) {
            for (const Ref<Component>& each :
                 object->GetComponentsInChildren<Component>(Search::IncludeInactive)) {
                each->isDoomed = true;
                ending.push_back(each.Share());
            }
        }
        for (const Ptr<Component>& component : ending) component->DisableIfDue();
        for (const Ptr<Component>& component : ending) component->RunDestroyHooks();

        for (const Ptr<Component>& component : components) {
            component->CutLifeline();
            if (GameObject* owner = component->object.Get()) owner->Detach(component);
        }
        for (const Ptr<GameObject>& object : objects) EndHandles(*object);
    }
}

std::vector<Ref<Component>> Stage::ActiveComponents() const {
    std::vector<Ref<Component>> active;
    for (const Ptr<GameObject>& root : roots.Items()) {
        // A search always looks into the object it starts from, even one that is switched off, so
        // inactive roots must be left out here.
        if (!root->IsActiveSelf()) continue;
        std::ranges::move(root->GetComponentsInChildren<Component>(), std::back_inserter(active));
    }
    return active;
}

void Stage::Pause(bool isNowPaused) {
    if (std::exchange(isPaused, isNowPaused) == isNowPaused) return;
    for (const Ref<Component>& component : ActiveComponents()) {
        Log::Guard("OnApplicationPause failed", [&] { component->OnApplicationPause(isNowPaused); });
    }
}

// All quit hooks run before anything is doomed. Roots that survive scene loads are destroyed here
// too.
void Stage::Quit() {
    for (const Ref<Component>& component : ActiveComponents()) {
        component->RunHook("OnApplicationQuit", &Component::OnApplicationQuit);
    }
    for (const Ptr<GameObject>& root : std::vector(roots.Items())) Doom(*root);
    Sweep();
}

// The isInPhase flag says that a component is already listed, so one that is switched off and on
// again before the list is tidied does not get in twice. A skipped phase leaves its flag alone.
void Stage::Schedule(Component& component) {
    if (!component.isStarted) starting.emplace_back(&component);
    for (int phase = 0; phase < Component::kPhaseCount; ++phase) {
        if (component.skipsPhase[phase] || std::exchange(component.isInPhase[phase], true)) continue;
        phases[phase].push_back(Share(&component));
    }
}

// Loops because OnStart may bring more components to life. One that is not running now is dropped
// with isStarted still false, so the next Schedule lists it again. The flag is set before the
// hook, so a component listed twice starts once.
void Stage::StartNewComponents() {
    while (!starting.empty()) {
        for (const Ref<Component>& component : std::exchange(starting, {})) {
            if (!component || !component->isRunning || component->isOnDoomedObject) continue;
            if (!std::exchange(component->isStarted, true))
                component->RunHook("OnStart", &Component::OnStart);
        }
    }
}

void Stage::RunPhase(Component::Phase phase, const char* hookName, void (Component::*hook)()) {
    StartNewComponents();
    std::vector<Ptr<Component>>& listed = phases[phase];
    // By index: a hook may list more components, which then wait for their start.
    for (std::size_t index = 0; index < listed.size(); ++index) {
        PrefetchAhead(listed, index);
        // Taken out of the list as a pointer, because a hook that lists more components can make
        // the vector move its elements. The list's share keeps the component alive during its
        // hook.
        Component* component = listed[index].Get();
        if (component->IsDue()) component->RunHook(hookName, hook);
    }
    // Entries leave only after the walk, so no index shifts under it. The flag is set anew for
    // each entry and ends up true exactly for those that stay.
    std::erase_if(listed, [phase](const Ptr<Component>& component) {
        component->isInPhase[phase] = component->isRunning && !component->skipsPhase[phase];
        return !component->isInPhase[phase];
    });
}

// Carries the unused part of a step over to the next call. With 0.4 of a step left and a delta of
// 2.25 steps, it returns 2 and keeps 0.65; a short frame may return 0.
int Stage::TakeFixedSteps(float delta) {
    unsteppedTime += delta;
    const int steps = static_cast<int>(unsteppedTime / Time::kFixedDelta);
    unsteppedTime -= static_cast<float>(steps) * Time::kFixedDelta;
    return steps;
}

void Stage::FixedUpdate() {
    RunPhase(Component::kFixedUpdate, "FixedUpdate", &Component::FixedUpdate);
}

void Stage::Update() {
    RunPhase(Component::kUpdate, "Update", &Component::Update);
}

void Stage::LateUpdate() {
    RunPhase(Component::kLateUpdate, "LateUpdate", &Component::LateUpdate);
}

// Builds all objects and components before copying any fields, so that a reference to something
// later in the subtree already finds its copy.
Ptr<GameObject> SubtreeCopy::Of(const GameObject& original) {
    SubtreeCopy copy;
    Ptr<GameObject> root = copy.CopyStructure(original);
    for (const auto& [from, to] : copy.components) {
        // Casting to void pointers gives the start of the whole component, even where its
        // Component base lies further in.
        from->GetType().CopyFields(dynamic_cast<void*>(to), dynamic_cast<const void*>(from), copy);
    }
    return root;
}

// The new objects are not on the stage, so attaching and linking run no hooks. The copy does not
// take over survivesSceneLoads.
Ptr<GameObject> SubtreeCopy::CopyStructure(const GameObject& original) {
    Ptr<GameObject> object = New<GameObject>();
    copies[original.GetLifeline().Id()] = object.Get();
    object->name = original.name;
    object->Layer = original.Layer;
    object->Tag = original.Tag;
    object->isActiveSelf = original.isActiveSelf;
    object->localPosition = original.localPosition;
    object->localRotation = original.localRotation;
    object->localScale = original.localScale;
    for (const Ptr<Component>& from : original.components) {
        const TypeInfo& type = from->GetType();
        if (!type.Create) throw Error("A {} cannot be copied", type.Name);
        const Ptr<Component> to = type.Create().As<Component>();
        copies[from->GetLifeline().Id()] = to.Get();
        components.emplace_back(from.Get(), to.Get());
        object->Attach(to);
    }
    for (const Ptr<GameObject>& child : original.children.Items()) object->Link(CopyStructure(*child));
    return object;
}

// Null means that the original lies outside the copied subtree.
Object* SubtreeCopy::CopyOf(const Lifeline& original) const {
    const auto found = copies.find(original.Id());
    return found == copies.end() ? nullptr : found->second;
}

}  // namespace vm
