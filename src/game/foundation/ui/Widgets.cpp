/*
 * Small widgets: an image with a number, a material value applied to a list of images, and a
 * listener for touches. The first two change when called, while the listener polls in each update.
 */
#include "game/foundation/ui/Widgets.h"

#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"

namespace vm {

VM_DESCRIBE(ImageQuantityUIController, PCGBehaviour) {
    VM_REQUIRED(image, text);
    VM_FIELDS(onChanged);
}

void ImageQuantityUIController::UpdateView(const Asset<Sprite>& sprite, int value) {
    image->SetSprite(sprite);
    text->SetNumber(value);
    onChanged.Invoke();
}

VM_DESCRIBE(ImageMaterialPropertyAnimator, Component) {
    VM_REQUIRED(floatFieldName);
    VM_FIELDS(material, value, imageList);
    VM_ACTIONS(SetValue, AddAllChildren);
}

void ImageMaterialPropertyAnimator::SetValue(float newValue) {
    value = newValue;
    // Stores the new value and compares the old one in one step, so repeating a value leaves the
    // images alone.
    if (std::exchange(appliedValue, value) == value) return;
    material.SetFloat(floatFieldName, value);
    for (const Ref<Image>& image : imageList) image->Values = material;
}

void ImageMaterialPropertyAnimator::AddAllChildren() {
    imageList = GetComponentsInChildren<Image>();
}

VM_DESCRIBE(PointerDownListener, Component) {
    VM_FIELDS(FireOncePerEnable, OnPointerDown);
}

void PointerDownListener::Update() {
    // A touch anywhere counts, and with FireOncePerEnable off the callbacks run in each update
    // while it lasts.
    if (TouchDetector::Get().TouchCount() == 0 || (fired && FireOncePerEnable)) return;
    fired = true;
    OnPointerDown.Invoke();
}

VM_DESCRIBE(Touchable, Graphic) {}

}  // namespace vm
