// Small values that the device keeps in the profile. A damaged file is set aside and logged as an error, and
// the store starts empty.
#pragma once

#include <string>
#include <string_view>

namespace vm {

/// Changes last once they are saved; the program also saves when it pauses or quits. A value of another type
/// than the one asked for reads as missing.
namespace Preferences {

bool HasKey(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
void DeleteKey(std::string_view key);
/// Writes only if something changed. A failure is logged.
void Save();

}  // namespace Preferences

/// Tokens and the like, in a file of their own that only the owner can read. Every change is saved at once.
namespace Secrets {

/// Empty when there is none.
std::string Get(std::string_view key);
void Set(std::string_view key, std::string_view secret);
void Delete(std::string_view key);

}  // namespace Secrets
}  // namespace vm
