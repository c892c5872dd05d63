#include "engine/assets/Localization.h"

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

/// The terms of one feature in one language.
struct Translations : Definition {
    std::map<std::string, std::string> Terms;
};

struct TermTable {
    std::map<std::string, std::string, std::less<>> texts;
    int revision = -1;
    std::string language;
};

ProcessState<TermTable> table;

/// The folder of a language's texts: "fr" for "fr", and "en" for "en-US".
std::string FolderOf(std::string_view code) {
    return std::string(code.substr(0, code.find('-')));
}

void AddTexts(std::string_view folder, bool isOverlay) {
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", folder))) {
        for (const auto& [term, text] : file->Terms) {
            if (isOverlay) {
                table->texts[term] = text;
            } else if (!table->texts.emplace(term, text).second) {
                ReportContentProblem(file->Address(),
                                     fmt::format("the term \"{}\" is in another file too", term));
            }
        }
    }
}

/// English, with the chosen language's translations over it.
const auto& Texts() {
    const std::string language = FolderOf(Localization::CurrentLanguageCode());
    if (table->revision == Catalogue::Instance().Revision && table->language == language) return table->texts;
    *table = {.revision = Catalogue::Instance().Revision, .language = language};
    AddTexts(kBaseLanguage, false);
    if (language != kBaseLanguage) AddTexts(language, true);
    return table->texts;
}

const bool kRegistered = RegisterContentRule([] { Texts(); });

}  // namespace

VM_DESCRIBE(Translations, Definition) {
    VM_REQUIRED(Terms);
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
