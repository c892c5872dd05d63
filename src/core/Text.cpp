/*
 * Handles UTF-8 text by character where meaning depends on it, and by byte where it does not.
 * Length and Truncate count UTF-16 units, while case mapping goes through Decode and Encode.
 * Malformed input is read as U+FFFD instead of failing.
 */
#include "core/Text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace vm::Text {
namespace {

constexpr char32_t kReplacement = 0xfffd;

/// Reads the character at `offset` and moves past it.
char32_t NextCharacter(std::string_view text, std::size_t& offset) {
    UChar32 character = 0;
    // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions): ICU's macro moves the offset inside its own test.
    U8_NEXT_OR_FFFD(text.data(), offset, text.size(), character);
    return static_cast<char32_t>(character);
}

int Utf16Units(char32_t character) {
    // Characters above U+FFFF take a surrogate pair in UTF-16.
    return character > 0xffff ? 2 : 1;
}

std::string Mapped(std::string_view text, UChar32 (*map)(UChar32)) {
    std::u32string characters = Decode(text);
    // Maps one character to one character, so "ß" stays as it is in upper case instead of becoming
    // "SS".
    for (char32_t& character : characters)
        character = static_cast<char32_t>(map(static_cast<UChar32>(character)));
    return Encode(characters);
}

}  // namespace

int Length(std::string_view text) {
    int length = 0;
    for (std::size_t offset = 0; offset < text.size();) length += Utf16Units(NextCharacter(text, offset));
    return length;
}

std::string Truncate(std::string_view text, int length) {
    std::size_t kept = 0;
    // `kept` advances only after a character has fitted, since the break skips the loop's last
    // step. A character is thus never split: "a😀b" cut to 2 gives "a", because the emoji needs two
    // units. A length of zero or less gives an empty text.
    for (std::size_t offset = 0; offset < text.size(); kept = offset) {
        length -= Utf16Units(NextCharacter(text, offset));
        if (length < 0) break;
    }
    return std::string(text.substr(0, kept));
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (std::size_t offset = 0; offset < text.size();) characters += NextCharacter(text, offset);
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        // The append macro below checks nothing, so surrogates and values beyond U+10FFFF must be
        // replaced first.
        const bool isValid = character <= UCHAR_MAX_VALUE && !U_IS_SURROGATE(character);
        char bytes[U8_MAX_LENGTH];
        std::size_t count = 0;
        U8_APPEND_UNSAFE(bytes, count, isValid ? character : kReplacement);
        text.append(bytes, count);
    }
    return text;
}

std::string ToUpper(std::string_view text) {
    return Mapped(text, &u_toupper);
}

std::string ToLower(std::string_view text) {
    return Mapped(text, &u_tolower);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return ToLower(a) == ToLower(b);
}

bool Contains(std::string_view text, std::string_view part) {
    // An empty part is found in every text.
    return text.find(part) != std::string_view::npos;
}

std::string Trim(std::string_view text) {
    // Starting at the end makes a text of nothing but white space come out empty. Otherwise the
    // first visible character sets `begin`, and each visible one moves `end` past itself.
    std::size_t begin = text.size();
    std::size_t end = text.size();
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        if (u_isUWhiteSpace(static_cast<UChar32>(NextCharacter(text, offset)))) continue;
        begin = std::min(begin, start);
        end = offset;
    }
    return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starts with one piece, so an empty text gives one empty piece, and "a||b" gives "a", "" and
    // "b".
    std::vector<std::string> pieces(1);
    for (const char byte : text) {
        // Compares bytes, which suits an ASCII separator: no byte of a longer UTF-8 character
        // equals one.
        if (byte == separator) {
            pieces.emplace_back();
        } else {
            pieces.back() += byte;
        }
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 forever, so it leaves the text as it is. Inserted text
    // is not searched again: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t found = 0; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

}  // namespace vm::Text
