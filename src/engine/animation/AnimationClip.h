// docs/animation.md shows how clips are authored.
#pragma once

#include <map>
#include <vector>

#include "core/Math.h"
#include "core/TypeInfo.h"
#include "engine/animation/Easing.h"
#include "engine/assets/Definition.h"

namespace vm {

/// A value over a clip. Authored as {time: value, ...}, or as a list of values spread evenly over the clip.
struct Keyframes {
    /// A value at a time in seconds. Single numbers and switches fill all three parts.
    struct Keyframe {
        float Time;
        Vec3 Value;
    };

    /// In order of time.
    std::vector<Keyframe> Keys;
    /// Their times are fractions, until the clip has stretched them over its length.
    bool IsSpread = false;

    bool IsEmpty() const { return Keys.empty(); }
    /// Flat before the first key and after the last.
    Vec3 Sample(float time, Ease ease) const;
    /// The value of the last key that has been reached.
    Vec3 Held(float time) const;
    void Read(const Value& authored, Reader& reader);
};

/// What a clip does to one bone, relative to the pose that the bone was authored in.
struct BoneTrack {
    Keyframes Position;
    /// Degrees.
    Keyframes Rotation;
    Keyframes Scale;
    Keyframes Active;
    /// Number fields of the bone's components, by "Class.Field". These are absolute.
    std::map<std::string, Keyframes> Fields;
};

/// A named moment of a clip.
struct AnimationEvent {
    float Time = 0;
    std::string FunctionName;
    std::string Argument;
};

/// A clip's events in order of time. Authored as {0.2: Hit, 0.5: SetBoolTrue(isOpen)}.
struct AnimationEvents : std::vector<AnimationEvent> {
    void Read(const Value& authored, Reader& reader);
};

/// Keyframed movement of named bones. A bone that a model lacks is left out.
class AnimationClip : public Definition {
public:
    /// In seconds.
    float Length = 1;
    bool Loop = false;
    /// From each key to the next.
    Ease Easing = Ease::InOutSine;
    /// By the name of an object below the animator, or "self".
    std::map<std::string, BoneTrack> Bones;
    AnimationEvents Events;

    void OnRead() override;
};

}  // namespace vm
