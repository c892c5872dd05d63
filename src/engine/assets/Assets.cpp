/*
 * Passes the public asset calls on to the one catalogue, and keeps counts of open handles and
 * running loads that follow the lifetimes of small counting objects.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/Catalogue.h"

namespace vm {
namespace {

int openHandleCount = 0;
int loadsUnderWay = 0;

}  // namespace

detail::AssetLease::AssetLease() {
    ++openHandleCount;
}

detail::AssetLease::~AssetLease() {
    --openHandleCount;
}

detail::LoadUnderWay::LoadUnderWay() {
    ++loadsUnderWay;
}

detail::LoadUnderWay::~LoadUnderWay() {
    --loadsUnderWay;
}

Object* detail::FindAsset(std::string_view address, bool (*fits)(Object&)) {
    return Catalogue::Instance().Find(address, fits);
}

void Assets::Mount(const std::filesystem::path& folder) {
    Catalogue::Instance().Files.Mount(folder);
    ++Catalogue::Instance().Revision;
}

std::filesystem::path Assets::ShippedFolder() {
    // Follows Linux's link to the running program, so the working directory does not matter.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content";
}

void Assets::Add(const std::string& address, std::string yaml) {
    Catalogue::Instance().Add(address, std::move(yaml));
}

void Assets::Unmount() {
    // The old assets are destroyed on return, when the instance is already the empty one. The
    // revision carries on, from 7 to 8 say, so it never falls back to a number used before.
    const Catalogue former = std::exchange(Catalogue::Instance(), {});
    Catalogue::Instance().Revision = former.Revision + 1;
}

bool Assets::Contains(std::string_view address) {
    return Catalogue::Instance().Contains(address);
}

std::vector<std::string> Assets::AddressesUnder(std::string_view folder) {
    return Catalogue::Instance().Files.AddressesUnder(folder);
}

int Assets::OpenHandleCount() {
    return openHandleCount;
}

int Assets::LoadsUnderWay() {
    return loadsUnderWay;
}

bool Assets::RegisterImporter(const std::string& ending, Importer importer) {
    // The first importer for an ending stays; a second one is refused with false.
    return Catalogue::Importers().emplace(ending, importer).second;
}

}  // namespace vm
