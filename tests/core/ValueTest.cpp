/*
 * Checks the dynamic Value with its Dict and List, the formatting and measuring of text, and the
 * mathematics of rotations and curves. A Dict is a handle on shared contents, so even a const one
 * can be changed, and a copy with contents of its own takes Clone. Text keeps its current language
 * as global state, so a test that switches it has to go back to English before it ends.
 */
#include <gmock/gmock.h>

#include "core/Math.h"
#include "core/Text.h"
#include "core/Value.h"

namespace vm {
namespace {

using testing::ElementsAre;

TEST(ValueTest, ContainersAreSharedUntilCloned) {
    const Dict document{{"wallet", Dict{{"gold", 5}}}};
    // Clone reaches nested containers too: the wallet inside the copy keeps its 5 while the one in
    // the document becomes 7.
    const Dict copy = document.Clone();
    document["wallet"].AsDict().Set("gold", 7);
    EXPECT_EQ(document["wallet"]["gold"], 7);
    EXPECT_EQ(copy["wallet"]["gold"], 5.0);
}

TEST(ValueTest, AbsentDiffersFromNullAndAReadNeverInserts) {
    const Dict entry{{"hl", nullptr}};
    int health = 9;
    EXPECT_FALSE(entry.TryGetInt("mh", health));
    EXPECT_EQ(health, 9);
    // A key that holds null counts as found: the call returns true and replaces the 9 with 0.
    // GetInt below treats the same null like a missing key and returns its fallback, 3.
    EXPECT_TRUE(entry.TryGetInt("hl", health));
    EXPECT_EQ(health, 0);
    EXPECT_EQ(entry.GetInt("hl", 3), 3);
    // Indexing a missing key gives an absent value that can itself be indexed, so a chain of
    // lookups needs no checks on the way; only a conversion throws. The list of keys at the end
    // shows that none of these reads inserted anything.
    EXPECT_TRUE(entry["a"]["b"].IsAbsent());
    EXPECT_THROW(entry["mh"].AsInt(), ValueError);
    EXPECT_THAT(entry.Keys(), ElementsAre("hl"));
}

TEST(ValueTest, ADictionaryFindsTheKeysItHoldsAndNoOthers) {
    const Dict entry{{"sp", 250}, {"q", List()}, {"ro", true}, {"kind", "boar"}};
    const Dict copy = entry.Clone();
    // "t", "name" and "ab" are kept apart from keys that look much alike.
    for (const Dict& dict : {entry, copy}) {
        for (const char* key : {"sp", "q", "ro", "kind"}) EXPECT_TRUE(dict.Contains(key)) << key;
        for (const char* key : {"t", "name", "ab", "s", "spp", "Sp", ""})
            EXPECT_FALSE(dict.Contains(key)) << key;
    }
    entry.Remove("ro");
    EXPECT_FALSE(entry.Contains("ro"));
    EXPECT_TRUE(copy.Contains("ro"));
    // A key that lies in the dictionary's own value, while its entries move to make room for it.
    copy.Set(copy["kind"].AsString(), 1);
    EXPECT_EQ(copy["boar"], 1);
}

TEST(ValueTest, ConvertsToIntegersOrThrows) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text has to be a number as
    // a whole, which is why "12 apples" and the empty text are refused below, as are numbers too
    // large for an int, such as 1e10.
    const std::pair<Value, int> kConverted[] = {{2.5, 2}, {3.5, 4}, {true, 1}, {"-12", -12}, {nullptr, 0}};
    for (const auto& [value, expected] : kConverted) EXPECT_EQ(value.AsInt(), expected) << value.ToString();
    const Value kRefused[] = {"12 apples", "", 1e10, 1e300, std::nan(""), List{1}, Dict()};
    for (const Value& value : kRefused) EXPECT_THROW(value.AsInt(), ValueError) << value.ToString();
    EXPECT_THROW(Value(1).AsString(), ValueError);
    EXPECT_THROW(List{1}[1], ValueError);
    // The size of the number decides its unit: the smaller one is read as seconds and the one a
    // thousand times larger as milliseconds, which gives the same moment.
    EXPECT_EQ(Value(1'700'000'000).AsDateTime(), Value(1'700'000'000'000).AsDateTime());
}

TEST(ValueTest, ALargeDictionaryKeepsItsOrderThroughRemovals) {
    Dict numbers;
    for (int number = 99; number >= 0; --number) numbers.Set(std::to_string(number), number);
    // "99" was the first entry. Removed and set again it goes to the end, so the order is that of
    // insertion, and "50" must still be found after the entries around it have changed.
    numbers.Remove("99");
    numbers.Set("99", -1);
    EXPECT_EQ(numbers["50"], 50);
    EXPECT_EQ(numbers["99"], -1);
    EXPECT_EQ(numbers.Keys().front(), "98");
    EXPECT_EQ(numbers.Keys().back(), "99");
}

TEST(TextTest, FormatsNumbersAndDates) {
    // Unlike AsInt, n0 rounds a half away from zero, so 2.5 becomes 3, and -0.2 loses its sign
    // along with its fraction. Doubled braces stand for literal ones, and a text ignores a number
    // format.
    const std::tuple<const char*, Value, const char*> kCases[] = {
        {"{0:n0}", 1234567, "1,234,567"},
        {"{0:n0}", -0.2, "0"},
        {"{0:n0}", 2.5, "3"},
        {"{0:0.##}", 1.5f, "1.5"},
        {"{0:0.##}", 2, "2"},
        {"{0:00}", 7, "07"},
        {"{0:d2}", 7, "07"},
        {"{0:p0}", 0.255, "26%"},
        {"{0:0.#%}", 0.125, "12.5%"},
        {"{{{0}}}", 0.1f, "{0.1}"},
        {"{0:n0}", "many", "many"},
        {"{0:d MMM yyyy HH:mm}", DateTime::FromUnixSeconds(1'700'000'000), "14 Nov 2023 22:13"}};
    for (const auto& [pattern, value, expected] : kCases) EXPECT_EQ(Text::Format(pattern, value), expected);
    EXPECT_THROW(Text::Format("{1}", 0), Error);
}

TEST(TextTest, NumbersAndPluralFormsFollowTheLanguage) {
    // The forms after the bars are picked by the plural rule of the language. French takes the
    // singular for 0; Russian looks at the last digits, so 21 takes the first form, 23 the second,
    // but 11 and 112 the third. Spanish groups digits in 12345 but not in 1234. A single form
    // serves for any number, de-AT uses the German forms, and an unknown language formats like
    // English.
    const std::tuple<const char*, const char*, Value, const char*> kCases[] = {
        {"de", "{0:n0}", 1234567, "1.234.567"},
        {"de", "{0:0.##}", 1.5, "1,5"},
        {"de", "{0} {0|Tag|Tage}", 1, "1 Tag"},
        {"de", "{0} {0|Tag|Tage}", 0, "0 Tage"},
        {"fr", "{0:n0} {0|jour|jours}", 1500, "1\u00a0500 jours"},
        {"fr", "{0} {0|jour|jours}", 0, "0 jour"},
        {"es", "{0:n0}", 1234, "1234"},
        {"es", "{0:n0}", 12345, "12.345"},
        {"ru", "{0:n0} {0|день|дня|дней}", 21, "21 день"},
        {"ru", "{0} {0|день|дня|дней}", 11, "11 дней"},
        {"ru", "{0} {0|день|дня|дней}", 23, "23 дня"},
        {"ru", "{0} {0|день|дня|дней}", 112, "112 дней"},
        {"ru", "{0:n0} {0|день|дня|дней}", 1005, "1\u00a0005 дней"},
        {"ja", "{0:n0}{0|日}", 1000, "1,000日"},
        {"de-AT", "{0} {0|Tag}", 2, "2 Tag"},
        {"xx", "{0:n0} {0|day|days}", 1000, "1,000 days"}};
    for (const auto& [language, pattern, value, expected] : kCases) {
        Text::UseLanguage(language);
        EXPECT_EQ(Text::Format(pattern, value), expected) << language << " " << pattern;
    }
    Text::UseLanguage("en");
}

TEST(TextTest, CountsUtf16UnitsAndNeverSplitsACharacter) {
    // The accented letter is one UTF-16 unit and the flame a surrogate pair, so the length is 1 +
    // 2 = 3. A limit of 2 would cut the pair in half, so the whole flame is dropped.
    EXPECT_EQ(Text::Length("é🔥"), 3);
    EXPECT_EQ(Text::Truncate("é🔥x", 2), "é");
    EXPECT_EQ(Text::Truncate("é🔥x", 3), "é🔥");
    EXPECT_EQ(Text::ToUpper("é\xff"), "É\uFFFD");
    EXPECT_EQ(Text::Trim("\u00a0 a b\n"), "a b");
    EXPECT_EQ(Text::Trim("  "), "");
}

TEST(MathTest, RotationsAgreeOnYawAndDegenerateInputIsHarmless) {
    // This direction lies halfway between forward and right, which is the yaw of 45 degrees used
    // below.
    const Vec3 direction = Normalized(Vec3(1, 0, 1));
    EXPECT_LT(glm::distance(YawRotation(YawOf(direction)) * kForward, direction), 1e-5f);
    EXPECT_LT(glm::distance(LookRotation(direction) * kRight, Euler({0, 45, 0}) * kRight), 1e-5f);
    EXPECT_LT(glm::distance(LookRotation(kUp) * kForward, kUp), 1e-5f);
    EXPECT_EQ(LookRotation(Vec3(0)), Quat());
    EXPECT_EQ(Normalized(Vec3(0)), Vec3(0));
}

TEST(MathTest, ACurveIsFlatBeyondItsKeysAndLevelAtAPeak) {
    const AnimationCurve peak({{0, 0}, {0.5f, 1}, {1, 0.5f}});
    const AnimationCurve rising({{0, 0}, {1, 1}, {2, 3}});
    struct Case {
        const AnimationCurve& Curve;
        float Time;
        float Value;
    };
    // Between keys the curve is a cubic set by the slopes at both ends. For rising at 0.5 the
    // values average 0.5, the left slope is 1 and the right one (3 - 0) / 2 = 1.5, so the result
    // is 0.5 + (1 - 1.5) / 8 = 0.4375. The key at the top of peak has slope 0, which keeps the
    // curve from overshooting 1.
    const Case cases[] = {
        {peak, -1, 0},
        {peak, 0, 0},
        {peak, 0.5f, 1},
        {peak, 1, 0.5f},
        {peak, 2, 0.5f},
        {peak, 0.25f, 0.625f},
        {peak, 0.75f, 0.8125f},
        // The inner key's slope runs from its neighbours' values, the outer ones' towards their neighbour's.
        {rising, 0.5f, 0.4375f},
        {rising, 1.5f, 1.9375f},
    };
    for (const Case& each : cases) EXPECT_FLOAT_EQ(each.Curve.Evaluate(each.Time), each.Value) << each.Time;
    for (float time = 0; time <= 1; time += 0.01f) EXPECT_LE(peak.Evaluate(time), 1) << time;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

}  // namespace
}  // namespace vm
