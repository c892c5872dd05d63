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

/// Where a term is written, and its text there.
struct TermSource {
    std::string file;
    std::string text;
};

/// Every term of a language, with the address of the file that holds it.
std::map<std::string, TermSource> FilesOfTerms(std::string_view folder) {
    std::map<std::string, TermSource> files;
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", folder))) {
        for (const auto& [term, text] : file->Terms) {
            if (!files.emplace(term, TermSource{file->Address(), text}).second)
                ReportContentProblem(file->Address(),
                                     fmt::format("the term \"{}\" is in another file too", term));
        }
    }
    return files;
}

/// The arguments that a text shows ("{0}", "{1:n0}"), and apart from them the arguments whose plural forms it
/// chooses ("{0|one|other}" counts 0), since each language has plural forms of its own.
struct Placeholders {
    std::multiset<std::string> shown;
    std::set<std::string> counted;
    bool isClosed = true;

    explicit Placeholders(std::string_view text) {
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text.compare(at, 2, "{{") == 0 || text.compare(at, 2, "}}") == 0) {
                ++at;
            } else if (text[at] == '{') {
                const std::size_t close = text.find('}', at);
                if (close == std::string_view::npos) {
                    isClosed = false;
                    return;
                }
                const std::string_view place = text.substr(at, close + 1 - at);
                const std::size_t bar = place.find('|');
                if (bar == std::string_view::npos)
                    shown.emplace(place);
                else
                    counted.emplace(place.substr(1, bar - 1));
                at = close;
            }
        }
    }

    /// Whether this text counts only arguments that the other one has.
    bool CountsArgumentsOf(const Placeholders& other) const {
        return std::ranges::all_of(counted, [&](const std::string& argument) {
            return other.counted.contains(argument) ||
                   std::ranges::any_of(other.shown, [&](const auto& place) {
                       return place.substr(1, place.find_first_of(":}") - 1) == argument;
                   });
        });
    }
};

/// The placeholders of a text, as a problem names them.
std::string Listed(const std::multiset<std::string>& places) {
    return places.empty() ? "none" : Text::Join(std::vector<std::string>(places.begin(), places.end()), " ");
}

/// A translation shows the arguments that English shows, each once and in its format, in any order.
void CheckPlaceholders(const std::string& term, const TermSource& translation, const TermSource& english) {
    const Placeholders theirs(translation.text);
    const Placeholders ours(english.text);
    if (!theirs.isClosed) {
        ReportContentProblem(translation.file, fmt::format("a brace is not closed in the term \"{}\"", term));
    } else if (theirs.shown != ours.shown) {
        ReportContentProblem(translation.file, fmt::format("the term \"{}\" shows {} where English shows {}",
                                                           term, Listed(theirs.shown), Listed(ours.shown)));
    } else if (!theirs.CountsArgumentsOf(ours)) {
        ReportContentProblem(
            translation.file,
            fmt::format("the term \"{}\" chooses a plural by an argument that English lacks", term));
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

/// Each language has the terms that English has, with its placeholders, and no others; a missing one is
/// refused only while the list requires every term.
void CheckLanguages() {
    const auto english = FilesOfTerms(kBaseLanguage);
    const Ref<LanguageList> list = Assets::Find<LanguageList>(kLanguageList);
    if (!list) return;
    for (const std::string& code : list->Codes) {
        if (code == kBaseLanguage) continue;
        const auto texts = FilesOfTerms(code);
        for (const auto& [term, translation] : texts) {
            const auto source = english.find(term);
            if (source == english.end())
                ReportContentProblem(translation.file,
                                     fmt::format("the term \"{}\" is not in English", term));
            else
                CheckPlaceholders(term, translation, source->second);
        }
        for (const auto& [term, source] : english) {
            if (list->RequiresEveryTerm && !texts.contains(term))
                ReportContentProblem(source.file,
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
