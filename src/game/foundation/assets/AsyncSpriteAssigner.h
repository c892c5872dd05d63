#pragma once

#include "engine/assets/Assets.h"

namespace vm {

class Image;
class Sprite;

/// Puts pictures into images as their loads finish. For each image only the latest request counts, and loads
/// that finish after the assigner has gone change nothing.
class AsyncSpriteAssigner : public Object {
public:
    using Load = Task<AssetHandle<const Sprite>>;

    /// Empties the images that it filled.
    ~AsyncSpriteAssigner() override;

    /// Gives whether the picture was assigned. A failed load is logged and leaves the image as it was.
    Task<bool> AssignAsync(const Ref<Image>& image, const Load& load);

private:
    bool Assign(const Ref<Image>& image, const Load& load);

    std::map<Ref<Image>, Load> assignments;
    std::map<Ref<Image>, AssetHandle<const Sprite>> currentHandles;
};

}  // namespace vm
