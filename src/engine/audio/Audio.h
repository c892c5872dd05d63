// Whether a sound is playing follows the game's unscaled clock, and is the same with or without a sound
// device.
#pragma once

#include "engine/assets/Definition.h"
#include "engine/scene/Component.h"

namespace vm {

class AudioClip;
struct PlayingSound;

/// Holds the named volume parameters, in decibels, that groups follow. The game's is sounds/Mixer.
class AudioMixer : public Definition {
public:
    void SetFloat(const std::string& parameter, float decibels) const;
    /// 0 until it is set.
    float GetFloat(const std::string& parameter) const;
};

/// Sounds that share a volume, such as sounds/groups/Music and sounds/groups/Sfx.
class AudioMixerGroup : public Definition {
public:
    std::string VolumeParameter;
    float Volume = 1;

    /// Its volume times that of its parameter; -80 dB is silence.
    float Gain() const;
};

/// How a clip is played.
struct SoundSettings {
    /// None is the master output.
    Asset<AudioMixerGroup> Group;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
};

/// A sound that was started. Safe to use after it has ended; dropping it lets the sound play on.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(Ref<PlayingSound> sound) : sound(std::move(sound)) {}

    bool IsPlaying() const;
    void Stop() const;
    void SetGroup(const Asset<AudioMixerGroup>& group) const;
    void SetVolume(float volume) const;
    /// It plays on to the end of its pass.
    void StopLooping() const;

private:
    Ref<PlayingSound> sound;
};

/// Plays a clip for as long as it is enabled.
class AudioSource : public Component {
public:
    Asset<AudioClip> Clip;
    /// Takes effect at the next Play.
    Asset<AudioMixerGroup> OutputAudioMixerGroup;
    float Volume = 1;
    float Pitch = 1;
    /// The pitch varies by up to this much either way, so that repeats do not tire.
    float PitchVariation = 0;
    bool Loop = false;
    bool PlayOnEnable = true;

    /// From the start. Does nothing without a clip, or while not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const { return sound.IsPlaying(); }
    /// Switched off, the pass that is playing is the last. Switched on, it counts from the next Play.
    void SetLoop(bool loop);
    void SetVolume(float volume);

private:
    void OnEnable() override;
    void OnDisable() override;

    SoundHandle sound;
};

namespace Audio {

SoundHandle Play(const Asset<AudioClip>& clip, const SoundSettings& settings = {});
/// Plays sounds/<database>/<name> once, in the group Sfx: `PlayNamed("ui", "Click")`. An unknown name is
/// logged.
SoundHandle PlayNamed(std::string_view database, std::string_view name);
void StopAllNamed();

/// Ends the sounds that are over and feeds the sound device. Only the frame loop calls it.
void Step();

}  // namespace Audio
}  // namespace vm
