#pragma once

#include <cstdint>
#include <iterator>

#include "core/Math.h"

namespace vm {

/// Seeded chance: one seed gives one sequence on every machine. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    /// The client's own. The program seeds it by assigning to it.
    static Random& Shared();

    std::uint64_t Next();
    /// From 0 up to, but not including, 1.
    float Unit();
    float Range(float min, float max);
    /// Leaves out `end`; gives `min` for an empty range.
    int Range(int min, int end);
    bool Chance(float probability) { return Unit() < probability; }
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

    /// Throws for an empty container.
    template <class Items>
    const auto& Pick(const Items& items) {
        return items.at(Range(0, static_cast<int>(std::size(items))));
    }
    template <class Items>
    void Shuffle(Items& items) {
        for (int last = static_cast<int>(std::size(items)) - 1; last > 0; --last) {
            std::swap(items[last], items[Range(0, last + 1)]);
        }
    }

private:
    std::uint64_t state;
};

}  // namespace vm
