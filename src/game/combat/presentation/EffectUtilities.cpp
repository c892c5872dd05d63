/*
 * Gives effect objects a timed end, sounds out particle deaths and lets hazards break props. A
 * DestructionHandler's trigger puts a Destroyer on a prop that has a DestructionConfig and copies
 * the hazard's flags into it. The Destroyer then acts on those flags frame by frame, checking them
 * against the config, until it removes the prop or itself.
 */
#include "game/combat/presentation/EffectUtilities.h"

#include "core/Schedule.h"
#include "core/Time.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {
namespace {

constexpr float kBumpSeconds = 1;

void Flash(const Template<GameObject>& effect, const Ref<GameObject>& place, Quat rotation = {}) {
    GameOperationsDirector::inst->SpawnFlashFx(effect, place->Position(), rotation, kWhite, kGeneralLayer);
}

}  // namespace

VM_DESCRIBE(TempObject, Component) {
    VM_FIELDS(lifetime, startFX, endFX);
}

void TempObject::OnStart() {
    Flash(startFX, GetObject(), GetObject()->Rotation());
    Timers::After(lifetime, {this, &TempObject::End});
}

void TempObject::End() {
    Flash(endFX, GetObject(), GetObject()->Rotation());
    Destroy(GetObject());
}

VM_DESCRIBE(AudioSubEmitter, Component) {
    VM_FIELDS(OnDeathSounds);
}

void AudioSubEmitter::OnEnable() {
    watchedParticle = GetComponent<ParticleSystem>();
    // Starting from 0 keeps the first Update after enabling from reading as a loss.
    numberOfParticles = 0;
}

void AudioSubEmitter::Update() {
    if (!watchedParticle) return;
    const int count = watchedParticle->ParticleCount();
    // The exchange stores the new count and yields the old one: 10 then 7 plays a sound, 7 then 9
    // does not. Deaths matched by as many births in the same frame go unnoticed.
    if (count >= std::exchange(numberOfParticles, count)) return;
    for (const Ref<AudioSource>& sound : OnDeathSounds) {
        if (sound && !sound->IsPlaying()) return sound->Play();
    }
}

VM_DESCRIBE(DestructionConfig, PCGBehaviour) {
    VM_FIELDS(isFlammable, burnTime, isFreezable, bumpable, bumpFX, destroyFX, burnedTemplate,
              destroyedTemplate);
}

VM_DESCRIBE(DestructionHandler, PCGBehaviour) {
    VM_FIELDS(burn, freeze, explode, bump);
}

void DestructionHandler::OnTriggerEnter(const Ref<Collider>& other) {
    const Ref<DestructionConfig> prop = other->GetComponent<DestructionConfig>();
    if (!prop) return;
    // Exploding needs no consent from the prop; the other three need the matching flag in its
    // config.
    const bool isAffected =
        explode || (burn && prop->isFlammable) || (freeze && prop->isFreezable) || (bump && prop->bumpable);
    if (!isAffected) return;

    // A prop that still has a Destroyer keeps it, and the newest hazard's flags replace the old
    // ones.
    const Ref<Destroyer> destroyer = prop->GetObject()->GetOrAddComponent<Destroyer>();
    destroyer->burn = burn;
    destroyer->freeze = freeze;
    destroyer->explode = explode;
    destroyer->bumped = bump;
}

VM_DESCRIBE(Destroyer, PCGBehaviour) {}

void Destroyer::OnCreate() {
    dConfig = GetComponent<DestructionConfig>();
}

void Destroyer::Update() {
    if (explode) {
        LeaveRemains(dConfig->destroyedTemplate);
        return Explode();
    }
    if (burn && dConfig->isFlammable) Ignite();
    const bool isFrozen = freeze && dConfig->isFreezable;
    if (bumped && dConfig->bumpable) AdvanceBump();
    // A burning prop keeps its burn flag, so the Destroyer stays until the timer set in Ignite
    // calls Explode.
    if (isFrozen || !(bumped || freeze || burn)) Destroy(Ref<Component>(this));
}

void Destroyer::LeaveRemains(const Template<GameObject>& remains) const {
    GameOperationsDirector::inst->Spawn(remains, GetObject()->Position(), GetObject()->Rotation(),
                                        kGeneralLayer);
}

void Destroyer::Ignite() {
    // Update calls this in each frame while burn holds, so the flag keeps the remains and the
    // timer to one.
    if (std::exchange(isBurning, true)) return;
    LeaveRemains(dConfig->burnedTemplate);
    Timers::After(dConfig->burnTime, {this, &Destroyer::Explode});
}

void Destroyer::AdvanceBump() {
    // An empty cooldown marks the first frame of a bump, the one that shows the effect. It then
    // runs down from 1, and being bumped again meanwhile shows nothing new.
    if (!bumpCooldown) Flash(dConfig->bumpFX, GetObject());
    bumpCooldown = bumpCooldown.value_or(kBumpSeconds) - Time::UnscaledDelta();
    if (*bumpCooldown > 0) return;
    bumpCooldown.reset();
    bumped = false;
}

void Destroyer::Explode() {
    Flash(dConfig->destroyFX, GetObject());
    Destroy(GetObject());
}

}  // namespace vm
