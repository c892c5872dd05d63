/*
 * Loads the icon and background of a display-only entry, one after the other, and hands them over
 * in one object.
 */
#include "game/economy/UIDisplayableSO.h"

namespace vm {

VM_DESCRIBE(UIDisplayableSO, DisplayableRewardDefinition) {
    VM_FIELDS(type, iconBackgroundRef);
}

// Changes no player data, but still runs onComplete and reports success, so a caller that waits
// for either can go on.
bool UIDisplayableSO::award(const Dict&, int, Action onComplete) const {
    onComplete();
    return true;
}

Task<Ptr<LoadedUIDisplayable>> UIDisplayableSO::LoadAsync() const {
    const auto loaded = New<LoadedUIDisplayable>();
    loaded->Config = this;
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    loaded->iconBackgroundHandle = co_await iconBackgroundRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> UIDisplayableSO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

Asset<Sprite> LoadedUIDisplayable::displayIconBackground() const {
    return iconBackgroundHandle.Asset();
}

}  // namespace vm
