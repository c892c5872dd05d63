#pragma once

#include <filesystem>
#include <vector>

namespace vm::Measures {

/// The most memory that the process has held so far, in megabytes.
double PeakMegabytes();
/// The seconds of processor time that this thread has used.
double ThreadSeconds();
/// A new empty folder of the system's temporary files.
std::filesystem::path TemporaryFolder();
/// The value below which that share of the samples lie, from 0 to 1. There must be some.
double Percentile(std::vector<double> samples, double share);

}  // namespace vm::Measures
