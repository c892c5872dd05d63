// Typed reads of documents are Dict's own (core/Value.h), and any std::map can be authored.
#pragma once

#include <algorithm>
#include <functional>

namespace vm {

/// The largest selected value, but no less than `value`.
template <class Range, class Selector>
float MaxOrValue(const Range& items, Selector select, float value) {
    for (const auto& item : items) value = std::max(value, static_cast<float>(std::invoke(select, item)));
    return value;
}

}  // namespace vm
