#pragma once

#include "core/Random.h"
#include "engine/render/Renderable.h"
#include "engine/render/Shape.h"

namespace vm {

class Sprite;

/// A number picked by chance. Authored as one number or as [min, max].
struct FloatRange {
    float Min = 0;
    float Max = Min;

    float Pick(Random& random) const { return random.Range(Min, Max); }
    void Read(const Value& authored, Reader& reader);
};

/// Where particles start and which way they fly: outwards from a sphere, its upper half or the rim of a level
/// circle; upwards in a cone or from inside a box.
enum class EmitterShape { Sphere, Hemisphere, Circle, Cone, Box };

/// Emits and draws particles on the game's clock. It has chance of its own, so effects never disturb the
/// game's. Play, Stop, Clear and IsAlive take in the active systems below it. Disabling it stops and clears
/// it.
class ParticleSystem : public Renderable {
    /// Everything about a particle follows from how it began and how old it is, so only drawing moves it.
    struct Particle {
        Vec3 Origin;
        Vec3 Velocity;
        float Age;
        float Lifetime;
        float Size;
        float Angle;
        float Spin;
        Color Tint;
    };

    // First, next to the renderer's own fields and so among the lines that drawing asks for ahead: updating
    // and drawing read where its particles lie and whether it emits before anything else of it.
    std::vector<Particle> particles;
    bool isEmitting = false;

public:
    /// How many seconds it emits for, or the length of one loop.
    float Duration = 1;
    bool Looping = false;
    bool PlayOnEnable = true;
    float Delay = 0;
    /// How many come at the start of each loop, every second, and for every unit that it moves.
    int Burst = 0;
    float Rate = 0;
    float RateOverDistance = 0;
    /// Further bursts, as [time, count].
    std::vector<Vec2> Bursts;
    int MaxParticles = 200;

    EmitterShape Emitter = EmitterShape::Sphere;
    float Radius = 0;
    /// Between a cone's axis and its side, in degrees.
    float Angle = 25;
    Vec3 BoxSize{1};
    /// Particles stay where they were emitted; otherwise they move with the object.
    bool WorldSpace = true;

    FloatRange Lifetime{0.5f};
    FloatRange Speed{1};
    /// Added to every particle's own.
    Vec3 Velocity{0};
    /// Downwards, in units a second squared.
    float Gravity = 0;
    /// How fast speed is lost: after 1 / Drag seconds about a third is left.
    float Drag = 0;
    /// Degrees a second. Particles that spin start at any angle.
    FloatRange Spin;

    vm::Shape Shape = Shape::Glow;
    /// Drawn in place of the shape.
    Asset<vm::Sprite> Sprite;
    /// Flat shapes face the camera; otherwise they lie level.
    bool Billboard = true;
    /// Lengthens a flat particle along its path by the way it goes in this many seconds.
    float Stretch = 0;
    FloatRange Size{0.3f};
    /// Multiplies the size, over a life from 0 to 1.
    AnimationCurve SizeOverLife;
    Gradient Colors{{kWhite, kWhite, kWhite.WithAlpha(0)}};
    /// Each particle is multiplied by one of these.
    std::vector<Color> StartColors;

    /// Starts from the beginning, unless it is looping already.
    void Play();
    /// Ends emission; the particles live out their time.
    void Stop();
    void Clear();
    /// Emitting, or with particles left. (This is not Object's question of whether it was destroyed.)
    bool IsAlive() const;
    /// The same question of this system alone, leaving out those below it.
    bool IsAliveItself() const { return isEmitting || !particles.empty(); }
    /// Of this system alone, once it emits no more: the game seconds that its last particle has to live. 0
    /// while it emits, since it may go on.
    float SecondsLeftItself() const;
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    /// Seconds into the current loop. It stays at Duration once a single run is over.
    float PlaybackTime() const { return std::max(time, 0.f); }

    void Submit(WorldQueue& queue) const override;

private:
    struct Pose;

    void OnRead() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Begin();
    void RunEmission(float seconds);
    int CountBurstsBetween(float from, float to) const;
    void EmitAlongPath(float seconds);
    void Emit(Vec3 worldOffset);
    Pose PoseOf(const Particle& particle) const;
    void SubmitPose(const Pose& pose, WorldQueue& queue) const;

    Random random{0};
    /// Negative during the delay.
    float time = 0;
    /// The fraction of a particle that the rates have yet to emit.
    float owed = 0;
    std::optional<Vec3> lastPosition;
};

}  // namespace vm
