// The two screens of the social menu: the friends list with its requests and counters, and the players the
// player might add. Each builds its rows one a frame, and a tapped row opens the player popover beside it.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/ui/FriendCells.h"

namespace vm {

class Label;
class PlayerPresenceProvider;
class PlayerSocialPopoverPresenterUIController;

/// The incoming requests, the friends online, and all friends with the player's own row among them.
class FriendsListUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> IncomingRequestCountBadges, OnlinePlayerCountBadges, OnlinePlayerObjects;
    std::vector<Ref<Label>> IncomingRequestCountTexts, OnlinePlayerCountTexts, FriendsListAmountTexts,
        FriendsListLimitTexts;
    Template<FriendCellUIController> CellTemplate, PlayerCellTemplate;
    Template<FriendRequestCellUIController> RequestCellTemplate;
    Ref<PlayerSocialPopoverPresenterUIController> PopoverPresenter;
    Ref<GameObject> IncomingRequestsContentRoot, OnlineContentRoot, OfflineContentRoot;
    BetterEvent OnGeneratingLinkStart, OnGeneratingLinkComplete, OnLoadingStart, OnLoadingFinished,
        OnHasIncomingRequests, OnNoIncomingRequests;

    void ShareInviteLink();
    void MarkViewAsShown();
    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;

    Routine AllocateRows(std::vector<PlayerPresenceData> cards,
                         std::vector<IncomingFriendRequestData> requests);
    void AddRow(const PlayerPresenceData& card, const Ref<GameObject>& parent);
    void Relayout();

    RoutineHandle rowAllocation;
};

/// The players met in the last matches, and those that the backend suggests, each with live presence.
class FriendSuggestionListUIController : public PCGBehaviour {
public:
    Template<FriendCellUIController> CellTemplate;
    Ref<PlayerSocialPopoverPresenterUIController> PopoverPresenter;
    Ref<PlayerPresenceProvider> suggestedPlayersPresenceProvider, recentPlayersPresenceProvider;
    Ref<GameObject> RecentlyPlayedContentRoot, SuggestionsContentRoot;
    BetterEvent OnLoadingStart, OnLoadingFinished, OnHasRecentlyPlayed, OnHasNoRecentlyPlayed,
        OnHasSuggestions, OnHasNoSuggestions;

    void MarkViewAsShown();
    void RestartListenersAndRebuild();
    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShowWhatIsThere();
    void ClearRows();
    Routine AllocateRows(std::vector<PlayerPresenceData> recent, std::vector<PlayerPresenceData> suggested);
    void Relayout();

    RoutineHandle rowAllocation;
    bool queueRebuild = false;
};

}  // namespace vm
