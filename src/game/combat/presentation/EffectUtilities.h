// Small components for the templates of effects and of breakable props.
#pragma once

#include "engine/physics/Collider.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AudioSource;
class ParticleSystem;

/// Destroys its object after so many seconds, with an effect at either end of its life.
class TempObject : public Component {
public:
    float lifetime = 1;
    Template<GameObject> startFX;
    Template<GameObject> endFX;

private:
    void OnStart() override;
    void End();
};

/// Plays a sound in each frame in which the particle system beside it loses particles.
class AudioSubEmitter : public Component {
public:
    /// The first that is silent is taken.
    std::vector<Ref<AudioSource>> OnDeathSounds;

private:
    void OnEnable() override;
    void Update() override;

    Ref<ParticleSystem> watchedParticle;
    int numberOfParticles = 0;
};

/// What hazards can do to a prop.
class DestructionConfig : public PCGBehaviour {
public:
    bool isFlammable = false;
    /// Seconds from catching fire to exploding.
    float burnTime = 0;
    bool isFreezable = false;
    bool bumpable = false;
    Template<GameObject> bumpFX;
    Template<GameObject> destroyFX;
    // What is left of it.
    Template<GameObject> burnedTemplate;
    Template<GameObject> destroyedTemplate;
};

/// A hazard: what it does to the props that enter its trigger.
class DestructionHandler : public PCGBehaviour, public TriggerListener {
public:
    bool burn = false;
    bool freeze = false;
    bool explode = false;
    bool bump = false;

private:
    void OnTriggerEnter(const Ref<Collider>& other) override;
};

/// Added to a prop by a hazard. It carries out what the hazard does, and leaves when nothing is left to do.
class Destroyer : public PCGBehaviour {
public:
    bool burn = false;
    bool freeze = false;
    bool explode = false;
    bool bumped = false;

    void Explode();

private:
    void OnCreate() override;
    void Update() override;

    void LeaveRemains(const Template<GameObject>& remains) const;
    void Ignite();
    void AdvanceBump();

    Ref<DestructionConfig> dConfig;
    bool isBurning = false;
    /// Unscaled seconds until it can be bumped again; none between bumps.
    std::optional<float> bumpCooldown;
};

}  // namespace vm
