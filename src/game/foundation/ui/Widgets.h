// Small widgets that the screens of every feature are put together from.
#pragma once

#include "engine/render/Material.h"
#include "engine/ui/InputField.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// An icon with a quantity.
class ImageQuantityUIController : public PCGBehaviour {
public:
    Ref<Image> image;
    Ref<Label> text;
    BetterEvent onChanged;

    void UpdateView(const Asset<Sprite>& sprite, int value);
};

/// Lets a clip drive one named value of a material that several images show.
class ImageMaterialPropertyAnimator : public Component {
public:
    ShaderValues material;
    std::string floatFieldName;
    /// Clips write it; it reaches the images late in the frame.
    float value = 0;
    std::vector<Ref<Image>> imageList;

    void SetValue(float newValue);
    void AddAllChildren();

private:
    void OnCreate() override { appliedValue = value; }
    void LateUpdate() override { SetValue(value); }

    float appliedValue = 0;
};

/// A text field that tells sending from giving up.
class PCGInputField : public InputField {
public:
    BetterEvent OnInputSubmit;
    BetterEvent OnInputCancel;

    void Submit() override;
    void Cancel() override;
};

/// Fires when the screen is touched, wherever that is.
class PointerDownListener : public Component {
public:
    /// Otherwise it fires in every frame with a touch.
    bool FireOncePerEnable = true;
    BetterEvent OnPointerDown;

private:
    void OnEnable() override { fired = false; }
    void Update() override;

    bool fired = false;
};

/// Draws nothing, and catches touches.
class Touchable : public Graphic {
public:
    Touchable() { BlocksTouches = true; }
};

/// Marks an object that cannot be selected.
class Unselectable : public Component {};

/// Marks text that is not to be translated.
class IgnoreLocalization : public Component {};

}  // namespace vm
