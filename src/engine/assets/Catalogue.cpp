/*
 * Builds assets from content files on demand and owns them by address. A lookup returns what is
 * stored, or else builds it: YAML is expanded and becomes a definition or a template, and other
 * endings go to a registered importer. Standard exceptions thrown by a build stop there and become
 * reports, so one bad file does not stop its caller.
 */
#include "engine/assets/Catalogue.h"

#include "core/Census.h"
#include "core/Describe.h"
#include "engine/assets/Expander.h"
#include "engine/assets/TemplateBuilder.h"

namespace vm {
namespace {

/// The backend writes some addresses with this ending.
constexpr std::string_view kAddressEnding = ".asset";

// "ui/Icon.asset" becomes "ui/Icon"; other addresses pass unchanged. The result points into the
// argument's text.
std::string_view KeyOf(std::string_view address) {
    if (address.ends_with(kAddressEnding)) address.remove_suffix(kAddressEnding.size());
    return address;
}

/// The entry of an expanded file that names a class of definition, if it is a definition's file.
const DictEntry* FindDefinitionEntry(const Dict& file) {
    const DictEntry* found = std::ranges::find_if(file, [](const DictEntry& entry) {
        const TypeInfo* type = TypeInfo::Find(entry.Key);
        return type && type->Create && type->IsA(typeid(Definition));
    });
    if (found == file.end()) return nullptr;
    // Beside the class only "name" may stand. Another key is reported at its own place instead of
    // being ignored.
    for (const DictEntry& entry : file) {
        if (&entry == found || entry.Key == "name") continue;
        throw ContentError(entry.Value,
                           fmt::format("\"{}\" stands beside {}, not in it", entry.Key, found->Key));
    }
    return found;
}

}  // namespace

VM_DESCRIBE(Definition, Object) {}

int CataloguedObjectCount() {
    return Catalogue::Instance().cataloguedObjects;
}

Catalogue& Catalogue::Instance() {
    static Catalogue catalogue;
    return catalogue;
}

std::map<std::string, Assets::Importer>& Catalogue::Importers() {
    // Built at the first call, so importers can register while other globals are still being
    // initialised.
    static std::map<std::string, Assets::Importer> importers;
    return importers;
}

void Catalogue::Add(const std::string& address, std::string yaml) {
    Files.Add(address, {.Ending = ".yaml", .Bytes = std::move(yaml)});
    // Drops the asset built from the earlier text, so the next lookup builds anew.
    assets.erase(address);
    ++Revision;
}

bool Catalogue::Contains(std::string_view address) {
    // The second test finds definitions adopted in place, which have an address such as
    // "ui/Shop#3" but no file.
    return Files.Find(KeyOf(address)) || assets.contains(address);
}

Object* Catalogue::Build(std::string_view address) {
    // A stored null counts as built, so a broken file is not tried again at each lookup. A
    // definition that is still being read is found here too, which ends a cycle of references.
    if (const auto built = assets.find(KeyOf(address)); built != assets.end()) return built->second.Get();
    const std::string key(KeyOf(address));
    const ContentFile* file = Files.Find(key);
    if (!file) return nullptr;
    // Builds nest, and the outermost counts what all of them keep.
    const bool isOutermost = ++buildDepth == 1;
    const int objectsBefore = LiveObjectCount();
    try {
        file->Ending == ".yaml" ? BuildYaml(key, *file) : Import(key, *file);
    } catch (const ContentError& failure) {
        Report(failure.Origin, failure.what());
    } catch (const std::exception& failure) {
        Report(ContentFiles::StartOf(*file).Origin, failure.what());
    }
    --buildDepth;
    // If a build makes 3 objects and one nested in it 2, the outermost sees a difference of 5.
    // Adding the nested 2 as well would give 7.
    if (isOutermost) cataloguedObjects += LiveObjectCount() - objectsBefore;
    // Stores a null when the build kept nothing, which is how a failure is remembered.
    return assets[key].Get();
}

void Catalogue::Import(const std::string& address, const ContentFile& file) {
    const auto importer = Importers().find(file.Ending);
    if (importer == Importers().end()) throw Error("files that end in \"{}\" are not content", file.Ending);
    KeepDefinition(address, importer->second(Files.ReadBytes(file)));
}

void Catalogue::BuildYaml(const std::string& address, const ContentFile& file) {
    const Value expanded = Expander(Files).ExpandFile(address, ContentFiles::StartOf(file));
    const DictEntry* entry = FindDefinitionEntry(expanded.AsDict());
    if (!entry) return TemplateBuilder(*this, address).Build(expanded);

    const TypeInfo& type = *TypeInfo::Find(entry->Key);
    const Ptr<Definition> definition = type.Create().As<Definition>();
    KeepDefinition(address, definition);
    ContentReader reader(*this, address);
    type.Read(*definition, entry->Value, reader);
}

Object* Catalogue::Find(std::string_view address, bool (*fits)(Object&)) {
    Object* asset = Build(address);
    return asset ? FirstThatFits(*asset, fits) : nullptr;
}

Definition& Catalogue::Adopt(const Ptr<Definition>& definition, std::string_view ownerAddress) {
    // The number runs across the whole catalogue, so several definitions inside one owner get
    // different addresses.
    KeepDefinition(fmt::format("{}#{}", ownerAddress, ++adoptedCount), definition);
    return *definition;
}

void Catalogue::Keep(const std::string& address, Ptr<Object> asset) {
    assets[address] = std::move(asset);
}

void Catalogue::KeepDefinition(const std::string& address, const Ptr<Definition>& definition) {
    definition->address = address;
    // "ui/kit/Button" is named "Button". Without a slash, rfind gives npos, adding 1 wraps to 0,
    // and the whole address is the name.
    definition->name = address.substr(address.rfind('/') + 1);
    Keep(address, definition);
}

void Catalogue::Report(std::uint32_t origin, const std::string& problem) {
    const std::string line = fmt::format("{}: {}", Files.Describe(origin), problem);
    // The list of problems doubles as the memory of what has been reported.
    if (std::ranges::count(Problems, line)) return;
    Problems.push_back(line);
    if (!IsChecking) Log::Error("{}", line);
}

}  // namespace vm
