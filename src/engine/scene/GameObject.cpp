/*
 * Keeps the tree of scene objects: who is whose child, what is active, and where everything lies.
 * A change to the tree or to a switch first updates the activity flags of the whole subtree and
 * only then runs component hooks, which may change things again. World matrices are worked out on
 * demand and kept until a shared clock shows that something has moved. Parents own their children
 * through SiblingList, while a child's pointer to its parent is plain and has to be cleared by
 * hand.
 */
#include "engine/scene/GameObject.h"

#include <deque>
#include <unordered_map>

#include "core/Cluster.h"
#include "core/Describe.h"
#include "core/Schedule.h"
#include "engine/scene/Stage.h"

namespace vm {
namespace {

/// Moves on with every change of any object's own placement, or of its parent. Objects are the main thread's.
std::uint64_t placementClock = 1;

/// Dividing by a scale of zero leaves the axis as it is.
Vec3 DivideScale(Vec3 vector, Vec3 scale) {
    // For example, (6, 6, 6) by (2, 0, 3) gives (3, 6, 2).
    for (int axis = 0; axis < 3; ++axis) {
        if (scale[axis] != 0) vector[axis] /= scale[axis];
    }
    return vector;
}

/// By living template: the bytes that the last copy of it took in a cluster.
std::unordered_map<std::uint64_t, std::size_t> copyBytes;

/// The objects of a copy of a template mostly live and die together, so they are laid out together, and what
/// a frame reads of a crowd's member lies on a few neighbouring lines. The first copy measures the block.
Ptr<GameObject> CopyTogether(const GameObject& original) {
    // An unknown template starts at 0 bytes. The reference outlasts insertions made during the
    // copy, since an unordered_map does not move its elements.
    std::size_t& bytes = copyBytes[original.GetLifeline().Id()];
    const Cluster cluster(bytes);
    Ptr<GameObject> copy = SubtreeCopy::Of(original);
    bytes = cluster.Used();
    return copy;
}

Ptr<GameObject> CloneOf(const Ref<GameObject>& original) {
    Ptr<GameObject> copy = original->IsTemplate() ? CopyTogether(*original) : SubtreeCopy::Of(*original);
    copy->SetName(original->Name() + "(Clone)");
    return copy;
}

}  // namespace

int SiblingList::IndexOf(const GameObject& object) const {
    // Called for its effect: gaps must be closed before a position means anything. In [a, gap, c]
    // the index of c is 1, not 2.
    Items();
    return static_cast<int>(Find(object));
}

void SiblingList::Add(const Ptr<GameObject>& object) {
    object->addedAt = items.size();
    items.push_back(object);
}

void SiblingList::Remove(GameObject& object) {
    // Leaves a gap instead of shifting the rest, so removing many siblings costs little and the
    // others' addedAt stay good guesses.
    items[Find(object)] = nullptr;
    ++gaps;
}

void SiblingList::Move(int from, int to) {
    Items();
    const Ptr<GameObject> moved = items.at(from);
    items.erase(items.begin() + from);
    // `to` counts after the removal: moving 0 to 2 in [a, b, c] goes through [b, c] to [b, c, a].
    items.insert(items.begin() + to, moved);
    moved->addedAt = static_cast<std::size_t>(to);
}

std::vector<Ptr<GameObject>> SiblingList::TakeAll() {
    Items();
    return std::exchange(items, {});
}

std::size_t SiblingList::Find(const GameObject& object) const {
    // Looking back from where it was put finds it soon, and touches none of the siblings themselves.
    const auto isIt = [&object](const Ptr<GameObject>& each) { return each.Get() == &object; };
    // Starts just past the remembered place. Closed gaps only shift objects to the left, where the
    // first search looks; one that Move pushed a place to the right is the first that the second
    // search meets.
    const auto guess =
        items.begin() + static_cast<std::ptrdiff_t>(std::min(object.addedAt + 1, items.size()));
    const auto before = std::find_if(std::make_reverse_iterator(guess), items.rend(), isIt);
    if (before != items.rend()) return static_cast<std::size_t>(items.rend() - before - 1);
    const auto after = std::find_if(guess, items.end(), isIt);
    if (after == items.end()) throw Error("{} is not in the list", object.name);
    return static_cast<std::size_t>(after - items.begin());
}

void SiblingList::CloseGaps() const {
    std::erase(items, nullptr);
    gaps = 0;
}

VM_DESCRIBE(GameObject, Object) {
    VM_ACTIONS(SetActive, SetAsFirstSibling, SetAsLastSibling);
}

Ref<GameObject> GameObject::Create(std::string name, const Ref<GameObject>& parent) {
    const Ptr<GameObject> object = New<GameObject>();
    object->name = std::move(name);
    Stage::Current().Enter(object, parent);
    return object;
}

GameObject::~GameObject() {
    // A template that goes takes its measure along, or loading content anew would grow the table for good.
    if (IsTemplate()) copyBytes.erase(GetLifeline().Id());
    CutLifeline();
    // A coroutine may keep either in memory for a while longer.
    for (const Ptr<Component>& component : components) component->CutLifeline();
    // A child may be held elsewhere and outlive this object, and its plain pointer would then
    // dangle.
    for (const Ptr<GameObject>& child : children.Items()) child->parent = nullptr;
}

std::string GameObject::Path() const {
    return parent ? parent->Path() + '/' + name : name;
}

void GameObject::SetActive(bool isActive) {
    if (std::exchange(isActiveSelf, isActive) == isActive) return;
    RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
}

void GameObject::RefreshActivity() {
    // Holds the components by Ptr, so that a hook that destroys one cannot pull it from under the
    // loops below.
    std::vector<Ptr<Component>> affected;
    SpreadActivity(parent ? parent->isActiveInHierarchy : isOnStage, affected);
    // Each step asks anew what is due, since a hook may switch things back.
    for (const Ptr<Component>& component : affected) component->DisableIfDue();
    // Creation is a loop of its own, so that in OnEnable a component finds all the others of this
    // change already created.
    for (const Ptr<Component>& component : affected) component->CreateIfDue();
    for (const Ptr<Component>& component : affected) component->EnableIfDue();
}

void GameObject::SpreadActivity(bool isActiveAbove, std::vector<Ptr<Component>>& affected) {
    const bool isActive = isActiveAbove && isActiveSelf;
    // Stops where nothing changes: below a child that is itself switched off, everything was
    // inactive before and remains so.
    if (std::exchange(isActiveInHierarchy, isActive) == isActive) return;
    affected.insert(affected.end(), components.begin(), components.end());
    for (const Ptr<GameObject>& child : children.Items()) child->SpreadActivity(isActive, affected);
}

void GameObject::Attach(const Ptr<Component>& component) {
    component->object = this;
    components.push_back(component);
    ++componentChanges;
    if (component->isRectangle && !rectangle) rectangle = component.Get();
    // On an inactive object both do nothing, and RefreshActivity catches up once it is switched
    // on.
    component->CreateIfDue();
    component->EnableIfDue();
}

void GameObject::Detach(const Ptr<Component>& component) {
    std::erase(components, component);
    ++componentChanges;
    // The pointer to the rectangle is plain, so it must move on to another one or be cleared when
    // its component leaves.
    if (rectangle != component.Get()) return;
    const auto next =
        std::ranges::find_if(components, [](const Ptr<Component>& each) { return each->isRectangle; });
    rectangle = next != components.end() ? next->Get() : nullptr;
}

// Only joins the two. Refreshing activity and telling the new parent is left to the caller, as
// SetParent does.
void GameObject::Link(const Ptr<GameObject>& child) {
    child->parent = this;
    child->MarkMoved();
    children.Add(child);
}

void GameObject::Unlink() {
    // Cleared before anything else, so that hooks of the former parent already see the object as
    // gone from it.
    GameObject* former = std::exchange(parent, nullptr);
    (former ? former->children : Stage::Current().roots).Remove(*this);
    MarkMoved();
    if (former) former->NotifyChildrenChanged();
}

void GameObject::NotifyChildrenChanged() {
    // Goes by index and reads the size each time, since a hook may add or remove components.
    for (std::size_t index = 0; index < components.size(); ++index) {
        Component& component = *components[index];
        if (component.isRunning) component.RunHook("OnChildrenChanged", &Component::OnChildrenChanged);
    }
}

void GameObject::SetParent(const Ref<GameObject>& newParent, Keep keep) {
    // An object that is being destroyed stays out of the hierarchy.
    if (newParent.Get() == parent || isDoomed) return;
    if (IsTemplate() || (newParent && newParent->IsTemplate()))
        throw Error("A template cannot be rearranged");
    if (newParent && newParent->IsUnder(this)) throw Error("{} cannot be put under itself", name);

    // The world placement has to be read while the old parent is still linked.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    // The parent's list may hold the only owning pointer; without this one, Unlink could destroy
    // the object halfway through.
    const Ptr<GameObject> self = Share(this);
    Unlink();
    survivesSceneLoads = false;
    if (newParent) {
        newParent->Link(self);
    } else {
        Stage::Current().roots.Add(self);
    }
    if (keep == Keep::World) {
        // These setters convert through the new parent, so they must follow the linking. A world
        // scale of 2 under a parent of scale 4 becomes a local 0.5.
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale(parent ? DivideScale(scale, parent->WorldScale()) : scale);
    }

    RefreshActivity();
    if (parent) parent->NotifyChildrenChanged();
    for (const Ref<Component>& component : GetComponentsInChildren<Component>()) {
        // Asked again for each, since the hook of an earlier one may have disabled it.
        if (component->isRunning) component->RunHook("OnParentChanged", &Component::OnParentChanged);
    }
}

bool GameObject::IsUnder(const Ref<GameObject>& ancestor) const {
    // An object counts as being under itself, which also keeps SetParent from making it its own
    // parent.
    return this == ancestor.Get() || (parent && parent->IsUnder(ancestor));
}

int GameObject::SiblingIndex() const {
    // Roots have no order to ask for: they give 0, and setting their index does nothing.
    if (!parent) return 0;
    return parent->children.IndexOf(*this);
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    const int from = SiblingIndex();
    // Out of range is moved to the nearest end: among four children, -3 becomes 0 and 99 becomes
    // 3.
    const int to = std::clamp(index, 0, parent->ChildCount() - 1);
    if (from == to) return;
    parent->children.Move(from, to);
    parent->NotifyChildrenChanged();
}

void GameObject::SetAsLastSibling() {
    if (parent) SetSiblingIndex(parent->ChildCount() - 1);
}

Ref<GameObject> GameObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // Searches level by level, so the nearest match wins, active or not. Each part of the path may
    // lie at any depth below the one before: a/b finds a b anywhere under an a. If the first a has
    // none, the search goes on to the next.
    for (std::deque<const GameObject*> open{this}; !open.empty(); open.pop_front()) {
        for (const Ptr<GameObject>& child : open.front()->ChildList()) {
            open.push_back(child.Get());
            if (child->name != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return child;
            if (Ref<GameObject> found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return {};
}

void GameObject::DestroyChildren() {
    for (const Ref<GameObject>& child : Children()) Destroy(child);
}

void GameObject::SetLocalPosition(Vec3 position) {
    // An unchanged value must not move the clock, or every object's matrix would be checked again
    // for nothing.
    if (localPosition == position) return;
    localPosition = position;
    MarkMoved();
}

void GameObject::SetLocalRotation(Quat rotation) {
    if (localRotation == rotation) return;
    localRotation = rotation;
    MarkMoved();
}

void GameObject::SetLocalScale(Vec3 scale) {
    if (localScale == scale) return;
    localScale = scale;
    MarkMoved();
}

void GameObject::MarkMoved() {
    // Zero marks this object's own matrix as stale; the clock starts at 1, so no placing ever
    // bears that time. Moving the clock makes descendants check themselves when next asked, so
    // they need not be visited here.
    placedAt = 0;
    ++placementClock;
}

Quat GameObject::Rotation() const {
    // Multiplied up the chain and not read from the matrix, which has the scales mixed in.
    return parent ? parent->Rotation() * localRotation : localRotation;
}

Vec3 GameObject::WorldScale() const {
    // Multiplied axis by axis, without regard to rotations in between.
    return parent ? parent->WorldScale() * localScale : localScale;
}

void GameObject::SetPosition(Vec3 position) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void GameObject::SetRotation(Quat rotation) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

const Mat4& GameObject::LocalToWorld() const {
    // Nothing has moved since the last look. Otherwise the ancestors are brought up to date first:
    // a parent placed at 7 makes a child placed at 5 follow, while one placed at 3 leaves it
    // alone.
    if (checkedAt == placementClock) return localToWorld;
    if (parent) parent->LocalToWorld();
    // Within one time of the clock a parent is placed before its children, and only once.
    if (placedAt == 0 || (parent && parent->placedAt > placedAt)) Place();
    checkedAt = placementClock;
    return localToWorld;
}

void GameObject::Place() const {
    Mat4 local = glm::mat4_cast(localRotation);
    // Scaling the columns applies the scale before the rotation. The parent's matrix is then read
    // as it stands, so Place may only be called once the parent is current, as in LocalToWorld.
    for (int axis = 0; axis < 3; ++axis) local[axis] *= localScale[axis];
    local[3] = Vec4(localPosition, 1);
    localToWorld = parent ? parent->localToWorld * local : local;
    placedAt = placementClock;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // Undoes Place from the root downwards: position, then rotation, then scale. Going through
    // DivideScale, it still gives finite numbers for a scale of zero, where the matrix has no
    // inverse.
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return DivideScale(glm::inverse(localRotation) * (inParent - localPosition), localScale);
}

void* GameObject::FindOwn(Caster cast) const {
    for (const Ptr<Component>& component : components) {
        if (void* found = cast(component.Get())) return found;
    }
    return nullptr;
}

void* GameObject::FindBelow(Caster cast, Search search) const {
    // An object's own components come before those of its children, and a child's whole subtree
    // before the next child.
    if (void* found = FindOwn(cast)) return found;
    for (const Ptr<GameObject>& child : children.Items()) {
        // Only children are tested, so a search that starts at an inactive object still looks at
        // its own components.
        if (search == Search::ActiveOnly && !child->isActiveSelf) continue;
        if (void* found = child->FindBelow(cast, search)) return found;
    }
    return nullptr;
}

void* GameObject::FindAbove(Caster cast) const {
    void* found = FindOwn(cast);
    return found || !parent ? found : parent->FindAbove(cast);
}

std::vector<void*> GameObject::FindAll(Caster cast, std::optional<Search> descend) const {
    std::vector<void*> found;
    Collect(cast, descend, found);
    return found;
}

void GameObject::Collect(Caster cast, std::optional<Search> descend, std::vector<void*>& found) const {
    for (const Ptr<Component>& component : components) {
        if (void* each = cast(component.Get())) found.push_back(each);
    }
    // Without a value for `descend`, only the object's own components are collected.
    if (!descend) return;
    for (const Ptr<GameObject>& child : children.Items()) {
        if (child->isActiveSelf || descend == Search::IncludeInactive) child->Collect(cast, descend, found);
    }
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<GameObject>& parent) {
    const Ptr<GameObject> copy = CloneOf(original);
    Stage::Current().Enter(copy, parent);
    return copy;
}

Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vec3 position, Quat rotation,
                            const Ref<GameObject>& parent) {
    const Ptr<GameObject> copy = CloneOf(original);
    // Placed before it enters the stage, so that it arrives where it belongs. The conversion uses
    // the parent passed in, since SetPosition would go by the copy's own parent, and Enter has not
    // yet been called with the new one.
    copy->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    copy->SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    Stage::Current().Enter(copy, parent);
    return copy;
}

void Destroy(const Ref<GameObject>& object) {
    if (object) Stage::Current().Doom(*object);
}

void Destroy(const Ref<GameObject>& object, float delaySeconds) {
    // If the object is gone by then, the reference is empty and Destroy does nothing.
    Timers::After(delaySeconds, Unowned([object] { Destroy(object); }));
}

void DontDestroyOnLoad(const Ref<GameObject>& object) {
    Stage::Current().KeepAcrossScenes(*object);
}

}  // namespace vm
