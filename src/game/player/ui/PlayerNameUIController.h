#pragma once

#include "engine/ui/InputField.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Shows the player's nickname, and lets the player change it.
class PlayerNameUIController : public PCGBehaviour {
public:
    Ref<Label> NameText;
    Ref<InputField> PlayerName;
    /// The field starts with the present name rather than empty.
    bool PopulateNameField = false;
    BetterEvent OnShow;
    BetterEvent OnInvalidName;
    BetterEvent OnNameChangeStart;
    BetterEvent OnNameChangeComplete;
    BetterEvent OnInvalidNameCooldown;

    void NotifyShow();
    void UpdateNickname();

private:
    void OnEnable() override;
    void OnDisable() override;
    void populateName();
    void Refuse(const BetterEvent& reaction);
};

/// Refuses a character that would make the name too long or break its pattern, or that the font cannot show.
class PlayerNameInputValidator : public InputValidator {
public:
    char32_t Validate(const std::string& text, int position, char32_t character) const override;
};

}  // namespace vm
