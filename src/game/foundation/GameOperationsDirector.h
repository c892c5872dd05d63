#pragma once

#include <unordered_map>

#include "game/foundation/ObjectPool.h"

namespace vm {

class AudioMixerGroup;
class AudioSource;
class Button;
class Label;
class ParticleSystem;
class View;

/// A component that takes on a team's colour in a way of its own.
class ITeamColorable {
public:
    virtual ~ITeamColorable() = default;
    virtual void SetTeamColor(Color color) = 0;
};

/// A spawned object that has an ending to play, and returns to its pool by itself.
class ISelfDespawner {
public:
    virtual ~ISelfDespawner() = default;
    virtual void TriggerDespawn() = 0;
};

/// The spawn layer of whatever belongs to no room. Layers from 0 up are the rooms of a match.
constexpr int kGeneralLayer = -1;

/// The services that outlive every scene: the shell's popups, pooled spawning, delayed actions and asset
/// loads. It is the first thing that runs, and loads "Load". Delays are in scaled time.
class GameOperationsDirector : public PCGBehaviour {
public:
    using InstanceCallback = Callback<void(Ref<GameObject>)>;

    static inline Ref<GameOperationsDirector> inst;

    Ref<GameObject> SpawnedObjectRoot;
    std::vector<Ref<GameObject>> LayeredSpawnedObjectRoots;
    Ref<GameObject> Canvas;
    Ref<GameObject> ReconnectView;
    Ref<GameObject> NetworkWaitView;
    Ref<View> ErrorPopup;
    Ref<View> UpdateRequiredPopup;
    Ref<View> BannedPopup;
    Ref<View> MessagePopup;
    Ref<Label> ErrorText;
    Ref<Label> MessageText;
    Ref<Button> ErrorActionButton;
    std::vector<Asset<AudioMixerGroup>> AudioMixerGroups;
    /// Stays in its own scene instead of loading "Load".
    bool IsMapTest = false;

    // A spawn gives none without a template, for one that the spawn filter refuses, and for an unknown layer.
    // Pools are keyed by the template's name.
    Ref<GameObject> Spawn(const Template<GameObject>& original, Vec3 position, Quat rotation, int layer);
    /// At the origin of the parent, or of the layer's root when there is none.
    Ref<GameObject> Spawn(const Template<GameObject>& original, const Ref<GameObject>& parent, int layer);
    /// A one-shot effect, which returns to its pool when its particles and sounds have ended.
    Ref<GameObject> SpawnFlashFx(const Template<GameObject>& original, Vec3 position, Quat rotation,
                                 Color teamColor, int layer);
    Ref<GameObject> SpawnFlashFx(const Template<GameObject>& original, const Ref<GameObject>& target,
                                 Color teamColor, int layer);
    /// Sees to it that the template's pool holds at least that many instances.
    void PreallocateObjects(const Template<GameObject>& original, int amount);
    /// White leaves the object as it is.
    static void ApplyTeamColor(const Ref<GameObject>& object, Color color);

    /// Leaves alone what the director did not spawn.
    void Despawn(const Ref<GameObject>& instance);
    void Despawn(const Ref<GameObject>& instance, float delay);
    /// Once none of these systems is alive by itself, and none of these sources is playing.
    void Despawn(const Ref<GameObject>& instance, std::vector<Ref<ParticleSystem>> particleSystems,
                 std::vector<Ref<AudioSource>> audioSources);
    /// Stops emitting and looping, and despawns once what is left has ended.
    void DespawnAfterParticleSystem(const Ref<GameObject>& instance);
    /// Forgets every pool and destroys the active instances.
    static void ClearObjectPools();
    /// The same, and destroys all that is under the spawn roots.
    void ClearObjectPool();
    /// Shows the objects of one room's layer only.
    void SetLayer(int layer);

    /// Dropped when the calling object is gone by then. A zero delay means the next frame.
    void DelayedAction(const Ref<GameObject>& callingObject, float delay, Action action);
    /// Without a calling object it always runs.
    void DelaySingleFrame(Action action, const Ref<GameObject>& callingObject = {});
    /// DelayedAction for a component to run itself.
    static Routine routineDelayedAction(Ref<GameObject> callingObject, float delay, Action action);
    /// As soon as no backend command is pending: inside the call when none is.
    void RunActionAfterCommands(Action action);
    static Routine routineActionAfterCommands(Action action);

    /// Routes the sounds under the object through the director's mixer groups of the same names.
    void FixupAudioSource(const Ref<GameObject>& object) const;
    Asset<AudioMixerGroup> GetAudioMixerGroupForName(std::string_view name) const;

    /// Hands over the finished load, failed or not, on a later frame, unless the calling object is gone.
    template <class T>
    void LoadAssetAsyncThreadSafe(const Ref<GameObject>& callingObject, std::string address,
                                  Callback<void(Task<AssetHandle<T>>)> onLoaded) {
        Assets::LoadAsync<T>(std::move(address))
            .Then({this, [this, callingObject, onLoaded](const Task<AssetHandle<T>>& load) {
                       DelayedAction(callingObject, 0, Unowned([load, onLoaded] { onLoaded(load); }));
                   }});
    }
    template <class T>
    void LoadAssetAsyncThreadSafe(const Ref<GameObject>& callingObject, const AssetReference<T>& reference,
                                  std::type_identity_t<Callback<void(Task<AssetHandle<T>>)>> onLoaded) {
        LoadAssetAsyncThreadSafe<T>(callingObject, reference.RuntimeKey(), std::move(onLoaded));
    }

    // These hand over a new copy of the template, or log the failed load and hand over none.
    void InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject, const std::string& address,
                                    const Ref<GameObject>& parent, InstanceCallback onCreated);
    void InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject,
                                    const AssetReference<GameObject>& reference,
                                    const Ref<GameObject>& parent, InstanceCallback onCreated);
    void InstantiateAsyncThreadSafe(const Ref<GameObject>& callingObject, const std::string& address,
                                    Vec3 position, Quat rotation, const Ref<GameObject>& parent,
                                    InstanceCallback onCreated);

    // The shell's operations, for the buttons of the popups.
    void LaunchAppStore();
    void ReloadGame();

private:
    using Copier = Callback<Ref<GameObject>(const Template<GameObject>&)>;

    void OnCreate() override;
    void HandCanvasTo(GameOperationsDirector& first);

    Ref<GameObject> GetRootForLayer(int layer) const;
    void AttachAtOrigin(const Ref<GameObject>& instance, const Ref<GameObject>& parent, int layer) const;
    void ScheduleEndOfFlashFx(const Ref<GameObject>& effect, const std::string& templateName);
    Routine DespawnWhenEnded(Ref<GameObject> instance, std::vector<Ref<ParticleSystem>> particleSystems,
                             std::vector<Ref<AudioSource>> audioSources);
    void LoadAndCopy(const Ref<GameObject>& callingObject, const std::string& address, Copier copy,
                     InstanceCallback onCreated);

    DictionaryObjectPool objectPools;
    std::unordered_map<Ref<GameObject>, Ptr<ObjectPool>> objectToPoolMap;
};

}  // namespace vm
