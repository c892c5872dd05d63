// Sounds are synthesised from a few parameters; docs/animation.md shows how to author them.
#pragma once

#include <vector>

#include "core/TypeInfo.h"
#include "engine/assets/Definition.h"

namespace vm {

/// The shape of a voice's tone.
enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// Notes, authored as text of one word a step: "C4 F#4 Bb3", a frequency in hertz, "-" to hold the note
/// before and "." to rest. "|" may separate bars.
struct Melody {
    /// One tone, measured in steps.
    struct Note {
        float Frequency;
        int Start;
        int Steps;
    };

    std::vector<Note> Notes;
    int StepCount = 0;

    void Read(const Value& authored, Reader& reader);
};

/// One instrument of a clip.
struct SynthVoice {
    Waveform Wave = Waveform::Sine;
    Melody Notes;
    /// Seconds a step.
    float Step = 0.1f;
    float Delay = 0;
    int Repeat = 1;
    float Volume = 0.5f;
    /// Seconds in which a note swells.
    float Attack = 0.004f;
    /// How a note dies away over its length: 0 holds it, 1 is even, more is percussive.
    float Decay = 1;
    /// Semitones that a note glides over its length.
    float Slide = 0;
    /// Hertz above which the voice is dulled; 0 for none.
    float LowPass = 0;
};

/// A sound or a piece of music: voices that play together.
class AudioClip : public Definition {
public:
    static constexpr int kSampleRate = 22050;

    std::vector<SynthVoice> Voices;

    /// In seconds.
    float Length() const;
    /// Mono samples from -1 to 1.
    std::vector<float> Synthesize() const;
    void OnRead() override;
};

}  // namespace vm
