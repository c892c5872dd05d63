/*
 * Works through the player's auto-resolve mail one message at a time, each pass starting at most
 * one message. A pass starts from OnStart, from the "PlayerInitialized" event, or from the end of
 * an earlier message's handling, so the chain runs until no message qualifies. The coroutines
 * report failure by throwing, and AfterTask turns that into an id in brokenMessageIds, which later
 * passes step over. The registry of remote popups at the end is reached through its static inst,
 * set only while it is enabled.
 */
#include "game/mail/ui/MailUIController.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/Popups.h"
#include "game/foundation/util/GameUtils.h"
#include "game/mail/MailManager.h"
#include "game/mail/ui/SeasonOverUIController.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

/// Thrown for a remote popup that cannot be shown: it is logged, and the message waits.
class UnshownPopup : public Error {
public:
    using Error::Error;
};

// Gives an empty string when the message has no payload or the value is not a string, so callers
// need only test for empty.
std::string PayloadText(const MailMessage& message, std::string_view key) {
    if (!message.Payload) return "";
    const Value& value = (*message.Payload)[key];
    return value.IsString() ? value.AsString() : "";
}

}  // namespace

VM_DESCRIBE(MailUIController, PCGBehaviour) {
    VM_FIELDS(SeasonOverUIController, OnSeasonOverMessage);
    VM_ACTIONS(HandleNextMessage);
}

void MailUIController::OnStart() {
    // Covers player data that is ready before this object starts; otherwise the first pass waits
    // for the event.
    if (PlayerManager::inst && PlayerManager::inst->GetMailManager()) checkAndHandleNewMessages();
}

void MailUIController::OnEnable() {
    EventManager::StartListening("PlayerInitialized", {this, &MailUIController::checkAndHandleNewMessages});
}

void MailUIController::OnDisable() {
    EventManager::StopListening("PlayerInitialized", {this, &MailUIController::checkAndHandleNewMessages});
}

void MailUIController::HandleNextMessage() {
    checkAndHandleNewMessages();
}

void MailUIController::Skip(const std::string& id) {
    brokenMessageIds.push_back(id);
}

void MailUIController::checkAndHandleNewMessages() {
    const Ptr<MailManager> mail = PlayerManager::inst->GetMailManager();
    if (!mail) return;
    // Each branch that handles a message also returns, so the loop is left before a deletion can
    // change the list under it. With loot A, a failing popup B and loot C, the first pass opens A,
    // the next tries B and notes its id, and the third passes over B and opens C.
    for (const MailMessage& message : mail->GetMessages()) {
        if (!message.AutoResolve || std::ranges::find(brokenMessageIds, message.Id) != brokenMessageIds.end())
            continue;
        const Action next{this, &MailUIController::checkAndHandleNewMessages};
        if (message.Type == MailMessage::TypeSeasonRollover) return HandleSeasonRollover(message);
        if (message.Type == MailMessage::TypeRemotePopup) {
            return AfterTask(HandleRemotePopupAsync(mail, message), message.Id,
                             "Unable to load remote popup message");
        }
        if (message.Type == MailMessage::TypeSimplePopup) {
            return AfterTask(HandleSimplePopupAsync(mail, message), message.Id,
                             "Unable to load simple popup message");
        }
        if (message.Type == MailMessage::TypeAccountReminder) {
            // Triggered before the deletion, whose callback starts the next pass.
            EventManager::TriggerEvent("EVENT_SHOW_ACCOUNT_REMINDER");
            return mail->OpenLootAndDelete(message, next);
        }
        if (message.Type == MailMessage::TypeLoot) return mail->OpenLootAndDelete(message, next);
    }
}

void MailUIController::HandleSeasonRollover(const MailMessage& message) {
    // Copied because the callback runs after the load, when the reference may no longer be valid.
    const std::string id = message.Id;
    message.LoadAsync().Then({this, [this, id](const Task<Ptr<LoadedMailMessage>>& load) {
                                  if (!load.IsSucceeded()) {
                                      Skip(id);
                                      return GameUtils::LogException(
                                          load.Failure(), "Unable to load season rollover message");
                                  }
                                  if (!SeasonOverUIController) return;
                                  // No new pass starts here: the popup keeps the loaded message,
                                  // and the chain resumes through HandleNextMessage once it is
                                  // claimed.
                                  SeasonOverUIController->Initialize(
                                      this, load.Result(), {this, [this] { OnSeasonOverMessage.Invoke(); }});
                              }});
}

void MailUIController::AfterTask(const Task<>& task, const std::string& id, const char* failureText) {
    // failureText is captured as a bare pointer, so callers must pass a string literal or other
    // text that outlives the task.
    task.Then({this, [this, id, failureText](const Task<>& ended) {
                   if (!ended.IsSucceeded()) {
                       // Must come before the new pass, which would otherwise pick the same
                       // undeleted message again and repeat the failure without end.
                       Skip(id);
                       GameUtils::LogException(ended.Failure(), failureText);
                   }
                   checkAndHandleNewMessages();
               }});
}

// Takes its arguments by value, since a coroutine's reference parameters could dangle once it
// suspends.
Task<> MailUIController::HandleSimplePopupAsync(Ptr<MailManager> mail, MailMessage message) {
    co_await message.LoadAsync();
    const Ref<GameController> game = co_await GameController::GetInstanceAsync();
    co_await game->ShowSimplePopupAsync(
        LocalizationUtilities::TryGetTranslation(PayloadText(message, "title")),
        LocalizationUtilities::TryGetTranslation(PayloadText(message, "body")),
        LocalizationUtilities::TryGetTranslation(PayloadText(message, "button")), "");
    // Reached only if every earlier await succeeded; an exception leaves the message undeleted.
    co_await mail->OpenLootAndDeleteAsync(message);
}

Task<> MailUIController::HandleRemotePopupAsync(Ptr<MailManager> mail, MailMessage message) {
    // A highest tier of 2 ends here, while 3 goes on to load. This is a normal return, not a
    // failure, so the id has to be noted here or AfterTask's next pass would choose the message
    // again.
    if (PlayerManager::inst->GetCurrentTierHighest() <= 2) {
        Skip(message.Id);
        co_return;
    }
    co_await message.LoadAsync();
    const std::string name = PayloadText(message, "popupName");
    if (name.empty()) throw UnshownPopup("Remote popup mail has empty popupName");
    if (!RemotePopupsUIController::inst) throw UnshownPopup("RemotePopupsUIController instance is null");
    const Asset<PopupReferenceAsset> popup = RemotePopupsUIController::inst->GetPopupByName(name);
    if (!popup) throw UnshownPopup("Couldn't find remote popup of " + name);
    // A popup that reports it was not shown must throw, or the line below would delete mail the
    // player never saw.
    if (!popup->Show()) throw UnshownPopup("Failed to show remote popup of " + name);
    co_await mail->OpenLootAndDeleteAsync(message);
}

VM_DESCRIBE(RemotePopupsUIController, PCGBehaviour) {
    VM_FIELDS(popups);
}

Asset<PopupReferenceAsset> RemotePopupsUIController::GetPopupByName(std::string_view name) const {
    for (const Asset<PopupReferenceAsset>& popup : popups) {
        // Empty slots in the list are passed over, and the first of several equal names wins.
        if (popup && popup->Name() == name) return popup;
    }
    return {};
}

void RemotePopupsUIController::OnEnable() {
    inst = this;
}

void RemotePopupsUIController::OnDisable() {
    // Clears the registration only if it is still this object's: if B was enabled after A,
    // disabling A leaves B in place.
    if (inst.Get() == this) inst = {};
}

}  // namespace vm
