#pragma once

#include <string>

#include "core/Ref.h"

namespace vm {

/// Authored data that the catalogue owns, one instance an address. Its file holds `ClassName: {fields}`.
class Definition : public Object {
public:
    /// Its key in the catalogue, such as "Design/Currencies/Gold".
    const std::string& Address() const { return address; }
    /// The last part of the address, such as "Gold".
    const std::string& Name() const { return name; }

private:
    friend class Catalogue;

    std::string address;
    std::string name;
};

}  // namespace vm
