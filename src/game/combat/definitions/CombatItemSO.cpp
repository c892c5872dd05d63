/*
 * Looks up the shown title and description of a combat item from its term keys, anew on each call,
 * so no translated text is kept here.
 */
#include "game/combat/definitions/CombatItemSO.h"

#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

VM_DESCRIBE(CombatItemSO, PCGSerializedAsset) {
    VM_FIELDS(displayName, description, perkInfo, iconRef);
}

std::string CombatItemSO::displayTitle() const {
    return LocalizationUtilities::TryGetTranslation(displayName.Key);
}

std::string CombatItemSO::displayDescription() const {
    return LocalizationUtilities::TryGetTranslation(description.Key);
}

}  // namespace vm
