#include "engine/assets/Localization.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/ContentCheck.h"

namespace vm {
namespace {

/// The only language that ships.
constexpr std::string_view kLanguage = "en";

/// The terms of one feature in one language.
struct Translations : Definition {
    std::map<std::string, std::string> Terms;
};

struct TermTable {
    std::map<std::string, std::string, std::less<>> texts;
    int revision = -1;
};

ProcessState<TermTable> table;

const auto& Texts() {
    if (table->revision == Catalogue::Instance().Revision) return table->texts;
    *table = {.revision = Catalogue::Instance().Revision};
    for (const auto& file : Assets::FindAll<Translations>(fmt::format("translations/{}", kLanguage))) {
        for (const auto& [term, text] : file->Terms) {
            if (table->texts.emplace(term, text).second) continue;
            ReportContentProblem(file->Address(),
                                 fmt::format("the term \"{}\" is in another file too", term));
        }
    }
    return table->texts;
}

const bool kRegistered = RegisterContentRule([] { Texts(); });

}  // namespace

VM_DESCRIBE(Translations, Definition) {
    VM_REQUIRED(Terms);
}

std::string Localization::CurrentLanguageCode() {
    return std::string(kLanguage);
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
