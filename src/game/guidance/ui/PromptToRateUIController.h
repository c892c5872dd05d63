#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventData;
class Popup;

/// Asks the player to rate the game when the backend asks for it. Only a yes tells the backend that the
/// prompt was seen; it then opens the store's page for a review.
class PromptToRateUIController : public PCGBehaviour {
public:
    Ref<vm::Popup> PromptToRatePopup;
    BetterEvent ShowRatingPrompt;

    void ShowStoreReview();
    void NotifyGiveFeedback() { Answer("feedback"); }
    void NotifyBusy() { Answer("busy"); }
    void NotifyNoFeedback() { Answer("no"); }
    /// The popup closed: counts as dismissed unless the player answered.
    void NotifyDismiss();

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleShowPromptToRate(const EventData&);
    void Answer(const std::string& response);

    /// The prompt is open and has no answer yet.
    bool shouldSendDismiss = false;
};

/// Opens the player's mail program with a message to support that carries a report of the device. Where no
/// mail program can be started, it tells the player the address and puts it on the clipboard.
class SupportUIController : public PCGBehaviour {
public:
    std::string feedbackAddress;
    /// "{0}" is the player's id.
    std::string feedbackSubject = "Wardenmark Feedback [{0}]";

    void SendFeedbackEmail();
    /// Hands an address to the system's opener.
    void OpenURL(const std::string& url);

    /// The "mailto:" address with the subject and the body escaped.
    static std::string MailToAddress(const std::string& address, const std::string& subject,
                                     const std::string& body);
    /// The report under the room for the player's own text.
    static std::string ReportBody(const std::string& playerId);
};

}  // namespace vm
