#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFiles.h"

namespace vm {

/// Builds and owns the assets. Only the assets module uses it; everyone else goes through Assets.
class Catalogue {
public:
    static Catalogue& Instance();
    static std::map<std::string, Assets::Importer>& Importers();

    void Add(const std::string& address, std::string yaml);
    bool Contains(std::string_view address);
    /// The definition or the template's root, built if need be. Null for an unknown or broken file.
    Object* Build(std::string_view address);
    /// The asset itself, or the component on a template's root, that fits.
    Object* Find(std::string_view address, bool (*fits)(Object&));
    /// Gives a definition that was written in place an address, and keeps it.
    Definition& Adopt(const Ptr<Definition>& definition, std::string_view ownerAddress);
    /// Keeps an asset whose fields are about to be read, so that they can lead back to it.
    void Keep(const std::string& address, Ptr<Object> asset);

    /// Logs a fault once; while a check runs, collects it instead.
    void Report(std::uint32_t origin, const std::string& problem);

    ContentFiles Files;
    /// Goes up with every change to the set of files.
    int Revision = 0;
    /// What only the content check looks into, since it would load more than was asked for.
    std::vector<Action> DeferredChecks;
    std::vector<std::string> Problems;
    bool IsChecking = false;

private:
    void Import(const std::string& address, const ContentFile& file);
    void BuildYaml(const std::string& address, const ContentFile& file);
    void KeepDefinition(const std::string& address, const Ptr<Definition>& definition);

    /// Holds none for a file that could not be built.
    std::map<std::string, Ptr<Object>, std::less<>> assets;
    int adoptedCount = 0;
    int buildDepth = 0;
    /// What the builds have left alive.
    int cataloguedObjects = 0;

    friend int CataloguedObjectCount();
};

}  // namespace vm
