// Text as UTF-16, for the few rules that work on its units and normal forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vm::Unicode {

// Invalid bytes and lone surrogates become U+FFFD.
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view text);

/// Normalisation form C.
std::u16string Compose(std::u16string_view text);
/// Normalisation form KD: accents come apart from their letters, and variants become the plain letters.
std::u16string DecomposeCompatibly(std::u16string_view text);
bool IsNonSpacingMark(char16_t unit);
/// For each character, whether a line may begin with it by Unicode's line-breaking rules, strict as Japanese
/// wants them: never before closing punctuation or a small kana, nor after opening punctuation. The first is
/// false.
std::vector<bool> LineBreaksBefore(std::u32string_view text);
/// For each character, whether it begins a phrase of Japanese: a word with the particles and endings that
/// belong to it ("待っています！"), where a line had best begin. Other text takes the breaks above.
std::vector<bool> PhraseBreaksBefore(std::u32string_view text);
bool IsSurrogatePairAt(std::u16string_view text, size_t position);

}  // namespace vm::Unicode
