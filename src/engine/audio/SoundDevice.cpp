/*
 * Plays sounds through SDL_mixer, one mixer channel for each. Start resamples a clip to its pitch
 * and hands it to a free channel; Update then frees finished channels, passes on volumes and fades
 * out sounds that were ended early. A slot's index in channels is also the mixer's channel number.
 * If the device does not open, channels stays empty, which turns Start, Update and SetPaused into
 * no-ops.
 */
#include "engine/audio/SoundDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace vm {
namespace {

constexpr int kChannelCount = 32;
constexpr int kBufferSamples = 512;
/// Long enough to avoid a click.
constexpr int kFadeMilliseconds = 40;

std::vector<Sint16> Resample(const std::vector<float>& samples, float pitch) {
    std::vector<Sint16> played;
    for (double at = 0; at + 1 < static_cast<double>(samples.size()); at += pitch) {
        const auto index = static_cast<size_t>(at);
        const float sample = std::lerp(samples[index], samples[index + 1], static_cast<float>(at - index));
        played.push_back(static_cast<Sint16>(sample * SDL_MAX_SINT16));
    }
    return played;
}

// A sound at 0.5 in a group with a gain of 0.5 gets 0.25 of the mixer's 128, which is 32.
int MixVolumeOf(const SoundSettings& settings) {
    return RoundToInt(Clamp01(settings.Volume * (settings.Group ? settings.Group->Gain() : 1)) *
                      MIX_MAX_VOLUME);
}

}  // namespace

/// One of the mixer's channels, with the samples that it reads while it plays.
struct SoundDevice::Channel {
    // Becomes empty when the sound ends, which is how Update knows to fade the channel out.
    Ref<PlayingSound> Sound;
    std::vector<Sint16> Samples;
    Mix_Chunk Chunk{};
};

SoundDevice::SoundDevice() {
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0) {
        Log::Info("Playing without sound: {}", Mix_GetError());
        return;
    }
    channels.resize(Mix_AllocateChannels(kChannelCount));
    inst = this;
}

SoundDevice::~SoundDevice() {
    // Closed before the members are destroyed, as the mixer reads the channels' samples until
    // then.
    if (!channels.empty()) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::Start(const Ref<PlayingSound>& sound) {
    const auto free = std::find(channels.begin(), channels.end(), nullptr);
    if (free == channels.end()) return;
    std::vector<Sint16> samples = Resample(SamplesOf(sound->Clip), sound->Settings.Pitch);
    if (samples.empty()) return;

    Channel& channel = *(*free = std::make_unique<Channel>(sound, std::move(samples)));
    // Filled in only once the samples are in their final place, since the chunk points into them.
    channel.Chunk = {.abuf = reinterpret_cast<Uint8*>(channel.Samples.data()),
                     .alen = static_cast<Uint32>(channel.Samples.size() * sizeof(Sint16)),
                     .volume = MIX_MAX_VOLUME};
    const int index = static_cast<int>(free - channels.begin());
    // Set before playing, or the sound would start at the volume of the channel's last user.
    Mix_Volume(index, MixVolumeOf(sound->Settings));
    Mix_PlayChannel(index, &channel.Chunk, sound->Settings.Loop ? -1 : 0);
}

void SoundDevice::Update() {
    for (int index = 0; index < std::ssize(channels); ++index) {
        std::unique_ptr<Channel>& channel = channels[index];
        if (!channel) continue;
        // A paused channel still counts as playing, so its samples are kept.
        if (!Mix_Playing(index)) {
            channel.reset();
        } else if (channel->Sound) {
            Mix_Volume(index, MixVolumeOf(channel->Sound->Settings));
        } else if (Mix_Volume(index, -1) == 0) {
            Mix_HaltChannel(index);  // The mixer does not fade a silent channel out.
        } else {
            Mix_FadeOutChannel(index, kFadeMilliseconds);
        }
    }
}

void SoundDevice::SetPaused(bool shouldPause) {
    if (channels.empty() || std::exchange(isPaused, shouldPause) == shouldPause) return;
    shouldPause ? Mix_Pause(-1) : Mix_Resume(-1);
}

// Synthesizes a clip at its first start and keeps the result as long as the device lives. Adding
// to a map leaves earlier references valid.
const std::vector<float>& SoundDevice::SamplesOf(const Asset<AudioClip>& clip) {
    const auto [entry, isNew] = synthesized.try_emplace(clip);
    if (isNew) entry->second = clip->Synthesize();
    return entry->second;
}

}  // namespace vm
