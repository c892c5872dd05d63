// One scene is active at a time. Scene "Main" is the content file scenes/Main, whose children are its roots.
#pragma once

#include "core/Signal.h"
#include "engine/scene/Component.h"

namespace vm {

/// A scene load under way.
struct SceneLoad {
    std::string Name;
    /// From 0 to 1.
    float Progress = 0;
    bool IsDone = false;
    /// Comes after the active-scene notice. Whoever asked may have died with the old scene: add it Unowned.
    Signal<> Completed;
};

namespace Scenes {

/// Replaces the active scene on a later frame; loads happen in the order asked for. Throws for an unknown
/// name.
Ptr<SceneLoad> LoadAsync(const std::string& name);
/// Empty before the first load. The new scene's creation hooks already see its name.
const std::string& ActiveName();
/// The old and the new name, after the new scene's creation hooks; also when a scene replaces itself.
Signal<std::string, std::string>& ActiveSceneChanged();

/// Those of the active scene and those that survive loads.
std::vector<Ref<GameObject>> Roots();
/// The first object of that name or path ("A/B" is a B somewhere under an A).
Ref<GameObject> Find(std::string_view path, Search search = Search::ActiveOnly);

template <class T>
std::vector<Ref<T>> FindComponents(Search search = Search::ActiveOnly) {
    std::vector<Ref<T>> found;
    for (const Ref<GameObject>& root : Roots()) {
        if (search == Search::ActiveOnly && !root->IsActiveSelf()) continue;
        for (Ref<T>& each : root->GetComponentsInChildren<T>(search)) found.push_back(std::move(each));
    }
    return found;
}

template <class T>
Ref<T> FindComponent(Search search = Search::ActiveOnly) {
    const std::vector<Ref<T>> found = FindComponents<T>(search);
    return found.empty() ? Ref<T>() : found.front();
}

/// Tells the components on active objects. Saying the same twice does nothing.
void NotifyPause(bool isPaused);
/// Runs the quit hooks, then destroys every object in good order.
void NotifyQuit();

}  // namespace Scenes
}  // namespace vm
