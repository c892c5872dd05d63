#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Animator;
class Label;

/// Floating combat text. It plays its animator's clip once and then returns to its pool.
class TextFloatFx : public PCGBehaviour {
public:
    Ref<Label> text;
    Ref<Animator> animator;

    void Initialize();
    /// The text keeps its template's colour.
    void Initialize(const std::string& value);
    /// Changes the text of a float that is under way.
    void UpdateValue(const std::string& value);

private:
    void Update() override;

    /// It has yet to move under the match's world canvas, which is what draws it.
    bool needsParentSet = false;
};

}  // namespace vm
