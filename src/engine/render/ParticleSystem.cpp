/*
 * Runs particle effects in two halves. LateUpdate ages the particles, drops those whose time is up
 * and then emits new ones, which so lose none of their life to the frame they appear in. Submit
 * works out where each particle is from its start and its age and hands it to the queue, changing
 * nothing. A run starts through Begin, which sets the chance, the clock and the distance travelled
 * afresh.
 */
#include "engine/render/ParticleSystem.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldQueue.h"

namespace vm {
namespace {

/// Where in an emitter a particle starts, and which way it flies.
struct Launch {
    Vec3 Position;
    Vec3 Direction;
};

/// Seeds every run of every system.
struct Seeds : Random {
    Seeds() : Random(1) {}
};

// Each run takes its seed from here, so the same order of starts gives the same runs.
ProcessState<Seeds> seeds;

Vec3 LevelDirection(Random& random) {
    const float angle = random.Range(0.f, 2 * kPi);
    return {std::sin(angle), 0, std::cos(angle)};
}

/// Evenly spread over the directions whose y is at least `lowest`.
Vec3 DirectionAbove(float lowest, Random& random) {
    // On a unit sphere, bands of equal height have equal area, so an evenly drawn height spreads
    // evenly. The max catches rounding that would put a negative number under the root.
    const float height = random.Range(lowest, 1.f);
    return LevelDirection(random) * std::sqrt(std::max(1 - height * height, 0.f)) + kUp * height;
}

Launch PickLaunch(const ParticleSystem& system, Random& random) {
    const auto outwards = [&](Vec3 direction) { return Launch{direction * system.Radius, direction}; };
    switch (system.Emitter) {
        case EmitterShape::Sphere: return outwards(DirectionAbove(-1, random));
        case EmitterShape::Hemisphere: return outwards(DirectionAbove(0, random));
        case EmitterShape::Circle: return outwards(LevelDirection(random));
        case EmitterShape::Cone: {
            const Vec2 base = random.InsideUnitCircle() * system.Radius;
            // For an Angle of 25 the lowest y is cos 25, about 0.91. The direction does not depend
            // on where in the base the particle starts.
            return {{base.x, 0, base.y}, DirectionAbove(std::cos(glm::radians(system.Angle)), random)};
        }
        case EmitterShape::Box: break;
    }
    return {(Vec3{random.Unit(), random.Unit(), random.Unit()} - 0.5f) * system.BoxSize, kUp};
}

FlatPlacement PlaceLevel(Vec3 center, Vec2 size, float angle) {
    const Vec3 ahead(std::sin(angle), 0, std::cos(angle));
    return {center, glm::cross(kUp, ahead) * (size.x / 2), ahead * (size.y / 2)};
}

/// Lengthens a placement to reach back along a way, as far as that lies in its plane.
FlatPlacement Stretched(const FlatPlacement& placement, Vec3 way) {
    const Vec3 normal = Normalized(glm::cross(placement.Right, placement.Up));
    const Vec3 streak = way - normal * glm::dot(way, normal);
    const Vec3 along = Normalized(streak);
    // At rest, or moving straight along the normal, there is no direction to stretch in.
    if (along == Vec3(0)) return placement;
    // Half the streak moves the centre and half adds to the length, so the front end stays put: a
    // half length of 0.15 and a streak of 1 reach from 1.15 behind the old centre to 0.15 ahead.
    return {placement.Center - streak / 2.f, glm::cross(along, normal) * glm::length(placement.Right),
            along * glm::length(placement.Up) + streak / 2.f};
}

Mat4 PlaceTumbling(Vec3 center, float size, float angle) {
    // Of length 1, as angleAxis requires: 0.36 + 0.4096 + 0.2304 = 1.
    constexpr Vec3 kAxis{0.6f, 0.64f, 0.48f};
    Mat4 placement = glm::mat4_cast(glm::angleAxis(angle, kAxis)) * size;
    // Multiplying by the size also scaled the last element, so the whole column is set and its w
    // is 1 again.
    placement[3] = Vec4(center, 1);
    return placement;
}

}  // namespace

void FloatRange::Read(const Value& authored, Reader& reader) {
    Vec2 range;
    Authored::Read(range, authored, reader);
    *this = {range.x, range.y};
}

VM_ENUM(EmitterShape, Sphere, Hemisphere, Circle, Cone, Box);

VM_DESCRIBE(ParticleSystem, Renderable) {
    VM_FIELDS(Duration, Looping, PlayOnEnable, Delay, Burst, Rate, RateOverDistance, Bursts, MaxParticles);
    VM_FIELDS(Emitter, Radius, Angle, BoxSize, WorldSpace, Lifetime, Speed, Velocity, Gravity, Drag, Spin);
    VM_FIELDS(Shape, Sprite, Billboard, Stretch, Size, SizeOverLife, Colors, StartColors);
    VM_ACTIONS(Play, Stop, Clear);
}

/// A particle as it is now, in the space that it was emitted in.
struct ParticleSystem::Pose {
    Vec3 Position;
    Vec3 Velocity;
    float Size;
    float Angle;
    Color Tint;
};

void ParticleSystem::OnRead() {
    if (Looping && Duration <= 0) throw Error("expected a Duration above 0 for a looping system");
}

void ParticleSystem::OnEnable() {
    Renderable::OnEnable();
    if (PlayOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Renderable::OnDisable();
    isEmitting = false;
    particles.clear();
}

void ParticleSystem::Play() {
    // Begin and not Play, which would walk down the tree again from each system.
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) system->Begin();
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->isEmitting = false;
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>())
        system->particles.clear();
}

bool ParticleSystem::IsAlive() const {
    return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(),
                               [](const Ref<ParticleSystem>& system) { return system->IsAliveItself(); });
}

float ParticleSystem::SecondsLeftItself() const {
    if (isEmitting) return 0;
    float left = 0;
    for (const Particle& particle : particles) left = std::max(left, particle.Lifetime - particle.Age);
    return left;
}

// Nothing is emitted before the frame's end: whoever spawns an effect may yet move it.
void ParticleSystem::Begin() {
    // A loop that is running goes on undisturbed, while a single run starts over. Particles
    // already out stay in both cases.
    if (!IsActiveAndEnabled() || (isEmitting && Looping)) return;
    random = Random(seeds->Next());
    isEmitting = true;
    time = -Delay;
    owed = 0;
    // Otherwise the way from where the last run ended would count as distance travelled.
    lastPosition.reset();
}

void ParticleSystem::LateUpdate() {
    const float seconds = Time::Delta();
    if (seconds <= 0) return;
    for (Particle& particle : particles) particle.Age += seconds;
    std::erase_if(particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    if (isEmitting) RunEmission(seconds);
}

void ParticleSystem::RunEmission(float seconds) {
    const float before = time;
    time += seconds;
    // Leaving here during the delay also keeps lastPosition unset, so movement in the delay emits
    // nothing.
    if (time <= 0) return;

    int burstCount = CountBurstsBetween(before, time);
    // Only the part of the frame inside the run counts. With a Duration of 1, a step from 0.95 to
    // 1.05 emits for 0.05 seconds in a single run and for 0.1 in a loop.
    const float emittingSeconds = (Looping ? time : std::min(time, Duration)) - std::max(before, 0.f);
    if (time >= Duration && Looping && Duration > 0) {
        // A time of 1.05 becomes 0.05, and the new loop's bursts up to there are added. If it
        // lands on exactly 0 none are, and the next frame, starting from 0, takes them.
        time = std::fmod(time, Duration);
        burstCount += CountBurstsBetween(0, time);
    } else if (time >= Duration) {
        time = Duration;
        isEmitting = false;
    }
    for (int index = 0; index < burstCount; ++index) Emit(Vec3(0));
    EmitAlongPath(emittingSeconds);
}

int ParticleSystem::CountBurstsBetween(float from, float to) const {
    int count = from <= 0 && to > 0 ? Burst : 0;
    for (const Vec2& burst : Bursts) {
        // The start is included and the end is not, so a burst on the border of two frames counts
        // once.
        if (from <= burst.x && burst.x < to) count += RoundToInt(burst.y);
    }
    return count;
}

/// Spreads what the rates emit over the way that it came this frame, so that a fast emitter leaves no gaps.
void ParticleSystem::EmitAlongPath(float seconds) {
    const Vec3 position = GetObject()->Position();
    // Stores the new position and takes the old one. On a run's first emitting frame there is no
    // old one, and the way is 0.
    const Vec3 wayBack = std::exchange(lastPosition, position).value_or(position) - position;
    owed += Rate * seconds + RateOverDistance * glm::length(wayBack);
    // At a Rate of 30 and 60 frames a second half a particle is owed each frame, so one comes
    // every second frame. Whole particles beyond MaxParticles are dropped, since only the fraction
    // is carried over.
    const int count = std::min(RoundToInt(std::floor(owed)), MaxParticles);
    owed = glm::fract(owed);
    // Four particles start at 0, 1/4, 1/2 and 3/4 of the way back; the far end belongs to the
    // frame before.
    for (int index = 0; index < count; ++index)
        Emit(wayBack * (static_cast<float>(index) / static_cast<float>(count)));
}

void ParticleSystem::Emit(Vec3 worldOffset) {
    if (ParticleCount() >= MaxParticles) return;
    const Launch launch = PickLaunch(*this, random);
    // Age is left out and so starts at 0. The lower bound on Lifetime keeps PoseOf from dividing
    // by 0.
    Particle particle{.Origin = launch.Position,
                      .Velocity = launch.Direction * Speed.Pick(random) + Velocity,
                      .Lifetime = std::max(Lifetime.Pick(random), 0.001f),
                      .Size = Size.Pick(random),
                      .Spin = glm::radians(Spin.Pick(random)),
                      .Tint = StartColors.empty() ? kWhite : random.Pick(StartColors)};
    if (particle.Spin != 0) particle.Angle = random.Range(0.f, 2 * kPi);
    if (WorldSpace) {
        const Mat4& toWorld = GetObject()->LocalToWorld();
        particle.Origin = Vec3(toWorld * Vec4(particle.Origin, 1)) + worldOffset;
        particle.Velocity = toWorld * Vec4(particle.Velocity, 0);
        particle.Size *= LargestScale(toWorld);
    }
    particles.push_back(particle);
}

ParticleSystem::Pose ParticleSystem::PoseOf(const Particle& particle) const {
    const float age = particle.Age;
    const float life = age / particle.Lifetime;
    // Motion under constant gravity and linear drag, in closed form.
    const bool hasDrag = Drag > 0.01f;
    // With a Drag of 2 at age 0.5, speedLeft is 0.37, travel 0.32 and fall 0.09, against 1, 0.5
    // and 0.125 without drag. A Drag near 0 takes the plain formulas, as it would divide one tiny
    // number by another.
    const float speedLeft = hasDrag ? std::exp(-Drag * age) : 1;
    const float travel = hasDrag ? (1 - speedLeft) / Drag : age;
    const float fall = hasDrag ? (age - travel) / Drag : age * age / 2;
    // Down is that of the space the particle was emitted in, so without WorldSpace it tilts with
    // the object.
    return {particle.Origin + particle.Velocity * travel - kUp * (Gravity * fall),
            particle.Velocity * speedLeft - kUp * (Gravity * travel),
            particle.Size * (SizeOverLife.IsEmpty() ? 1 : std::max(SizeOverLife.Evaluate(life), 0.f)),
            particle.Angle + particle.Spin * age, particle.Tint * Colors.Evaluate(life)};
}

void ParticleSystem::Submit(WorldQueue& queue) const {
    if (particles.empty()) return;
    // Particles in world space are drawn where they are: only those that move with the object need its
    // placement, which an effect left to fade out may have no other call to work out, nor to read.
    const Mat4* toWorld = WorldSpace ? nullptr : &GetObject()->LocalToWorld();
    const float scale = toWorld ? LargestScale(*toWorld) : 1;
    const Color tint = OverallTint();
    for (const Particle& particle : particles) {
        Pose pose = PoseOf(particle);
        if (toWorld) {
            pose.Position = *toWorld * Vec4(pose.Position, 1);
            pose.Velocity = *toWorld * Vec4(pose.Velocity, 0);
            pose.Size *= scale;
        }
        pose.Tint = pose.Tint * tint;
        if (queue.Sees(pose.Position, pose.Size)) SubmitPose(pose, queue);
    }
}

void ParticleSystem::SubmitPose(const Pose& pose, WorldQueue& queue) const {
    const Surface surface{pose.Tint, Material};
    if (!Sprite && !IsFlat(Shape)) {
        return queue.AddSolid(Shape, RowsOf(PlaceTumbling(pose.Position, pose.Size, pose.Angle)), surface);
    }
    // The pose's size is the height, and a picture's proportions give the width.
    const Vec2 size = Vec2(Sprite ? Sprite->Size().x / Sprite->Size().y : 1, 1) * pose.Size;
    FlatPlacement placement = Billboard ? queue.Facing(pose.Position, size, pose.Angle)
                                        : PlaceLevel(pose.Position, size, pose.Angle);
    if (Stretch > 0) placement = Stretched(placement, pose.Velocity * Stretch);
    if (Sprite) {
        queue.AddSprite(*Sprite, placement, surface);
    } else {
        queue.AddFlat(Shape, ShapeDetail::Of(Shape), placement, surface);
    }
}

}  // namespace vm
