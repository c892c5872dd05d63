// The life of a component:
//   OnCreate    once, when its object is first active (enabled or not)
//   OnEnable    whenever it becomes enabled on an active object; all that activate together are created first
//   OnStart     once, before its first update
//   FixedUpdate, Update, LateUpdate   while enabled
//   OnDisable, OnDestroy              the latter only if it was created
// A hook that throws is logged and the frame goes on. Methods may be called on a component that was never
// active.
#pragma once

#include "core/Routine.h"
#include "engine/scene/GameObject.h"

namespace vm {

/// A behaviour attached to a scene object. Content may author `enabled: false` on any.
class Component : public Object {
public:
    /// The object that it sits on.
    const Ref<GameObject>& GetObject() const { return object; }
    const std::string& Name() const { return object->Name(); }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool isEnabled);
    /// Between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return isRunning; }

    /// Runs the first stretch at once. The routine ends when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    template <class T>
    Ref<T> GetComponent() const {
        return object->GetComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return object->GetComponentInChildren<T>(search);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return object->GetComponentsInChildren<T>(search);
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        return object->GetComponentInParent<T>();
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The application was minimised, or came back. Pauses and resumes come in pairs.
    virtual void OnApplicationPause(bool isPaused) {}
    virtual void OnApplicationQuit() {}
    /// A direct child was added, removed, moved among its siblings, or switched on or off. Only while
    /// enabled.
    virtual void OnChildrenChanged() {}
    /// Its object, or one above it, got another parent. Only while enabled.
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Stage;
    template <class>
    friend struct detail::Description;

    enum Phase { kFixedUpdate, kUpdate, kLateUpdate, kPhaseCount };

    // A component that does not override one of these is dropped from that phase at its first call.
    virtual void FixedUpdate() { skipsPhase[kFixedUpdate] = true; }
    virtual void Update() { skipsPhase[kUpdate] = true; }
    virtual void LateUpdate() { skipsPhase[kLateUpdate] = true; }

    void RunHook(const char* hookName, void (Component::*hook)());
    void CreateIfDue();
    void EnableIfDue();
    void DisableIfDue();
    void RunDestroyHooks();
    void DropEndedRoutinesIfMany();

    /// Whether the stage runs its updates. Only this component's own flags, so that the stage need not read
    /// its object.
    bool IsDue() const { return isRunning && isStarted && !isOnDoomedObject; }

    // First, beside the pointer to the virtual table: every drawing reads the object, and the stage the
    // flags, of every component in every frame.
    Ref<GameObject> object;
    bool enabled = true;
    bool isCreated = false;
    bool isRunning = false;
    bool isStarted = false;
    bool isDoomed = false;
    /// Its object is destroyed at the end of the frame.
    bool isOnDoomedObject = false;
    /// True of a RectTransform only, which its object keeps at hand for the UI's walks.
    bool isRectangle = false;
    bool skipsPhase[kPhaseCount] = {};
    bool isInPhase[kPhaseCount] = {};
    /// How many routines were listed after ended ones were last dropped. Here it fills the flags' padding.
    std::uint32_t routinesAfterSweep = 0;
    std::vector<RoutineHandle> routines;
};

/// Removes one component at the end of the frame.
void Destroy(const Ref<Component>& component);

/// Copies the object that `original` sits on, and gives the copy's component of the same place.
template <std::derived_from<Component> T, class... Placement>
Ref<T> Instantiate(const Ref<T>& original, const Placement&... placement) {
    const Ref<GameObject> copy = Instantiate(original->GetObject(), placement...);
    return copy->template GetComponent<T>();
}

}  // namespace vm
