/*
 * Signs the player in at start, trades mailed codes for sign-in tokens, and leaves an account for
 * a new guest. The start-up path uses the stored credentials, or an anonymous sign-in without
 * them, and ends in the presence check. Asking for a code keeps the address in userEmail, which
 * the later login or link sends along with the code; a good reply then stores the credentials and
 * changes the user. Leaving clears the credentials before the reload, so the next manager starts
 * as a guest.
 */
#include "game/player/PlayerAuthManager.h"

#include "core/Codec.h"
#include "core/Text.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/ControlReplies.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"
#include "game/social/SocialPresenceManager.h"
#include "game/social/custom/CustomMatchManager.h"
#include "online/Auth.h"

namespace vm {
namespace {

constexpr const char* kEmailPreference = "PCGU";
constexpr const char* kTokenSecret = "PCGT";
// 1 after SignOutToGuest and 0 after the other two ways out; storing an address removes it.
constexpr const char* kSignedOutPreference = "signedOutToGuest";
/// The token is stored with this many of its first characters moved to its end.
constexpr std::size_t kTokenRotation = 7;

std::string ToStoredForm(std::string token) {
    // "abcdefghij" becomes "hijabcdefg". A token shorter than seven characters stays as it is,
    // since the middle of the rotation would lie past its end.
    if (token.size() >= kTokenRotation) std::ranges::rotate(token, token.begin() + kTokenRotation);
    return token;
}

std::string FromStoredForm(std::string stored) {
    // The inverse of ToStoredForm: the last seven characters go back to the front, so "hijabcdefg"
    // gives "abcdefghij" again. Both must keep the same length test and count, or tokens already
    // stored become unusable.
    if (stored.size() >= kTokenRotation) std::ranges::rotate(stored, stored.end() - kTokenRotation);
    return stored;
}

void StoreCredentials(const std::string& email, const std::string& persistentToken) {
    Secrets::Set(kTokenSecret, ToStoredForm(persistentToken));
    Preferences::SetString(kEmailPreference, email);
    // Kept when the address is empty, because ForgetCredentials also comes through here and is no
    // new login.
    if (!email.empty()) Preferences::DeleteKey(kSignedOutPreference);
    Preferences::Save();
}

/// The term of the backend's refusal of a new guest.
constexpr const char* kTooManyGuests = "Auth_Error_TooManyGuests";

std::string ConnectionError(std::string_view code) {
    return GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, code);
}

/// Why a sign-in failed, for the player: the backend may have refused a new guest for now.
std::string SignInError(const std::string& failure, std::string_view code) {
    // The refusal is recognised by its mark inside the failure text; every other failure is
    // reported as a connection error.
    if (Text::Contains(failure, Auth::kTooManyNewGuests))
        return GameUtils::ErrorWithCode(kTooManyGuests, code);
    return ConnectionError(code);
}

/// The backend's own words, or the generic ones for a reply that has none, and a code.
std::string ReplyError(const Dict& reply, std::string_view code) {
    if (!reply.Contains("err")) return GameUtils::ErrorWithCode(ApplicationConstants::ErrorGeneric, code);
    return fmt::format("{} Code {}", reply["err"], code);
}

}  // namespace

VM_DESCRIBE(PlayerAuthManager, PCGBehaviour) {}

void PlayerAuthManager::OnCreate() {
    // Read before ReplaceInstance changes inst. A reload that finds the record still held by this
    // device thus goes on with the old refresh interval.
    if (inst) lastChangedAt = inst->lastChangedAt;
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
    localStatusId = Device::UniqueIdentifier();
    userEmail = Preferences::GetString(kEmailPreference);
    userPersistentAuthToken = FromStoredForm(Secrets::Get(kTokenSecret));
}

void PlayerAuthManager::LoginPreviousUser(Action onInitialized, MessageCallback onAbort) {
    // Must come before the sign-in: the presence check does not subscribe while this is false.
    initialized = true;
    // Both parts are needed; an address without a token, or a token without an address, leads to a
    // guest sign-in.
    if (!userEmail.empty() && !userPersistentAuthToken.empty()) return Relogin(onInitialized, onAbort);
    AwaitStartupSignIn(Auth::SignInAnonymously(), "Auth01.", "Auth02.", onInitialized, onAbort);
}

void PlayerAuthManager::Relogin(Action onInitialized, MessageCallback onAbort) {
    const auto onReply = [=, this](const Dict& reply) {
        // A token leads on to the sign-in. Without one the start is aborted, but only an explicit
        // "err" drops the credentials; after any other reply they are kept, and a retry uses them
        // again.
        if (reply.Contains("authToken")) {
            return AwaitStartupSignIn(Auth::SignInWithCustomToken(reply.GetString("authToken")), "Auth81.",
                                      "Auth82.", onInitialized, onAbort);
        }
        if (reply.Contains("err")) ForgetCredentials();  // The retry then starts as a guest.
        onAbort(ConnectionError("Auth83."));
    };
    PlayerManager::inst->ReloginEmail(userEmail, userPersistentAuthToken, {this, onReply});
}

void PlayerAuthManager::AwaitStartupSignIn(const Task<Ptr<AuthUser>>& signIn, std::string canceledCode,
                                           std::string failedCode, Action onInitialized,
                                           MessageCallback onAbort) {
    const auto onEnded = [=, this](const Task<Ptr<AuthUser>>& ended) {
        if (!ended.IsSucceeded()) {
            const std::string failure = MessageOf(ended.Failure());
            GameUtils::LogProduction("Sign-in failed: " + failure);
            // A canceled sign-in has its own code and is not searched for the refusal of new
            // guests.
            return onAbort(ended.IsCanceled() ? ConnectionError(canceledCode)
                                              : SignInError(failure, failedCode));
        }
        // Comes before the presence check, which finds the account's record through the player's
        // UID.
        PlayerManager::inst->SetAuthAndUser(ended.Result());
        verifyNotOnline(onInitialized, onAbort);
    };
    signIn.Then({this, onEnded});
}

void PlayerAuthManager::GenerateLoginEmail(const std::string& email, Action onComplete,
                                           MessageCallback onError) {
    // Kept in memory for LoginPCGId, which sends it with the code. It reaches the preferences only
    // once a code has been accepted.
    userEmail = email;
    const auto onReply = [=](const Dict& reply) {
        reply.Contains("err") ? onError(ReplyError(reply, "Auth21.")) : onComplete();
    };
    PlayerManager::inst->GenerateLoginEmail(email, {this, onReply});
}

void PlayerAuthManager::GenerateLinkEmail(const std::string& email, bool newsOk, Action onComplete,
                                          MessageCallback onError, Callback<void(Dict)> onErrorOtherUser) {
    userEmail = email;
    const auto onReply = [=](const Dict& reply) {
        // Three outcomes: "err" is a failure, "invalid" means that the address has another owner,
        // and a reply with neither is a success. In HandleCodeReply the same "invalid" means a
        // refused code.
        if (reply.Contains("err")) return onError(ReplyError(reply, "Auth11."));
        if (!reply.Contains("invalid")) return onComplete();
        Log::Error("The address belongs to another player: {}",
                   Json::Write(reply["data"], Json::Layout::Indented));
        onErrorOtherUser(reply.GetDict("data"));
    };
    PlayerManager::inst->GenerateLinkEmail(email, newsOk, {this, onReply});
}

void PlayerAuthManager::LoginPCGId(const std::string& linkCode, Action onComplete, MessageCallback onError) {
    const CodeFailures failures{"The code you entered does not match our records.", "Auth22.", "Auth25."};
    const auto onReply = [=, this](const Dict& reply) {
        HandleCodeReply(reply, failures, onComplete, onError);
    };
    PlayerManager::inst->LoginEmail(linkCode, userEmail, {this, onReply});
}

void PlayerAuthManager::ConnectPCGId(const std::string& linkCode, Action onComplete,
                                     MessageCallback onError) {
    const CodeFailures failures{Localization::Translate("Auth_Error_InvalidCode"), "Auth12.", "Auth15."};
    const auto onReply = [=, this](const Dict& reply) {
        HandleCodeReply(reply, failures, onComplete, onError);
    };
    PlayerManager::inst->LinkEmail(linkCode, userEmail, {this, onReply});
}

void PlayerAuthManager::HandleCodeReply(const Dict& reply, const CodeFailures& failures, Action onComplete,
                                        const MessageCallback& onError) {
    // Tested first, so that a wrong code gets its own text instead of a generic error.
    if (reply.Contains("invalid")) return onError(failures.InvalidText);
    if (!reply.Contains("authToken")) return onError(ReplyError(reply, failures.ErrorCode));
    // Set before the routine starts, which stores this member along with the address.
    userPersistentAuthToken = reply.GetString("persistentToken");
    // A failure from here on does not go to onError: the routine has by then stored the new
    // credentials and given up the old presence, so it ends in the catastrophic exit.
    StartRoutine(signInUserWithAuthToken(
        reply.GetString("authToken"), std::move(onComplete),
        Unowned([code = failures.SignInCode] { ControlReplies::FailWithCode(code); })));
}

Routine PlayerAuthManager::signInUserWithAuthToken(std::string authToken, Action onComplete, Action onAbort) {
    // Stored before the sign-in is tried, so if that fails, the next start still tries the new
    // account.
    StoreCredentials(userEmail, userPersistentAuthToken);
    // Has to happen while the player still has the old UID; after SetAuthAndUser the record found
    // would be that of the new account.
    SetPresence(false);
    PlayerManager::inst->RemoveAuthListener();  // The change of user must not pass for a sign-out.
    PartyManager::inst->LeaveParty();
    // Carries the result out of the try block, since C++ allows no co_await inside a catch handler
    // and the wait for the next frame follows in both cases.
    bool isSignedIn = false;
    try {
        const Ptr<AuthUser> user = co_await Auth::SignInWithCustomToken(authToken);
        PlayerManager::inst->SetAuthAndUser(user);
        // Put back only when the new user is in place, so that it does not hear of the change
        // itself.
        PlayerManager::inst->InitializeAuthListener();
        // Not waited for; its outcome does not decide whether the sign-in succeeded.
        Auth::UpdateEmail(userEmail).FireAndForget();
        isSignedIn = true;
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Sign in error");
    }
    co_await NextFrame();
    try {
        // In a try block of its own, so that an exception from a callback is logged as such and
        // not taken for a failed sign-in.
        isSignedIn ? onComplete() : onAbort();
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception during login delay");
    }
}

void PlayerAuthManager::ForgetCredentials() {
    userEmail.clear();
    userPersistentAuthToken.clear();
    // Clears the stored copies too, or the next manager would read them and sign in to the old
    // account.
    StoreCredentials("", "");
}

void PlayerAuthManager::SignOutToGuest() {
    LeaveForNewGuest(true, false);
}

bool PlayerAuthManager::IsGuestAfterSignOut() {
    // The 0 that the other ways out store counts as no.
    return Preferences::GetInt(kSignedOutPreference) == 1;
}

void PlayerAuthManager::CreateNewGuestAccount() {
    LeaveForNewGuest(false, false);
}

void PlayerAuthManager::DeleteAccountForNewGuest() {
    LeaveForNewGuest(false, true);
}

// The backend takes requests in the order that they were sent, and refuses every one of an account that it
// has deleted: so the player is marked offline and leaves the party and the custom match before the account
// goes.
void PlayerAuthManager::LeaveForNewGuest(bool mayComeBack, bool deletesAccount) {
    // First of all, while the player's UID and sign-in still give access to the old record.
    SetPresence(false);
    ForgetCredentials();
    if (SocialPresenceManager::inst) SocialPresenceManager::inst->NotifyUserChange();
    Preferences::SetInt(kSignedOutPreference, mayComeBack ? 1 : 0);
    // ForgetCredentials has already saved, but before the flag was set.
    Preferences::Save();
    PartyManager::inst->LeaveParty();           // While the player may still write to it.
    PlayerManager::inst->RemoveAuthListener();  // This sign-out is no failure.
    PlayerManager::inst->EndSession();
    if (deletesAccount) {
        // A deleted account never comes back to take its seat up again, nor to free it.
        if (CustomMatchManager::inst) CustomMatchManager::inst->LeaveCustomMatch();
        // Needs the user who is still signed in, so it has to come before SignOut.
        DeleteEmailVerifiedAuthUser();
    }
    Auth::SignOut();
    // Last, because the manager that comes up afterwards reads the cleared credentials and the
    // flag.
    ApplicationManager::inst->ReloadGame();
}

void PlayerAuthManager::DeleteEmailVerifiedAuthUser() {
    const Ptr<AuthUser> user = Auth::CurrentUser();
    // The deletion is not waited for, and without a user, or with an unverified address, nothing
    // is deleted.
    if (user && user->IsEmailVerified) Auth::DeleteUser().FireAndForget();
}

}  // namespace vm
