#include "game/progression/ui/TierWidgets.h"

#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"

namespace vm {

VM_DESCRIBE(CurrentTierUIController, PCGBehaviour) {
    VM_FIELDS(icon, title, subtitle);
}

void CurrentTierUIController::OnEnable() {
    if (!PlayerManager::IsInitialized()) return;
    const Asset<TierSO> tier = PlayerManager::inst->GetCurrentTierSO();
    ShowSprite(icon, tier->icon());
    ShowText(title, tier->displayTitle());
    ShowText(subtitle, tier->displaySubtitle());
}

}  // namespace vm
