// Outside a fuzzing build a target replays the inputs that it is given, files or folders of them, once each.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so that a target without an initializer still links; its address is then null, which main
// tests before the call.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// A path that is no folder is returned unchecked, so a missing file shows up when main opens it.
// Subfolders are not entered.
std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& path) {
    if (!std::filesystem::is_directory(path)) return {path};
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    // Directory order is unspecified, and some targets keep state from one input to the next.
    std::ranges::sort(inputs);
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int count = 0;
    for (int index = 1; index < argc; ++index) {
        for (const std::filesystem::path& input : InputsIn(argv[index])) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::cerr << "Cannot read " << input << "\n";
                return 1;
            }
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::cout << count << " inputs replayed\n";
    // Replaying nothing, as with an empty folder, counts as failure.
    return count > 0 ? 0 : 1;
}
