/*
 * Checks how runtime content is loaded in lists and lookups, and how tunable fields resolve to a
 * literal or to a shared variable. Sample plays both parts: its loading takes a set number of
 * frames and can end in an error, and its fields can hold a value or an asset address.
 */
#include "core/ProcessState.h"
#include "game/foundation/content/RuntimeLoadable.h"
#include "game/foundation/content/Tunable.h"
#include "support/GameTest.h"

namespace vm {

using testing::ElementsAre;
using testing::ThrowsMessage;

struct LoadedSample {
    int Frames;
};

/// Loads in a given number of frames, and then fails if it is told to.
struct Sample : Definition, IRuntimeLoadable<LoadedSample> {
    Task<Ptr<LoadedSample>> LoadAsync() const override {
        for (int frame = 0; frame < Frames; ++frame) co_await NextFrame();
        if (Fails) throw Error("broken");
        co_return New<LoadedSample>(LoadedSample{Frames});
    }

    int Frames = 1;
    bool Fails = false;
    std::vector<Ptr<Sample>> Nested;
    TunableFloat Speed = 7;
    TunableString Pattern;
};

VM_DESCRIBE(Sample, Definition) {
    VM_FIELDS(Frames, Fails, Nested, Speed, Pattern);
}

namespace {

class ContentLoadingTest : public GameTest {
protected:
    Asset<Sample> slow = Define<Sample>("test/Slow", "Sample: {Frames: 5}");
    // The outer sample sets no Frames and keeps the default of 1; the 3 and 2 belong to the nested
    // ones.
    Asset<Sample> quick = Define<Sample>("test/Quick", "Sample: {Nested: [{Frames: 3}, {Frames: 2}]}");
};

TEST_F(ContentLoadingTest, AListKeepsItsOrderAndItsGaps) {
    const auto loaded = Await(LoadAllAsync(std::vector<Asset<Sample>>{slow, nullptr, quick}));
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0]->Frames, 5);
    // The null entry yields an empty result in its own place, so indexes still match the list that
    // was passed in.
    EXPECT_FALSE(loaded[1]);
    EXPECT_EQ(loaded[2]->Frames, 1);
}

TEST_F(ContentLoadingTest, AListFailsOnlyOnceAllItsLoadsHaveEnded) {
    const Asset<Sample> broken = Define<Sample>("test/Broken", "Sample: {Fails: true}");
    const auto load = LoadAllAsync(std::vector{broken, slow});
    // The broken sample fails after one frame, but the slow one needs five. After three the list
    // is still open, and the error comes out later, through Await.
    RunFrames(3);
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_THAT([&] { Await(load); }, ThrowsMessage<Error>("broken"));
}

TEST_F(ContentLoadingTest, ALookupAnswersByIdentityAndNamesWhatItLacks) {
    const LoadedLookup<Sample, LoadedSample> nested = Await(LoadAllAsyncAsLookup(quick->Nested));
    EXPECT_EQ(GetLoaded(nested, quick->Nested[1])->Frames, 2);
    EXPECT_THAT([&] { GetLoaded(nested, slow); },
                ThrowsMessage<RuntimeDataNotLoadedException>(
                    "Sample named \"Slow\" is not loaded; expected instance of LoadedSample"));
    // The same sample twice would give one key two results, so the lookup refuses it.
    EXPECT_THROW(Await(LoadAllAsyncAsLookup(std::vector{slow, slow})), Error);
}

TEST_F(ContentLoadingTest, ATunableFollowsItsVariableUntilTheClientRestarts) {
    const auto pace = Define<FloatVariable>("test/Pace", "FloatVariable: {value: 2}");
    Define<StringConstant>("test/Letters", "StringConstant: {value: abc}");
    const auto shared = Define<Sample>("test/Shared", "Sample: {Speed: test/Pace, Pattern: test/Letters}");
    // No asset is defined at a/b, so the text stands for itself, unlike test/Letters above.
    const auto fixed = Define<Sample>("test/Fixed", "Sample: {Speed: 0.5, Pattern: a/b}");
    EXPECT_EQ(fixed->Speed, 0.5f);
    EXPECT_EQ(fixed->Pattern.Get(), "a/b");
    EXPECT_EQ(shared->Pattern.Get(), "abc");

    std::vector<float> heard;
    pace->Changed().Add({this, [&](float value) { heard.push_back(value); }});
    pace->Set(3);
    // Setting the value it already has notifies nobody, so 3 is heard once.
    pace->Set(3);
    EXPECT_EQ(shared->Speed, 3.f);
    EXPECT_THAT(heard, ElementsAre(3));
    // Puts the variable back to its authored 2, which the sample sees because it reads through to
    // the variable.
    ResetProcessState();
    EXPECT_EQ(shared->Speed, 2.f);
}

}  // namespace
}  // namespace vm
