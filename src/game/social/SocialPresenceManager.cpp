/*
 * Keeps the local player's friends list current from a database listener and handles invite links
 * in both directions. The listener waits for the "PlayerInitialized" event, after which pausing
 * closes it and resuming opens it again. Starting it also works off waiting invite links, so a
 * link that brought the app to the front is taken up on resume. Sharing runs the other way: fetch
 * a code, have it turned into a short link, then copy that to the clipboard.
 */
#include "game/social/SocialPresenceManager.h"

#include "engine/device/Device.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/services/DynamicLinkHandler.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerConfigSO.h"
#include "game/player/PlayerManager.h"
#include "online/Documents.h"
#include "online/Sinks.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

constexpr const char* kPlayerInitialized = "PlayerInitialized";
// The wait between a failed acceptance of an invite and the next look at the pending links.
constexpr float kRetrySeconds = 5;

/// The value of "code" in a link's query, as it stands; none when there is no such key.
std::optional<std::string> InviteCode(const std::string& link) {
    const std::size_t query = link.find('?');
    if (query == std::string::npos) return std::nullopt;
    // Cuts out what lies between '?' and '#'. In "x?a=1&code=AB#t" the query starts at 2 and runs
    // 13 - 1 - 1 = 11 characters, giving "a=1&code=AB". Without a '#' the subtraction still yields
    // a huge count, which substr limits to the end of the text.
    for (const std::string& pair : Text::Split(link.substr(query + 1, link.find('#') - query - 1), '&')) {
        const std::size_t equals = pair.find('=');
        // A bare "code" without '=' also matches, since substr(0, npos) is the whole pair. It
        // gives an empty code, which differs from none: the caller sends it on and does not treat
        // the link as malformed.
        if (pair.substr(0, equals) == "code")
            return equals == std::string::npos ? "" : pair.substr(equals + 1);
    }
    return std::nullopt;
}

// Picks the text by the first flag present in the reply. A reply with none of the three flags
// counts as success.
const char* AcceptanceMessage(const Dict& reply) {
    if (reply.Contains("listFull")) return "friends_list_full_label_2";
    if (reply.Contains("invalidCode")) return "friends_invite_invalid";
    if (reply.Contains("alreadyFriends")) return "friends_already_friends";
    return "Friend_Added_Popup MESSAGE";
}

std::string PathOf(const std::string& link) {
    const std::size_t scheme = link.find("://");
    const std::size_t start = link.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return start == std::string::npos ? "" : link.substr(start, link.find_first_of("?#", start) - start);
}

/// What the link service is told of an invite: where it leads, how it is counted, and how it looks.
Dict InviteLinkParameters(const std::string& nickname) {
    return {
        {"analytics", Dict{{"source", "qtv_invite_link"},
                           {"medium", "app_link"},
                           {"campaign", "qtv_invite_link"},
                           {"term", "invite"},
                           {"content", "invite"}}},
        {"ios", Dict{{"bundleId", "com.pellucorgames.vaultmarch"},
                     {"appStoreId", ApplicationConstants::AttributionAppId},
                     {"customScheme", "pcg-vaultmarch"},
                     {"minimumVersion", "1.6.0"}}},
        {"itunes",
         Dict{{"campaignToken", "InAppInvite"}, {"providerToken", ApplicationConstants::StoreProviderToken}}},
        {"android", Dict{{"packageName", "com.pellucorgames.vaultmarch"}, {"minimumVersion", 210}}},
        {"social",
         Dict{{"title", "Friend Request"},
              {"description", "Join your friend " + nickname + " in the Arena!"},
              {"imageUrl", std::string(ApplicationConstants::PCGWebURL) + "/images/qtv_friend_invite.jpg"}}}};
}

}  // namespace

VM_DESCRIBE(SocialPresenceManager, PCGBehaviour) {}

void SocialPresenceManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void SocialPresenceManager::OnEnable() {
    EventManager::StartListening(kPlayerInitialized, {this, &SocialPresenceManager::HandlePlayerInitialized});
}

void SocialPresenceManager::OnDisable() {
    // The event manager may be gone before this object, and then there is nothing to deregister
    // from.
    if (EventManager::instance())
        EventManager::StopListening(kPlayerInitialized,
                                    {this, &SocialPresenceManager::HandlePlayerInitialized});
}

void SocialPresenceManager::OnDestroy() {
    // The friends listener ends here, on pause, on quit or on a change of user; disabling the
    // component merely drops the event subscription.
    StopListener();
}

void SocialPresenceManager::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListener();
    StartListener();
}

void SocialPresenceManager::OnApplicationQuit() {
    StopListener();
}

int SocialPresenceManager::GetMaxFriends() const {
    return PlayerManager::inst->GetPlayerConfig()->maxFriends;
}

// The pointer leads into friendsList, which the next snapshot rebuilds, so use it at once and do
// not keep it.
const PlayerPresenceData* SocialPresenceManager::GetPlayerInfoById(std::string_view playerId) const {
    const auto found = std::ranges::find(friendsList, playerId, &PlayerPresenceData::PlayerUid);
    return found == friendsList.end() ? nullptr : &*found;
}

void SocialPresenceManager::HandlePlayerInitialized() {
    // Stays set from here on. Before it, a resume passes through StartListener without opening a
    // listener.
    isOkToListen = true;
    StartListener();
}

void SocialPresenceManager::StartListener() {
    // Comes before the guard so that links are handled even when the listener is already open, as
    // they must be on a later call.
    HandleDynamicLink();
    // The first test makes repeated starts harmless: a second listener would deliver each snapshot
    // twice.
    if (friendsQueryListener || !isOkToListen || !PlayerManager::inst ||
        PlayerManager::inst->GetUID().empty())
        return GameUtils::LogDev("Social too early to start listener or already started");
    GameUtils::LogDev("Social starting listener");
    friendsQueryListener =
        Documents::Listen(DocumentQuery::WhereContains("friends", "f", PlayerManager::inst->GetUID()),
                          {this, &SocialPresenceManager::HandleSnapshot});
}

void SocialPresenceManager::StopListener() {
    if (!friendsQueryListener) return GameUtils::LogDev("Social no listener to stop");
    GameUtils::LogDev("Social stopping listener");
    friendsQueryListener.Stop();
}

void SocialPresenceManager::NotifyUserChange() {
    // The open listener's query holds the old player's id, and StartListener would keep it as
    // already started. Closing it makes the next start build a query with the new id.
    StopListener();
}

void SocialPresenceManager::HandleSnapshot(const std::vector<DocumentSnapshot>& cards) {
    // A snapshot carries the full result, so the list is rebuilt and not merged; a removed friend
    // vanishes by being absent.
    friendsList.clear();
    for (const DocumentSnapshot& card : cards)
        friendsList.push_back(PlayerPresenceData::FromDocument(card.Id, card.Data));
    AnalyticsManager::SetUserProperty("friend_count", std::to_string(friendsList.size()));
    OnDataRefresh.Invoke();
}

void SocialPresenceManager::HandleDynamicLink() {
    // Until the player service is there, links wait for the listener to start.
    if (!DynamicLinkHandler::inst || !PlayerManager::inst) return;
    // Unusable links are resolved and skipped within the loop, so they cannot block those behind
    // them. The first usable one is sent off and ends the loop, which keeps a call to one invite.
    while (std::optional<DynamicLinkTicket> ticket = DynamicLinkHandler::inst->ClaimNextDynamicLink()) {
        const std::string& link = ticket->Link;
        if (PathOf(link).find("invite") == std::string::npos) {
            Log::Error("Unknown dynamic link: {}", link);
            CrashReports::Log("Unknown dynamic link");
            ticket->Resolve();
            continue;
        }
        const std::optional<std::string> code = InviteCode(link);
        if (!code) {
            Log::Error("Bad invite link: {}", link);
            CrashReports::Log("Bad invite link");
            ticket->Resolve();
            continue;
        }
        // The others wait for the next call.
        PlayerManager::inst->AcceptFriendInvite(
            *code, Unowned([resolve = ticket->Resolve](const Dict& reply) {
                // Any reply settles the ticket, even a refusal such as a full list, because asking
                // again would bring the same message. Just a call that failed altogether is
                // rejected and tried again later.
                resolve();
                ApplicationManager::inst->ShowSimpleError(TryGetTranslation(AcceptanceMessage(reply)));
            }),
            {this, [this, reject = ticket->Reject] {
                 reject();
                 GameOperationsDirector::inst->DelayedAction(
                     GetObject(), kRetrySeconds, {this, &SocialPresenceManager::HandleDynamicLink});
             }});
        return;
    }
}

void SocialPresenceManager::ShareInviteLink(Action onComplete) {
    PlayerManager::inst->GetFriendInvite(
        {this, [this, onComplete](const std::string& code) { StartRoutine(Share(code, onComplete)); }});
}

// Both parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle once the link service is awaited.
Routine SocialPresenceManager::Share(std::string code, Action onComplete) {
    const std::string deepLink = std::string(ApplicationConstants::PCGWebURL) + "/invite?code=" + code;
    std::string link;
    try {
        link = co_await DynamicLinks::GetShortLink(ApplicationConstants::PCGLinkURL, deepLink,
                                                   InviteLinkParameters(PlayerManager::inst->GetNickname()));
    } catch (const TaskCanceled&) {
        // The three ways out of the await call onComplete exactly once between them, so a waiting
        // screen is released after cancellation, failure or success alike.
        onComplete();
        co_return Log::Error("GetShortLinkAsync was canceled.");
    } catch (const std::exception& failure) {
        onComplete();
        co_return GameUtils::LogException(failure, "GetShortLinkAsync encountered an error");
    }
    onComplete();
    GameUtils::LogDev("Invite Link: " + link);
    AnalyticsManager::LogEvent("friend_generate_invite", {{"link_code", code}});
    Device::SetClipboard("Tap here to add your friend! " + link);
    ApplicationManager::inst->ShowSimpleMessage(Localization::Format("friends_invite_link_copied", link));
}

}  // namespace vm
