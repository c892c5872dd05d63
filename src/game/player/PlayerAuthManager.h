// A player is a guest until an e-mail address is linked. Linking and logging in both trade a mailed code for
// a sign-in token. Every change of account ends in a reload, whose new manager reads the stored credentials
// again. Tokens and codes are never logged.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Realtime.h"

namespace vm {

struct AuthUser;

/// Signs the player in, and keeps the account online on one device at a time.
class PlayerAuthManager : public PCGBehaviour {
public:
    using MessageCallback = Callback<void(std::string)>;

    static inline Ref<PlayerAuthManager> inst;

    /// Into the account that this device remembers, or as a guest. Ends with the presence check.
    void LoginPreviousUser(Action onInitialized, MessageCallback onAbort);
    void GenerateLoginEmail(const std::string& email, Action onComplete, MessageCallback onError);
    /// `onErrorOtherUser` gets the "nickname", "level" and "trophies" of the player who has the address; it
    /// is empty when the backend gave none.
    void GenerateLinkEmail(const std::string& email, bool newsOk, Action onComplete, MessageCallback onError,
                           Callback<void(Dict)> onErrorOtherUser);
    // These two act on the address that a code was last asked for.
    void LoginPCGId(const std::string& linkCode, Action onComplete, MessageCallback onError);
    void ConnectPCGId(const std::string& linkCode, Action onComplete, MessageCallback onError);
    /// Signs out and reloads the game.
    void CreateNewGuestAccount();
    /// The same, for a player who may come back: the new guest is not sent into the first match, so that it
    /// may log in again from the menu at once. Deleting an account is no such sign-out.
    void SignOutToGuest();
    static bool IsGuestAfterSignOut();
    /// Signs out and reloads as CreateNewGuestAccount does, and deletes an account that has an address on the
    /// way, once the player has left what it was in. A guest is only signed out.
    void DeleteAccountForNewGuest();

    // Presence (PlayerAuthManager.Presence.cpp).

    /// True takes the account's record as soon as it is free; false gives it up.
    void SetPresence(bool presenceStatus);
    void UpdateLastConnectedAt();

private:
    /// What the player is told when a code does not sign them in.
    struct CodeFailures {
        std::string InvalidText;
        std::string ErrorCode;
        std::string SignInCode;
    };

    void OnCreate() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void Relogin(Action onInitialized, MessageCallback onAbort);
    void AwaitStartupSignIn(const Task<Ptr<AuthUser>>& signIn, std::string canceledCode,
                            std::string failedCode, Action onInitialized, MessageCallback onAbort);
    void HandleCodeReply(const Dict& reply, const CodeFailures& failures, Action onComplete,
                         const MessageCallback& onError);
    Routine signInUserWithAuthToken(std::string authToken, Action onComplete, Action onAbort);
    void ForgetCredentials();
    void LeaveForNewGuest(bool mayComeBack, bool deletesAccount);
    /// Only starts the deletion. A guest is left alone.
    void DeleteEmailVerifiedAuthUser();

    void verifyNotOnline(Action onFree, MessageCallback onTaken);
    std::optional<RealtimeRef> UserNode() const;
    void setValueRef();
    void handleValueChanged(const RealtimeEvent& event);
    void HandleStatus(const std::string& holder);
    void MarkOnline();
    /// False when no start-up check is waiting for the answer.
    bool AbortPendingCheck(const std::string& message);

    std::string userEmail;
    std::string userPersistentAuthToken;
    /// What this device writes into the presence record.
    std::string localStatusId;
    // The start-up check, while it is pending.
    Action onInitialized;
    MessageCallback onAbort;
    Subscription valueRef;
    bool holdsRecord = false;
    bool initialized = false;
    DateTime lastChangedAt = Time::UtcNow();
};

}  // namespace vm
