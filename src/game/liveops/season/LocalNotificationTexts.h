#pragma once

#include "engine/assets/Localization.h"

namespace vm {

/// The title and message of a local notification, as terms.
struct LocalNotificationTexts {
    std::string title;
    std::string message;

    /// Each the translation of its term, or the text itself when no term has that key.
    std::string Title() const;
    std::string Message() const;
};

}  // namespace vm
