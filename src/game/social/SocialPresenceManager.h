// The local player's friends, live: every presence card whose "f" names the player. It also takes in invite
// links, and makes and shares the player's own.
#pragma once

#include "core/Signal.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// The friends service. Listens from "PlayerInitialized" on, while the app is in front.
class SocialPresenceManager : public PCGBehaviour {
public:
    static inline Ref<SocialPresenceManager> inst;

    const std::vector<PlayerPresenceData>& GetFriends() const { return friendsList; }
    int GetNumFriends() const { return static_cast<int>(friendsList.size()); }
    int GetMaxFriends() const;
    bool HasMaxFriends() const { return GetNumFriends() >= GetMaxFriends(); }
    /// None for someone who is no friend.
    const PlayerPresenceData* GetPlayerInfoById(std::string_view playerId) const;
    bool IsPlayerAFriend(std::string_view playerId) const { return GetPlayerInfoById(playerId) != nullptr; }

    /// Takes in the pending links one at a time: an invite befriends its sender, anything else is dropped.
    void HandleDynamicLink();
    /// Puts the player's invite link on the clipboard and says so. `onComplete` runs once the link service
    /// has answered, whatever it said.
    void ShareInviteLink(Action onComplete);
    /// Before another account takes over.
    void NotifyUserChange();

    /// After each new list of friends.
    Signal<> OnDataRefresh;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void HandlePlayerInitialized();
    void StartListener();
    void StopListener();
    void HandleSnapshot(const std::vector<DocumentSnapshot>& cards);
    Routine Share(std::string code, Action onComplete);

    std::vector<PlayerPresenceData> friendsList;
    Subscription friendsQueryListener;
    bool isOkToListen = false;
};

}  // namespace vm
