/*
 * Applies clips to the objects under a root through a growing list of channels, one for each
 * property that some clip has keyed. A clip is bound to channels on its first pose, and later
 * poses reuse that binding. A channel records its rest when it becomes driven, is written while a
 * clip or a fade holds it, and is put back to rest when let go. BeginFade has to come before the
 * poses of a fade, as they blend from what it stores.
 */
#include "engine/animation/Rig.h"

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

namespace vm {
namespace {

/// A described float of the component, or null.
float* FindFloatField(Component& component, std::string_view name) {
    // Gives the address of the whole object, which matches the most derived type that the walk
    // starts from.
    void* instance = dynamic_cast<void*>(&component);
    for (const TypeInfo* type = &component.GetType(); type; type = type->Base()) {
        for (const FieldInfo& field : type->Fields) {
            if (field.Name == name && field.Read == &detail::ReadField<float>) {
                return static_cast<float*>(field.Locate(instance));
            }
        }
        // A base may lie at another address inside the object, so the pointer moves along with the
        // type.
        if (type->ToBase) instance = type->ToBase(instance);
    }
    return nullptr;
}

}  // namespace

// Positions, rotations and scales are keyed relative to rest, so their neutral is 0, 0 and 1.
// Switches and fields are keyed as absolute values, so theirs is the value found.
void Rig::Channel::Capture() {
    const auto bone = [this]() -> GameObject& { return static_cast<GameObject&>(*Target); };
    switch (Kind) {
        case Property::Position: Rest = bone().LocalPosition(); break;
        case Property::Rotation: RestRotation = bone().LocalRotation(); break;
        case Property::Scale:
            Rest = bone().LocalScale();
            Neutral = Vec3(1);
            break;
        case Property::Active: Neutral = Vec3(bone().IsActiveSelf()); break;
        case Property::Field: Neutral = Vec3(*Field); break;
    }
    // A channel first driven in the middle of a fade then blends from its rest.
    From = Neutral;
}

void Rig::Channel::Write(Vec3 value) {
    Value = value;
    const auto bone = [this]() -> GameObject& { return static_cast<GameObject&>(*Target); };
    switch (Kind) {
        case Property::Position: return bone().SetLocalPosition(Rest + value);
        case Property::Rotation: return bone().SetLocalRotation(RestRotation * Euler(value));
        case Property::Scale: return bone().SetLocalScale(Rest * value);
        case Property::Active: return bone().SetActive(value.x >= 0.5f);
        case Property::Field: *Field = value.x;
    }
}

void Rig::BeginFade() {
    for (Channel& channel : channels) {
        channel.From = channel.Value;
        // A bone that has spun round must not unwind.
        if (channel.Kind == Property::Rotation) channel.From -= 360.f * glm::round(channel.From / 360.f);
    }
}

void Rig::Pose(const Asset<AnimationClip>& clip, float time, float weight) {
    // Has to precede the loop, since binding a new clip can add channels.
    const Keys binding = BindingOf(clip);
    for (size_t index = 0; index < channels.size(); ++index) {
        const Keyframes* keys = index < binding.size() ? binding[index] : nullptr;
        if (!keys && !driven[index]) continue;
        Channel& channel = channels[index];
        if (!channel.Target) continue;
        // Once driven, the bone holds a written pose, and capturing that would lose the real rest.
        if (!driven[index]) channel.Capture();

        const bool isSwitch = channel.Kind == Property::Active;
        const Vec3 value = !keys      ? channel.Neutral
                           : isSwitch ? keys->Held(time)
                                      : keys->Sample(time, clip->Easing);
        // A channel without keys stays held while the fade runs. At full weight it is written once
        // more, at neutral, and then left to other code. From 10 towards a neutral of 0, a weight
        // of 0.25 gives 7.5.
        driven[index] = keys || weight < 1;
        channel.Write(weight < 1 && !isSwitch ? glm::mix(channel.From, value, weight) : value);
    }
}

void Rig::Release() {
    // No clip means no keys, so every driven channel whose target remains goes to neutral and is
    // let go.
    Pose({}, 0, 1);
}

Rig::Keys Rig::BindingOf(const Asset<AnimationClip>& clip) {
    if (latestClip == clip) return latest;
    const auto [entry, isNew] = bindings.try_emplace(clip);
    if (isNew && clip) BindBones(entry->second, *clip);
    latestClip = clip;
    // The span stays valid because map entries do not move and a binding is not resized after
    // BindBones.
    latest = entry->second;
    return latest;
}

void Rig::BindBones(Binding& binding, const AnimationClip& clip) {
    for (const auto& [name, track] : clip.Bones) {
        const Ref<GameObject> bone = name == "self" ? root : root->Find(name);
        if (!bone) continue;
        Bind(binding, track.Position, {bone, Property::Position});
        Bind(binding, track.Rotation, {bone, Property::Rotation});
        Bind(binding, track.Scale, {bone, Property::Scale});
        Bind(binding, track.Active, {bone, Property::Active});
        for (const auto& [field, keys] : track.Fields) BindField(binding, keys, *bone, field);
    }
}

void Rig::Bind(Binding& binding, const Keyframes& keys, Channel channel) {
    if (keys.IsEmpty()) return;
    const auto isSame = [&](const Channel& other) {
        return other.Target == channel.Target && other.Kind == channel.Kind && other.Field == channel.Field;
    };
    // Clips that key the same property share its channel, which lets a fade pass from one to the
    // other. Channels are not removed or reordered, because bindings refer to them by index.
    const size_t index = std::ranges::find_if(channels, isSame) - channels.begin();
    if (index == channels.size()) {
        channels.push_back(std::move(channel));
        driven.push_back(false);
    }
    // Fills the gap with nulls: if a clip's first key is for channel 3, places 0 to 2 stay null.
    binding.resize(channels.size());
    binding[index] = &keys;
}

void Rig::BindField(Binding& binding, const Keyframes& keys, const GameObject& bone, std::string_view name) {
    const size_t dot = name.find('.');
    const TypeInfo* type = TypeInfo::Find(name.substr(0, dot));
    for (const Ptr<Component>& component : bone.Components()) {
        const Component& instance = *component;
        const TypeInfo* own = TypeInfo::Find(typeid(instance));
        // The part before the dot may name a base type. The first component that fits is used,
        // even if a later one fits too.
        if (!type || !own || !own->IsA(*type->Type)) continue;
        float* field = FindFloatField(*component, name.substr(dot + 1));
        if (!field) return Log::Error("{} is no number field, so a clip cannot drive it", name);
        return Bind(binding, keys, {.Target = component, .Kind = Property::Field, .Field = field});
    }
}

}  // namespace vm
