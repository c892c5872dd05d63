#include "engine/assets/ContentCheck.h"

#include <set>

#include "engine/assets/Catalogue.h"
#include "engine/scene/Component.h"

namespace vm {
namespace {

std::vector<void (*)()>& Rules() {
    static std::vector<void (*)()> rules;
    return rules;
}

/// Pools go by a template's name, so two of one name would be taken for each other.
void RefuseTemplatesOfOneName(const std::vector<std::string>& addresses) {
    std::map<std::string, std::string> addressByName;
    for (const std::string& address : addresses) {
        const Ref<GameObject> root = Assets::Find<GameObject>(address);
        if (!root) continue;
        const auto [first, isNew] = addressByName.emplace(root->Name(), address);
        if (!isNew)
            ReportContentProblem(address, fmt::format("{} is named {} too", first->second, root->Name()));
    }
}

/// The classes of all placed components, with their bases.
std::set<std::string> PlacedClasses(const std::vector<std::string>& addresses) {
    std::set<std::string> placed;
    for (const std::string& address : addresses) {
        const Ref<GameObject> root = Assets::Find<GameObject>(address);
        if (!root) continue;
        for (const Ref<Component>& component :
             root->GetComponentsInChildren<Component>(Search::IncludeInactive)) {
            for (const TypeInfo* type = &component->GetType(); type; type = type->Base())
                placed.insert(type->Name);
        }
    }
    return placed;
}

/// A scene's parts may refer to each other, so they are checked in their scene rather than alone.
bool IsScenePart(const std::string& address) {
    return address.starts_with("scenes/") && std::ranges::count(address, '/') > 1;
}

}  // namespace

ContentReport CheckContent() {
    Catalogue& catalogue = Catalogue::Instance();
    catalogue.IsChecking = true;
    std::vector<std::string> addresses = Assets::AddressesUnder("");
    std::erase_if(addresses, &IsScenePart);
    for (const std::string& address : addresses) catalogue.Build(address);
    for (const Action& check : std::exchange(catalogue.DeferredChecks, {})) check();
    RefuseTemplatesOfOneName(addresses);
    for (const auto rule : Rules()) {
        try {
            rule();
        } catch (const std::exception& failure) {
            catalogue.Report(0, failure.what());
        }
    }
    catalogue.IsChecking = false;

    ContentReport report{.Problems = catalogue.Problems};
    const std::set<std::string> placed = PlacedClasses(addresses);
    for (const TypeInfo* type : TypeInfo::All()) {
        if (!type->Create || !type->IsA(typeid(Component))) continue;
        ++report.ComponentTypeCount;
        if (!placed.contains(type->Name)) report.Unplaced.push_back(type->Name);
    }
    return report;
}

bool RegisterContentRule(void (*rule)()) {
    Rules().push_back(rule);
    return true;
}

void ReportContentProblem(std::string_view address, const std::string& problem) {
    // A definition written in place has its owner's address with a number after it.
    const ContentFile* file = Catalogue::Instance().Files.Find(address.substr(0, address.find('#')));
    Catalogue::Instance().Report(file ? ContentFiles::StartOf(*file).Origin : 0, problem);
}

}  // namespace vm
