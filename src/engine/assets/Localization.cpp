#include "engine/assets/Localization.h"

#include <algorithm>
#include <set>

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/ContentCheck.h"
#include "engine/device/Preferences.h"

namespace vm {
namespace {

/// The language whose texts every other one falls back to.
constexpr std::string_view kBaseLanguage = "en";
/// The preference that keeps the player's choice.
constexpr const char* kLanguagePreference = "LanguageCode";
constexpr std::string_view kLanguageList = "translations/Languages";

/// The terms of one feature in one language.
struct Translations : Definition {
    std::map<std::string, std::string> Terms;
};

/// The languages that the game offers.
struct LanguageList : Definition {
    std::vector<std::string> Codes;
    /// While off, a term that a language lacks shows in English and the check lets it pass.
    bool RequiresEveryTerm = false;
};

using TermTexts = std::map<std::string, std::string, std::less<>>;

struct TermTable {
    TermTexts texts;
    int revision = -1;
    std::string language;
};

ProcessState<TermTable> table;

/// The folder of a language's texts: "fr" for "fr", and "en" for "en-US".
std::string FolderOf(std::string_view code) {
    return std::string(code.substr(0, code.find('-')));
}

/// Where a term is written, and its text.
struct TermEntry {
    std::string file;
    std::string text;
};

/// Every term of a language, with the address of the file that holds it.
std::map<std::string, TermEntry> TermsOf(std::string_view folder) {
    std::map<std::string, TermEntry> terms;
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", folder))) {
        for (const auto& [term, text] : file->Terms) {
            if (!terms.emplace(term, TermEntry{file->Address(), text}).second)
                ReportContentProblem(file->Address(),
                                     fmt::format("the term \"{}\" is in another file too", term));
        }
    }
    return terms;
}

/// The places of a text that show an argument, as written ("0", "1:n0"), and the arguments that its plural
/// choices count by ("0" of "{0|day|days}").
struct TextPlaces {
    std::set<std::string> shown;
    std::set<std::string> counted;
};

TextPlaces PlacesOf(std::string_view text) {
    TextPlaces places;
    for (const std::string& place : Text::Places(text)) {
        const std::size_t bar = place.find('|');
        if (bar == std::string::npos)
            places.shown.insert(place);
        else
            places.counted.insert(place.substr(0, bar));
    }
    return places;
}

/// A translation shows the arguments that English shows, each in English's format. Its plural choices are its
/// own, since languages have their own forms, but each counts by an argument that English shows.
void CheckPlaces(std::string_view term, const TermEntry& english, const TermEntry& translation) {
    try {
        const TextPlaces source = PlacesOf(english.text);
        const TextPlaces places = PlacesOf(translation.text);
        const auto isShown = [&](const std::string& argument) {
            return std::ranges::any_of(source.shown, [&](const std::string& place) {
                return place.substr(0, place.find(':')) == argument;
            });
        };
        if (places.shown != source.shown || !std::ranges::all_of(places.counted, isShown))
            ReportContentProblem(
                translation.file,
                fmt::format("the term \"{}\" has other places than English's \"{}\"", term, english.text));
    } catch (const Error& error) {
        ReportContentProblem(translation.file, fmt::format("the term \"{}\": {}", term, error.what()));
    }
}

void AddTexts(std::string_view folder) {
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", folder))) {
        for (const auto& [term, text] : file->Terms) table->texts[term] = text;
    }
}

/// English, with the chosen language's translations over it.
const TermTexts& Texts() {
    const std::string language = FolderOf(Localization::CurrentLanguageCode());
    if (table->revision == Catalogue::Instance().Revision && table->language == language) return table->texts;
    *table = {.revision = Catalogue::Instance().Revision, .language = language};
    Text::UseLanguage(language);
    AddTexts(kBaseLanguage);
    if (language != kBaseLanguage) AddTexts(language);
    return table->texts;
}

/// Each language has the terms that English has, and no others, with the same places to fill; a missing
/// one is refused only while the list requires every term.
void CheckLanguages() {
    const auto english = TermsOf(kBaseLanguage);
    const Ref<LanguageList> list = Assets::Find<LanguageList>(kLanguageList);
    if (!list) return;
    for (const std::string& code : list->Codes) {
        if (code == kBaseLanguage) continue;
        const auto terms = TermsOf(code);
        for (const auto& [term, entry] : terms) {
            const auto source = english.find(term);
            if (source == english.end())
                ReportContentProblem(entry.file, fmt::format("the term \"{}\" is not in English", term));
            else
                CheckPlaces(term, source->second, entry);
        }
        for (const auto& [term, entry] : english) {
            if (list->RequiresEveryTerm && !terms.contains(term))
                ReportContentProblem(entry.file,
                                     fmt::format("the term \"{}\" has no text in \"{}\"", term, code));
        }
    }
}

const bool kRegistered = RegisterContentRule(&CheckLanguages);

}  // namespace

VM_DESCRIBE(Translations, Definition) {
    VM_REQUIRED(Terms);
}

VM_DESCRIBE(LanguageList, Definition) {
    VM_REQUIRED(Codes);
    VM_FIELDS(RequiresEveryTerm);
}

std::string Localization::CurrentLanguageCode() {
    return Preferences::GetString(kLanguagePreference, kBaseLanguage);
}

void Localization::SetLanguageCode(std::string_view code) {
    Preferences::SetString(kLanguagePreference, std::string(code));
    Preferences::Save();
}

std::optional<std::string> Localization::Find(std::string_view term) {
    const auto& texts = Texts();
    const auto found = texts.find(term);
    return found == texts.end() ? std::nullopt : std::optional(found->second);
}

std::string Localization::Translate(std::string_view term) {
    if (auto text = Find(term)) return std::move(*text);
    Log::Error("The term \"{}\" has no translation", term);
    return std::string(term);
}

void Term::Read(const Value& authored, Reader& reader) {
    Authored::Read(Key, authored, reader);
    if (!IsEmpty()) reader.CheckTerm(authored);
}

}  // namespace vm
