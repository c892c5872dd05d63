#pragma once

#include <deque>
#include <string>

#include "core/Math.h"

namespace vm {

/// One word of a script's line.
struct Word {
    std::string Text;
    bool IsQuoted = false;

    /// "x,y" without quotes.
    std::optional<Vec2> AsPair() const;
    /// As it was written.
    std::string ToString() const;
};

/// The words of a line, which a command takes one by one. Taking what is not there throws.
class Arguments {
public:
    /// Splits at blanks and drops a # comment. Inside double quotes, \", \\ and \n are escapes.
    explicit Arguments(std::string_view line);

    bool IsEmpty() const { return words.empty(); }
    /// `what` names it in the failure, such as "a file".
    Word Take(std::string_view what);
    double TakeNumber(std::string_view what);
    /// At least one.
    std::vector<Word> TakeAll(std::string_view what);
    /// Takes the next word if it is that one.
    bool TakeKeyword(std::string_view keyword);
    /// Takes a keyword and its number from anywhere in the line: "within 60".
    double TakeOption(std::string_view keyword, double fallback);
    /// Throws if words are left.
    void ExpectEnd() const;

private:
    std::deque<Word> words;
};

}  // namespace vm
