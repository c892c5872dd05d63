// A content file, written over the shipped content and built as the content check builds it: faults are
// reported, never thrown, and nothing crashes.
#include "core/Log.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Catalogue.h"

namespace {

constexpr const char* kAddress = "fuzz/Input";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vm::Log::SetConsoleLevel(vm::LogLevel::Error);
    vm::Assets::Mount(vm::Assets::ShippedFolder());
    vm::Catalogue::Instance().IsChecking = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vm::Catalogue& catalogue = vm::Catalogue::Instance();
    catalogue.Add(kAddress, std::string(reinterpret_cast<const char*>(data), size));
    catalogue.Build(kAddress);
    for (const vm::Action& check : std::exchange(catalogue.DeferredChecks, {})) check();
    catalogue.Problems.clear();
    return 0;
}
