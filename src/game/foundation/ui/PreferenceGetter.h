#pragma once

#include <string>

namespace vm {

/// Reads an on/off setting of the device. Its first value is the remote boolean of a split test, when one is
/// named, and the fixed default otherwise.
class PreferenceGetter {
public:
    PreferenceGetter(std::string preferenceName, std::string splitTestName, bool defaultVal)
        : variableName(std::move(preferenceName)),
          splitTestInitialVariable(std::move(splitTestName)),
          defaultValue(defaultVal) {}

    /// Stores what it read, so that the default decides only once on a device.
    bool GetValue() const;
    /// Stores nothing.
    bool Peek() const;
    void Store(bool isOn) const;

private:
    std::string variableName;
    std::string splitTestInitialVariable;
    bool defaultValue;
};

}  // namespace vm
