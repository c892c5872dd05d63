/*
 * Checks synthesized sound by counting the cycles of its wave, and checks playing, looping, mixing
 * and the output device by letting simulated time pass. A clip turns written notes into samples,
 * which an AudioSource or a named sound then plays. How long a sound lasts follows game time,
 * whether or not a device is there.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDevice.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using AudioTest = GameTest;

// Counts the places where the wave rises through zero. Silence gives 0, since a sample has to be
// above zero to count.
int CountCycles(std::span<const float> samples) {
    int cycles = 0;
    for (size_t at = 1; at < samples.size(); ++at) cycles += samples[at - 1] <= 0 && samples[at] > 0;
    return cycles;
}

TEST_F(AudioTest, NotesSoundAtTheirPitchAndTime) {
    const auto clip =
        Define<AudioClip>("test/Tune", "AudioClip: {Voices: [{Notes: A4 - | . Bb2, Step: 0.5}]}");
    // The notes make four steps of 0.5 seconds: A4, its continuation, a rest and Bb2. The bar line
    // takes no time.
    EXPECT_FLOAT_EQ(clip->Length(), 2);
    const std::vector<float> samples = clip->Synthesize();
    const size_t step = AudioClip::kSampleRate / 2;
    // A4 is 440 Hz and sounds for one second. Bb2, at about 116.5 Hz, fills just half a second and
    // so gives half as many cycles.
    EXPECT_NEAR(CountCycles(std::span(samples).first(2 * step)), 440, 1);
    EXPECT_EQ(CountCycles(std::span(samples).subspan(2 * step, step)), 0);
    EXPECT_NEAR(CountCycles(std::span(samples).last(step)), 116.5 / 2, 1.5);
}

TEST_F(AudioTest, ALoopThatIsSwitchedOffEndsWithItsPass) {
    const auto source = Build("AudioSource: {Loop: true, Pitch: 2, Clip: {Voices: [{Notes: A4, Step: 2}]}}")
                            ->GetComponent<AudioSource>();
    // Pitch 2 plays the two-second clip in one second, so the loop is halfway through its third
    // pass. That pass ends at 3 seconds: the source still plays at 2.9 and is silent at 3.1.
    RunSeconds(2.5);
    source->SetLoop(false);
    RunSeconds(0.4);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    source->GetObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AMixerParameterSilencesOnlyItsGroup) {
    Assets::Get<AudioMixer>("sounds/Mixer")->SetFloat("MusicVolumeParam", -80);
    EXPECT_EQ(Assets::Get<AudioMixerGroup>("sounds/groups/Music")->Gain(), 0);
    EXPECT_GT(Assets::Get<AudioMixerGroup>("sounds/groups/Sfx")->Gain(), 0);
}

TEST_F(AudioTest, ANamedSoundLastsAsLongWithADeviceAsWithout) {
    for (const auto& [driver, isThere] : {std::pair("dummy", true), std::pair("none such", false)}) {
        // SDL reads this variable when its audio starts, so it has to be set before the device is
        // made. The device lives for one round of the loop, and the next round starts with a new
        // one.
        setenv("SDL_AUDIODRIVER", driver, 1);
        const SoundDevice device;
        EXPECT_EQ(static_cast<bool>(SoundDevice::inst), isThere);
        const SoundHandle sound = Audio::PlayNamed("ui", "Reward");
        RunSeconds(0.5);
        EXPECT_TRUE(sound.IsPlaying());
        RunSeconds(0.2);
        EXPECT_FALSE(sound.IsPlaying());
    }
    EXPECT_FALSE(Audio::PlayNamed("ui", "Nothing").IsPlaying());
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace vm
