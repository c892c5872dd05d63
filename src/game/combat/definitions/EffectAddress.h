// Messages name an effect or a forecast by its address inside the folder of effects.
#pragma once

#include <string>

namespace vm::EffectAddress {

constexpr std::string_view kFolder = "world/fx/";

inline std::string FromName(std::string_view name) {
    return std::string(kFolder).append(name);
}

inline std::string ToName(std::string_view address) {
    return std::string(address.starts_with(kFolder) ? address.substr(kFolder.size()) : address);
}

}  // namespace vm::EffectAddress
