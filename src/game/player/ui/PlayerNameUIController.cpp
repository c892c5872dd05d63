/*
 * Keeps the shown nickname up to date and sends a new one typed by the player. The NameChanged
 * event and each showing refresh the label through populateName. UpdateNickname checks the name
 * locally, then passes PlayerManager one callback for success and two for refusals, which go
 * through Refuse. The validator at the end filters single characters during typing.
 */
#include "game/player/ui/PlayerNameUIController.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerConfigSO.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(PlayerNameUIController, PCGBehaviour) {
    VM_FIELDS(NameText, PlayerName, PopulateNameField, OnShow, OnInvalidName, OnNameChangeStart,
              OnNameChangeComplete, OnInvalidNameCooldown);
    VM_ACTIONS(NotifyShow, UpdateNickname);
}

void PlayerNameUIController::OnEnable() {
    EventManager::StartListening("NameChanged", {this, &PlayerNameUIController::populateName});
    // Picks up a name that changed while this was disabled.
    populateName();
}

void PlayerNameUIController::OnDisable() {
    EventManager::StopListening("NameChanged", {this, &PlayerNameUIController::populateName});
}

void PlayerNameUIController::populateName() {
    const std::string nickname = PlayerManager::inst->GetNickname();
    ShowPlainText(NameText, nickname);
    // Without PopulateNameField the field is left alone, so a NameChanged event does not overwrite
    // what is being typed.
    if (PlayerName && PopulateNameField) PlayerName->SetText(nickname);
}

void PlayerNameUIController::NotifyShow() {
    OnShow.Invoke();
    populateName();
    // Removes what was typed at an earlier showing, which populateName leaves there in this mode.
    if (PlayerName && !PopulateNameField) PlayerName->Clear();
}

void PlayerNameUIController::UpdateNickname() {
    if (!PlayerName) return;
    const std::string name = PlayerName->GetText();
    if (!PlayerManager::inst->GetPlayerConfig()->IsValidName(name)) return Refuse(OnInvalidName);
    OnNameChangeStart.Invoke();
    PlayerManager::inst->UpdateNickname(name, {this, [this] { OnNameChangeComplete.Invoke(); }},
                                        {this, [this] { Refuse(OnInvalidName); }},
                                        {this, [this] { Refuse(OnInvalidNameCooldown); }});
}

// Uses PlayerName untested: UpdateNickname returns early without it, and the calls to this start
// there.
void PlayerNameUIController::Refuse(const BetterEvent& reaction) {
    PlayerName->Clear();
    reaction.Invoke();
}

VM_DESCRIBE(PlayerNameInputValidator, Object) {}

char32_t PlayerNameInputValidator::Validate(const std::string& text, int position, char32_t character) const {
    // Inserts by decoded character, as a byte position could split a multi-byte one. "ab" with x
    // at 1 gives "axb".
    const std::string candidate = Text::Encode(Text::Decode(text).insert(position, 1, character));
    // The candidate is judged as the start of a name, since typing is not finished; UpdateNickname
    // tests the whole name.
    const bool isAllowed =
        PlayerManager::inst->GetPlayerConfig()->CanStartName(candidate) && Label::HasGlyph(character);
    return isAllowed ? character : 0;
}

}  // namespace vm
