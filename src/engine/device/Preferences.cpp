/*
 * Keeps two dictionaries, preferences and secrets, each in its own JSON file of the profile. A
 * Store reads its file when it is constructed, answers from memory and writes the whole file on
 * Save if something changed. Preferences reach the disk only when Preferences::Save is called,
 * while Secrets saves after each change.
 */
#include "engine/device/Preferences.h"

#include "core/Codec.h"
#include "core/ProcessState.h"
#include "engine/device/Profile.h"

namespace vm {
namespace {

/// A dictionary that is kept as a JSON file of the profile.
class Store {
public:
    // A missing file gives an empty store without a message. A damaged one also leaves the store
    // empty, so lookups return their fallbacks.
    explicit Store(std::string name) : file(std::move(name)) {
        try {
            if (const auto bytes = Profile::ReadFile(file))
                values = Json::Parse(*bytes, kTrustedLimits).AsDict();
        } catch (const std::exception&) {
            // The parser's message may quote the file, which may hold secrets.
            Log::Error("The profile's {} is damaged. It was set aside as {}.", file, Profile::SetAside(file));
        }
    }

    const Value& Get(std::string_view key) const { return values[key]; }
    // A value that is not a string gives the fallback too.
    std::string GetString(std::string_view key, std::string_view fallback) const {
        return Get(key).IsString() ? Get(key).AsString() : std::string(fallback);
    }

    /// An absent value removes the key.
    void Set(std::string_view key, const Value& value) {
        // The kind is compared as well, so a value of another kind replaces the old one even if
        // the two count as equal. Setting what is already there leaves the store unchanged and
        // spares a write.
        if (Get(key).GetKind() == value.GetKind() && Get(key) == value) return;
        values.Set(key, value);
        isChanged = true;
    }

    void Save() {
        if (!isChanged) return;
        Log::Guard("Saving " + file, [this] {
            Profile::WriteFile(file, Json::Write(values, Json::Layout::Indented));
            // Reached only if the write did not throw; after a failure the store still counts as
            // changed and the next Save tries again.
            isChanged = false;
        });
    }

private:
    std::string file;
    Dict values;
    bool isChanged = false;
};

// A type of its own, so that the store can be constructed without arguments and knows its file.
struct PreferenceStore : Store {
    PreferenceStore() : Store("preferences.json") {}
};
struct SecretStore : Store {
    SecretStore() : Store("secrets.json") {}
};

ProcessState<PreferenceStore> preferences;
ProcessState<SecretStore> secrets;

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    return preferences->Get(key).HasValue();
}

int Preferences::GetInt(std::string_view key, int fallback) {
    const Value& value = preferences->Get(key);
    // The file can hold integers wider than an int: 3000000000 gives the fallback instead of a
    // wrapped number.
    return value.IsInteger() && std::in_range<int>(value.AsLong()) ? value.AsInt() : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    const Value& value = preferences->Get(key);
    return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return preferences->GetString(key, fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    preferences->Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    preferences->Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    preferences->Set(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    preferences->Set(key, {});
}

void Preferences::Save() {
    preferences->Save();
}

std::string Secrets::Get(std::string_view key) {
    return secrets->GetString(key, "");
}

void Secrets::Set(std::string_view key, std::string_view secret) {
    secrets->Set(key, secret);
    // Written at once, so callers have no save of their own to remember.
    secrets->Save();
}

void Secrets::Delete(std::string_view key) {
    secrets->Set(key, {});
    secrets->Save();
}

}  // namespace vm
