/*
 * Runs the inbox popup: message rows, the news and videos web tabs, and a third web view for pages
 * that messages open. OnShow fetches the mail, and the completion enters RebuildRows, which starts
 * BuildRows when the list has changed. Rows hold no rules of their own; taps go to TapRow and
 * DeleteRow, which change the mail through the mail manager and come back to RebuildRows.
 * activeWebView is the web view on show, empty while the inbox itself is open, and it steers the
 * back button. Links inside the pages arrive at HandleWebAction.
 */
#include "game/mail/ui/InboxUIController.h"

#include <regex>

#include "engine/device/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/foundation/web/WebView.h"
#include "game/mail/MailManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/GuildSummaryData.h"

namespace vm {
namespace {

using InboxType = MailMessage::InboxMessageTypes;

// Needs a player with a mail manager; CheckInboxBadges, which can run early, checks for both
// first.
MailManager& Mail() {
    return *PlayerManager::inst->GetMailManager();
}

// A missing payload, a missing key and a value that is not text all come back empty, so callers
// have one case to test.
std::string PayloadText(const MailMessage& message, std::string_view key) {
    if (!message.Payload) return "";
    const Value& value = (*message.Payload)[key];
    return value.IsString() ? value.AsString() : "";
}

/// The body's term in the player's language, filled with the names that the payload's "bodyArgs" gives; mail
/// without them, as it was stored before they came, shows its body's translation or its text as it stands.
std::string BodyText(const MailMessage& message) {
    const std::string body = LocalizationUtilities::TryGetTranslation(PayloadText(message, "body"));
    const Value& arguments = message.Payload ? (*message.Payload)["bodyArgs"] : Value();
    if (!arguments.IsList()) return body;
    const List names = arguments.AsList();
    return Text::FormatList(body, std::span<const Value>(names.begin(), names.end()));
}

// Looks at each object's own flag, so a badge that is switched on counts even while its parent is
// hidden.
bool AnyShown(const std::vector<Ref<GameObject>>& objects) {
    return std::ranges::any_of(objects,
                               [](const Ref<GameObject>& each) { return each && each->IsActiveSelf(); });
}

/// The path of a "pcg:" link, and its query's argument of that name.
std::string LinkPath(const std::string& link) {
    std::string rest = link.substr(link.find(':') + 1);
    while (rest.starts_with('/')) rest.erase(0, 1);
    return rest.substr(0, rest.find_first_of("?#"));
}

// For "pcg:command?command=open&id=2" and the name "id" this gives "2". The first match wins, a
// pair without an equals sign is skipped, and the value is returned as the link spells it.
std::string LinkArgument(const std::string& link, std::string_view name) {
    const std::size_t query = link.find('?');
    if (query == std::string::npos) return "";
    for (const std::string& pair : Text::Split(link.substr(query + 1), '&')) {
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos && std::string_view(pair).substr(0, equals) == name)
            return pair.substr(equals + 1);
    }
    return "";
}

}  // namespace

// A row.

VM_DESCRIBE(InboxEntryUIController, PCGBehaviour) {
    VM_FIELDS(titleText, bodyText, image, buttonLabelText, timeText, badge, onShouldShowNone,
              onShouldShowButton, onShouldShowGuildInvite, onShouldShowDelete, onShouldHideDelete,
              onShouldShowTime, onShouldHideTime, onShouldShowImage, onShouldHideImage);
    VM_ACTIONS(OnButtonTap, OnDeleteTap);
}

void InboxEntryUIController::Initialize(const MailMessage& message,
                                        Callback<void(InboxEntryUIController&, int)> tapCallback,
                                        Callback<void(InboxEntryUIController&)> deleteCallback) {
    // The row keeps its own copy, which TapRow and DeleteRow read later.
    Message = message;
    onTap = std::move(tapCallback);
    onDeleteTap = std::move(deleteCallback);
    // A missing or non-numeric type gives 0, which is none of the enumerators: the switch below
    // then raises no image or delete event, and TapRow does nothing for the row.
    const int kind =
        message.Payload ? (*message.Payload)["type"].IsNumber() ? (*message.Payload)["type"].AsInt() : 0 : 0;
    InboxMessageType = static_cast<InboxType>(kind);
    ShowPlainText(titleText, LocalizationUtilities::TryGetTranslation(PayloadText(message, "title")));
    ShowPlainText(bodyText, BodyText(message));
    const std::string button = LocalizationUtilities::TryGetTranslation(PayloadText(message, "button"));
    if (message.HasCreatedTime()) {
        onShouldShowTime.Invoke();
        ShowText(timeText,
                 GameUtils::DateTimeToTimeAgoString(message.CreatedTime, PlayerManager::inst->ServerTime()));
    } else {
        onShouldHideTime.Invoke();
        // Emptied as well as hidden, so no earlier text is left in the label.
        ShowText(timeText, "");
    }
    if (InboxMessageType == InboxType::GuildInvite) {
        // An answered invitation is marked collected and offers no choices any more.
        message.Collected ? onShouldShowNone.Invoke() : onShouldShowGuildInvite.Invoke();
    } else if (button.empty()) {
        // A message without a button text gets no button, whatever its type.
        onShouldShowNone.Invoke();
    } else {
        ShowPlainText(buttonLabelText, button);
        message.Collected ? onShouldShowNone.Invoke() : onShouldShowButton.Invoke();
    }
    ShowIf(badge, !message.Seen);
    switch (InboxMessageType) {
        case InboxType::Loot:
            onShouldHideImage.Invoke();
            // Loot that is still to be taken hides the delete button, in line with
            // MailManager::Delete, which refuses such a message.
            message.Reward && !message.Collected ? onShouldHideDelete.Invoke() : onShouldShowDelete.Invoke();
            break;
        case InboxType::GuildInvite:
            // The image stays hidden until ShowGuildBadge has a badge to put in it.
            onShouldHideImage.Invoke();
            // An invitation leaves the list by being answered, not by being deleted.
            onShouldHideDelete.Invoke();
            StartRoutine(ShowGuildBadge(message.GuildID));
            break;
        case InboxType::Normal:
        case InboxType::Shop:
        case InboxType::Url:
        case InboxType::Events:
        case InboxType::Gear:
        case InboxType::BattlePass:
            onShouldShowDelete.Invoke();
            onShouldHideImage.Invoke();
            break;
    }
}

// The id is taken by value because the routine is suspended while the guild is read and loaded.
Routine InboxEntryUIController::ShowGuildBadge(std::string guildId) {
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    if (!guilds || guildId.empty()) co_return;
    // Joins the two callbacks into one result to wait for; a failed read arrives as null and ends
    // the routine quietly.
    const TaskSource<Ptr<GuildSummaryData>> read;
    guilds->FetchGuildSummaryData(guildId,
                                  Unowned([read](Ptr<GuildSummaryData> guild) { read.SetResult(guild); }),
                                  Unowned([read] { read.SetResult(nullptr); }));
    const Ptr<GuildSummaryData> guild = co_await read.GetTask();
    if (!guild) co_return;
    try {
        // Kept in a member, so the loaded guild is still held while the image shows its badge.
        loadedGuild = co_await guild->LoadAsync();
    } catch (const std::exception& failure) {
        // The row works without the badge, so a failed load is logged and the image stays hidden.
        co_return Log::Warning("The invitation's guild badge could not be loaded: {}", failure.what());
    }
    if (!image) co_return;
    image->SetSprite(loadedGuild->BadgeIcon());
    onShouldShowImage.Invoke();
}

void InboxEntryUIController::OnButtonTap(int choice) {
    if (onTap) onTap(*this, choice);
}

void InboxEntryUIController::OnDeleteTap() {
    if (onDeleteTap) onDeleteTap(*this);
}

// The popup.

VM_DESCRIBE(InboxUIController, PCGBehaviour) {
    VM_REQUIRED(itemEntriesContainer, itemTemplate);
    VM_FIELDS(newsWebView, videosWebView, mainBadges, newsBadges, videosBadges, inboxBadges,
              onShouldClosePopup, onShouldHideBackButton, onShouldShowBackButton, newsUrlLocKey,
              videosUrlLocKey, backgroundColor, loadingLocKey, onStartOnInbox, onStartOnNews,
              onLoadingMailStart, onLoadingMailStop, onEmptyInbox, onNotEmptyInbox, inboxWebView,
              onShowWebView, onShowShop, onShowEvents, onShowGear, onShowBattlePass, allowedPageCommands);
    VM_ACTIONS(NotifyShowInbox, NotifyShowNews, NotifyShowVideos, GoBack, OnShow, OnHide);
}

// The page addresses are themselves translations, so they can differ by language. ShowTab and
// Update compare against these resolved texts.
void InboxUIController::OnCreate() {
    newsUrl = LocalizationUtilities::TryGetTranslation(newsUrlLocKey);
    videosUrl = LocalizationUtilities::TryGetTranslation(videosUrlLocKey);
}

void InboxUIController::OnStart() {
    if (!itemEntriesContainer) return;
    // Badges start hidden; the pages' version checks and CheckInboxBadges then switch on those
    // that are due.
    for (const auto* badges : {&mainBadges, &newsBadges, &videosBadges, &inboxBadges})
        ShowAll(*badges, false);
    // The main badges join each tab's list, so a new page version lights the tab's badge and the
    // main one together.
    std::vector<Ref<GameObject>> news = newsBadges;
    news.insert(news.end(), mainBadges.begin(), mainBadges.end());
    std::vector<Ref<GameObject>> videos = videosBadges;
    videos.insert(videos.end(), mainBadges.begin(), mainBadges.end());
    PrepareWebView(newsWebView, "MailNewsVersion", news, newsUrl, false);
    PrepareWebView(videosWebView, "VideoNewsVersion", videos, videosUrl, true);
    // No badges means no version check, and the blank page stays until a message's link is loaded.
    PrepareWebView(inboxWebView, "", {}, "about:blank", false);
    CheckInboxBadges();
}

void InboxUIController::OnEnable() {
    EventManager::StartListening(MailManager::Event_MailRefresh,
                                 {this, &InboxUIController::CheckInboxBadges});
}

void InboxUIController::OnDisable() {
    EventManager::StopListening(MailManager::Event_MailRefresh, {this, &InboxUIController::CheckInboxBadges});
}

void InboxUIController::PrepareWebView(const Ref<WebView>& view, const std::string& preference,
                                       std::vector<Ref<GameObject>> badges, const std::string& page,
                                       bool opensOutside) {
    if (!view) return;
    // Holds copies of the badges and the preference name, since it runs after this method has
    // returned.
    const auto onFirstPage = [view, preference, badges, opensOutside] {
        if (!badges.empty()) {
            std::smatch match;
            const std::string& content = view->PageContent();
            // str(0) is the whole match, so a page with "PCGBadgeVersion 1.2" stores that full
            // text, not just "1.2".
            const std::string version =
                std::regex_search(content, match, std::regex("PCGBadgeVersion ([0-9.]+)")) ? match.str(0)
                                                                                           : "";
            if (version != Preferences::GetString(preference, "0")) {
                // Saved at once, so the same version does not raise the badges again at the next
                // start.
                Preferences::SetString(preference, version);
                Preferences::Save();
                ShowAll(badges, true);
            }
        }
        if (opensOutside) view->SetOpenLinksExternally(true);
    };
    // Links of the "pcg" scheme are handed to HandleWebAction.
    view->Initialize(backgroundColor, LocalizationUtilities::TryGetTranslation(loadingLocKey), "pcg",
                     {this, &InboxUIController::HandleWebAction}, {this, onFirstPage});
    view->Load(page);
}

void InboxUIController::CheckInboxBadges() {
    if (!PlayerManager::inst || !PlayerManager::inst->GetMailManager()) return;
    const std::vector<MailMessage> inbox = InboxMessages();
    const bool hasUnseen =
        std::ranges::any_of(inbox, [](const MailMessage& message) { return !message.Seen; });
    ShowAll(inboxBadges, hasUnseen);
    ShowAll(mainBadges, hasUnseen);
}

// The main badge stays on while any of the three tabs still has one. It reads the badge objects
// themselves, so a tab's badges must be changed before this is called.
void InboxUIController::ApplyMainBadgeRule() {
    ShowAll(mainBadges, AnyShown(newsBadges) || AnyShown(videosBadges) || AnyShown(inboxBadges));
}

std::vector<MailMessage> InboxUIController::InboxMessages() const {
    // Collected messages are left out, so loot that was taken and invitations that were answered
    // drop off the list.
    return Mail().GetMessagesForType(MailMessage::TypeInboxMessage, false);
}

void InboxUIController::OnShow() {
    onLoadingMailStart.Invoke();
    // If a fetch is already under way, RebuildRows runs straight away with the mail at hand.
    Mail().FetchMessages({this, &InboxUIController::RebuildRows});
    // The start tab is chosen without waiting for a reply still on its way: mail already in the
    // document opens the inbox, otherwise the news.
    InboxMessages().empty() ? onStartOnNews.Invoke() : onStartOnInbox.Invoke();
}

void InboxUIController::OnHide() {
    if (activeWebView) activeWebView->Hide();
    // With no active view, Update leaves the back button alone.
    activeWebView = {};
}

void InboxUIController::NotifyShowNews() {
    ShowTab(newsWebView, newsUrl, newsBadges);
}

void InboxUIController::NotifyShowVideos() {
    ShowTab(videosWebView, videosUrl, videosBadges);
}

void InboxUIController::ShowTab(const Ref<WebView>& view, const std::string& page,
                                const std::vector<Ref<GameObject>>& badges) {
    if (!view) return;
    // Brings a view that has followed links back to the tab's own page, and spares a reload when
    // it is still there.
    if (view->Url() != page) view->Load(page);
    // Only one web view is on show at a time, so the previous one is hidden before it is
    // forgotten.
    if (activeWebView && activeWebView != view) activeWebView->Hide();
    activeWebView = view;
    view->Show();
    // Opening the tab counts as having seen it. This must come before ApplyMainBadgeRule, which
    // would otherwise still count these badges.
    ShowAll(badges, false);
    ApplyMainBadgeRule();
}

void InboxUIController::NotifyShowInbox() {
    onShouldHideBackButton.Invoke();
    if (activeWebView) activeWebView->Hide();
    activeWebView = {};
    // Changes the document, not the rows: those already built keep their badges until the next
    // build.
    Mail().MarkMessagesSeen();
    GameOperationsDirector::inst->DelayedAction(GetObject(), 0,
                                                {this, [this] { itemEntriesContainer->RebuildLayout(); }});
    ShowAll(inboxBadges, false);
    ApplyMainBadgeRule();
}

void InboxUIController::Update() {
    if (!activeWebView) return;
    // A message's page lies over the inbox, so there is always a way back from it.
    const bool isAway = (activeWebView == newsWebView && activeWebView->Url() != newsUrl) ||
                        (activeWebView == videosWebView && activeWebView->Url() != videosUrl) ||
                        activeWebView == inboxWebView;
    // Raised again on every frame while a web view is open, so what is wired to these events must
    // bear repetition.
    isAway ? onShouldShowBackButton.Invoke() : onShouldHideBackButton.Invoke();
}

void InboxUIController::GoBack() {
    // The page's own history comes first; the popup acts only once the view cannot go back any
    // further.
    if (activeWebView && activeWebView->GoBack()) return;
    onShouldHideBackButton.Invoke();
    // News and videos stay open on their first page; only a message's page gives way to the inbox.
    if (!activeWebView || activeWebView != inboxWebView) return;
    inboxWebView->Hide();
    activeWebView = {};
    onStartOnInbox.Invoke();
}

// Compares the number of messages and the last one with the previous build, and builds again while
// the last one is unseen. Going from 3 messages to 2 after a delete rebuilds; the same 3, with the
// last one seen, do not.
void InboxUIController::RebuildRows() {
    std::vector<MailMessage> messages = InboxMessages();
    const bool hasChanged =
        !previousMail || messages.size() != previousMail->size() ||
        (!messages.empty() && !previousMail->empty() && messages.back().Id != previousMail->back().Id) ||
        (!messages.empty() && !messages.back().Seen);
    // The last row goes when it is deleted, so an empty list is built too once it was not empty before.
    const bool needsBuild = hasChanged && (!messages.empty() || (previousMail && !previousMail->empty()));
    if (needsBuild) {
        // Copied before the list is moved into the routine below.
        previousMail = messages;
        // An unfinished build would go on adding its rows beside the new ones.
        rowBuild.Stop();
        isBuilding = true;
        rowBuild = StartRoutine(BuildRows(std::move(messages)));
        return;
    }
    // The running build ends the loading state itself when it is done.
    if (isBuilding) return;
    // Nothing to build, so the loading state that OnShow began has to end here.
    onLoadingMailStop.Invoke();
    // A first fetch without mail ends here too: needsBuild is false when the list is empty and
    // there was no earlier one.
    if (messages.empty()) onEmptyInbox.Invoke();
}

// Owns its list, because it is suspended between batches of rows.
Routine InboxUIController::BuildRows(std::vector<MailMessage> messages) {
    // A tap on a row can lead here, so the old rows are destroyed a frame later, after that row's
    // handler has returned.
    co_await NextFrame();
    onLoadingMailStart.Invoke();
    itemEntriesContainer->GetObject()->DestroyChildren();
    bool needsBadges = false;
    int count = 1;
    for (const MailMessage& message : messages) {
        const Ref<GameObject> copy =
            Instantiate(itemTemplate->GetObject(), itemEntriesContainer->GetObject());
        copy->SetName("Message" + std::to_string(count));  // So that a script can find a message.
        // Activated before Initialize, which may start the row's guild badge routine.
        copy->SetActive(true);
        try {
            copy->GetComponent<InboxEntryUIController>()->Initialize(
                message, {this, &InboxUIController::TapRow}, {this, &InboxUIController::DeleteRow});
            // Each row goes above the one before, so messages A, B, C are shown as C, B, A.
            copy->SetAsFirstSibling();
            if (!message.Seen) needsBadges = true;
        } catch (const std::exception& failure) {
            // A message that cannot be shown costs its own row only; the rest of the list is still
            // built.
            GameUtils::LogException(failure, "Failed to initialize inbox message controller");
            Destroy(copy);
        }
        // The count starts at 1 and includes failed rows. At 5 rows a frame, for instance, it
        // reaches 5 after the fourth message and pauses there first, then after every fifth.
        if (++count % kRowsPerFrame == 0) co_await NextFrame();
    }
    if (needsBadges) {
        ShowAll(inboxBadges, true);
        ShowAll(mainBadges, true);
    }
    // An empty list gets this far when the last message has just been deleted or collected.
    messages.empty() ? onEmptyInbox.Invoke() : onNotEmptyInbox.Invoke();
    itemEntriesContainer->RebuildLayout();
    onLoadingMailStop.Invoke();
    isBuilding = false;
    // With the inbox already open the player sees the new rows, so the tab's badges come straight
    // off again and the main badge follows the remaining tabs.
    if (itemEntriesContainer->GetObject()->IsActiveInHierarchy()) {
        ShowAll(inboxBadges, false);
        ApplyMainBadgeRule();
    }
}

void InboxUIController::TapRow(InboxEntryUIController& row, int choice) {
    if (!row.Message) return;
    // A copy, because the calls below can rebuild the rows and destroy the one that holds the
    // message.
    const MailMessage message = *row.Message;
    switch (row.InboxMessageType) {
        case InboxType::Loot:
            // Marks the message collected in the document before RebuildRows reads the list, so
            // the row disappears.
            Mail().OpenLootAndMarkCollected(message);
            // The popup closes for a reward that is a RewardSO; with any other it stays open on
            // the rebuilt list.
            if (message.Reward.As<const RewardSO>()) onShouldClosePopup.Invoke();
            return RebuildRows();
        case InboxType::Shop: onShouldClosePopup.Invoke(); return onShowShop.Invoke();
        case InboxType::Events: onShouldClosePopup.Invoke(); return onShowEvents.Invoke();
        case InboxType::Gear: onShouldClosePopup.Invoke(); return onShowGear.Invoke();
        case InboxType::BattlePass: onShouldClosePopup.Invoke(); return onShowBattlePass.Invoke();
        case InboxType::Url:
            if (!inboxWebView) return;
            inboxWebView->Load(PayloadText(message, "url"));
            // Update now shows the back button, and GoBack knows to return to the inbox from here.
            activeWebView = inboxWebView;
            inboxWebView->Show();
            return onShowWebView.Invoke();
        case InboxType::GuildInvite:
            // Viewing the guild is no answer: the invitation stays uncollected and in the list.
            if (choice == kGuildInviteTapChoice_View) {
                onShouldClosePopup.Invoke();
                return EventManager::TriggerEvent("ShowGuildInfo", message.GuildID);
            }
            if (const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager()) {
                // Of the remaining choices, Accept sends true and anything else declines. The rows
                // are checked again when the answer has gone through.
                guilds->RespondToGuildInvite(PayloadText(message, "inviterPlayerID"), message.Id,
                                             choice == kGuildInviteTapChoice_Accept,
                                             {this, &InboxUIController::RebuildRows}, {});
            }
            // Marked through fresh views, since the row's copy may belong to a list that a fetch
            // has since replaced. It does not wait for the backend, so the invitation leaves the
            // list at once.
            for (MailMessage& current : Mail().GetMessages()) {
                if (current.Id == message.Id && !current.Collected) current.MarkCollected();
            }
            return RebuildRows();
        case InboxType::Normal: return;
    }
}

void InboxUIController::DeleteRow(InboxEntryUIController& row) {
    // RebuildRows runs only if the manager accepts the delete; a message with loot still in it
    // stays as it is.
    if (row.Message) Mail().Delete(*row.Message, {this, &InboxUIController::RebuildRows});
}

// A web page chooses the link, so what it can reach is limited to three screens and the commands
// listed in allowedPageCommands. "pcg:command?command=x" is sent only when "x" is in that list;
// other paths are ignored.
void InboxUIController::HandleWebAction(const std::string& link) {
    const std::string path = LinkPath(link);
    if (path == "shop") return onShowShop.Invoke();
    if (path == "events") return onShowEvents.Invoke();
    if (path == "gear") return onShowGear.Invoke();
    if (path != "command") return;
    const std::string command = LinkArgument(link, "command");
    if (command.empty() || std::ranges::find(allowedPageCommands, command) == allowedPageCommands.end())
        return;
    // The whole link goes along as "message", so the link's other arguments reach the backend too.
    PlayerManager::inst->CallUpdateCommand(
        command, true, {{"message", link}}, kErrorCode_InboxCommandAction,
        Unowned([command](const Dict&) { AnalyticsManager::LogEvent("inbox_action", "command", command); }));
}

}  // namespace vm
