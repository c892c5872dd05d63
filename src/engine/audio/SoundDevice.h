#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace vm {

/// A sound between its start and its end. Ending it cuts its handles.
struct PlayingSound : Object {
    Asset<AudioClip> Clip;
    SoundSettings Settings;
    /// On the unscaled clock.
    double StartTime = 0;
    /// Of one pass, at its pitch.
    double Seconds = 0;
    /// Counts once it does not loop.
    double EndTime = 0;
    bool IsNamed = false;

    void End() { CutLifeline(); }
};

/// The speakers, which follow the playing sounds. Where there are none, it does nothing.
class SoundDevice : public Object {
public:
    /// Unlike process state, it stays across a restart of the client.
    static inline Ref<SoundDevice> inst;

    SoundDevice();
    ~SoundDevice() override;

    /// With every channel taken, the sound goes unheard.
    void Start(const Ref<PlayingSound>& sound);
    /// Takes over changes of volume, and silences what has ended.
    void Update();
    void SetPaused(bool isPaused);

private:
    struct Channel;

    const std::vector<float>& SamplesOf(const Asset<AudioClip>& clip);

    std::vector<std::unique_ptr<Channel>> channels;
    std::map<Asset<AudioClip>, std::vector<float>> synthesized;
    bool isPaused = false;
};

}  // namespace vm
