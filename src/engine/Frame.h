#pragma once

namespace vm {

/// Runs one frame of the game, `seconds` after the last: everything but reading devices and drawing.
void StepFrame(double seconds);

}  // namespace vm
