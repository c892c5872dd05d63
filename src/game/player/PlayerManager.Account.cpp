/*
 * Sends the email sign-in and linking commands and keeps user in step with the signed-in account.
 * InitializeAuthListener subscribes AuthStateChanged, which takes over a new user and treats the
 * loss of a held one as a catastrophic failure. SetAuthAndUser is the direct way in and sets the
 * same user field.
 */
#include "game/player/PlayerManager.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerAuthManager.h"
#include "online/Auth.h"
#include "online/Sinks.h"

namespace vm {

bool PlayerManager::IsLoggedInAsPCGId() const {
    // The user is null until a sign-in is taken over, so it is tested before its flag.
    return user && !user->IsAnonymous;
}

std::string PlayerManager::GetPCGIdEmail() const {
    return IsLoggedInAsPCGId() ? user->Email : "";
}

void PlayerManager::ReloginEmail(const std::string& email, const std::string& persistentAuthToken,
                                 ReplyCallback onComplete) {
    // There is no checkInitialized here, so the command goes out without player data too.
    // NetworkError makes ReportFailedCall show the connection message whatever the failure text
    // says.
    callUpdateFunction({.FunctionName = "reloginEmail",
                        .Data = {{"token", persistentAuthToken}, {"email", email}},
                        .OnComplete = std::move(onComplete),
                        .NetworkError = true});
}

void PlayerManager::GenerateLoginEmail(const std::string& email, ReplyCallback onComplete) {
    if (checkInitialized({})) SendAtOnce("generateLoginEmail", {{"email", email}}, onComplete);
}

void PlayerManager::GenerateLinkEmail(const std::string& email, bool newsOk, ReplyCallback onComplete) {
    if (checkInitialized({}))
        SendAtOnce("generateLinkEmail", {{"email", email}, {"newsOk", newsOk}}, onComplete);
}

void PlayerManager::LinkEmail(const std::string& linkCode, const std::string& email,
                              ReplyCallback onComplete) {
    if (checkInitialized({})) SendAtOnce("linkEmail", {{"linkCode", linkCode}, {"email", email}}, onComplete);
}

void PlayerManager::LoginEmail(const std::string& linkCode, const std::string& email,
                               ReplyCallback onComplete) {
    if (checkInitialized({}))
        SendAtOnce("loginEmail", {{"linkCode", linkCode}, {"email", email}}, onComplete);
}

void PlayerManager::MarkUserForDeletion(Action onComplete) {
    SendBlocking("markUserForDeletion", {}, Unowned([onComplete] {
                     AnalyticsManager::LogEvent("mark_user_for_deletion");
                     onComplete();
                 }));
}

void PlayerManager::DeleteUser() {
    PlayerAuthManager::inst->DeleteAccountForNewGuest();
}

void PlayerManager::InitializeAuthListener() {
    RemoveAuthListener();  // A retried start-up asks again.
    Auth::StateChanged().Add({this, &PlayerManager::AuthStateChanged});
    // Runs once by hand, so that a user who is already signed in is taken over without waiting for
    // the next change.
    AuthStateChanged();
}

void PlayerManager::RemoveAuthListener() {
    Auth::StateChanged().Remove({this, &PlayerManager::AuthStateChanged});
}

void PlayerManager::AuthStateChanged() {
    const Ptr<AuthUser> current = Auth::CurrentUser();
    // Two nulls are equal as well, so a start without a user passes quietly. The failure below is
    // reached only when a held user is gone.
    if (current == user) return;
    if (!current) {
        return ApplicationManager::inst->HandleCatastrophicFailure(
            Localization::Translate(ApplicationConstants::ErrorUserSignedOut));
    }
    user = current;
    handlePostUserInitialization();
    EventManager::TriggerEvent("PlayerAccountChanged");
    CrashReports::SetUserId(user->UserId);
    AnalyticsManager::SetUserProperty("pcid", user->IsAnonymous ? "0" : "1");
}

void PlayerManager::SetAuthAndUser(Ptr<AuthUser> signedIn) {
    // The user must not be null, since its id is read below. With user set here, an
    // AuthStateChanged for the same pointer returns at its first test and raises no
    // PlayerAccountChanged.
    user = std::move(signedIn);
    handlePostUserInitialization();
    AnalyticsManager::SetUserId(user->UserId);
}

}  // namespace vm
