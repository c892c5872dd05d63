/*
 * Keeps what the game reports to outside services in process state, and plays the services' side
 * where they would answer. Reports are recorded at once, through Append where they form a list.
 * Answers such as the push token or the conversion data come through Timers::NextFrame, so a
 * caller does not get its callback from inside its own call. Deep links take a longer path: Open
 * unpacks a long link or asks the link service about a short one, WaitFor queues the result, and
 * DeliverWaitingLinks hands it over once a listener exists.
 */
#include "online/Sinks.h"

#include <charconv>

#include "core/Codec.h"
#include "core/ProcessState.h"
#include "core/Schedule.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "online/Functions.h"

namespace vm {
namespace {

constexpr std::size_t kRecordsKept = 1000;
constexpr std::string_view kLinkParameter = "?link=";
/// Where the link service keeps its short links.
constexpr std::string_view kShortPath = "/s/";
constexpr const char* kAttributionLaunchedPreference = "AttributionLaunched";

/// The attribution service's side of the conversation.
struct AttributionService {
    Attribution::Record Record;
    Attribution::Receiver Receiver;
    bool IsInitialized = false;
};

/// The social service.
struct Social {
    bool IsInitialized = false;
    int Activations = 0;
};

/// The deep links that wait for a listener.
struct OpenedLinks {
    std::vector<std::string> Waiting;
    Signal<const std::string&> Received;
};

ProcessState<Analytics::Record> analytics;
ProcessState<AttributionService> attribution;
ProcessState<Social> social;
ProcessState<CrashReports::Record> crashReports;
ProcessState<Signal<const std::string&>> pushTokenReceived;
ProcessState<LocalNotifications::Record> notifications;
ProcessState<OpenedLinks> links;

// The oldest record makes way when a 1001st arrives, so a long session cannot grow a list without
// bound. T is deduced from the deque, which lets callers pass a braced record.
template <class T>
void Append(std::deque<T>& records, T record) {
    if (records.size() == kRecordsKept) records.pop_front();
    records.push_back(std::move(record));
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        unsigned char byte = 0;
        // An escape needs two hex digits right after the sign, and the parse must end exactly
        // behind them. "%2F" becomes "/", while "%2G" or a "%" among the last two characters is
        // kept as it stands.
        const bool isEscape = text.size() >= 3 && text[0] == '%' &&
                              std::from_chars(&text[1], text.data() + 3, byte, 16).ptr == text.data() + 3;
        decoded += isEscape ? static_cast<char>(byte) : text[0];
        text.remove_prefix(isEscape ? 3 : 1);
    }
    return decoded;
}

void DeliverWaitingLinks() {
    // Without a listener the links stay queued, and AddListener asks for another delivery.
    if (links->Received.IsEmpty()) return;
    // The queue is emptied before the first call, so a link that a listener opens meanwhile lands
    // in the fresh queue and waits for the next frame.
    for (const std::string& link : std::exchange(links->Waiting, {})) links->Received.Invoke(link);
}

void WaitFor(std::string deepLink) {
    links->Waiting.push_back(std::move(deepLink));
    Timers::NextFrame(&DeliverWaitingLinks);
}

/// The link service knows what a short link stands for; one that it does not know leads nowhere.
Task<> ResolveShortLink(std::string code) {
    // Open does not await this task, so an OnlineError has no caller to reach and ends here as a
    // warning.
    try {
        const Value reply = co_await Functions::Call("resolveShortLink", {{"code", code}});
        const std::string deepLink = reply["link"].AsString();
        if (deepLink.empty()) co_return Log::Warning("No link is known by the code {}", code);
        WaitFor(deepLink);
    } catch (const OnlineError& failure) {
        Log::Warning("The link service could not be asked about {}: {}", code, failure.what());
    }
}

}  // namespace

void Analytics::LogEvent(std::string_view name, const Dict& parameters) {
    Append(analytics->Events, {std::string(name), parameters.Clone()});
}
void Analytics::SetUserId(std::string_view id) {
    analytics->UserId = id;
}
void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    analytics->UserProperties.Set(name, value);
}
const Analytics::Record& Analytics::Recorded() {
    return *analytics;
}

void Attribution::Initialize(std::string_view devKey, std::string_view appId, Receiver receiver) {
    attribution->IsInitialized = !devKey.empty() && !appId.empty();
    attribution->Receiver = std::move(receiver);
}
void Attribution::Start() {
    // The order matters: a start before Initialize leaves IsStarted alone, so a later start still
    // works. After that the exchange lets only the first one through.
    if (!attribution->IsInitialized || std::exchange(attribution->Record.IsStarted, true)) return;
    // Read before the preference is written, or no launch would ever count as the first.
    const bool isFirstLaunch = !Preferences::HasKey(kAttributionLaunchedPreference);
    Preferences::SetInt(kAttributionLaunchedPreference, 1);
    Timers::NextFrame(Unowned([isFirstLaunch] {
        // Taken when the frame comes, so the receiver of the latest Initialize is used. The copy
        // keeps the callbacks alive even if one of them calls Initialize again.
        const Receiver receiver = attribution->Receiver;
        receiver.ConversionDataReceived(
            Json::Write(Dict{{"is_first_launch", isFirstLaunch}, {"af_status", "Organic"}}));
        const std::string& link = Application::AbsoluteUrl();
        if (!link.empty()) receiver.AppOpened(Json::Write(Dict{{"link", link}}));
    }));
}
void Attribution::SetUninstallToken(std::string_view token) {
    attribution->Record.UninstallToken = token;
}
void Attribution::Log(std::string_view line) {
    Append(attribution->Record.Lines, std::string(line));
}
void Attribution::SendEvent(std::string_view name, const Dict& values) {
    Append(attribution->Record.Events, {std::string(name), values.Clone()});
}
void Attribution::SetCustomerUserId(std::string_view id) {
    attribution->Record.CustomerUserId = id;
}
const Attribution::Record& Attribution::Recorded() {
    return attribution->Record;
}

bool SocialActivation::IsInitialized() {
    return social->IsInitialized;
}
void SocialActivation::Initialize(Action onInitialized) {
    Timers::NextFrame(Unowned([onInitialized] {
        // Set before the callback, so that an ActivateApp made from inside it is counted.
        social->IsInitialized = true;
        onInitialized();
    }));
}
void SocialActivation::ActivateApp() {
    if (social->IsInitialized) ++social->Activations;
}
int SocialActivation::Activations() {
    return social->Activations;
}

void CrashReports::Log(std::string_view line) {
    Append(crashReports->Lines, std::string(line));
}
void CrashReports::LogException(std::string_view message) {
    Append(crashReports->Exceptions, std::string(message));
}
void CrashReports::SetUserId(std::string_view id) {
    crashReports->UserId = id;
}
void CrashReports::SetCustomKey(std::string_view key, std::string_view value) {
    crashReports->CustomKeys.Set(key, value);
}
const CrashReports::Record& CrashReports::Recorded() {
    return *crashReports;
}

void Push::Start() {
    Timers::NextFrame([] { pushTokenReceived->Invoke("this-device"); });
}
Signal<const std::string&>& Push::TokenReceived() {
    return *pushTokenReceived;
}

void LocalNotifications::RegisterChannel(const ChannelInfo& channel) {
    notifications->Channels[channel.Id] = channel;
}
void LocalNotifications::Schedule(int id, const Notification& notification) {
    if (!notifications->Channels.contains(notification.ChannelId)) {
        throw Error("There is no notification channel \"{}\"", notification.ChannelId);
    }
    notifications->Scheduled[id] = notification;
    // A reminder set again under an id that was already shown must be able to show once more.
    notifications->Shown.erase(id);
}
void LocalNotifications::Cancel(int id) {
    notifications->Scheduled.erase(id);
    notifications->Shown.erase(id);
}
void LocalNotifications::CancelAll() {
    notifications->Scheduled.clear();
    notifications->Shown.clear();
}
const LocalNotifications::Record& LocalNotifications::Recorded() {
    return *notifications;
}
std::vector<LocalNotifications::Notification> LocalNotifications::TakeDue(DateTime now) {
    std::vector<Notification> due;
    for (const auto& [id, notification] : notifications->Scheduled) {
        // The time is tested first, so a reminder still to come is not marked as shown. The insert
        // then fails for an id that was taken before. Reminders stay in Scheduled either way,
        // until they are cancelled or replaced.
        if (notification.FireTime > now || !notifications->Shown.insert(id).second) continue;
        due.push_back(notification);
    }
    return due;
}

void DynamicLinks::AddListener(Callback<void(const std::string&)> onDeepLink) {
    links->Received.Add(std::move(onDeepLink));
    Timers::NextFrame(&DeliverWaitingLinks);
}
void DynamicLinks::RemoveListener(const Callback<void(const std::string&)>& onDeepLink) {
    links->Received.Remove(onDeepLink);
}

Task<std::string> DynamicLinks::GetShortLink(std::string prefix, std::string deepLink, Dict parameters) {
    const Value reply =
        co_await Functions::Call("shortenLink", {{"link", deepLink}, {"parameters", parameters}});
    // The slash is added only where the prefix lacks one: with the code "ab12", both "P" and "P/"
    // give "P/s/ab12".
    co_return fmt::format("{}{}{}", prefix, prefix.ends_with('/') ? "" : "/", kShortPath.substr(1)) +
        reply["code"].AsString();
}

bool DynamicLinks::Open(std::string_view link) {
    if (!link.starts_with("https://")) return false;
    const std::size_t start = link.find(kLinkParameter);
    if (start != link.npos) {
        const std::string_view rest = link.substr(start + kLinkParameter.size());
        // The deep link ends at the next parameter or fragment. It is cut out before it is
        // decoded, so an escaped "&" or "#" inside it does not end it early.
        WaitFor(PercentDecode(rest.substr(0, rest.find_first_of("&#"))));
        return true;
    }
    // The search starts behind the eight characters of the scheme, so it finds the slash that ends
    // the host.
    const std::size_t path = link.find('/', std::string_view("https://").size());
    if (path == link.npos || !link.substr(path).starts_with(kShortPath)) return false;
    const std::string_view code = link.substr(path + kShortPath.size());
    // The code runs to the next query, fragment or slash: "/s/ab12?x=1" asks about "ab12". True is
    // returned before the service has answered, so it does not promise that a deep link will
    // follow.
    ResolveShortLink(std::string(code.substr(0, code.find_first_of("?#/")))).FireAndForget();
    return true;
}

}  // namespace vm
