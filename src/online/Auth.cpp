/*
 * Keeps the signed-in user of the process in step with the token on the backend connection and
 * with the stored guest token. Guest and custom sign-ins share one path, whose answer updates all
 * three before the caller's task ends. Listeners hear only when the user becomes another or none.
 */
#include "online/Auth.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/device/Preferences.h"
#include "online/BackendLink.h"

namespace vm {
namespace {

/// Who is signed in.
struct AuthState {
    Ptr<AuthUser> User;
    Signal<> Changed;
    /// Counts sign-outs, each of which overtakes the sign-ins that are still under way.
    int SignOuts = 0;
};

ProcessState<AuthState> state;

/// A guest belongs to one server, and its token is shown to no other.
std::string GuestTokenKey() {
    return "guest " + BackendLink::Get().Server.Authority();
}

void ForgetUser() {
    BackendLink::Get().Token.clear();
    Secrets::Delete(GuestTokenKey());
    // The user is cleared before the listeners run, so they find none, and a second call raises
    // nothing.
    if (std::exchange(state->User, nullptr)) Log::Guard("Sign-out", [] { state->Changed.Invoke(); });
}

void Adopt(const Dict& answer) {
    BackendLink& link = BackendLink::Get();
    link.Token = answer.GetString("token");
    link.OnTokenRefused = &ForgetUser;

    const std::string email = answer.GetString("email");
    const AuthUser user{answer.GetString("uid"), email.empty(), email, !email.empty()};
    user.IsAnonymous ? Secrets::Set(GuestTokenKey(), link.Token) : Secrets::Delete(GuestTokenKey());
    // The same user keeps its object, so pointers handed out earlier see the new values, and no
    // change is raised.
    if (state->User && state->User->UserId == user.UserId) {
        *state->User = user;
    } else {
        state->User = New<AuthUser>(user);
        Log::Guard("Sign-in", [] { state->Changed.Invoke(); });
    }
}

Task<Ptr<AuthUser>> SignIn(std::string_view operation, const std::string& token) {
    const TaskSource<Ptr<AuthUser>> source;
    BackendLink::Get().Send({{"op", operation}, {"token", token}}, BackendLink::OnLoss::Fail,
                            Unowned([source, signOuts = state->SignOuts](const BackendReply& reply) {
                                // A sign-in sent at count 0 and answered after a sign-out, at
                                // count 1, is cancelled before Adopt could store its token.
                                if (signOuts != state->SignOuts) return source.Cancel();
                                if (reply.Error.empty()) Adopt(reply.Result.AsDict());
                                Settle(source, reply, state->User);
                            }));
    return source.GetTask();
}

Task<> WhenAnswered(Task<Value> answer) {
    co_await answer;
}

}  // namespace

Ptr<AuthUser> Auth::CurrentUser() {
    return state->User;
}

Signal<>& Auth::StateChanged() {
    return state->Changed;
}

Task<Ptr<AuthUser>> Auth::SignInAnonymously() {
    return SignIn("auth.guest", Secrets::Get(GuestTokenKey()));
}

Task<Ptr<AuthUser>> Auth::SignInWithCustomToken(const std::string& token) {
    return SignIn("auth.custom", token);
}

void Auth::SignOut() {
    BackendLink& link = BackendLink::Get();
    // Goes out while the token is still set: Send may open a connection, which resumes the session
    // from that token.
    link.Send({{"op", "auth.signOut"}}, BackendLink::OnLoss::Fail, {});
    link.Token.clear();
    Secrets::Delete(GuestTokenKey());
    ++state->SignOuts;
    if (std::exchange(state->User, nullptr)) link.Defer([] { state->Changed.Invoke(); });
}

Task<> Auth::UpdateEmail(const std::string& email) {
    return WhenAnswered(BackendLink::Get().Ask({{"op", "auth.setEmail"}, {"email", email}}));
}

Task<> Auth::DeleteUser() {
    const Ptr<AuthUser> user = state->User;
    co_await BackendLink::Get().Ask({{"op", "auth.delete"}});
    // Another sign-in may have ended during the wait, and its user must stay. A refused deletion
    // throws above, so nobody is signed out.
    if (state->User == user) ForgetUser();
}

}  // namespace vm
