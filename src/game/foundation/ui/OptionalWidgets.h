// Filling in widgets that a screen may leave out. Each does nothing for one that is not there.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace vm {

inline void ShowText(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

/// For what a player or the backend wrote.
inline void ShowPlainText(const Ref<Label>& label, std::string text) {
    if (label) label->SetPlainText(std::move(text));
}

inline void ShowNumber(const Ref<Label>& label, std::int64_t number) {
    if (label) label->SetNumber(number);
}

inline void ShowSprite(const Ref<Image>& image, const Asset<Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

inline void ShowIf(const Ref<GameObject>& object, bool isShown) {
    if (object) object->SetActive(isShown);
}

}  // namespace vm
