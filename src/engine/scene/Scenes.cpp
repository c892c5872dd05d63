/*
 * Queues scene loads by name, swaps each loaded scene into the stage and searches the objects that
 * stand there. LoadAsync refuses an unknown name at once, then chains a Load onto the previous one
 * through the shared lastLoad task. Load spreads its work over frames and ends in Activate, which
 * has the stage replace its roots before the notices go out. The lookups keep no list of their own
 * and read the stage's current roots.
 */
#include "engine/scene/Scenes.h"

#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Stage.h"

namespace vm {
namespace {

/// Building the scene's template is this share of a load; bringing a copy to life is the rest.
constexpr float kBuiltProgress = 0.9f;

struct SceneState {
    std::string activeName;
    Signal<std::string, std::string> activeSceneChanged;
    Task<> lastLoad = Task<>::FromResult();
};

ProcessState<SceneState> state;

std::string AddressOf(const std::string& sceneName) {
    return "scenes/" + sceneName;
}

void Activate(const GameObject& scene, SceneLoad& load) {
    const std::string previous = std::exchange(state->activeName, load.Name);
    Stage::Current().ReplaceScene(scene);
    load.Progress = 1;
    load.IsDone = true;
    Log::Guard("A scene notice failed", [&] { state->activeSceneChanged.Invoke(previous, load.Name); });
    // Completed is emptied before its callbacks run, so the finished load no longer holds on to
    // them.
    Log::Guard("A scene's loaded callback failed", [&] { std::exchange(load.Completed, {}).Invoke(); });
}

Task<> Load(Ptr<SceneLoad> load, Task<> earlierLoad) {
    co_await earlierLoad;
    co_await NextFrame();
    const Ref<GameObject> scene = Assets::Find<GameObject>(AddressOf(load->Name));
    load->Progress = kBuiltProgress;
    co_await NextFrame();
    Log::Guard("The scene " + load->Name + " failed to load", [&] { Activate(*scene, *load); });
}

}  // namespace

Ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) {
    if (!Assets::Contains(AddressOf(name))) throw Error("There is no scene \"{}\"", name);
    Ptr<SceneLoad> load = New<SceneLoad>();
    load->Name = name;
    // The old lastLoad is passed in before the new task overwrites it, so three requests in one
    // frame form a chain of three.
    state->lastLoad = Load(load, state->lastLoad);
    return load;
}

const std::string& Scenes::ActiveName() {
    return state->activeName;
}

Signal<std::string, std::string>& Scenes::ActiveSceneChanged() {
    return state->activeSceneChanged;
}

std::vector<Ref<GameObject>> Scenes::Roots() {
    const auto& roots = Stage::Current().Roots();
    return {roots.begin(), roots.end()};
}

namespace {

// Depth first. The path is a copy, so an object that matches shortens it only for its own
// descendants, not for its siblings. For "A/B" in X > A > C > B, X and C pass on what they got, A
// cuts it to "B", and B is returned.
Ref<GameObject> FindFrom(const Ptr<GameObject>& object, std::string_view path, Search search) {
    if (search == Search::ActiveOnly && !object->IsActiveSelf()) return {};
    const std::size_t slash = path.find('/');
    if (object->Name() == path.substr(0, slash)) {
        if (slash == std::string_view::npos) return object;
        path.remove_prefix(slash + 1);
    }
    for (const Ptr<GameObject>& child : object->ChildList()) {
        if (Ref<GameObject> found = FindFrom(child, path, search)) return found;
    }
    return {};
}

}  // namespace

Ref<GameObject> Scenes::Find(std::string_view path, Search search) {
    for (const Ptr<GameObject>& root : Stage::Current().Roots()) {
        if (Ref<GameObject> found = FindFrom(root, path, search)) return found;
    }
    return {};
}

void Scenes::NotifyPause(bool isPaused) {
    Stage::Current().Pause(isPaused);
}

void Scenes::NotifyQuit() {
    Stage::Current().Quit();
}

}  // namespace vm
