// What a script's words point at. A quoted word is a whole text on screen, in any case; a bare one is an
// object's name or path. In both, * stands for anything. "x,y" is a pixel of a screenshot, y down.
#pragma once

#include "apps/vaultmarch-drive/Arguments.h"
#include "engine/scene/GameObject.h"

namespace vm {

class Driver;

/// A text that nothing covers, a UI object that is on screen, or any other object that is active.
bool IsShown(const Word& target);
bool IsAnyShown(const std::vector<Word>& targets);
/// The active objects of that path. "A/B" is a B somewhere under an A, and "(Clone)" may be left out.
std::vector<Ref<GameObject>> FindObjects(const std::string& path);
/// Where a finger reaches the target now.
std::optional<Vec2> FindTouchPoint(const Word& target);
/// Runs until a finger can reach the target and it has stopped moving, and gives that screen point. Throws
/// if it stays hidden or covered.
Vec2 AwaitTouchPoint(Driver& driver, const Word& target, double limitSeconds);

/// A screen point as a script writes it.
std::string DescribePoint(Vec2 point);
/// One line for each text on screen.
std::string DescribeTexts();

}  // namespace vm
