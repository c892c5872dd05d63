#pragma once

#include "engine/assets/Assets.h"

namespace vm {

/// The assets of the references without a load, in order; none in the place of an empty one.
template <class T>
std::vector<Ref<T>> PeekAll(const std::vector<AssetReference<T>>& references) {
    std::vector<Ref<T>> assets;
    for (const AssetReference<T>& reference : references) assets.push_back(reference.Peek());
    return assets;
}

}  // namespace vm
