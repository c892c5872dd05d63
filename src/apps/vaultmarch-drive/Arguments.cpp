/*
 * Cuts a script line into a queue of words and hands them to commands, turning text into numbers
 * only on demand. The constructor splits the whole line up front; taking then works from the
 * front, except for an option, whose pair is lifted out of wherever it stands. Words remember
 * whether they were quoted, so that quoted text does not pass for a keyword or a pair.
 */
#include "apps/vaultmarch-drive/Arguments.h"

#include <charconv>

namespace vm {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::optional<double> ParseNumber(std::string_view text) {
    double number = 0;
    const auto [end, failure] = std::from_chars(text.begin(), text.end(), number);
    // The number must fill the whole text: "12" and "-0.5" pass, while "12s", "+3", "inf" and an
    // empty text give none.
    if (failure != std::errc() || end != text.end() || !std::isfinite(number)) return std::nullopt;
    return number;
}

double NumberOf(const Word& word, std::string_view what) {
    if (const auto number = ParseNumber(word.Text)) return *number;
    throw Error("expected {}, not {}", what, word.ToString());
}

Word CutQuoted(std::string_view& line) {
    Word word{.IsQuoted = true};
    for (size_t at = 1; at < line.size(); ++at) {
        if (line[at] == '"') {
            line.remove_prefix(at + 1);
            return word;
        }
        // A backslash with nothing after it is kept as text, and the missing closing quote then
        // throws.
        const bool isEscape = line[at] == '\\' && at + 1 < line.size();
        if (isEscape) ++at;
        word.Text += isEscape && line[at] == 'n' ? '\n' : line[at];
    }
    throw Error("a quote is not closed");
}

Word CutBare(std::string_view& line) {
    // Without a blank, the search gives npos and substr takes the rest of the line.
    const Word word{std::string(line.substr(0, line.find_first_of(kBlanks)))};
    line.remove_prefix(word.Text.size());
    return word;
}

bool IsKeyword(const Word& word, std::string_view keyword) {
    return !word.IsQuoted && word.Text == keyword;
}

}  // namespace

std::optional<Vec2> Word::AsPair() const {
    const size_t comma = Text.find(',');
    if (IsQuoted || comma == Text.npos) return std::nullopt;
    // "3,-1.5" gives (3, -1.5). "1,2,3" gives none, since "2,3" is not a number.
    const auto x = ParseNumber(Text.substr(0, comma));
    const auto y = ParseNumber(Text.substr(comma + 1));
    return x && y ? std::optional(Vec2(*x, *y)) : std::nullopt;
}

std::string Word::ToString() const {
    return IsQuoted ? '"' + Text + '"' : Text;
}

Arguments::Arguments(std::string_view line) {
    while (true) {
        const size_t start = line.find_first_not_of(kBlanks);
        // A # counts only where a word would start, so a#b stays one word.
        if (start == line.npos || line[start] == '#') return;
        line.remove_prefix(start);
        words.push_back(line[0] == '"' ? CutQuoted(line) : CutBare(line));
    }
}

Word Arguments::Take(std::string_view what) {
    if (words.empty()) throw Error("expected {}", what);
    Word word = std::move(words.front());
    words.pop_front();
    return word;
}

double Arguments::TakeNumber(std::string_view what) {
    return NumberOf(Take(what), what);
}

std::vector<Word> Arguments::TakeAll(std::string_view what) {
    std::vector<Word> all{Take(what)};
    while (!IsEmpty()) all.push_back(Take(what));
    return all;
}

bool Arguments::TakeKeyword(std::string_view keyword) {
    if (words.empty() || !IsKeyword(words.front(), keyword)) return false;
    words.pop_front();
    return true;
}

double Arguments::TakeOption(std::string_view keyword, double fallback) {
    const auto found =
        std::ranges::find_if(words, [&](const Word& word) { return IsKeyword(word, keyword); });
    if (found == words.end()) return fallback;
    const std::string what = fmt::format("a number after {}", keyword);
    if (found + 1 == words.end()) throw Error("expected {}", what);
    const double number = NumberOf(found[1], what);
    // Erased only once the number is read. "5 within 60" leaves "5", so a command must ask for its
    // options before TakeAll swallows them.
    words.erase(found, found + 2);
    return number;
}

void Arguments::ExpectEnd() const {
    if (!words.empty()) throw Error("did not expect {}", words.front().ToString());
}

}  // namespace vm
