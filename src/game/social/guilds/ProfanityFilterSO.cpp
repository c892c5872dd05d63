/*
 * Masks the parts of a text that match a disallowed term, unless an allowed match covers them.
 * Filter searches a normalized copy, in which accents are gone and letter variants are plain
 * letters, then uses Lookup to find the places to mask in the composed text. The patterns are
 * compiled once per filter, so one filter can serve many texts.
 */
#include "game/social/guilds/ProfanityFilterSO.h"

#include "core/Unicode.h"

namespace vm {
namespace {

using ProfanityFilter = ProfanityFilterSO::ProfanityFilter;

std::vector<Pattern> Compile(const std::vector<std::string>& terms) {
    std::vector<Pattern> patterns;
    for (const std::string& term : terms) {
        // The searched text is composed as well, so a term needs the same form for equal
        // characters to match.
        patterns.emplace_back(Unicode::ToUtf8(Unicode::Compose(Unicode::ToUtf16(term))),
                              Pattern::Case::Insensitive);
    }
    return patterns;
}

std::vector<Pattern::Match> MatchesOfAll(const std::vector<Pattern>& patterns, std::u16string_view text) {
    std::vector<Pattern::Match> matches;
    for (const Pattern& pattern : patterns)
        std::ranges::copy(pattern.Matches(text), std::back_inserter(matches));
    return matches;
}

}  // namespace

VM_DESCRIBE(ProfanityFilterSO, PCGSerializedAsset) {
    VM_FIELDS(disallowedTerms, allowedTerms);
}

void ProfanityFilterSO::OnRead() {
    CreateFilter();  // So that the content check names a term that is no pattern.
}

Ptr<ProfanityFilter> ProfanityFilterSO::CreateFilter() const {
    return New<ProfanityFilter>(disallowedTerms, allowedTerms);
}

ProfanityFilter::ProfanityFilter(const std::vector<std::string>& disallowedTerms,
                                 const std::vector<std::string>& allowedTerms)
    : disallowedRegexes(Compile(disallowedTerms)), allowedRegexes(Compile(allowedTerms)) {}

std::string ProfanityFilter::Filter(std::string_view text) const {
    // Lookup positions refer to composed text, so the masking must work on this string and not on
    // the raw input. Each mask replaces one unit by one unit, which keeps later positions valid.
    std::u16string output = Unicode::Compose(Unicode::ToUtf16(text));
    const NormalizedText normalized = NormalizeWithLookup(output);
    for (const Pattern::Match match : FindDisallowed(normalized.Text)) {
        for (int index = match.Start; index < match.Start + match.Length; ++index) {
            const int position = normalized.Lookup[index];
            // Both halves of a pair are overwritten, as a lone half would be invalid text. Such a
            // character therefore becomes two asterisks.
            if (Unicode::IsSurrogatePairAt(output, position)) output[position + 1] = REPLACEMENT_CHAR;
            output[position] = REPLACEMENT_CHAR;
        }
    }
    return Unicode::ToUtf8(output);
}

std::vector<Pattern::Match> ProfanityFilter::FindDisallowed(std::u16string_view normalized) const {
    try {
        const std::vector<Pattern::Match> allowed = MatchesOfAll(allowedRegexes, normalized);
        std::vector<Pattern::Match> disallowed = MatchesOfAll(disallowedRegexes, normalized);
        // An allowed match protects only what lies wholly inside it. One over units 0 to 6 drops a
        // disallowed match over 2 to 5, but not one over 4 to 8.
        std::erase_if(disallowed, [&](Pattern::Match inner) {
            return std::ranges::any_of(
                allowed, [&](Pattern::Match outer) { return MatchContainsMatch(outer, inner); });
        });
        return disallowed;
    } catch (const PatternLimitError&) {
        // A text that is built to stall the search must not slip through.
        return {{0, static_cast<int>(normalized.size())}};
    }
}

ProfanityFilter::NormalizedText ProfanityFilter::NormalizeWithLookup(std::u16string_view text) {
    NormalizedText normalized;
    for (const Codepoint& codepoint : GetUnicodeCodepoints(Unicode::Compose(text))) {
        std::u16string letters = Unicode::DecomposeCompatibly(codepoint.Units);
        // An accented letter has just been split into its base letter and marks, so erasing the
        // marks leaves the plain letter.
        std::erase_if(letters, Unicode::IsNonSpacingMark);
        normalized.Text += Unicode::Compose(letters);
        // Gives each unit just added the position of its source. "a" followed by the single
        // character "ﬁ" becomes "afi" with Lookup {0, 1, 1}, so a match on either letter masks the
        // whole ligature. A code point that was only a mark adds nothing.
        normalized.Lookup.resize(normalized.Text.size(), codepoint.Position);
    }
    return normalized;
}

std::vector<ProfanityFilter::Codepoint> ProfanityFilter::GetUnicodeCodepoints(std::u16string_view text) {
    std::vector<Codepoint> codepoints;
    for (size_t position = 0; position < text.size();) {
        // A surrogate pair is kept together as one code point of two units, since its halves
        // cannot be decomposed separately.
        const size_t length = Unicode::IsSurrogatePairAt(text, position) ? 2 : 1;
        codepoints.push_back({std::u16string(text.substr(position, length)), static_cast<int>(position)});
        position += length;
    }
    return codepoints;
}

bool ProfanityFilter::MatchContainsMatch(Pattern::Match outer, Pattern::Match inner) {
    // Shared ends count as inside, so a match contains another of the same range.
    return inner.Start >= outer.Start && outer.Start + outer.Length >= inner.Start + inner.Length;
}

}  // namespace vm
