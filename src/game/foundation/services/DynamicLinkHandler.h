#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// A claimed link. Its holder answers once: resolved when done with it, rejected to have it offered again.
struct DynamicLinkTicket {
    std::string Link;
    Action Resolve;
    Action Reject;
};

/// Receives the game's shareable links and keeps them until they are claimed. It takes a link only once in a
/// run, and knows nothing of what links mean.
class DynamicLinkHandler : public PCGBehaviour {
public:
    /// A link is dropped at this rejection.
    static constexpr int MAX_CONSUMPTION_ATTEMPTS = 5;

    static inline Ref<DynamicLinkHandler> inst;

    /// Starts listening. No link is taken before the backend is usable.
    void Initialize();
    /// The newest pending link.
    std::optional<DynamicLinkTicket> ClaimNextDynamicLink();

private:
    struct UnhandledDynamicLink {
        std::string Link;
        int ConsumptionAttempts = 0;
    };

    void OnCreate() override;
    void OnApplicationQuit() override;
    void SetShouldListenForDynamicLinks(bool shouldListen);
    void HandleLinkReceived(const std::string& url);
    bool IsKnown(const std::string& url) const;
    void Reject(UnhandledDynamicLink link);

    /// The newest is last.
    std::vector<UnhandledDynamicLink> unhandledDynamicLinks;
    std::vector<std::string> handledDynamicLinks;
    bool dynamicLinkListening = false;
};

}  // namespace vm
