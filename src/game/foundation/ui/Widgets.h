// Small widgets that the screens of every feature are put together from.
#pragma once

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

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

}  // namespace vm
