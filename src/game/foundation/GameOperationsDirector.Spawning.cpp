/*
 * Takes instances from pools kept per template name, places them under a spawn root or a given
 * parent, and hands them back when they are done. Spawn records each instance's pool in
 * objectToPoolMap, and Despawn relies on that record. Flash effects add a timed end: after their
 * lifetime, emission and looping stop, and a routine waits for the remaining particles and sounds
 * before it despawns them.
 */
#include "game/foundation/GameOperationsDirector.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/presentation/SpawnFxTimeOverride.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

/// How much sooner than its particles' ages say an ending effect looks again, since they age by rounded
/// steps.
constexpr float kWakeEarly = 0.01f;

template <class T>
std::vector<Ref<T>> AllUnder(const Ref<GameObject>& object) {
    return object->GetComponentsInChildren<T>(Search::IncludeInactive);
}

void SetColliderEnabled(const Ref<GameObject>& object, bool isEnabled) {
    if (const auto collider = object->GetComponent<Collider>()) collider->SetEnabled(isEnabled);
}

/// None for an effect that has nothing to take its lifetime from.
std::optional<float> LifetimeOf(const Ref<GameObject>& effect) {
    // The longest time found wins: particle durations of 0.5 and 1.5 with an override of 2 give 2.
    // A found time of 0 stays distinct from none at all.
    std::optional<float> lifetime;
    const auto extendTo = [&](float seconds) { lifetime = std::max(lifetime.value_or(0), seconds); };
    for (const auto& particles : AllUnder<ParticleSystem>(effect)) extendTo(particles->Duration);
    for (const auto& timeOverride : AllUnder<SpawnFxTimeOverride>(effect))
        extendTo(timeOverride->DelaySeconds);
    return lifetime;
}

}  // namespace

// Gives null for a null template, for one that the performance filter rejects and for a layer
// without a root, so callers must check the result. Pools go by the template's name, so two
// templates need different names to get pools of their own.
Ref<GameObject> GameOperationsDirector::Spawn(const Template<GameObject>& original, Vec3 position,
                                              Quat rotation, int layer) {
    if (!original) return nullptr;
    if (PlayerManager::inst && !PlayerManager::inst->PerfAnalysis().FilterSpawn(original)) return nullptr;
    const Ref<GameObject> root = GetRootForLayer(layer);
    if (!root) {
        Log::Error("Cannot spawn {}: there is no spawn layer {}", original->Name(), layer);
        return nullptr;
    }

    Ptr<ObjectPool> pool = objectPools[original->Name()];
    if (!pool) pool = objectPools.AddObjectPool(original->Name(), original);
    const Ref<GameObject> instance = pool->Spawn(position, rotation);
    FixupAudioSource(instance);
    // The scale is reset while the instance hangs under no parent, and only then does it join the
    // root.
    instance->SetParent(nullptr);
    pool->ResetObjectScale(instance);
    instance->SetParent(root);
    // A reused instance may come back with its collider off, since DespawnAfterParticleSystem
    // disables it.
    SetColliderEnabled(instance, true);
    // Despawning leaves the entry in place, so for a reused instance this changes nothing.
    objectToPoolMap.emplace(instance, pool);
    return instance;
}

Ref<GameObject> GameOperationsDirector::Spawn(const Template<GameObject>& original,
                                              const Ref<GameObject>& parent, int layer) {
    const Ref<GameObject> instance = Spawn(original, Vec3(0), Quat(), layer);
    if (instance) AttachAtOrigin(instance, parent, layer);
    return instance;
}

Ref<GameObject> GameOperationsDirector::SpawnFlashFx(const Template<GameObject>& original, Vec3 position,
                                                     Quat rotation, Color teamColor, int layer) {
    if (!original) return nullptr;
    // An object that is already an instance is used where it stands, and position and rotation are
    // then ignored.
    const Ref<GameObject> effect =
        original->IsTemplate() ? Spawn(original, position, rotation, layer) : original;
    if (!effect) return nullptr;

    // Floating text gets neither a team colour nor a scheduled end here.
    if (const auto floatingText = effect->GetComponent<TextFloatFx>()) {
        floatingText->Initialize();
    } else {
        ApplyTeamColor(effect, teamColor);
        ScheduleEndOfFlashFx(effect, original->Name());
    }
    return effect;
}

Ref<GameObject> GameOperationsDirector::SpawnFlashFx(const Template<GameObject>& original,
                                                     const Ref<GameObject>& target, Color teamColor,
                                                     int layer) {
    const Vec3 position = target ? target->Position() : Vec3(0);
    const Ref<GameObject> effect = SpawnFlashFx(original, position, Quat(), teamColor, layer);
    if (!effect) return nullptr;
    // The end of the effect is already scheduled by now; only its place changes. The scale is set
    // after the parent, because it is relative to it.
    AttachAtOrigin(effect, target, layer);
    effect->SetLocalScale(Vec3(1));
    return effect;
}

void GameOperationsDirector::ScheduleEndOfFlashFx(const Ref<GameObject>& effect,
                                                  const std::string& templateName) {
    const std::optional<float> lifetime = LifetimeOf(effect);
    // Without a lifetime nothing is scheduled, and the effect stays until something else despawns
    // it. A lifetime of 0 is scheduled, but logged as an error too.
    if (lifetime)
        DelayedAction(GetObject(), *lifetime, {this, [this, effect] { DespawnAfterParticleSystem(effect); }});
    if (lifetime.value_or(0) == 0) {
        Log::Error("The effect {} needs a particle system or a SpawnFxTimeOverride to give it a lifetime",
                   templateName);
    }
}

void GameOperationsDirector::PreallocateObjects(const Template<GameObject>& original, int amount) {
    if (!original) return;
    if (const Ptr<ObjectPool> pool = objectPools[original->Name()]) {
        // Only the shortfall is requested: for an amount of 10 with 4 in the pool, 6 more.
        pool->Allocate(amount - pool->CountAll());
    } else {
        objectPools.AddObjectPool(original->Name(), original, SpawnedObjectRoot, amount);
    }
}

// A negative layer means the shared root. With three layered roots, 0 to 2 pick one of them and 3
// gives null, which Spawn reports.
Ref<GameObject> GameOperationsDirector::GetRootForLayer(int layer) const {
    if (layer < 0) return SpawnedObjectRoot;
    return layer < std::ssize(LayeredSpawnedObjectRoots) ? LayeredSpawnedObjectRoots[layer] : nullptr;
}

void GameOperationsDirector::AttachAtOrigin(const Ref<GameObject>& instance, const Ref<GameObject>& parent,
                                            int layer) const {
    // The parent comes first, since the local position and rotation set next are measured from it.
    // Without a parent the instance goes under its layer's root.
    instance->SetParent(parent ? parent : GetRootForLayer(layer));
    instance->SetLocalPosition(Vec3(0));
    instance->SetLocalRotation(Quat());
}

void GameOperationsDirector::ApplyTeamColor(const Ref<GameObject>& object, Color color) {
    // White stands for no team colour and leaves the object's colours as they are.
    if (!object || color == kWhite) return;
    for (const Ref<Renderable>& renderer : AllUnder<Renderable>(object)) {
        renderer->SetColor("_Color_team", color);
        if (renderer.As<ParticleSystem>() || renderer.As<TrailRenderer>())
            renderer->SetColor("_TintColor", color);
    }
    for (const auto& colorable : AllUnder<ITeamColorable>(object)) colorable->SetTeamColor(color);
}

void GameOperationsDirector::Despawn(const Ref<GameObject>& instance) {
    // An object that did not come from Spawn, or whose pool has been cleared since, is ignored.
    const auto known = objectToPoolMap.find(instance);
    if (known == objectToPoolMap.end()) return;
    const Ptr<ObjectPool> pool = known->second;
    pool->Despawn(instance);
}

void GameOperationsDirector::Despawn(const Ref<GameObject>& instance, float delay) {
    // The pool is looked up when the delay ends, not now, so clearing the pools meanwhile turns
    // this into a no-op.
    DelayedAction(GetObject(), delay, {this, [this, instance] { Despawn(instance); }});
}

void GameOperationsDirector::Despawn(const Ref<GameObject>& instance,
                                     std::vector<Ref<ParticleSystem>> particleSystems,
                                     std::vector<Ref<AudioSource>> audioSources) {
    StartRoutine(DespawnWhenEnded(instance, std::move(particleSystems), std::move(audioSources)));
}

void GameOperationsDirector::DespawnAfterParticleSystem(const Ref<GameObject>& instance) {
    if (!instance) return;
    auto particleSystems = instance->GetComponentsInChildren<ParticleSystem>();
    auto audioSources = instance->GetComponentsInChildren<AudioSource>();
    // A looping sound would keep DespawnWhenEnded waiting without end, so loops go off before the
    // wait starts. The collider goes off as well, so the fading effect no longer takes part in
    // collisions.
    for (const Ref<AudioSource>& source : audioSources) source->SetLoop(false);
    for (const Ref<ParticleSystem>& particles : particleSystems) particles->Stop();
    SetColliderEnabled(instance, false);
    Despawn(instance, std::move(particleSystems), std::move(audioSources));
}

// The parameters are taken by value because the routine runs on after its caller has returned.
Routine GameOperationsDirector::DespawnWhenEnded(Ref<GameObject> instance,
                                                 std::vector<Ref<ParticleSystem>> particleSystems,
                                                 std::vector<Ref<AudioSource>> audioSources) {
    // The list holds the systems below the others as well, so each answers for itself alone.
    const auto isAlive = [](const Ref<ParticleSystem>& particles) {
        return particles && particles->IsAliveItself();
    };
    const auto isPlaying = [](const Ref<AudioSource>& source) { return source && source->IsPlaying(); };
    // Particles that are no longer emitted only age, so nothing can end before the last of them: the effect
    // sleeps until just before that, and from there looks each frame.
    while (std::ranges::any_of(audioSources, isPlaying) || std::ranges::any_of(particleSystems, isAlive)) {
        float left = 0;
        for (const Ref<ParticleSystem>& particles : particleSystems) {
            if (particles) left = std::max(left, particles->SecondsLeftItself());
        }
        // With 0.5 and 2 seconds left it sleeps 1.99. When only a sound is left, the wait is 0 and
        // the loop looks again each frame.
        co_await Seconds(std::max(left - kWakeEarly, 0.f));
    }
    Despawn(instance);
}

// Both go together: an entry left in the map would lead Despawn to a removed pool.
void GameOperationsDirector::ClearObjectPools() {
    inst->objectPools.RemoveAllObjectPools();
    inst->objectToPoolMap.clear();
}

void GameOperationsDirector::ClearObjectPool() {
    ClearObjectPools();
    // This reaches what hangs under the spawn roots; an instance attached to another parent is not
    // among these children.
    SpawnedObjectRoot->DestroyChildren();
    for (const Ref<GameObject>& root : LayeredSpawnedObjectRoots) root->DestroyChildren();
}

// Shows one layered root and hides the others. An index outside the list, such as -1, hides them
// all; SpawnedObjectRoot is not touched.
void GameOperationsDirector::SetLayer(int layer) {
    for (int index = 0; index < std::ssize(LayeredSpawnedObjectRoots); ++index) {
        LayeredSpawnedObjectRoots[index]->SetActive(index == layer);
    }
}

void GameOperationsDirector::FixupAudioSource(const Ref<GameObject>& object) const {
    for (const Ref<AudioSource>& source : AllUnder<AudioSource>(object)) {
        // A reference, so the assignment below changes the source itself. The group is swapped for
        // the director's own of the same name, or cleared when the director lists none.
        Asset<AudioMixerGroup>& group = source->OutputAudioMixerGroup;
        if (group) group = GetAudioMixerGroupForName(group->Name());
    }
}

Asset<AudioMixerGroup> GameOperationsDirector::GetAudioMixerGroupForName(std::string_view name) const {
    for (const Asset<AudioMixerGroup>& group : AudioMixerGroups) {
        if (group->Name() == name) return group;
    }
    return nullptr;
}

}  // namespace vm
