// The outside services that the game only reports to. Here each keeps its latest records in memory, where
// tests read them; nothing leaves the device. All of it is process state.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "core/Signal.h"
#include "core/Task.h"
#include "core/Value.h"

namespace vm {

/// One reported event.
struct ReportedEvent {
    std::string Name;
    Dict Parameters;
};

/// Usage analytics. Parameters are integers, floating numbers or text.
namespace Analytics {

constexpr const char* kAppOpenEvent = "app_open";
constexpr const char* kScreenViewEvent = "screen_view";
constexpr const char* kScreenNameParameter = "screen_name";
constexpr const char* kScreenClassParameter = "screen_class";
// The standard parameters of a purchase or of revenue.
constexpr const char* kCurrencyParameter = "currency";
constexpr const char* kValueParameter = "value";

/// What has been reported.
struct Record {
    std::deque<ReportedEvent> Events;
    std::string UserId;
    Dict UserProperties;
};

void LogEvent(std::string_view name, const Dict& parameters = {});
void SetUserId(std::string_view id);
void SetUserProperty(std::string_view name, std::string_view value);
const Record& Recorded();

}  // namespace Analytics

/// Install attribution. Event values are text.
namespace Attribution {

constexpr const char* kRevenueParameter = "revenue";
constexpr const char* kCurrencyParameter = "currency";

/// Where the service sends what it learns about the install, as JSON text or an error.
struct Receiver {
    Callback<void(const std::string&)> ConversionDataReceived;
    Callback<void(const std::string&)> ConversionDataFailed;
    Callback<void(const std::string&)> AppOpened;
    Callback<void(const std::string&)> AppOpenFailed;
};

/// What has been reported.
struct Record {
    std::deque<ReportedEvent> Events;
    std::string CustomerUserId;
    bool IsStarted = false;
    /// The push token that uninstalls are measured with.
    std::string UninstallToken;
    std::deque<std::string> Lines;
};

void Initialize(std::string_view devKey, std::string_view appId, Receiver receiver);
/// On the next frame the receiver gets the conversion data, with "is_first_launch" true only on the first
/// start on this device, and, when the program was opened by a link, the app-open data with that "link".
void Start();
void SetUninstallToken(std::string_view token);
/// A line for the service's own log.
void Log(std::string_view line);
void SendEvent(std::string_view name, const Dict& values = {});
void SetCustomerUserId(std::string_view id);
const Record& Recorded();

}  // namespace Attribution

/// The social service, which the game only tells that it was opened.
namespace SocialActivation {

bool IsInitialized();
/// Done on the next frame.
void Initialize(Action onInitialized);
/// Counted only once initialised.
void ActivateApp();
int Activations();

}  // namespace SocialActivation

/// What would go along with a crash.
namespace CrashReports {

/// What has been reported.
struct Record {
    std::deque<std::string> Lines;
    std::deque<std::string> Exceptions;
    std::string UserId;
    Dict CustomKeys;
};

void Log(std::string_view line);
void LogException(std::string_view message);
void SetUserId(std::string_view id);
void SetCustomKey(std::string_view key, std::string_view value);
const Record& Recorded();

}  // namespace CrashReports

/// Push messaging.
namespace Push {

/// Every start is answered by TokenReceived on the next frame.
void Start();
Signal<const std::string&>& TokenReceived();

}  // namespace Push

/// Reminders that the device would show while the game is closed.
namespace LocalNotifications {

enum class Importance { None, Low = 2, Default, High };

/// A kind of notification, which the player can silence as one.
struct ChannelInfo {
    std::string Id;
    std::string Name;
    std::string Description;
    LocalNotifications::Importance Importance = Importance::Default;
};

/// One reminder.
struct Notification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    DateTime FireTime;
    int BadgeNumber = 0;
    std::string ChannelId;
};

/// What has been registered and scheduled, by id.
struct Record {
    std::map<std::string, ChannelInfo> Channels;
    std::map<int, Notification> Scheduled;
    /// Those of Scheduled that were put on the desktop.
    std::set<int> Shown;
};

void RegisterChannel(const ChannelInfo& channel);
/// Replaces the one with that id. Throws for a channel that is not registered.
void Schedule(int id, const Notification& notification);
/// Whether it is still to come or already shown.
void Cancel(int id);
void CancelAll();
const Record& Recorded();
/// Those whose time has come and that were not shown yet, which now count as shown.
std::vector<Notification> TakeDue(DateTime now);

}  // namespace LocalNotifications

/// Shareable web links that open the game at a deep link.
namespace DynamicLinks {

/// Links that were opened while nobody listened arrive on the next frame.
void AddListener(Callback<void(const std::string&)> onDeepLink);
void RemoveListener(const Callback<void(const std::string&)>& onDeepLink);

/// A short link under `prefix` that the link service keeps for the deep link. Fails with OnlineError.
Task<std::string> GetShortLink(std::string prefix, std::string deepLink, Dict parameters = {});
/// Hands over a link that the player opened: a short one once the link service has told what it stands for,
/// or a long one that carries its deep link. False when it is no dynamic link.
bool Open(std::string_view link);

}  // namespace DynamicLinks
}  // namespace vm
