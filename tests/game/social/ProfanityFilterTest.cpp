/*
 * Checks that banned terms, given as patterns, are masked with asterisks while allowed words are
 * kept, even for odd Unicode, broken bytes and runaway patterns.
 */
#include "game/social/guilds/ProfanityFilterSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using ProfanityFilter = ProfanityFilterSO::ProfanityFilter;

TEST(ProfanityFilterTest, MasksTheTextsOwnCharacters) {
    // "pirate" covers its "rat" wholly and protects it; "ultra" overlaps only part of the one in
    // "ultrat", which is masked. "z*" can match nothing at all and must add no asterisks.
    const ProfanityFilter filter({"rat", "fig", "x.y", "z*"}, {"pirate", "ultra"});
    const std::pair<const char*, const char*> cases[] = {
        {"a RAT, a rat", "a ***, a ***"},
        {"rát", "***"},
        {"ra\u0301t cafe\u0301", "*** café"},
        {"ｒａｔ", "***"},
        {"ﬁg", "**"},
        {"rat\u0308\u0301", "***\u0301"},
        {"pirate", "pirate"},
        {"ultrat", "ult***"},
        {"x😀y!", "****!"},
        {"r\xff\xc3 rat\xe2\x82", "r\ufffd\ufffd ***\ufffd"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(filter.Filter(text), expected) << text;
}

TEST(ProfanityFilterTest, ATextThatStallsTheSearchIsMaskedWhole) {
    // The nested repeats backtrack exponentially before failing at the "!". All 41 characters are
    // then masked.
    const std::string hostile = std::string(40, 'a') + "!";
    EXPECT_THROW(Pattern("^(a+)+$").IsMatch(hostile), PatternLimitError);
    EXPECT_EQ(ProfanityFilter({"^(a+)+$"}, {}).Filter(hostile), std::string(41, '*'));
}

TEST(ProfanityFilterTest, RefusesATermThatIsNoPattern) {
    EXPECT_THROW(ProfanityFilter({"("}, {}), Error);
}

}  // namespace
}  // namespace vm
