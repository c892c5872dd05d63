/*
 * Logs how the player responds to the rating prompt and sends support mail and web addresses to
 * the system's opener. The prompt's methods share shouldSendDismiss: showing the prompt sets it,
 * an answer clears it, and NotifyDismiss logs only while it is set. The action of an answer
 * therefore has to run before the one for the closing popup. Where the store, the mail program or
 * the browser can't be started, both controllers fall back on GameController::OfferAddress, if
 * there is a GameController.
 */
#include "game/guidance/ui/PromptToRateUIController.h"

#include "engine/assets/Localization.h"
#include "engine/device/Device.h"
#include "engine/device/SystemInfo.h"
#include "engine/ui/View.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr const char* kShowPromptToRate = "ShowPromptToRate";

/// As a form encodes it, with spaces as "+".
std::string FormEscape(std::string_view text) {
    std::string escaped;
    // The bytes are taken as unsigned because std::isalnum is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text would be as plain signed chars. In the "C" locale "é"
    // (bytes c3 a9) becomes "%c3%a9".
    for (const unsigned char byte : text) {
        if (std::isalnum(byte) ||
            std::string_view("-_.!*()").find(static_cast<char>(byte)) != std::string_view::npos) {
            escaped += static_cast<char>(byte);
        } else if (byte == ' ') {
            escaped += '+';
        } else {
            // A real "+" ends up here as "%2b", so a "+" in the result can only stand for a space.
            // MailToAddress relies on that.
            escaped += fmt::format("%{:02x}", byte);
        }
    }
    return escaped;
}

std::string YesOrNo(bool value) {
    return value ? "True" : "False";
}

}  // namespace

VM_DESCRIBE(PromptToRateUIController, PCGBehaviour) {
    VM_FIELDS(PromptToRatePopup, ShowRatingPrompt);
    VM_ACTIONS(ShowStoreReview, NotifyGiveFeedback, NotifyBusy, NotifyNoFeedback, NotifyDismiss);
}

void PromptToRateUIController::OnEnable() {
    EventManager::StartListening(kShowPromptToRate,
                                 {this, &PromptToRateUIController::HandleShowPromptToRate});
}

void PromptToRateUIController::OnDisable() {
    EventManager::StopListening(kShowPromptToRate, {this, &PromptToRateUIController::HandleShowPromptToRate});
}

void PromptToRateUIController::HandleShowPromptToRate(const EventData&) {
    AnalyticsManager::SetCurrentScreen("Main Scene", "PromptToRate");
    // Without a popup the event is still invoked and a dismissal can still be logged.
    if (PromptToRatePopup) PromptToRatePopup->Enqueue();
    ShowRatingPrompt.Invoke();
    shouldSendDismiss = true;
}

// Clears the flag first, so that a popup closing during the steps below logs no "dismiss" on top
// of "review". The store launch is tried with or without a GameController; only the fallback needs
// one.
void PromptToRateUIController::ShowStoreReview() {
    shouldSendDismiss = false;
    AnalyticsManager::LogEvent("prompt_rate", "response", "review");
    PlayerManager::inst->MarkPromptToRateSeen();
    // The desktop has no review flow of its own, so the store's page takes the review.
    if (!ApplicationManager::inst->LaunchAppStoreDirect() && GameController::inst)
        GameController::inst->OfferAddress(ApplicationConstants::StoreUrl, "Rate_No_Store_Title",
                                           "Rate_No_Store_Message");
}

// Shared by the feedback, busy and no answers. It only logs: the feedback mail itself is the work
// of SupportUIController.
void PromptToRateUIController::Answer(const std::string& response) {
    AnalyticsManager::LogEvent("prompt_rate", "response", response);
    shouldSendDismiss = false;
}

void PromptToRateUIController::NotifyDismiss() {
    if (!shouldSendDismiss) return;
    AnalyticsManager::LogEvent("prompt_rate", "response", "dismiss");
    // Cleared after logging, so a second notice of the same closing stays silent.
    shouldSendDismiss = false;
}

VM_DESCRIBE(SupportUIController, PCGBehaviour) {
    VM_FIELDS(feedbackAddress, feedbackSubject);
    VM_ACTIONS(SendFeedbackEmail, OpenURL);
}

void SupportUIController::SendFeedbackEmail() {
    const std::string playerId = PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
    const std::string mail =
        MailToAddress(feedbackAddress, Text::Format(feedbackSubject, playerId), ReportBody(playerId));
    // The fallback offers the bare support address, not the long "mailto:" text with its escaped
    // report.
    if (!Application::OpenUrl(mail) && GameController::inst)
        GameController::inst->OfferAddress(feedbackAddress, "Support_No_Mail_Title",
                                           "Support_No_Mail_Message");
}

// Passes the address on unchanged, so the caller has to supply it complete and already escaped.
void SupportUIController::OpenURL(const std::string& url) {
    if (!Application::OpenUrl(url) && GameController::inst)
        GameController::inst->OfferAddress(url, "Web_No_Browser_Title", "Web_No_Browser_Message");
}

std::string SupportUIController::MailToAddress(const std::string& address, const std::string& subject,
                                               const std::string& body) {
    // In a "mailto:" address a "+" is a literal plus, so spaces have to be "%20": "A+B c" becomes
    // "A%2bB+c" and then "A%2bB%20c". An "&" in the text turns into "%26" and can't end the
    // subject early.
    const auto escape = [](std::string_view text) { return Text::Replace(FormEscape(text), "+", "%20"); };
    return "mailto:" + address + "?subject=" + escape(subject) + "&body=" + escape(body);
}

std::string SupportUIController::ReportBody(const std::string& playerId) {
    // Only one line goes through Localization. The bracketed labels are fixed, so a report has the
    // same layout in whatever language the player uses.
    const SystemInfo info = SystemInfo::Collect();
    const std::string lines[] = {
        "",
        "",
        "",
        "",
        "",
        Localization::Translate("support_email_template-please_do_not_remove"),
        "",
        "[player] " + playerId,
        "[platform] " + info.Platform,
        "[version] " + Application::Version(),
        "[language] " + Localization::CurrentLanguageCode(),
        "[sys_lang] " + info.SystemLanguage,
        "[region] " + Device::CountryCode(),
        "[model] " + info.Model,
        "[type] " + info.DeviceType,
        "[os version] " + info.OperatingSystem,
        fmt::format("[battery] {} {}", info.BatteryStatus, info.BatteryLevel),
        fmt::format("[system memory size] {}", info.SystemMemoryMegabytes),
        fmt::format("[graphic device name] {} (version {})", info.GraphicsDeviceName,
                    info.GraphicsDeviceVersion),
        fmt::format("[graphic memory size] {}", info.GraphicsMemoryMegabytes),
        fmt::format("[graphic max texSize] {}", info.MaxTextureSize),
        fmt::format("[graphic shader level] {}", info.ShaderLevel),
        "[support compute shader] " + YesOrNo(info.SupportsComputeShaders),
        fmt::format("[processor count] {}", info.ProcessorCount),
        "[processor type] " + info.ProcessorType,
        "[support 3d texture] " + YesOrNo(info.Supports3DTextures),
        "[support shadow] " + YesOrNo(info.SupportsShadows),
        fmt::format("[screen size] {} x {}", info.ScreenWidth, info.ScreenHeight),
        fmt::format("[screen pixel density dpi] {}", info.ScreenDpi),
    };
    // Line breaks in a "mailto:" body are CR LF pairs; MailToAddress later escapes each as
    // "%0d%0a".
    return Text::Join(std::vector<std::string>(std::begin(lines), std::end(lines)), "\r\n");
}

}  // namespace vm
