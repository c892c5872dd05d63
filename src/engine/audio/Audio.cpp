/*
 * Keeps the list of sounds being heard and works out how long each lasts and how loud a group is.
 * Start puts a sound into the shared mix with its end time, handles change it there, and Step
 * drops it once it is over. A SoundDevice is optional: without one, sounds still start and run out
 * by the clock.
 */
#include "engine/audio/Audio.h"

#include "core/ProcessState.h"
#include "core/Random.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDevice.h"

namespace vm {
namespace {

constexpr float kSilentDecibels = -80;
constexpr float kLowestPitch = 0.1f;

/// All that is heard, and how loudly.
struct Mix {
    std::vector<Ptr<PlayingSound>> Sounds;
    std::map<std::string, float> Parameters;
    /// Its own, so that adding a sound changes nothing else about a seeded run.
    Random Chance{1};
};

ProcessState<Mix> mix;

// A parameter that was never set counts as 0 dB, which leaves the volume unchanged.
float DecibelsOf(const std::string& parameter) {
    const auto found = mix->Parameters.find(parameter);
    return found == mix->Parameters.end() ? 0 : found->second;
}

Ref<PlayingSound> Start(const Asset<AudioClip>& clip, const SoundSettings& settings) {
    if (!clip) return {};
    const Ptr<PlayingSound> sound = New<PlayingSound>();
    sound->Clip = clip;
    sound->Settings = settings;
    // Kept above zero because the length is divided by it: a clip of 2 s lasts 4 s at pitch 0.5,
    // and pitch 0 is raised to 0.1, giving 20 s.
    sound->Settings.Pitch = std::max(settings.Pitch, kLowestPitch);
    sound->StartTime = Time::Unscaled();
    sound->Seconds = clip->Length() / sound->Settings.Pitch;
    sound->EndTime = sound->StartTime + sound->Seconds;
    mix->Sounds.push_back(sound);
    if (SoundDevice::inst) SoundDevice::inst->Start(sound);
    return sound;
}

}  // namespace

VM_DESCRIBE(AudioMixer, Definition) {}

void AudioMixer::SetFloat(const std::string& parameter, float decibels) const {
    // Values live in the mix and not in the mixer, so all mixers share one set of names.
    mix->Parameters[parameter] = decibels;
}

float AudioMixer::GetFloat(const std::string& parameter) const {
    return DecibelsOf(parameter);
}

VM_DESCRIBE(AudioMixerGroup, Definition) {
    VM_FIELDS(VolumeParameter, Volume);
}

float AudioMixerGroup::Gain() const {
    const float decibels = DecibelsOf(VolumeParameter);
    // -20 dB gives a tenth of Volume. At -80 dB and below the result is true silence rather than a
    // ten-thousandth.
    return decibels <= kSilentDecibels ? 0 : Volume * std::pow(10.f, decibels / 20);
}

bool SoundHandle::IsPlaying() const {
    return static_cast<bool>(sound);
}

void SoundHandle::Stop() const {
    if (sound) sound->End();
}

void SoundHandle::SetGroup(const Asset<AudioMixerGroup>& group) const {
    if (sound) sound->Settings.Group = group;
}

void SoundHandle::SetVolume(float volume) const {
    if (sound) sound->Settings.Volume = volume;
}

void SoundHandle::StopLooping() const {
    if (!sound || !std::exchange(sound->Settings.Loop, false)) return;
    // Lets the current pass finish. EndTime still marks the end of the first pass, so a later one
    // would be cut off by Step. Started at 10 with passes of 2 s and called at 15, the sound ends
    // at 10 + 3 * 2 = 16.
    const double passes = std::floor((Time::Unscaled() - sound->StartTime) / sound->Seconds) + 1;
    sound->EndTime = sound->StartTime + passes * sound->Seconds;
}

VM_DESCRIBE(AudioSource, Component) {
    VM_FIELDS(Clip, OutputAudioMixerGroup, Volume, Pitch, PitchVariation, Loop, PlayOnEnable);
    VM_ACTIONS(Play, Stop);
}

void AudioSource::Play() {
    // Comes before the activity check, so Play on an inactive source still silences what it was
    // playing.
    sound.Stop();
    if (!IsActiveAndEnabled()) return;
    const float pitch = Pitch + mix->Chance.Range(-PitchVariation, PitchVariation);
    sound = Audio::Play(Clip, {OutputAudioMixerGroup, Volume, pitch, Loop});
}

void AudioSource::Stop() {
    sound.Stop();
}

void AudioSource::SetLoop(bool loop) {
    // Turning looping on takes effect with the next Play, while turning it off also reaches the
    // current sound.
    Loop = loop;
    if (!loop) sound.StopLooping();
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    sound.SetVolume(volume);
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

SoundHandle Audio::Play(const Asset<AudioClip>& clip, const SoundSettings& settings) {
    return SoundHandle(Start(clip, settings));
}

SoundHandle Audio::PlayNamed(std::string_view database, std::string_view name) {
    const Asset<AudioClip> clip = Assets::Find<AudioClip>(fmt::format("sounds/{}/{}", database, name));
    if (!clip) {
        Log::Error("There is no sound {} in sounds/{}", name, database);
        return {};
    }
    const Ref<PlayingSound> sound =
        Start(clip, {.Group = Assets::Find<AudioMixerGroup>("sounds/groups/Sfx")});
    sound->IsNamed = true;
    return SoundHandle(sound);
}

void Audio::StopAllNamed() {
    for (const Ptr<PlayingSound>& sound : mix->Sounds) {
        if (sound->IsNamed) SoundHandle(sound).Stop();
    }
}

void Audio::Step() {
    // EndTime means nothing while a sound loops; it leaves when it is ended, or in time after
    // StopLooping.
    std::erase_if(mix->Sounds, [](const Ptr<PlayingSound>& sound) {
        return !sound->IsAlive() || (!sound->Settings.Loop && Time::Unscaled() >= sound->EndTime);
    });
    if (SoundDevice::inst) SoundDevice::inst->Update();
}

}  // namespace vm
