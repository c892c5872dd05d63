#include "engine/assets/Localization.h"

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

/// A term's text, and the address of the file that holds it.
struct WrittenTerm {
    std::string file;
    std::string text;
};

/// Every term of a language.
std::map<std::string, WrittenTerm> WrittenTerms(std::string_view folder) {
    std::map<std::string, WrittenTerm> terms;
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", folder))) {
        for (const auto& [term, text] : file->Terms) {
            if (!terms.emplace(term, WrittenTerm{file->Address(), text}).second)
                ReportContentProblem(file->Address(),
                                     fmt::format("the term \"{}\" is in another file too", term));
        }
    }
    return terms;
}

/// The places of a text that arguments fill: "{0}", "{1:n0}". A plural choice, "{0|one|other}", counts only
/// as its argument's number, since a language may need one where English has none.
struct Placeholders {
    std::set<std::string> values;
    std::set<std::string> arguments;
};

Placeholders PlaceholdersOf(std::string_view text) {
    Placeholders found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        if (text.substr(open).starts_with("{{")) {
            ++open;
            continue;
        }
        const std::string_view place = text.substr(open + 1, text.find('}', open) - open - 1);
        const std::string_view argument = place.substr(0, place.find_first_of(":|"));
        found.arguments.emplace(argument);
        if (!Text::Contains(place, "|")) found.values.emplace(fmt::format("{{{}}}", place));
    }
    return found;
}

std::string Listed(const std::set<std::string>& places) {
    return places.empty() ? "no placeholder" : Text::Join({places.begin(), places.end()}, " ");
}

/// A translation fills the same places as English, and chooses plural forms only by English's arguments.
void CheckPlaceholders(const std::string& term, const WrittenTerm& translated, std::string_view english) {
    const Placeholders expected = PlaceholdersOf(english);
    const Placeholders written = PlaceholdersOf(translated.text);
    if (written.values != expected.values)
        return ReportContentProblem(translated.file,
                                    fmt::format("the term \"{}\" has {} where English has {}", term,
                                                Listed(written.values), Listed(expected.values)));
    for (const std::string& argument : written.arguments) {
        if (!expected.arguments.contains(argument))
            ReportContentProblem(
                translated.file,
                fmt::format("the term \"{}\" uses argument {}, which English does not", term, argument));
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

/// Each language has the terms that English has, with the same placeholders, and no others; a missing one is
/// refused only while the list requires every term.
void CheckLanguages() {
    const auto english = WrittenTerms(kBaseLanguage);
    const Ref<LanguageList> list = Assets::Find<LanguageList>(kLanguageList);
    if (!list) return;
    for (const std::string& code : list->Codes) {
        if (code == kBaseLanguage) continue;
        const auto texts = WrittenTerms(code);
        for (const auto& [term, written] : texts) {
            const auto source = english.find(term);
            if (source == english.end())
                ReportContentProblem(written.file, fmt::format("the term \"{}\" is not in English", term));
            else
                CheckPlaceholders(term, written, source->second.text);
        }
        for (const auto& [term, written] : english) {
            if (list->RequiresEveryTerm && !texts.contains(term))
                ReportContentProblem(written.file,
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
