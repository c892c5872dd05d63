/*
 * Fills images from sprite loads that may end in any order. AssignAsync records a load as the
 * image's latest, and Assign checks that record when the load ends.
 */
#include "game/foundation/assets/AsyncSpriteAssigner.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace vm {

AsyncSpriteAssigner::~AsyncSpriteAssigner() {
    // This body runs before currentHandles is destroyed, so the images let go of the sprites
    // before the handles go.
    for (const auto& [image, handle] : currentHandles) {
        if (image) image->SetSprite(nullptr);
    }
}

Task<bool> AsyncSpriteAssigner::AssignAsync(const Ref<Image>& image, const Load& load) {
    if (!image) return Task<bool>::FromResult(false);
    assignments[image] = load;

    // Not a member coroutine, which would keep the assigner until the load ends.
    const TaskSource<bool> assigned;
    load.Then(Unowned([self = Ref<AsyncSpriteAssigner>(this), image, assigned](const Load& finished) {
        if (!finished.IsSucceeded()) Log::Error("{}", MessageOf(finished.Failure()));
        assigned.SetResult(self && self->Assign(image, finished));
    }));
    return assigned.GetTask();
}

bool AsyncSpriteAssigner::Assign(const Ref<Image>& image, const Load& load) {
    const auto latest = assignments.find(image);
    // If A is requested and then B, A gives false: it finds B here, or nothing once B has ended.
    if (latest == assignments.end() || latest->second != load) return false;
    assignments.erase(latest);
    if (!image || !load.IsSucceeded() || !load.Result()) return false;

    currentHandles[image] = load.Result();
    image->SetSprite(load.Result().Asset());
    return true;
}

}  // namespace vm
