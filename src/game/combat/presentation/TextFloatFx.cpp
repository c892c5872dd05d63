/*
 * Starts a pooled floating text: Initialize schedules its despawn after one clip length, and the
 * first Update that finds a world canvas moves it there. Without a clip no despawn is scheduled
 * here. Changing the text restarts neither step.
 */
#include "game/combat/presentation/TextFloatFx.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"

namespace vm {

VM_DESCRIBE(TextFloatFx, PCGBehaviour) {
    VM_REQUIRED(text, animator);
}

void TextFloatFx::Initialize() {
    needsParentSet = true;
    // In a hidden layer the animator has not started.
    const Asset<AnimationClip> clip = animator->CurrentClip() ? animator->CurrentClip() : animator->Clip;
    if (clip) GameOperationsDirector::inst->Despawn(GetObject(), clip->Length);
}

void TextFloatFx::Initialize(const std::string& value) {
    UpdateValue(value);
    Initialize();
}

void TextFloatFx::UpdateValue(const std::string& value) {
    text->SetText(value);
}

void TextFloatFx::Update() {
    // Tries again each frame until the match has its canvas.
    if (!needsParentSet || !MatchController::inst || !MatchController::inst->worldCanvas) return;
    needsParentSet = false;
    GetObject()->SetParent(MatchController::inst->worldCanvas);
    // Scale and rotation are relative to the parent, so they are reset after the move.
    GetObject()->SetLocalScale(Vec3(1));
    GetObject()->SetLocalRotation(Quat());
}

}  // namespace vm
