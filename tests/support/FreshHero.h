// The fields of a hero that has just joined, as the scripted match rooms of the tests and the benchmark send
// them.
#pragma once

#include "core/Value.h"

namespace vm {

inline Dict FreshHeroFields() {
    return {{"wl", 1}, {"lv", 1}, {"xp", 0},    {"xpn", 10}, {"sr", 900}, {"srp", 900}, {"acm", 1},
            {"ac", 1}, {"cl", 0}, {"ct", 8000}, {"pcm", 1},  {"pc", 1},   {"pcl", 0},   {"pct", 20000}};
}

}  // namespace vm
