#pragma once

#include <map>
#include <span>
#include <vector>

#include "engine/scene/GameObject.h"

namespace vm {

class AnimationClip;
struct Keyframes;

/// The bones below one animator, as far as its clips move them. It looks each up once, and writes only what
/// a clip drives, so that code is free to move the rest.
class Rig {
public:
    explicit Rig(Ref<GameObject> root) : root(std::move(root)) {}

    /// Takes the present pose as the one to fade from.
    void BeginFade();
    /// Poses the bones at a time of the clip, which may be none. Below a weight of 1, part of the way there.
    void Pose(const Asset<AnimationClip>& clip, float time, float weight);
    /// Puts everything back as it was found.
    void Release();

private:
    enum class Property : std::uint8_t { Position, Rotation, Scale, Active, Field };

    /// One property of one bone. What a steady pose reads and writes fills the first line of memory, and what
    /// only fades and fields need lies in the second: a crowd poses thousands of channels a frame, and a
    /// channel that straddled two lines would cost two waits on memory.
    struct alignas(64) Channel {
        Ref<Object> Target;
        Property Kind;
        /// In a clip's terms, what was written.
        Vec3 Value{0};
        Quat RestRotation;
        Vec3 Rest{0};
        /// In a clip's terms: what a fade starts from, and what leaves the bone at rest.
        Vec3 From{0};
        Vec3 Neutral{0};
        /// Inside the target, for a field.
        float* Field = nullptr;

        void Capture();
        void Write(Vec3 value);
    };

    /// The keys for each channel; null, or beyond the end, for those that the clip leaves alone.
    using Binding = std::vector<const Keyframes*>;
    /// A binding as a pose reads it.
    using Keys = std::span<const Keyframes* const>;

    Keys BindingOf(const Asset<AnimationClip>& clip);
    void BindBones(Binding& binding, const AnimationClip& clip);
    void Bind(Binding& binding, const Keyframes& keys, Channel channel);
    void BindField(Binding& binding, const Keyframes& keys, const GameObject& bone, std::string_view name);

    /// The clip of the last pose, which the next pose most likely plays too, and its binding: where its keys
    /// lie, rather than where that is kept, which would be one more wait on memory a pose.
    Asset<AnimationClip> latestClip;
    Keys latest;
    std::vector<Channel> channels;
    /// Whether a clip or a fade still holds each channel, apart from them: a pose passes over the others
    /// without reading them.
    std::vector<bool> driven;
    Ref<GameObject> root;
    std::map<Asset<AnimationClip>, Binding> bindings;
};

}  // namespace vm
