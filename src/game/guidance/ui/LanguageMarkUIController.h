#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Marks the settings' button of the language that the game is in. The game reloads when the language
/// changes, so it is decided once the button shows.
class LanguageMarkUIController : public PCGBehaviour {
public:
    /// As the settings set it: "en-US", "fr" ...
    std::string LanguageCode;
    BetterEvent OnChosen;

    /// The same language, whatever the region after its code.
    bool IsChosen() const;

private:
    void OnEnable() override;
};

}  // namespace vm
