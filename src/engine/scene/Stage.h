#pragma once

#include <unordered_map>

#include "core/TypeInfo.h"
#include "engine/scene/Component.h"

namespace vm {

/// Owns the live objects and runs their per-frame hooks. Only the scene module and the frame loop use it.
class Stage {
public:
    static Stage& Current();
    /// Lets go of every object without a hook, as the end of a killed process would.
    ~Stage();

    const std::vector<Ptr<GameObject>>& Roots() const { return roots.Items(); }
    /// Makes a template's copy, or a new object, part of the scene and runs its first hooks.
    void Enter(const Ptr<GameObject>& object, const Ref<GameObject>& parent);
    /// Puts a copy of each child of `scene` in place of the roots that do not survive loads.
    void ReplaceScene(const GameObject& scene);
    void KeepAcrossScenes(GameObject& object);
    void Doom(GameObject& object);
    void Doom(Component& component);
    void Pause(bool isNowPaused);
    void Quit();

    /// How many fixed steps fit into the time that has passed since the last.
    int TakeFixedSteps(float delta);
    void FixedUpdate();
    void Update();
    void LateUpdate();
    /// Ends the hooks and handles of what was destroyed.
    void Sweep();

private:
    friend class Component;
    friend class GameObject;

    static void MarkOnStage(GameObject& object);
    static void MarkDoomed(GameObject& object);
    static void EndHandles(GameObject& object);
    std::vector<Ref<Component>> ActiveComponents() const;
    void Schedule(Component& component);
    void StartNewComponents();
    void RunPhase(Component::Phase phase, const char* hookName, void (Component::*hook)());

    SiblingList roots;
    std::vector<Ptr<GameObject>> doomedObjects;
    std::vector<Ptr<Component>> doomedComponents;
    std::vector<Ref<Component>> starting;
    /// Only enabled components that override the hook stay listed, so hidden objects cost nothing. The lists
    /// share their components, so that whether one is due is read from it alone: a destroyed one stops
    /// running before its handles end, and leaves the lists at their next pass.
    std::vector<Ptr<Component>> phases[Component::kPhaseCount];
    float unsteppedTime = 0;
    bool isPaused = false;
};

/// A deep copy of an object that is not on the stage yet.
class SubtreeCopy final : public Remapper {
public:
    static Ptr<GameObject> Of(const GameObject& original);

private:
    Ptr<GameObject> CopyStructure(const GameObject& original);
    Object* CopyOf(const Lifeline& original) const override;

    std::unordered_map<std::uint64_t, Object*> copies;
    std::vector<std::pair<const Component*, Component*>> components;
};

}  // namespace vm
