/*
 * Gives screens their common button and title texts by fixed translation keys, and offers a lookup
 * that tolerates texts without a translation.
 */
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

std::string LocalizationUtilities::TryGetTranslation(std::string_view text) {
    // A text that has no translation comes back unchanged, so callers may pass either a key or
    // text that is ready to show.
    return Localization::Find(text).value_or(std::string(text));
}

std::string CommonUILoc::Confirm() {
    return Localization::Translate("Common_Confirm");
}

std::string CommonUILoc::Cancel() {
    return Localization::Translate("Common_Cancel");
}

std::string CommonUILoc::Retry() {
    return Localization::Translate("Common_Retry");
}

std::string CommonUILoc::Reload() {
    return Localization::Translate("Common_Reload");
}

std::string CommonUILoc::NotEnoughCurrencyTitle() {
    return Localization::Translate("Common_Not_Enough_Currency_Title");
}

std::string CommonUILoc::Shop() {
    return Localization::Translate("Common_Shop");
}

}  // namespace vm
