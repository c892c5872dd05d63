#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/Error.h"

namespace vm {

/// A search ran out of time or memory, as a badly written pattern may on a hostile text.
class PatternLimitError : public Error {
public:
    using Error::Error;
};

/// A compiled regular expression, in ICU's dialect. Copies share it. A search that takes more than some tens
/// of milliseconds' worth of steps throws PatternLimitError.
class Pattern {
public:
    enum class Case { Sensitive, Insensitive };

    /// A stretch of the searched text, in UTF-16 units.
    struct Match {
        int Start = 0;
        int Length = 0;
    };

    /// Throws Error for an expression that is not valid.
    explicit Pattern(std::string_view expression, Case letterCase = Case::Sensitive);

    /// Whether it matches anywhere in the UTF-8 text.
    bool IsMatch(std::string_view text) const;
    /// Every match that does not overlap the one before, left to right.
    std::vector<Match> Matches(std::u16string_view text) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled;
};

}  // namespace vm
