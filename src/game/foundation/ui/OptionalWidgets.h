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

inline void ShowNumber(const std::vector<Ref<Label>>& labels, std::int64_t number) {
    for (const Ref<Label>& label : labels) ShowNumber(label, number);
}

inline void ShowPlainText(const std::vector<Ref<Label>>& labels, const std::string& text) {
    for (const Ref<Label>& label : labels) ShowPlainText(label, text);
}

inline void ShowSprite(const Ref<Image>& image, const Asset<Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

inline void ShowIf(const Ref<GameObject>& object, bool isShown) {
    if (object) object->SetActive(isShown);
}

// The same for each of a list, which screens fill alike.

inline void ShowTexts(const std::vector<Ref<Label>>& labels, const std::string& text) {
    for (const Ref<Label>& label : labels) ShowText(label, text);
}

inline void ShowSprites(const std::vector<Ref<Image>>& images, const Asset<Sprite>& sprite) {
    for (const Ref<Image>& image : images) ShowSprite(image, sprite);
}

inline void ShowAll(const std::vector<Ref<GameObject>>& objects, bool isShown) {
    for (const Ref<GameObject>& object : objects) ShowIf(object, isShown);
}

}  // namespace vm
