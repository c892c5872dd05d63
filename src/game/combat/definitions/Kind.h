// Effects, shapes, filters and info rows come in many kinds, each with a fixed type id:
//   class HealEffect : public Kind<"heal", EffectConfig> { ... };
// Content names a kind by its class, since an id need not be unique.
#pragma once

#include <algorithm>
#include <string_view>

namespace vm {

/// A text as a template argument.
template <std::size_t size>
struct FixedText {
    constexpr FixedText(const char (&text)[size]) { std::copy_n(text, size, Characters); }
    char Characters[size];
};

/// A `Base` that answers `Type()` with the id.
template <FixedText id, class Base>
class Kind : public Base {
public:
    static constexpr std::string_view kType = id.Characters;

    std::string_view Type() const override { return kType; }
};

}  // namespace vm
