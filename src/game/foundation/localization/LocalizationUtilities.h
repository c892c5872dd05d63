#pragma once

#include "engine/assets/Localization.h"

namespace vm {

namespace LocalizationUtilities {

/// The translation of the text taken as a term, or the text itself when there is none.
std::string TryGetTranslation(std::string_view text);

}  // namespace LocalizationUtilities

/// The translated labels that popups share.
namespace CommonUILoc {

std::string Confirm();
std::string Cancel();
std::string Retry();
std::string Reload();
std::string NotEnoughCurrencyTitle();
std::string Shop();

}  // namespace CommonUILoc
}  // namespace vm
