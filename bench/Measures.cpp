/*
 * Takes memory and processor time from the system's own counters, and gives the benchmarks a
 * scratch folder and percentiles.
 */
#include "bench/Measures.h"

#include <fstream>
#include <string>

#include <time.h>

namespace vm::Measures {

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The line counts in kB: 524288 gives 512.
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    throw Error("/proc/self/status gives no peak of memory");
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::filesystem::path TemporaryFolder() {
    // mkdtemp writes the folder's final name over the X's, so the string must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "vaultmarch-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw Error("no temporary folder can be made");
    return pattern;
}

double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) throw Error("no samples");
    // The rank rounds down: 0.99 of 600 samples picks index 593. Only the copy is reordered.
    const auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(samples.size() - 1));
    std::ranges::nth_element(samples, at);
    return *at;
}

}  // namespace vm::Measures
