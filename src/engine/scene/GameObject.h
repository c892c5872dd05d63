// - A parent owns its children and the stage owns the roots; everyone else holds a Ref.
// - Activation runs hooks at once, and may be re-entered from them.
// - Destroying takes an object out of its parent at once; its hooks and handles end with the frame.
// - A template is an object that is not on the stage: it can be searched and copied, and runs no hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace vm {

class Component;
class GameObject;
class RectTransform;
namespace detail {
template <class>
struct Description;
}

/// Whether a search goes into objects that are switched off. The object where it starts is always searched.
enum class Search { ActiveOnly, IncludeInactive };
/// Which placement an object keeps when it gets another parent.
enum class Keep { World, Local };

/// An object's children, or the stage's roots, in sibling order. Taking one out leaves a gap that the next
/// look at the list closes, so that a crowd's many removals from a parent of a thousand children cost one
/// pass, not one each.
class SiblingList {
public:
    /// Without gaps. Inline, since every walk down the scene asks for it.
    const std::vector<Ptr<GameObject>>& Items() const {
        if (gaps > 0) CloseGaps();
        return items;
    }
    int Count() const { return static_cast<int>(items.size()) - gaps; }
    int IndexOf(const GameObject& object) const;
    void Add(const Ptr<GameObject>& object);
    /// Throws for an object that is not in the list.
    void Remove(GameObject& object);
    /// Between indices of the list without gaps.
    void Move(int from, int to);
    std::vector<Ptr<GameObject>> TakeAll();

private:
    std::size_t Find(const GameObject& object) const;
    void CloseGaps() const;

    mutable std::vector<Ptr<GameObject>> items;
    mutable int gaps = 0;
};

/// A named, placed node of a scene that carries components.
class GameObject final : public Object {
public:
    /// What a walk over many objects reads first of each, from its start: its layer, its names, its placement
    /// and its world placement, four cache lines.
    static constexpr std::size_t kLeadingBytes = 256;
    /// From the parent to the end of the world placement.
    static constexpr std::size_t kPlacementBytes = 128;

    /// A new, empty, active object on the stage.
    static Ref<GameObject> Create(std::string name, const Ref<GameObject>& parent = {});
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    /// The names from the root down, joined by '/'.
    std::string Path() const;
    /// Cameras and physics queries choose objects by the name of their layer. "Default" unless authored.
    std::string Layer = "Default";
    std::string Tag;

    /// Its own switch.
    bool IsActiveSelf() const { return isActiveSelf; }
    /// On the stage, switched on, and under nothing that is switched off.
    bool IsActiveInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool isActive);
    bool IsTemplate() const { return !isOnStage; }

    Ref<GameObject> Parent() const { return parent; }
    /// None makes it a root of the active scene.
    void SetParent(const Ref<GameObject>& newParent, Keep keep = Keep::World);
    /// True for the object itself too.
    bool IsUnder(const Ref<GameObject>& ancestor) const;
    int ChildCount() const { return children.Count(); }
    Ref<GameObject> Child(int index) const { return ChildList().at(index); }
    /// A copy of the list, so the loop may change the hierarchy.
    std::vector<Ref<GameObject>> Children() const { return {ChildList().begin(), ChildList().end()}; }
    /// The list itself, for walks that change nothing.
    const std::vector<Ptr<GameObject>>& ChildList() const { return children.Items(); }
    int SiblingIndex() const;
    /// Clamped into range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The nearest descendant of that name, inactive ones too. "A/B" is a B somewhere under an A.
    Ref<GameObject> Find(std::string_view path) const;
    void DestroyChildren();

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return LocalToWorld()[3]; }
    Quat Rotation() const;
    /// The product of the scales from the root down.
    Vec3 WorldScale() const;
    Vec3 Forward() const { return Rotation() * kForward; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void LookAt(Vec3 target) { SetRotation(LookRotation(target - Position())); }
    /// Computed only after a move.
    const Mat4& LocalToWorld() const;
    /// Starts loading what checking and using its parent's world placement reads, for a walk that asks for
    /// this object's soon: the first object of a crowd's member that a walk reaches otherwise waits for each
    /// of its ancestors in turn.
    void PrefetchParentPlacement() const {
        if (parent) vm::Prefetch(static_cast<const void*>(&parent->parent), kPlacementBytes);
    }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld() * Vec4(local, 1); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    const std::vector<Ptr<Component>>& Components() const { return components; }
    /// On an active object its first hooks run before this returns.
    template <class T>
    Ref<T> AddComponent() {
        const Ptr<T> component = New<T>();
        Attach(component);
        return component;
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }

    // T is a component class, a base of one, or an interface. Searches go depth first, in sibling order.
    template <class T>
    Ref<T> GetComponent() const {
        return static_cast<T*>(FindOwn(&Cast<T>));
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return ToRefs<T>(FindAll(&Cast<T>, std::nullopt));
    }
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return static_cast<T*>(FindBelow(&Cast<T>, search));
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return ToRefs<T>(FindAll(&Cast<T>, search));
    }
    /// On itself or the nearest object above that has one.
    template <class T>
    Ref<T> GetComponentInParent() const {
        return static_cast<T*>(FindAbove(&Cast<T>));
    }

private:
    friend class Component;
    friend class RectTransform;
    friend class SiblingList;
    friend class Stage;
    friend class SubtreeCopy;
    friend class TemplateBuilder;

    using Caster = void* (*)(Component*);
    template <class T>
    static void* Cast(Component* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    static std::vector<Ref<T>> ToRefs(const std::vector<void*>& found) {
        std::vector<Ref<T>> refs;
        for (void* each : found) refs.emplace_back(static_cast<T*>(each));
        return refs;
    }
    void* FindOwn(Caster cast) const;
    void* FindBelow(Caster cast, Search search) const;
    void* FindAbove(Caster cast) const;
    std::vector<void*> FindAll(Caster cast, std::optional<Search> descend) const;
    void Collect(Caster cast, std::optional<Search> descend, std::vector<void*>& found) const;

    void Attach(const Ptr<Component>& component);
    /// Takes off a component whose last hooks have run.
    void Detach(const Ptr<Component>& component);
    void Link(const Ptr<GameObject>& child);
    void Unlink();
    void RefreshActivity();
    void SpreadActivity(bool isActiveAbove, std::vector<Ptr<Component>>& affected);
    void NotifyChildrenChanged();
    void MarkMoved();
    /// Works the world placement out from the parent's, which is up to date.
    void Place() const;

    std::string name;
    // What working out a world placement reads fills one cache line, and the placement the next: a crowd's
    // frame asks for tens of thousands, of objects that were out of the caches since the last frame.
    alignas(64) GameObject* parent = nullptr;
    /// The placement clock's time when the world placement was last found up to date, and when it was last
    /// worked out: none since its own placement changed. Between two moves of anything each placement is
    /// checked once; after a move the checks go up only as far as an object checked since, and a move costs
    /// nothing below the moved object until one of its placements is asked for.
    mutable std::uint64_t checkedAt = 0;
    mutable std::uint64_t placedAt = 0;
    Vec3 localPosition{0};
    Quat localRotation;
    Vec3 localScale{1};
    mutable Mat4 localToWorld;
    // kLeadingBytes ends here.
    SiblingList children;
    /// Where it was put into its parent's children, or into the roots. Gaps that close in front of it bring
    /// it nearer the front since, and only a move of a sibling puts it further back.
    std::size_t addedAt = 0;
    std::vector<Ptr<Component>> components;
    /// Its RectTransform, kept at hand: the UI's walks ask every object for it in every frame.
    Component* rectangle = nullptr;
    /// Goes up with every component put on or taken off, so that what is kept of its components can tell
    /// that it is out of date: their number stays the same when one goes and another comes.
    std::uint32_t componentChanges = 0;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
    bool isOnStage = false;
    bool isDoomed = false;
    bool survivesSceneLoads = false;
};

/// Copies a template or a live subtree onto the stage, as "<name>(Clone)". References and callback targets
/// inside it follow the copy. If it is active, its creation and enabling hooks run before this returns.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<GameObject>& parent = {});
/// The same at a place in the world.
Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vec3 position, Quat rotation,
                            const Ref<GameObject>& parent = {});

/// Does nothing for an object that is gone already.
void Destroy(const Ref<GameObject>& object);
void Destroy(const Ref<GameObject>& object, float delaySeconds);
/// Makes the object a root that stays when scenes change.
void DontDestroyOnLoad(const Ref<GameObject>& object);

}  // namespace vm
