/*
 * Puts the member's name into a popup's title, keeps the caller's callback, and on a tap passes it
 * the typed reason before hiding the popup.
 */
#include "game/social/guilds/ui/GuildKickMessageUIController.h"

#include "core/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

VM_DESCRIBE(GuildKickMessageUIController, PCGBehaviour) {
    VM_REQUIRED(parentPopup, titleText, reasonText);
    VM_ACTIONS(OnTap);
}

void GuildKickMessageUIController::Show(const std::string& playerName,
                                        Callback<void(std::string)> onConfirm) {
    titleText->SetPlainText(
        Text::Format(LocalizationUtilities::TryGetTranslation("guild_kick_confirm"), playerName));
    onConfirmAction = std::move(onConfirm);
    parentPopup->Show();
}

void GuildKickMessageUIController::OnTap() {
    // Calls a local copy, so the callback stays whole even if it leads to another Show that
    // replaces the member.
    if (const auto confirm = onConfirmAction) confirm(reasonText->GetText());
    parentPopup->Hide();
}

}  // namespace vm
