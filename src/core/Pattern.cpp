/*
 * Searches text with an ICU regular expression that is compiled once. Each search makes its own
 * matcher, so copies of a Pattern share only the compiled form. IsMatch goes through Matches and
 * is bound by the same limit.
 */
#include "core/Pattern.h"

#include <unicode/regex.h>

#include "core/Unicode.h"

namespace vm {
namespace {

/// In rough milliseconds. ICU counts its own steps and not the clock, so a run repeats exactly.
constexpr int kTimeLimit = 50;

}  // namespace

struct Pattern::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Pattern::Pattern(std::string_view expression, Case letterCase) {
    const auto source =
        icu::UnicodeString::fromUTF8({expression.data(), static_cast<int32_t>(expression.size())});
    const uint32_t flags = letterCase == Case::Insensitive ? UREGEX_CASE_INSENSITIVE : 0;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(icu::RegexPattern::compile(source, flags, status));
    if (U_FAILURE(status)) throw Error("\"{}\" is not a valid pattern: {}", expression, u_errorName(status));
    compiled = std::make_shared<Compiled>(std::move(pattern));
}

bool Pattern::IsMatch(std::string_view text) const {
    // Finds all matches before answering, so the limit can throw even after a first match.
    return !Matches(Unicode::ToUtf16(text)).empty();
}

std::vector<Pattern::Match> Pattern::Matches(std::u16string_view text) const {
    // The matcher refers to this string without copying it, so it must outlive the matcher.
    const icu::UnicodeString input(text.data(), static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->pattern->matcher(input, status));
    std::vector<Match> matches;
    // A failed creation may leave no matcher, hence the check before using it.
    if (U_SUCCESS(status)) matcher->setTimeLimit(kTimeLimit, status);
    while (U_SUCCESS(status) && matcher->find(status)) {
        const int start = matcher->start(status);
        matches.push_back({start, matcher->end(status) - start});
    }
    // find returns false both at the end of the text and on failure; only the status tells them
    // apart.
    if (U_FAILURE(status)) throw PatternLimitError("A pattern search gave up: {}", u_errorName(status));
    return matches;
}

}  // namespace vm
