// The folder that holds all that one player's client keeps. One process has it at a time, and it stays open
// across a restart of the client. While none is open, preferences and secrets live in the process state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vm::Profile {

/// "vaultmarch" in the user's data folder.
std::filesystem::path DefaultFolder();
/// Makes the folder if need be and locks it. Throws if that fails or another process has it.
void Open(const std::filesystem::path& folder);
void Close();
bool IsOpen();
/// Throws while none is open.
const std::filesystem::path& Folder();

// `name` is a path inside the profile, chosen by our own code.
std::optional<std::string> ReadFile(const std::string& name);
/// Readable by the owner only. Afterwards the file is the old one or the new one, whatever happens. Throws
/// on failure.
void WriteFile(const std::string& name, std::string_view bytes);
/// Renames a damaged file, so that it is not overwritten. Gives the new name.
std::string SetAside(const std::string& name);

}  // namespace vm::Profile
