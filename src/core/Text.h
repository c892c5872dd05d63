// Text is UTF-8. Lengths count UTF-16 units, as the backend's limits do, and a cut never splits a character.
// Every function here survives invalid UTF-8.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace vm::Text {

int Length(std::string_view text);
/// The longest start of the text that is at most `length` long.
std::string Truncate(std::string_view text, int length);
/// Invalid bytes become U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);
/// Without white space at either end.
std::string Trim(std::string_view text);
/// Keeps empty pieces.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Numbers are written, and plural forms chosen, as this language does ("de", "pt-BR"), from now on. A
/// language without rules of its own follows English.
void UseLanguage(std::string_view code);
/// Which of a term's plural forms a count takes in the language in use, from 0: English and German have one
/// and other, Russian one, few and many, Japanese and Korean only one form.
int PluralForm(double count);

/// By a pattern: "n0" (1,234; 1.234 in German), "f1", "p0", "d2", or digits such as "0.##", "00" and "#,##0".
/// Grouping and the decimal mark are the language's.
std::string FormatNumber(double number, std::string_view pattern);
/// By a pattern of yyyy, MM, MMM, d, dd, HH, mm and ss, in UTC.
std::string FormatDate(DateTime time, std::string_view pattern);

/// Fills "{0}" and "{1:n0}", and "{0|day|days}" with the plural form that the number 0 takes (a count past
/// the forms given takes the last); "{{" and "}}" are braces. A place without an argument throws.
std::string FormatList(std::string_view pattern, std::span<const Value> arguments);
/// The places of a pattern as written between its braces, in order: "0", "1:n0", "0|day|days".
std::vector<std::string> Places(std::string_view pattern);
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::initializer_list<Value> arguments{Value(args)...};
    return FormatList(pattern, arguments);
}

}  // namespace vm::Text
