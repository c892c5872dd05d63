// The mail popup of the menu, with three tabs: the inbox (the player's mail of type "Inbox", one row a
// message), the news page and the video page. Pages talk back to the game through links of the scheme "pcg".
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/mail/MailMessage.h"
#include "game/social/guilds/GuildSummaryData.h"

namespace vm {

class Image;
class Label;
class MailManager;
class RectTransform;
class WebView;

/// One message of the inbox.
class InboxEntryUIController : public PCGBehaviour {
public:
    Ref<Label> titleText, bodyText, buttonLabelText, timeText;
    Ref<Image> image;
    Ref<GameObject> badge;
    BetterEvent onShouldShowNone, onShouldShowButton, onShouldShowGuildInvite, onShouldShowDelete,
        onShouldHideDelete, onShouldShowTime, onShouldHideTime, onShouldShowImage, onShouldHideImage;

    std::optional<MailMessage> Message;
    MailMessage::InboxMessageTypes InboxMessageType = MailMessage::InboxMessageTypes::Normal;

    void Initialize(const MailMessage& message, Callback<void(InboxEntryUIController&, int)> onTap,
                    Callback<void(InboxEntryUIController&)> onDeleteTap);
    /// From the row's buttons; 0 for a button without a choice.
    void OnButtonTap(int choice);
    void OnDeleteTap();

private:
    /// An invitation shows the badge of its guild once the guild has been read.
    Routine ShowGuildBadge(std::string guildId);

    /// Holds the badge that the row shows.
    Ptr<LoadedGuildSummaryData> loadedGuild;
    Callback<void(InboxEntryUIController&, int)> onTap;
    Callback<void(InboxEntryUIController&)> onDeleteTap;
};

/// The mail popup.
class InboxUIController : public PCGBehaviour {
public:
    static constexpr const char* kErrorCode_InboxCommandAction = "IN01";
    static constexpr int kGuildInviteTapChoice_View = 0;
    static constexpr int kGuildInviteTapChoice_Accept = 2;

    Ref<RectTransform> itemEntriesContainer;
    Template<InboxEntryUIController> itemTemplate;
    Ref<WebView> newsWebView, videosWebView;
    std::vector<Ref<GameObject>> mainBadges, newsBadges, videosBadges, inboxBadges;
    BetterEvent onShouldClosePopup, onShouldHideBackButton, onShouldShowBackButton;
    /// Terms whose translations, or else the texts themselves, are the pages' addresses.
    std::string newsUrlLocKey, videosUrlLocKey;
    vm::Color backgroundColor{0, 1, 1, 1};
    std::string loadingLocKey = "Loading";
    BetterEvent onStartOnInbox, onStartOnNews, onLoadingMailStart, onLoadingMailStop;
    BetterEvent onEmptyInbox, onNotEmptyInbox;
    Ref<WebView> inboxWebView;
    BetterEvent onShowWebView, onShowShop, onShowEvents, onShowGear, onShowBattlePass;
    /// The backend commands that a page may ask for; none unless authored.
    std::vector<std::string> allowedPageCommands;

    void NotifyShowInbox();
    void NotifyShowNews();
    void NotifyShowVideos();
    void GoBack();
    void OnShow();
    void OnHide();
    /// A "pcg" link followed on any of the pages.
    void HandleWebAction(const std::string& link);

private:
    /// Rows made in the first frame of a build, and in each after it.
    static constexpr int kRowsPerFrame = 5;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PrepareWebView(const Ref<WebView>& view, const std::string& preference,
                        std::vector<Ref<GameObject>> badges, const std::string& page, bool opensOutside);
    void ShowTab(const Ref<WebView>& view, const std::string& page,
                 const std::vector<Ref<GameObject>>& badges);
    void CheckInboxBadges();
    void ApplyMainBadgeRule();
    void RebuildRows();
    Routine BuildRows(std::vector<MailMessage> messages);
    void TapRow(InboxEntryUIController& row, int choice);
    void DeleteRow(InboxEntryUIController& row);
    std::vector<MailMessage> InboxMessages() const;

    Ref<WebView> activeWebView;
    std::string newsUrl, videosUrl;
    RoutineHandle rowBuild;
    bool isBuilding = false;
    std::optional<std::vector<MailMessage>> previousMail;
};

}  // namespace vm
