/*
 * Turns authored notes and voice settings into mono float samples. Melody::Read parses the text
 * into notes counted in steps, and AudioClip::OnRead rejects timings out of range. Synthesize
 * sizes one buffer by Length and adds the voices' notes into it, with one Oscillator a voice
 * carrying phase, filter and noise from note to note. TimeOfStep and SampleAt place the notes and
 * also give the buffer its size, so a change to either moves both together.
 */
#include "engine/audio/AudioClip.h"

#include <charconv>

#include "core/Random.h"
#include "core/Text.h"

namespace vm {

VM_ENUM(Waveform, Sine, Triangle, Square, Saw, Noise);

VM_DESCRIBE_RECORD(SynthVoice) {
    VM_REQUIRED(Notes);
    VM_FIELDS(Wave, Step, Delay, Repeat, Volume, Attack, Decay, Slide, LowPass);
}

VM_DESCRIBE(AudioClip, Definition) {
    VM_REQUIRED(Voices);
}

namespace {

constexpr float kRate = AudioClip::kSampleRate;
constexpr float kLongestSeconds = 120;
/// Every note fades over its last moment, or it would end in a click.
constexpr float kReleaseSeconds = 0.008f;

// A word that is a number from end to end is hertz, up to the sample rate. Otherwise it is a
// letter, an optional accidental and one octave digit. The word must not be empty, which
// Melody::Read sees to.
float FrequencyOf(std::string_view word) {
    float hertz = 0;
    if (std::from_chars(word.begin(), word.end(), hertz).ptr == word.end() && hertz > 0 && hertz <= kRate) {
        return hertz;
    }
    // The letter's position is its semitone above C, with dots in place of the sharps: C is 0, E
    // is 4, A is 9.
    const size_t semitone = std::string_view("C.D.EF.G.A.B").find(word[0]);
    const std::string_view accidental = word.substr(1, word.size() - 2);
    const int octave = word.back() - '0';
    if (semitone == word.npos || word[0] == '.' || octave < 0 || octave > 9 ||
        !(accidental.empty() || accidental == "#" || accidental == "b")) {
        throw Error("expected a note such as C4, F#3 or 440, not {}", word);
    }
    // F#3 gives 5 - 9 + 1 - 12 = -15 semitones from A4, about 185 Hz.
    const int aboveA4 =
        static_cast<int>(semitone) - 9 + (accidental == "#") - (accidental == "b") + 12 * (octave - 4);
    return 440 * std::exp2(static_cast<float>(aboveA4) / 12);
}

/// Makes one voice's waveform, sample by sample.
class Oscillator {
public:
    // A one-pole low-pass filter: 1000 Hz gives a smoothing of about 0.25, so each sample covers a
    // quarter of the way to the new value. At 1 the filter passes the shape through unchanged.
    explicit Oscillator(const SynthVoice& voice)
        : wave(voice.Wave),
          smoothing(voice.LowPass > 0 ? 1 - std::exp(-2 * kPi * voice.LowPass / kRate) : 1) {}

    float Next(float frequency) {
        phase += frequency / kRate;
        if (phase >= 1) {
            // Takes off all whole periods, since a high frequency can step by one or more at a
            // time.
            phase -= std::floor(phase);
            noise = chance.Range(-1.f, 1.f);
        }
        return filtered += smoothing * (Shape() - filtered);
    }

private:
    float Shape() const {
        switch (wave) {
            case Waveform::Sine: return std::sin(2 * kPi * phase);
            case Waveform::Triangle: return 1 - 4 * std::abs(phase - 0.5f);
            case Waveform::Square: return phase < 0.5f ? 1 : -1;
            case Waveform::Saw: return 2 * phase - 1;
            case Waveform::Noise: break;
        }
        return noise;
    }

    Waveform wave;
    float smoothing;
    float phase = 0;
    float filtered = 0;
    /// Held for a period, so that the note sets how bright the noise is.
    float noise = 0;
    Random chance{1};
};

// Adds to what the span already holds, so that voices overlap. An empty span is left alone.
void AddNote(std::span<float> samples, const SynthVoice& voice, float frequency, Oscillator& oscillator) {
    const auto count = static_cast<float>(samples.size());
    // The ratio from one sample to the next. Multiplied over the whole note it comes to 2^(Slide /
    // 12), so a Slide of 12 ends an octave up.
    const float glide = std::exp2(voice.Slide / 12 / count);
    for (float at = 0; float& sample : samples) {
        // The added 1 keeps the divisor above zero, so an Attack of 0 starts at full volume.
        const float swell = std::min(1.f, (at + 1) / (voice.Attack * kRate + 1));
        // Covers the last 176 samples or so; a shorter note is already under the fade when it
        // starts.
        const float release = std::min(1.f, (count - at) / (kReleaseSeconds * kRate));
        sample += oscillator.Next(frequency) * voice.Volume * swell * release *
                  std::pow(1 - at / count, voice.Decay);
        frequency *= glide;
        ++at;
    }
}

// The pass becomes a float before it is multiplied, so that a huge Repeat cannot overflow an int.
// With 8 steps of 0.1 s and a Delay of 0.5, step 2 of pass 1 is at 0.5 + 10 * 0.1 = 1.5 s.
float TimeOfStep(const SynthVoice& voice, int pass, int step) {
    return voice.Delay + (static_cast<float>(pass) * voice.Notes.StepCount + step) * voice.Step;
}

size_t SampleAt(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

}  // namespace

void Melody::Read(const Value& authored, Reader& reader) {
    *this = {};
    for (const std::string& word : Text::Split(Text::Replace(authored.ToString(), "\n", " "), ' ')) {
        if (word.empty() || word == "|") continue;
        if (word == "-") {
            // Only a note that reaches up to this step can be held, so "C4 . -" is an error.
            if (Notes.empty() || Notes.back().Start + Notes.back().Steps != StepCount) {
                throw Error("expected a note before \"-\"");
            }
            ++Notes.back().Steps;
        } else if (word != ".") {
            // "C4 - . E4" becomes C4 at step 0 for 2 steps and E4 at step 3 for 1, with a
            // StepCount of 4.
            Notes.push_back({FrequencyOf(word), StepCount, 1});
        }
        ++StepCount;
    }
}

float AudioClip::Length() const {
    float length = 0;
    for (const SynthVoice& voice : Voices) {
        // The end of the voice's last pass, with any rests that close it.
        length = std::max(length, TimeOfStep(voice, voice.Repeat - 1, voice.Notes.StepCount));
    }
    return length;
}

std::vector<float> AudioClip::Synthesize() const {
    std::vector<float> samples(SampleAt(Length()));
    for (const SynthVoice& voice : Voices) {
        // Shared by all passes of the voice, so that its wave runs on across notes instead of
        // starting over.
        Oscillator oscillator(voice);
        for (int pass = 0; pass < voice.Repeat; ++pass) {
            for (const Melody::Note& note : voice.Notes.Notes) {
                const size_t start = SampleAt(TimeOfStep(voice, pass, note.Start));
                const size_t end = SampleAt(TimeOfStep(voice, pass, note.Start + note.Steps));
                // A note's end is computed just as the next one's start, so neighbours meet
                // without a gap or an overlap.
                AddNote(std::span(samples).subspan(start, end - start), voice, note.Frequency, oscillator);
            }
        }
    }
    // Loud sums are rounded off instead of clipped.
    for (float& sample : samples) sample = std::tanh(sample);
    return samples;
}

void AudioClip::OnRead() {
    for (const SynthVoice& voice : Voices) {
        if (voice.Step <= 0 || voice.Repeat < 1 || voice.Delay < 0 || voice.Attack < 0 || voice.Decay < 0) {
            throw Error("expected Step and Repeat above 0, and no negative Delay, Attack or Decay");
        }
    }
    // Also bounds the memory that Synthesize takes: 120 s are 2,646,000 samples. A clip without
    // any steps or delay has no length and is refused here.
    if (Length() <= 0 || Length() > kLongestSeconds) {
        throw Error("expected a sound of up to {} seconds, not {}", kLongestSeconds, Length());
    }
}

}  // namespace vm
