#include "game/combat/presentation/TextFloatFx.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {

VM_DESCRIBE(TextFloatFx, PCGBehaviour) {
    VM_REQUIRED(text, animator);
}

void TextFloatFx::Initialize() {
    if (const auto clip = animator->CurrentClip())
        GameOperationsDirector::inst->Despawn(GetObject(), clip->Length);
}

void TextFloatFx::Initialize(const std::string& value) {
    UpdateValue(value);
    Initialize();
}

void TextFloatFx::UpdateValue(const std::string& value) {
    text->SetText(value);
}

}  // namespace vm
