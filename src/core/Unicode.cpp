/*
 * Puts ICU behind standard strings: conversion between UTF-8 and UTF-16, normal forms and line
 * breaking. Both break functions run through BreaksBefore and differ only in the iterator they
 * hand it. That iterator belongs to the thread and gets new text on each call. Failures to
 * normalise or to make an iterator are thrown as Error.
 */
#include "core/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "core/Error.h"

namespace vm::Unicode {
namespace {

icu::UnicodeString ToIcu(std::u16string_view text) {
    return {text.data(), static_cast<int32_t>(text.size())};
}

std::u16string FromIcu(const icu::UnicodeString& text) {
    return {text.getBuffer(), static_cast<size_t>(text.length())};
}

std::u16string Normalize(std::u16string_view text, const icu::Normalizer2* (*form)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = form(status);
    icu::UnicodeString normalized;
    // The normalizer is used only if it was obtained. Either failure stays in `status` and reaches
    // the one check below.
    if (U_SUCCESS(status)) normalizer->normalize(ToIcu(text), normalized, status);
    if (U_FAILURE(status)) throw Error("Cannot normalise text: {}", u_errorName(status));
    return FromIcu(normalized);
}

std::unique_ptr<icu::BreakIterator> MakeLineBreaker(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    // Owned before the status is checked, so a throw does not leak it.
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(locale, status));
    if (U_FAILURE(status)) throw Error("Cannot break lines: {}", u_errorName(status));
    return made;
}

/// Making one reads the rules, which takes far longer than using it, so each thread keeps its own.
icu::BreakIterator& StrictLineBreaker() {
    thread_local const std::unique_ptr<icu::BreakIterator> breaker = MakeLineBreaker(icu::Locale::getRoot());
    return *breaker;
}

/// Japanese breaks between the phrases that its dictionary finds.
icu::BreakIterator& PhraseLineBreaker() {
    thread_local const std::unique_ptr<icu::BreakIterator> breaker =
        MakeLineBreaker(icu::Locale::createFromName("ja@lw=phrase"));
    return *breaker;
}

std::vector<bool> BreaksBefore(std::u32string_view text, icu::BreakIterator& breaker) {
    const icu::UnicodeString units = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    breaker.setText(units);
    std::vector<bool> breaks(text.size(), false);
    std::size_t character = 0;
    int32_t unit = 0;
    // next() starts past the boundary at 0, so the first character stays false. The boundary at
    // the end of the text is left out, since no character follows it.
    for (int32_t next = breaker.next(); next != icu::BreakIterator::DONE && next < units.length();
         next = breaker.next()) {
        // ICU counts UTF-16 units, the result counts characters. In "a😀 b" the break before "b" is
        // at unit 4 but character 3, as the emoji takes two units. Both counters only move
        // forwards, so the text is walked once.
        for (; unit < next; ++character) unit = units.moveIndex32(unit, 1);
        breaks[character] = true;
    }
    return breaks;
}

}  // namespace

std::u16string ToUtf16(std::string_view text) {
    return FromIcu(icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())}));
}

std::string ToUtf8(std::u16string_view text) {
    std::string bytes;
    ToIcu(text).toUTF8String(bytes);
    return bytes;
}

std::u16string Compose(std::u16string_view text) {
    return Normalize(text, &icu::Normalizer2::getNFCInstance);
}

std::u16string DecomposeCompatibly(std::u16string_view text) {
    return Normalize(text, &icu::Normalizer2::getNFKDInstance);
}

bool IsNonSpacingMark(char16_t unit) {
    // Judges a single unit, so half of a surrogate pair never counts as a mark.
    return u_charType(unit) == U_NON_SPACING_MARK;
}

std::vector<bool> LineBreaksBefore(std::u32string_view text) {
    return BreaksBefore(text, StrictLineBreaker());
}

std::vector<bool> PhraseBreaksBefore(std::u32string_view text) {
    return BreaksBefore(text, PhraseLineBreaker());
}

bool IsSurrogatePairAt(std::u16string_view text, size_t position) {
    // Adding to the position, not subtracting from the size, keeps an empty text from wrapping
    // round. The last unit cannot begin a pair.
    return position + 1 < text.size() && U16_IS_LEAD(text[position]) && U16_IS_TRAIL(text[position + 1]);
}

}  // namespace vm::Unicode
