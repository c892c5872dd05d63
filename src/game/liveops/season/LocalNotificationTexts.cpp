/*
 * Reads a notification's title and message from content as terms and translates them anew on each
 * call, keeping no translated text.
 */
#include "game/liveops/season/LocalNotificationTexts.h"

#include "core/Describe.h"
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

VM_DESCRIBE_RECORD(LocalNotificationTexts) {
    VM_FIELDS(title, message);
}

std::string LocalNotificationTexts::Title() const {
    return LocalizationUtilities::TryGetTranslation(title);
}

std::string LocalNotificationTexts::Message() const {
    return LocalizationUtilities::TryGetTranslation(message);
}

}  // namespace vm
