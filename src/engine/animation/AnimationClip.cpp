/*
 * Reads keyframes and events from authored values, fits them to the clip and samples them. The
 * Read methods leave evenly spread keys as fractions, so OnRead has to run after them to turn
 * these into seconds and to refuse times outside the clip. Sampling searches by time and relies on
 * the order that reading sets up.
 */
#include "engine/animation/AnimationClip.h"

namespace vm {

VM_DESCRIBE_RECORD(BoneTrack) {
    VM_FIELDS(Position, Rotation, Scale, Active, Fields);
}

VM_DESCRIBE(AnimationClip, Definition) {
    VM_FIELDS(Length, Loop, Easing, Bones, Events);
}

namespace {

Vec3 ReadKeyValue(const Value& authored, Reader& reader) {
    if (authored.IsBool()) return Vec3(authored.AsFloat());
    Vec3 value;
    Authored::Read(value, authored, reader);
    return value;
}

void RequireWithin(float length, float time, std::string_view what) {
    if (time < 0 || time > length) throw Error("{} is at {} s, outside the clip's {} s", what, time, length);
}

// Three spread values lie at 0, 0.5 and 1, and a clip of 2 s moves them to 0, 1 and 2 s. Clearing
// IsSpread in the same step keeps a second call from stretching them again.
void Fit(Keyframes& keyframes, float length, const std::string& bone) {
    const float stretch = std::exchange(keyframes.IsSpread, false) ? length : 1;
    for (Keyframes::Keyframe& key : keyframes.Keys) {
        key.Time *= stretch;
        RequireWithin(length, key.Time, "a key of " + bone);
    }
}

}  // namespace

// Needs at least one key. Where two keys share a time, the later one counts from that time on,
// which makes a jump.
Vec3 Keyframes::Sample(float time, Ease ease) const {
    const auto after = std::ranges::upper_bound(Keys, time, {}, &Keyframe::Time);
    if (after == Keys.begin()) return after->Value;
    const Keyframe& before = after[-1];
    if (after == Keys.end()) return before.Value;
    return glm::mix(before.Value, after->Value, Eased(ease, InverseLerp(before.Time, after->Time, time)));
}

Vec3 Keyframes::Held(float time) const {
    const auto after = std::ranges::upper_bound(Keys, time, {}, &Keyframe::Time);
    return after == Keys.begin() ? after->Value : after[-1].Value;
}

void Keyframes::Read(const Value& authored, Reader& reader) {
    Keys.clear();
    IsSpread = authored.IsList();
    if (IsSpread) {
        const List values = authored.AsList();
        // At least 1, so that a single value lands at 0 instead of dividing by zero.
        const auto last = static_cast<float>(std::max(values.Count() - 1, 1));
        for (const Value& value : values) Keys.push_back({Keys.size() / last, ReadKeyValue(value, reader)});
    } else {
        for (const auto& [time, value] : authored.AsDict()) {
            Keys.push_back({Value(time).AsFloat(), ReadKeyValue(value, reader)});
        }
        // A dictionary keeps the order it was written in, which need not be that of time.
        std::ranges::stable_sort(Keys, {}, &Keyframe::Time);
    }
}

void AnimationEvents::Read(const Value& authored, Reader& reader) {
    clear();
    for (const auto& [time, value] : authored.AsDict()) {
        const std::string& call = value.AsString();
        const size_t open = call.find('(');
        if (open != call.npos && !call.ends_with(')'))
            throw Error("expected Name or Name(text), not {}", call);
        // In SetBoolTrue(isOpen) the bracket is at 11 and the size is 19, which leaves 19 - 11 - 2
        // = 6 letters for the argument. Without a bracket the whole text is the name.
        const std::string argument = open == call.npos ? "" : call.substr(open + 1, call.size() - open - 2);
        push_back({Value(time).AsFloat(), call.substr(0, open), argument});
    }
    std::ranges::stable_sort(*this, {}, &AnimationEvent::Time);
}

void AnimationClip::OnRead() {
    if (Length <= 0) throw Error("expected a Length above 0");
    for (auto& [bone, track] : Bones) {
        for (Keyframes* keys : {&track.Position, &track.Rotation, &track.Scale, &track.Active}) {
            Fit(*keys, Length, bone);
        }
        for (auto& [field, keys] : track.Fields) {
            // Only the part before the point is checked, as the name of a known type.
            if (!TypeInfo::Find(field.substr(0, field.find('.'))))
                throw Error("expected Class.Field, not {}", field);
            Fit(keys, Length, bone);
        }
    }
    for (const AnimationEvent& event : Events) RequireWithin(Length, event.Time, event.FunctionName);
}

}  // namespace vm
