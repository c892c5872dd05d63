#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class InputField;
class Label;
class Popup;

/// Asks before a member is kicked, with room for the reason, which the member is told.
class GuildKickMessageUIController : public PCGBehaviour {
public:
    Ref<Popup> parentPopup;
    Ref<Label> titleText;
    /// Kept between uses.
    Ref<InputField> reasonText;

    void Show(const std::string& playerName, Callback<void(std::string)> onConfirm);
    void OnTap();

private:
    Callback<void(std::string)> onConfirmAction;
};

}  // namespace vm
