#pragma once

#include <string>
#include <vector>

#include "core/Value.h"

namespace vm {

/// What loading all the mounted content showed.
struct ContentReport {
    /// Each as "file:line: what was expected".
    std::vector<std::string> Problems;
    /// The component classes that no scene or template places.
    std::vector<std::string> Unplaced;
    int ComponentTypeCount = 0;
};

/// Builds every asset and runs every registered rule.
ContentReport CheckContent();

/// A rule about content as a whole, run once everything is built. It tells its faults to
/// ReportContentProblem. `const bool kRegistered = RegisterContentRule(&RefuseCyclicLoot);`
bool RegisterContentRule(void (*rule)());
/// Notes a fault of the asset at that address, with its file and first line.
void ReportContentProblem(std::string_view address, const std::string& problem);

}  // namespace vm
