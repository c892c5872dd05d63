// Translations are format strings (see Text::Format), in one file a feature under translations/<language>/.
#pragma once

#include <optional>

#include "core/Text.h"
#include "core/TypeInfo.h"

namespace vm {

namespace Localization {

/// The code of the language in use, such as "en" or "fr". A term that it has no translation for shows in
/// English.
std::string CurrentLanguageCode();
/// Kept on the device. Screens show it once they are built anew.
void SetLanguageCode(std::string_view code);
std::optional<std::string> Find(std::string_view term);
/// A term without a translation is logged as an error and shows as itself.
std::string Translate(std::string_view term);

template <class... Args>
std::string Format(std::string_view term, const Args&... args) {
    return Text::Format(Translate(term), args...);
}

}  // namespace Localization

/// An authored localization term, which the content check looks up. May be empty.
struct Term {
    std::string Key;

    bool IsEmpty() const { return Key.empty(); }
    /// Empty for an empty term.
    std::string Translate() const { return IsEmpty() ? "" : Localization::Translate(Key); }
    void Read(const Value& authored, Reader& reader);
};

}  // namespace vm
