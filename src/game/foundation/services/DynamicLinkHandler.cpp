/*
 * Keeps incoming links in memory until a consumer claims them. HandleLinkReceived ignores a link
 * that either list already holds, and otherwise stores it and wakes the social presence manager.
 * ClaimNextDynamicLink moves the newest link to the handled list and gives out a ticket, whose
 * Reject can move it back.
 */
#include "game/foundation/services/DynamicLinkHandler.h"

#include "core/Text.h"
#include "game/foundation/util/GameUtils.h"
#include "game/social/SocialPresenceManager.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// What tells two links apart: not the fragment, nor the case of scheme and host.
std::string Identity(const std::string& url) {
    const std::string link = url.substr(0, url.find('#'));
    const std::size_t scheme = link.find("://");
    if (scheme == std::string::npos) return link;
    const std::size_t path = std::min(link.find_first_of("/?", scheme + 3), link.size());
    return Text::ToLower(link.substr(0, path)) + link.substr(path);
}

}  // namespace

VM_DESCRIBE(DynamicLinkHandler, PCGBehaviour) {}

void DynamicLinkHandler::OnCreate() {
    if (inst) return Destroy(GetObject());
    inst = this;
    DontDestroyOnLoad(GetObject());
}

void DynamicLinkHandler::Initialize() {
    SetShouldListenForDynamicLinks(true);
}

void DynamicLinkHandler::OnApplicationQuit() {
    SetShouldListenForDynamicLinks(false);
}

void DynamicLinkHandler::SetShouldListenForDynamicLinks(bool shouldListen) {
    // The exchange stores the new state and returns the old one, so a repeated call neither adds
    // the listener twice nor removes it twice.
    if (std::exchange(dynamicLinkListening, shouldListen) == shouldListen) return;
    if (shouldListen) {
        DynamicLinks::AddListener({this, &DynamicLinkHandler::HandleLinkReceived});
    } else {
        DynamicLinks::RemoveListener({this, &DynamicLinkHandler::HandleLinkReceived});
    }
}

void DynamicLinkHandler::HandleLinkReceived(const std::string& url) {
    GameUtils::LogDev("DynamicLink Received");
    if (IsKnown(url)) return GameUtils::LogDev("Already tracked, ignoring: " + url);
    // Stored before the manager is told, so that a claim made during that call finds the link.
    unhandledDynamicLinks.push_back({.Link = url});
    GameUtils::LogDev("DynamicLink: " + url);
    // Without the friends service, the link waits for it to start.
    if (SocialPresenceManager::inst) SocialPresenceManager::inst->HandleDynamicLink();
}

bool DynamicLinkHandler::IsKnown(const std::string& url) const {
    const auto isSame = [identity = Identity(url)](const std::string& link) {
        return Identity(link) == identity;
    };
    return std::ranges::any_of(unhandledDynamicLinks, isSame, &UnhandledDynamicLink::Link) ||
           std::ranges::any_of(handledDynamicLinks, isSame);
}

std::optional<DynamicLinkTicket> DynamicLinkHandler::ClaimNextDynamicLink() {
    if (unhandledDynamicLinks.empty()) return std::nullopt;
    const UnhandledDynamicLink claimed = unhandledDynamicLinks.back();
    unhandledDynamicLinks.pop_back();
    // A claimed link stays known, so the same link arriving while its ticket is open is ignored.
    handledDynamicLinks.push_back(claimed.Link);
    return DynamicLinkTicket{
        .Link = claimed.Link,
        .Resolve = {this, [claimed] { GameUtils::LogDev("Successfully consumed link: " + claimed.Link); }},
        .Reject = {this, [this, claimed] { Reject(claimed); }}};
}

void DynamicLinkHandler::Reject(UnhandledDynamicLink link) {
    // The claim captured the count by value, and the raised count travels back with the link. The
    // fifth rejection ends here with the link still in the handled list, so it is not taken again
    // in this run.
    if (++link.ConsumptionAttempts >= MAX_CONSUMPTION_ATTEMPTS) {
        return GameUtils::LogDev("Failed to consume link after max consumption attempts, dropping link: " +
                                 link.Link);
    }
    GameUtils::LogDev(
        fmt::format("Failed to consume link, restoring to unhandled stack; current attempts: {}, link: {}",
                    link.ConsumptionAttempts, link.Link));
    std::erase(handledDynamicLinks, link.Link);
    // Goes on top, so the next claim offers this link again before older ones.
    unhandledDynamicLinks.push_back(std::move(link));
}

}  // namespace vm
