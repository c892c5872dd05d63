#include "game/guidance/ui/LanguageMarkUIController.h"

#include "engine/assets/Localization.h"

namespace vm {
namespace {

std::string_view LanguageOf(std::string_view code) {
    return code.substr(0, code.find('-'));
}

}  // namespace

VM_DESCRIBE(LanguageMarkUIController, PCGBehaviour) {
    VM_FIELDS(LanguageCode, OnChosen);
}

bool LanguageMarkUIController::IsChosen() const {
    return LanguageOf(Localization::CurrentLanguageCode()) == LanguageOf(LanguageCode);
}

void LanguageMarkUIController::OnEnable() {
    if (IsChosen()) OnChosen.Invoke();
}

}  // namespace vm
