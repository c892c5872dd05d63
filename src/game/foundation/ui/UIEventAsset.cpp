/*
 * Carries events between screens through a map of signals keyed by asset, so listeners and raisers
 * that refer to the same asset meet in one channel. Listeners join when enabled and leave when
 * disabled.
 */
#include "game/foundation/ui/UIEventAsset.h"

#include "core/ProcessState.h"

namespace vm {
namespace {

// A channel is created on first use, so raising one without listeners does nothing.
ProcessState<std::map<Asset<UIEventAsset>, Signal<>>> channels;

}  // namespace

VM_DESCRIBE(UIEventAsset, PCGSerializedAsset) {
    VM_ACTIONS(Raise);
}

void UIEventAsset::Raise() const {
    (*channels)[this].Invoke();
}

void UIEventAsset::Register(const Ref<UIEventListener>& listener) const {
    (*channels)[this].Add({listener, &UIEventListener::OnEventRaised});
}

void UIEventAsset::Unregister(const Ref<UIEventListener>& listener) const {
    (*channels)[this].RemoveAllOf(listener);
}

VM_DESCRIBE(UIEventListener, PCGBehaviour) {
    VM_FIELDS(eventAssetReference, onEventReceived);
}

void UIEventListener::OnEnable() {
    if (eventAssetReference) eventAssetReference->Register(this);
}

void UIEventListener::OnDisable() {
    if (eventAssetReference) eventAssetReference->Unregister(this);
}

}  // namespace vm
