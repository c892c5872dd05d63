/*
 * Runs the account screen as a set of panels of which SetAuthState shows one at a time, and keeps
 * two smaller components in step with the account. A request method checks its input, invokes
 * OnWaitStart and calls PlayerAuthManager with callbacks made by Succeeded and Failed. These end
 * the wait, then move to the next panel or show the reason on the present one. Open has to come
 * first, as it hides the panels and sets the intro that BackToIntro returns to.
 */
#include "game/player/ui/PlayerAuthUIController.h"

#include "core/Pattern.h"
#include "engine/assets/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/View.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// A field that is not set reads as empty text, which both validity checks below refuse.
std::string TextOf(const Ref<InputField>& field) {
    return field ? field->GetText() : "";
}

}  // namespace

VM_ENUM(AuthState, None, Intro, LoginEmail, LoginVerifyCode, LoginComplete, RegisterEmail, RegisterVerifyCode,
        RegisterComplete, SwitchUsers, IntroLoggedIn);

VM_DESCRIBE_RECORD(AuthStateHookup) {
    VM_FIELDS(RootView, OnDidEnter, OnWillExit);
}

VM_DESCRIBE(PlayerAuthUIController, PCGBehaviour) {
    VM_REQUIRED(StateHookups);
    VM_FIELDS(OnWaitStart, OnWaitFinished, EmailTexts, OnLoginBadEmail, OnLoginFailedToGenerateEmail,
              LoginFailedToGenerateEmailReason, OnLoginBadCode, OnLoginFailedToVerifyCode,
              LoginFailedToVerifyCodeReason, OnRegisterBadEmail, OnRegisterFailedEmailsDontMatch,
              OnRegisterFailedToGenerateEmail, RegisterFailedToGenerateEmailReason, OtherPlayerSummary,
              OnRegisterBadCode, OnRegisterFailedToVerifyCode, RegisterFailedToVerifyCodeReason);
    VM_ACTIONS(HandleViewShow, HandleViewShowLoggedIn, BackToIntro, SetStateLoginEmail, SetStateRegisterEmail,
               SetAuthState, GenerateLoginEmail, VerifyLoginCode, HandleLoginComplete, GenerateLinkEmail,
               VerifyRegistrationCode, ReloadGame, CreateNewGuestAccount, MarkUserForDeletion,
               NotifyAbandonNotice, NotifyAbandonNoticeConfirm);
}

bool PlayerAuthUIController::isValidEmail(std::string_view text) {
    // Takes one @ between two parts that are not empty and hold no space, bracket or listed
    // punctuation. "a@b" passes without a dot, while "a@b@c" fails because the second part may not
    // hold an @. The possessive ++ never gives characters back, so a long wrong text fails
    // quickly, and \z refuses a trailing line break that $ could let through.
    return Pattern(R"(^[^\s@<>()\[\],;:"\\]++@[^\s@<>()\[\],;:"\\]++\z)").IsMatch(text);
}

bool PlayerAuthUIController::isValidCode(std::string_view text) {
    // Six characters: a digit or a sign, then five digits. "123456" and "-12345" pass, "12345" is
    // too short.
    return Pattern(R"(^[-+0-9][0-9]{5}\z)").IsMatch(text);
}

void PlayerAuthUIController::Open(AuthState intro) {
    // The panel of an earlier showing may still be active, and the forced change below does not
    // hide it.
    for (const auto& [state, hookup] : StateHookups) ShowIf(hookup.RootView, false);
    introState = intro;
    // Force is needed when the screen is reopened on the intro it was left on: the state would be
    // unchanged, and the call would return with the panels still hidden.
    SetAuthState(intro, true);
}

// Leaves the old panel, then enters the new one: OnWillExit runs while the old root is still
// shown, and OnDidEnter once the new root is. A state without a hookup makes at() throw, which is
// logged here and does not reach the caller.
void PlayerAuthUIController::SetAuthState(AuthState newState, bool force) {
    if (newState == currentState && !force) return;
    try {
        if (currentState != AuthState::None && !force) {
            StateHookups.at(currentState).OnWillExit.Invoke();
            ShowIf(StateHookups.at(currentState).RootView, false);
        }
        // Set before OnDidEnter, so that a reaction which changes the state again leaves from the
        // new panel and not from the old one.
        currentState = newState;
        ShowIf(StateHookups.at(newState).RootView, true);
        StateHookups.at(newState).OnDidEnter.Invoke();
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception setting state to " + EnumName(newState));
    }
}

// Builds the success callback of a request. The email is given just by the two requests that send
// a code; without it the labels keep their text.
Action PlayerAuthUIController::Succeeded(std::string analyticsEvent, AuthState next,
                                         std::optional<std::string> email) {
    // The arguments are captured by copy because the callback can run after this function has
    // returned.
    const auto goOn = [=, this] {
        AnalyticsManager::LogEvent(analyticsEvent);
        if (email) {
            for (const Ref<Label>& label : EmailTexts) ShowPlainText(label, *email);
        }
        OnWaitFinished.Invoke();
        // Not forced, so the panel that sent the request gets its OnWillExit and is hidden.
        SetAuthState(next, false);
    };
    return {this, goOn};
}

// Builds the failure callback of a request. The member pointer selects which event of this
// controller to invoke, so one function serves the four requests. The panel does not change, and
// the player can try again from it.
Callback<void(std::string)> PlayerAuthUIController::Failed(Ref<Label> reason,
                                                           BetterEvent PlayerAuthUIController::* reaction) {
    const auto tell = [=, this](const std::string& message) {
        OnWaitFinished.Invoke();
        // The text is set before the event, so a reaction that reveals the label shows the new
        // reason.
        ShowPlainText(reason, message);
        (this->*reaction).Invoke();
    };
    return {this, tell};
}

void PlayerAuthUIController::GenerateLoginEmail(const Ref<InputField>& field) {
    const std::string email = TextOf(field);
    // Refused before OnWaitStart, because no callback would follow to invoke OnWaitFinished.
    if (!isValidEmail(email)) return OnLoginBadEmail.Invoke();
    OnWaitStart.Invoke();
    PlayerAuthManager::inst->GenerateLoginEmail(
        email, Succeeded("pcid_login_email", AuthState::LoginVerifyCode, email),
        Failed(LoginFailedToGenerateEmailReason, &PlayerAuthUIController::OnLoginFailedToGenerateEmail));
}

void PlayerAuthUIController::VerifyLoginCode(const Ref<InputField>& field) {
    if (!isValidCode(TextOf(field))) return OnLoginBadCode.Invoke();
    OnWaitStart.Invoke();
    PlayerAuthManager::inst->LoginPCGId(
        TextOf(field), Succeeded("pcid_login", AuthState::LoginComplete),
        Failed(LoginFailedToVerifyCodeReason, &PlayerAuthUIController::OnLoginFailedToVerifyCode));
}

// Has three outcomes: the code was sent, the request failed, or ShowOtherPlayer takes over. Each
// of them ends the wait. The text fields may be unset, but newsConsent is read without a test and
// must be set.
void PlayerAuthUIController::GenerateLinkEmail(const Ref<InputField>& field,
                                               const Ref<InputField>& confirmation,
                                               const Ref<Toggle>& newsConsent) {
    const std::string email = TextOf(field);
    // An exact comparison, so "A@b" and "a@b" differ. It comes before the validity check: two
    // empty fields match and are then refused as a bad address.
    if (email != TextOf(confirmation)) return OnRegisterFailedEmailsDontMatch.Invoke();
    if (!isValidEmail(email)) return OnRegisterBadEmail.Invoke();
    OnWaitStart.Invoke();
    PlayerAuthManager::inst->GenerateLinkEmail(
        email, newsConsent->IsOn(), Succeeded("pcid_register_email", AuthState::RegisterVerifyCode, email),
        Failed(RegisterFailedToGenerateEmailReason, &PlayerAuthUIController::OnRegisterFailedToGenerateEmail),
        {this, &PlayerAuthUIController::ShowOtherPlayer});
}

// Ends the wait itself, as it runs in place of the callbacks from Succeeded and Failed.
void PlayerAuthUIController::ShowOtherPlayer(const Dict& summary) {
    OnWaitFinished.Invoke();
    const std::string description =
        Localization::Format("Account_Other_Player", summary.GetString("nickname"), summary.GetInt("level"),
                             summary.GetInt("trophies"));
    // An empty summary clears the label, so no text about an earlier player stays there; the panel
    // still changes to SwitchUsers.
    ShowPlainText(OtherPlayerSummary, summary.IsEmpty() ? "" : description);
    SetAuthState(AuthState::SwitchUsers, false);
}

void PlayerAuthUIController::VerifyRegistrationCode(const Ref<InputField>& field) {
    // The same check as for a login code, but with the registration's own reaction.
    if (!isValidCode(TextOf(field))) return OnRegisterBadCode.Invoke();
    OnWaitStart.Invoke();
    PlayerAuthManager::inst->ConnectPCGId(
        TextOf(field), Succeeded("pcid_register", AuthState::RegisterComplete),
        Failed(RegisterFailedToVerifyCodeReason, &PlayerAuthUIController::OnRegisterFailedToVerifyCode));
}

void PlayerAuthUIController::ReloadGame() {
    ApplicationManager::inst->ReloadGame();
}

void PlayerAuthUIController::CreateNewGuestAccount() {
    AnalyticsManager::LogEvent("pcid_logout_to_guest");
    PlayerAuthManager::inst->SignOutToGuest();
}

void PlayerAuthUIController::MarkUserForDeletion() {
    // DeleteUser is handed over as a callback and not called here.
    PlayerManager::inst->MarkUserForDeletion({PlayerManager::inst, &PlayerManager::DeleteUser});
}

void PlayerAuthUIController::NotifyAbandonNotice() {
    AnalyticsManager::LogEvent("pcid_abandon_notice");
}

void PlayerAuthUIController::NotifyAbandonNoticeConfirm() {
    AnalyticsManager::LogEvent("pcid_abandon_notice_confirm");
}

VM_DESCRIBE(PlayerAuthButtonUIController, PCGBehaviour) {
    VM_FIELDS(VisibleWhenGuestObjects, VisibleWhenLoggedInObjects, ConnectedEmails);
    VM_ACTIONS(Refresh);
}

void PlayerAuthButtonUIController::OnEnable() {
    EventManager::StartListening("PlayerAccountChanged", {this, &PlayerAuthButtonUIController::Refresh});
    // Catches up with account changes that happened while the component was disabled and not
    // listening.
    Refresh();
}

void PlayerAuthButtonUIController::OnDisable() {
    EventManager::StopListening("PlayerAccountChanged", {this, &PlayerAuthButtonUIController::Refresh});
}

void PlayerAuthButtonUIController::Refresh() {
    const bool hasAddress = PlayerManager::inst->IsLoggedInAsPCGId();
    for (const Ref<GameObject>& object : VisibleWhenGuestObjects) ShowIf(object, !hasAddress);
    for (const Ref<GameObject>& object : VisibleWhenLoggedInObjects) ShowIf(object, hasAddress);
    // Set for guests too, so an address from an earlier account does not linger in the labels.
    for (const Ref<Label>& label : ConnectedEmails)
        ShowPlainText(label, PlayerManager::inst->GetPCGIdEmail());
}

VM_DESCRIBE(PlayerAuthAccountReminderPresenter, PCGBehaviour) {
    VM_FIELDS(AccountReminderPopup, TiersToPromptReminder);
}

// A tier-up is filtered by tier first, while the other event goes straight to QueueReminder. Both
// end there, where players with an account are left out.
void PlayerAuthAccountReminderPresenter::OnEnable() {
    using Self = PlayerAuthAccountReminderPresenter;
    EventManager::StartListening("EVENT_TIER_UP", {this, &Self::HandleTierUp});
    EventManager::StartListening("EVENT_SHOW_ACCOUNT_REMINDER", {this, &Self::QueueReminder});
}

void PlayerAuthAccountReminderPresenter::OnDisable() {
    using Self = PlayerAuthAccountReminderPresenter;
    EventManager::StopListening("EVENT_TIER_UP", {this, &Self::HandleTierUp});
    EventManager::StopListening("EVENT_SHOW_ACCOUNT_REMINDER", {this, &Self::QueueReminder});
}

void PlayerAuthAccountReminderPresenter::HandleTierUp() {
    // With tiers 3 and 5 listed, reaching 4 does nothing and reaching 5 queues the reminder. An
    // empty list turns the tier reminders off.
    if (std::ranges::count(TiersToPromptReminder, PlayerManager::inst->GetCurrentTier())) QueueReminder();
}

void PlayerAuthAccountReminderPresenter::QueueReminder() {
    // Without a popup assigned, the request is dropped silently.
    if (AccountReminderPopup && !PlayerManager::inst->IsLoggedInAsPCGId()) AccountReminderPopup->Enqueue();
}

}  // namespace vm
