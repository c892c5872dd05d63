#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class InputField;
class Label;
class Popup;
class Toggle;

/// The panels of the account screen.
enum class AuthState {
    None,
    Intro,
    LoginEmail,
    LoginVerifyCode,
    LoginComplete,
    RegisterEmail,
    RegisterVerifyCode,
    RegisterComplete,
    SwitchUsers,
    IntroLoggedIn,
};

/// One panel with its reactions.
struct AuthStateHookup {
    Ref<GameObject> RootView;
    BetterEvent OnDidEnter;
    BetterEvent OnWillExit;
};

/// The account screen: logging in, registering the guest's address, signing out and deleting the account.
class PlayerAuthUIController : public PCGBehaviour {
public:
    // Around every request.
    BetterEvent OnWaitStart;
    BetterEvent OnWaitFinished;
    /// They get the address once a code was sent to it.
    std::vector<Ref<Label>> EmailTexts;
    std::map<AuthState, AuthStateHookup> StateHookups;

    BetterEvent OnLoginBadEmail;
    BetterEvent OnLoginFailedToGenerateEmail;
    Ref<Label> LoginFailedToGenerateEmailReason;
    BetterEvent OnLoginBadCode;
    BetterEvent OnLoginFailedToVerifyCode;
    Ref<Label> LoginFailedToVerifyCodeReason;

    BetterEvent OnRegisterBadEmail;
    BetterEvent OnRegisterFailedEmailsDontMatch;
    BetterEvent OnRegisterFailedToGenerateEmail;
    Ref<Label> RegisterFailedToGenerateEmailReason;
    /// Describes the player who has the address already.
    Ref<Label> OtherPlayerSummary;
    BetterEvent OnRegisterBadCode;
    BetterEvent OnRegisterFailedToVerifyCode;
    Ref<Label> RegisterFailedToVerifyCodeReason;

    static bool isValidEmail(std::string_view text);
    static bool isValidCode(std::string_view text);

    void HandleViewShow() { Open(AuthState::Intro); }
    void HandleViewShowLoggedIn() { Open(AuthState::IntroLoggedIn); }
    void BackToIntro() { SetAuthState(introState, false); }
    void SetStateLoginEmail() { SetAuthState(AuthState::LoginEmail, false); }
    void SetStateRegisterEmail() { SetAuthState(AuthState::RegisterEmail, false); }
    /// A forced change leaves the last panel as it is.
    void SetAuthState(AuthState newState, bool force);

    void GenerateLoginEmail(const Ref<InputField>& field);
    void VerifyLoginCode(const Ref<InputField>& field);
    void HandleLoginComplete() { ReloadGame(); }
    void GenerateLinkEmail(const Ref<InputField>& field, const Ref<InputField>& confirmation,
                           const Ref<Toggle>& newsConsent);
    void VerifyRegistrationCode(const Ref<InputField>& field);

    void ReloadGame();
    void CreateNewGuestAccount();
    void MarkUserForDeletion();
    // The warning that a guest's progress will be lost was shown, and was confirmed.
    void NotifyAbandonNotice();
    void NotifyAbandonNoticeConfirm();

private:
    void Open(AuthState intro);
    Action Succeeded(std::string analyticsEvent, AuthState next, std::optional<std::string> email = {});
    Callback<void(std::string)> Failed(Ref<Label> reason, BetterEvent PlayerAuthUIController::* reaction);
    void ShowOtherPlayer(const Dict& summary);

    AuthState currentState = AuthState::None;
    AuthState introState = AuthState::Intro;
};

/// Shows some objects to a guest, and others, with the address, to a player who has one.
class PlayerAuthButtonUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> VisibleWhenGuestObjects;
    std::vector<Ref<GameObject>> VisibleWhenLoggedInObjects;
    std::vector<Ref<Label>> ConnectedEmails;

    /// Linking an address raises no event, so the account screen asks for this.
    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Asks a guest to secure the account: on reaching certain tiers, and when the backend says so.
class PlayerAuthAccountReminderPresenter : public PCGBehaviour {
public:
    Ref<Popup> AccountReminderPopup;
    std::vector<int> TiersToPromptReminder;

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleTierUp();
    void QueueReminder();
};

}  // namespace vm
