#pragma once

#include "core/Pattern.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// The words that are masked in what players wrote. Each term is a regular expression.
class ProfanityFilterSO : public PCGSerializedAsset {
public:
    /// Masks disallowed words, whatever their case, accents or letter variants.
    class ProfanityFilter {
    public:
        static constexpr char16_t REPLACEMENT_CHAR = u'*';

        /// Text as it is searched, with the place in the composed original that each unit came from.
        struct NormalizedText {
            std::u16string Text;
            std::vector<int> Lookup;
        };
        /// One code point and where it starts.
        struct Codepoint {
            std::u16string Units;
            int Position = 0;
        };

        /// Throws for a term that is not a valid pattern.
        ProfanityFilter(const std::vector<std::string>& disallowedTerms,
                        const std::vector<std::string>& allowedTerms);

        /// The text in composed form, masked. Takes any bytes.
        std::string Filter(std::string_view text) const;

        static NormalizedText NormalizeWithLookup(std::u16string_view text);
        static std::vector<Codepoint> GetUnicodeCodepoints(std::u16string_view text);
        static bool MatchContainsMatch(Pattern::Match outer, Pattern::Match inner);

    private:
        std::vector<Pattern::Match> FindDisallowed(std::u16string_view normalized) const;

        std::vector<Pattern> disallowedRegexes;
        std::vector<Pattern> allowedRegexes;
    };

    std::vector<std::string> disallowedTerms;
    /// Harmless words, which protect the disallowed ones inside them.
    std::vector<std::string> allowedTerms;

    Ptr<ProfanityFilter> CreateFilter() const;

private:
    void OnRead() override;
};

}  // namespace vm
