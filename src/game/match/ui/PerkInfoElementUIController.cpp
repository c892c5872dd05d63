/*
 * Turns a raw number into the text of one info row. The format comes from the row's own
 * displayType, so a caller passes the value without knowing how it reads.
 */
#include "game/match/ui/PerkInfoElementUIController.h"

#include "engine/ui/Label.h"
#include "game/foundation/util/GameUtils.h"

namespace vm {

VM_ENUM(PerkInfoElementUIController::DisplayType, Normal, Percent, Seconds, Milliseconds);

VM_DESCRIBE(PerkInfoElementUIController, PCGBehaviour) {
    VM_FIELDS(valueText, displayType);
}

void PerkInfoElementUIController::Initialize(float value) {
    if (valueText) valueText->SetText(Format(value));
}

std::string PerkInfoElementUIController::Format(float value) const {
    if (displayType == DisplayType::Normal) return Text::FormatNumber(value, "0.####");
    // A fraction of 0.125 reads "12.5%".
    if (displayType == DisplayType::Percent) return Text::FormatNumber(value * 100, "0.####") + "%";
    return GameUtils::SpanToTimeString(value, displayType == DisplayType::Milliseconds);
}

}  // namespace vm
