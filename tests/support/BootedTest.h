#pragma once

#include "support/GameTest.h"

namespace vm {

/// Puts the boot scene's services on the stage (the director with its popups, the event bus, the back key and
/// the link handler) and keeps the director from loading "Load".
void PlaceBootServices();

/// Whether a label that holds the text is on screen and uncovered.
bool IsTextShown(std::string_view text);

/// A fixture that starts with the boot scene's services: `Booted<OnlineTest>`, or BootedTest.
template <class Fixture>
class Booted : public Fixture {
protected:
    Booted() { PlaceBootServices(); }
};

using BootedTest = Booted<GameTest>;

}  // namespace vm
