// The summary of a season that has ended: the player's tier and trophies at its end and at the start of the
// new one, both seasons' titles and the season's reward. The menu's mail handling fills it from the rollover
// message, and claiming the reward opens and deletes that message. The daily reward popup waits meanwhile.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class DailyRewardUIController;
class Image;
class Label;
class LoadedMailMessage;
class MailUIController;
class RewardUIController;

/// The season-over popup.
class SeasonOverUIController : public PCGBehaviour {
public:
    Ref<Image> CurrentSeasonIcon;
    Ref<Label> CurrentSeasonNameText;
    Ref<Label> CurrentTierNameText;
    Ref<Label> CurrentTrophiesText;
    Ref<Image> PrevSeasonIcon;
    Ref<Label> PrevSeasonNameText;
    Ref<Label> PrevTierNameText;
    Ref<Label> PrevTrophiesText;
    Ref<RewardUIController> RewardController;
    /// Held back while the summary is up.
    Ref<vm::DailyRewardUIController> DailyRewardUIController;

    /// Holds the message until it is claimed; onComplete runs once both tier icons are in place.
    void Initialize(Ref<MailUIController> mailHandler, Ptr<LoadedMailMessage> loadedMessage,
                    Action onComplete);
    /// Claims the reward. A tap without a held message does nothing.
    void OpenLootAndDelete();

private:
    void ShowTexts(const Dict& payload) const;

    Ptr<LoadedMailMessage> message;
    Ref<MailUIController> mailUIController;
};

}  // namespace vm
