// Automatic mail: the menu handles messages flagged "auto" itself, one at a time, when it starts and whenever
// the player data is initialized again, and deletes each once it has been handled. A message that fails, or
// must wait, is skipped until the menu is loaded again.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class MailManager;
class MailMessage;
class PopupReferenceAsset;
class SeasonOverUIController;

/// Handles the automatic mail of the menu: season summaries, remote and simple popups, account reminders and
/// loot.
class MailUIController : public PCGBehaviour {
public:
    Ref<SeasonOverUIController> SeasonOverUIController;
    /// The season-over popup's completion: it opens the popup.
    BetterEvent OnSeasonOverMessage;

    /// After the season-over popup has opened and deleted its message.
    void HandleNextMessage();
    Task<> HandleSimplePopupAsync(Ptr<MailManager> mail, MailMessage message);
    Task<> HandleRemotePopupAsync(Ptr<MailManager> mail, MailMessage message);

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void checkAndHandleNewMessages();
    void HandleSeasonRollover(const MailMessage& message);
    /// Starts a new pass when the task ends, after noting a failure.
    void AfterTask(const Task<>& task, const std::string& id, const char* failureText);
    /// Notes a message that must wait until the menu is loaded again.
    void Skip(const std::string& id);

    std::vector<std::string> brokenMessageIds;
};

/// The designer-made popups that remote popup mail may name, each by its asset name.
class RemotePopupsUIController : public PCGBehaviour {
public:
    static inline Ref<RemotePopupsUIController> inst;

    std::vector<Asset<PopupReferenceAsset>> popups;

    Asset<PopupReferenceAsset> GetPopupByName(std::string_view name) const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
