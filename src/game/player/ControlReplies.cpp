/*
 * Turns control entries in a backend reply into exits from the game or popups. HandleExit and
 * HandleForceRestart report whether they took the reply over, so that the caller can stop working
 * on it, while ShowPopup reports nothing. Nearly every path ends in ApplicationManager::inst,
 * which must exist by then.
 */
#include "game/player/ControlReplies.h"

#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"

namespace vm::ControlReplies {
namespace {

using LocalizationUtilities::TryGetTranslation;

// Looked for anywhere in the text of an error; a match leads to the exit for banned players
// instead of the error message.
constexpr std::string_view kBannedMark = "Player15";

/// The text of a failure, which comes as it is or as a dictionary's "message". Empty unless it says
/// something.
std::string FailureText(const Value& failure, const std::string& logMessage) {
    // A value that is neither a string nor has a readable "message" raises ValueError. It is
    // logged and becomes an empty text, so a malformed failure still reaches its exit.
    try {
        const std::string text = (failure.IsString() ? failure : failure["message"]).AsString();
        // Texts of fewer than two characters count as saying nothing: "-" becomes empty, "No" is
        // kept.
        return Text::Length(text) < 2 ? "" : text;
    } catch (const ValueError& unreadable) {
        GameUtils::LogException(unreadable, logMessage);
        return "";
    }
}

void HandleMaintenance(const std::string& message) {
    ApplicationManager::inst->HandleCatastrophicFailure(
        TryGetTranslation(message.empty() ? ApplicationConstants::MessageMaintenance : message));
}

void HandleReload(const Dict& reply) {
    // With nothing to tell the player, the reload starts at once.
    if (!reply.Contains("message")) return ApplicationManager::inst->ReloadGame();
    const std::string message = TryGetTranslation(reply.GetString("message"));
    // Only the menus have the simple popup.
    if (!GameController::inst) return ApplicationManager::inst->ShowSimpleError(message, true);
    // During a match the reload waits for the popup's callback.
    GameController::inst->ShowSimplePopup(Localization::Translate("popup_title_generic_message"), message,
                                          CommonUILoc::Reload(), "",
                                          [] { ApplicationManager::inst->ReloadGame(); });
}

void HandleError(const Value& error, std::string_view context) {
    const std::string text = FailureText(error, fmt::format("Exception handling generic error {}", context));
    // Tested on the raw text, before any translation could change it.
    if (Text::Contains(text, kBannedMark)) return ApplicationManager::inst->HandlePlayerBanned();
    // The code marks an error that came without a usable text.
    if (text.empty()) return FailWithCode("Up001");
    ApplicationManager::inst->HandleCatastrophicFailure(
        Localization::Translate(ApplicationConstants::ErrorGeneric) + " " + TryGetTranslation(text));
}

}  // namespace

bool HandleExit(const Dict& reply, std::string_view context) {
    if (reply.Contains("update")) {
        ApplicationManager::inst->HandleUpdateRequired(reply.GetString("update"));
    } else if (reply.Contains("maintenance")) {
        HandleMaintenance(reply.GetString("maintenance"));
    } else if (reply.Contains("reload")) {
        HandleReload(reply);
    } else if (reply.Contains("error")) {
        // Handed over as a Value, not read as a string like the entries above, because an error
        // may also be a dictionary.
        HandleError(reply["error"], context);
    } else {
        return false;
    }
    return true;
}

bool HandleForceRestart(const Dict& reply, std::string_view context) {
    if (!reply.Contains("forceRestart")) return false;
    const std::string text =
        FailureText(reply["forceRestart"], fmt::format("Exception handling force restart {}", context));
    // The exit is taken even when FailureText found nothing to say, and the reply still counts as
    // handled.
    ApplicationManager::inst->HandleCatastrophicFailure(TryGetTranslation(text));
    return true;
}

void ShowPopup(const Dict& reply) {
    if (!reply.Contains("popup")) return;
    // "popupReload" fills the argument that HandleReload sets to true.
    ApplicationManager::inst->ShowSimpleError(TryGetTranslation(reply.GetString("popup")),
                                              reply.GetBool("popupReload"));
}

void FailWithCode(std::string_view code) {
    ApplicationManager::inst->HandleCatastrophicFailure(
        GameUtils::ErrorWithCode(ApplicationConstants::ErrorGeneric, code));
}

}  // namespace vm::ControlReplies
