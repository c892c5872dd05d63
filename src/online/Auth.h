#pragma once

#include "core/Signal.h"
#include "online/Online.h"

namespace vm {

/// A user of the backend. Signing in again as the same user gives the same object, brought up to date.
struct AuthUser {
    std::string UserId;
    bool IsAnonymous = true;
    std::string Email;
    bool IsEmailVerified = false;
};

/// Who is signed in. Every task fails with OnlineError.
namespace Auth {

/// The backend's refusal of a new guest to an address or a connection that has made many just now.
constexpr std::string_view kTooManyNewGuests = "Too many new players from here";

/// None until a sign-in of this process has ended.
Ptr<AuthUser> CurrentUser();
/// Raised when the current user has become another, or none.
Signal<>& StateChanged();

/// Gives the guest that this device remembers, or else a new one.
Task<Ptr<AuthUser>> SignInAnonymously();
/// With a one-time token that a backend command issued. The device forgets its guest.
Task<Ptr<AuthUser>> SignInWithCustomToken(const std::string& token);
/// At once. The next anonymous sign-in makes a new guest.
void SignOut();

/// The backend accepts only an address that the user has proved to own.
Task<> UpdateEmail(const std::string& email);
/// Deletes the current user, and signs out if that user is still current afterwards.
Task<> DeleteUser();

}  // namespace Auth
}  // namespace vm
