/*
 * Fills the friends list and the suggestions screen, and keeps both in step with the managers they
 * listen to. Each screen subscribes in OnEnable and unsubscribes in OnDisable. A rebuild first
 * stops the running row routine, then empties the content roots, then starts a new routine, so two
 * routines do not write rows side by side. Both screens share SortByTrophies and OpenPopover. The
 * friends list rebuilds at once on a change, while the suggestions wait until the popover is
 * closed.
 */
#include "game/social/ui/FriendsListUIController.h"

#include "engine/ui/Ui.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/social/PlayerPresenceProvider.h"
#include "game/social/SocialPresenceManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"

namespace vm {
namespace {

// Both OnEnable and OnDisable walk this array, so an event added here is started and stopped as a
// pair.
constexpr const char* kRebuildEvents[] = {"NameChanged", GuildManager::Event_JoinedOrLeftGuild,
                                          "PlayerStatsUpdated"};
/// The suggestions' loading state lasts at least this many rows' worth.
constexpr int kLeastRows = 15;
constexpr float kRowsPerSecond = 30;

// Highest first. The sort is stable, so players with equal trophies keep the order they came in
// and do not swap places between rebuilds.
void SortByTrophies(std::vector<PlayerPresenceData>& cards) {
    std::ranges::stable_sort(cards, std::greater<>(), &PlayerPresenceData::Trophies);
}

/// The player's own tapped card opens the popover beside its row.
FriendCellUIController::ClickAction OpenPopover(
    PCGBehaviour* owner, const Ref<PlayerSocialPopoverPresenterUIController>& presenter) {
    // The lambda keeps its own copy of the reference, since it runs long after OpenPopover has
    // returned. The card is passed by address and points into the tapped cell, not into a
    // temporary.
    return {owner, [presenter](const Ref<FriendCellUIController>& cell) {
                if (!presenter) return Log::Error("No player popover presenter is wired");
                presenter->ShowPlayerPopover(RectTransform::Of(cell->GetObject()), &cell->Card(), {});
            }};
}

}  // namespace

VM_DESCRIBE(FriendsListUIController, PCGBehaviour) {
    // AddRow uses these without a test. The popover presenter and the requests root are listed
    // below as plain fields, and the code tests both before use.
    VM_REQUIRED(CellTemplate, PlayerCellTemplate, RequestCellTemplate, OnlineContentRoot, OfflineContentRoot);
    VM_FIELDS(IncomingRequestCountBadges, OnlinePlayerCountBadges, OnlinePlayerObjects,
              IncomingRequestCountTexts, OnlinePlayerCountTexts, FriendsListAmountTexts,
              FriendsListLimitTexts, PopoverPresenter, IncomingRequestsContentRoot, OnGeneratingLinkStart,
              OnGeneratingLinkComplete, OnLoadingStart, OnLoadingFinished, OnHasIncomingRequests,
              OnNoIncomingRequests);
    VM_ACTIONS(ShareInviteLink, MarkViewAsShown, Rebuild);
}

void FriendsListUIController::OnEnable() {
    Rebuild();
    SocialPresenceManager::inst->OnDataRefresh.Add({this, &FriendsListUIController::Rebuild});
    FriendRequestManager::inst->OnIncomingRequestsRefresh.Add({this, &FriendsListUIController::Rebuild});
    for (const char* event : kRebuildEvents)
        EventManager::StartListening(event, {this, &FriendsListUIController::Rebuild});
}

// The managers are tested for null because they can be gone before this screen is disabled, for
// example at shutdown.
void FriendsListUIController::OnDisable() {
    if (PopoverPresenter) PopoverPresenter->ForceHidePopup();
    if (SocialPresenceManager::inst) SocialPresenceManager::inst->OnDataRefresh.RemoveAllOf(this);
    if (FriendRequestManager::inst) FriendRequestManager::inst->OnIncomingRequestsRefresh.RemoveAllOf(this);
    if (!EventManager::instance()) return;
    for (const char* event : kRebuildEvents)
        EventManager::StopListening(event, {this, &FriendsListUIController::Rebuild});
}

void FriendsListUIController::ShareInviteLink() {
    OnGeneratingLinkStart.Invoke();
    SocialPresenceManager::inst->ShareInviteLink({this, [this] { OnGeneratingLinkComplete.Invoke(); }});
}

void FriendsListUIController::MarkViewAsShown() {
    Relayout();
}

// Throws all rows away and starts again from the managers' present data. Counters and badges are
// set at once; the rows follow over the next frames.
void FriendsListUIController::Rebuild() {
    // This must come before the roots are emptied: a routine still running would go on adding rows
    // from its old cards.
    rowAllocation.Stop();
    for (const Ref<GameObject>& root : {IncomingRequestsContentRoot, OnlineContentRoot, OfflineContentRoot}) {
        if (root) root->DestroyChildren();
    }
    const SocialPresenceManager& friends = *SocialPresenceManager::inst;
    std::vector<PlayerPresenceData> cards = friends.GetFriends();
    // The player joins the local list only, so that the own row is ranked among the friends. The
    // online count therefore includes the player when that card is online, while the amount text
    // uses GetNumFriends. With 4 friends, 2 of them online, and the player online, the online
    // count reads 3.
    cards.push_back(PlayerPresenceData::ForLocalPlayer());
    SortByTrophies(cards);
    const auto online = static_cast<int>(std::ranges::count_if(cards, &PlayerPresenceData::IsOnline));
    const std::vector<IncomingFriendRequestData>& requests =
        FriendRequestManager::inst->GetIncomingRequests();
    const auto requestCount = static_cast<int>(requests.size());

    ShowAll(IncomingRequestCountBadges, requestCount > 0);
    ShowNumber(IncomingRequestCountTexts, requestCount);
    // Requests take precedence over the online badge. With 2 requests and 3 online, only the
    // request badge shows; with 0 requests and 3 online, only the online badge does.
    // OnlinePlayerObjects ignore the requests.
    ShowAll(OnlinePlayerCountBadges, requestCount == 0 && online > 0);
    ShowAll(OnlinePlayerObjects, online > 0);
    ShowNumber(OnlinePlayerCountTexts, online);
    ShowNumber(FriendsListAmountTexts, friends.GetNumFriends());
    ShowNumber(FriendsListLimitTexts, friends.GetMaxFriends());
    (requestCount == 0 ? OnNoIncomingRequests : OnHasIncomingRequests).Invoke();

    // On an inactive object no rows are started, and the roots stay empty until a later rebuild,
    // such as the one in OnEnable. Loading is still reported as finished, because the routine
    // stopped above can no longer do so.
    if (!GetObject()->IsActiveInHierarchy()) {
        OnLoadingFinished.Invoke();
        return Relayout();
    }
    rowAllocation = StartRoutine(AllocateRows(std::move(cards), requests));
}

// Both lists are taken by value, so the routine owns them across its frames. The manager's request
// list may change or be replaced meanwhile without touching this loop.
Routine FriendsListUIController::AllocateRows(std::vector<PlayerPresenceData> cards,
                                              std::vector<IncomingFriendRequestData> requests) {
    OnLoadingStart.Invoke();
    // Gives listeners of OnLoadingStart one frame before the first row is made.
    co_await NextFrame();
    for (const PlayerPresenceData& card : cards) {
        // Each card gets a row under the offline root, and an online one gets a second row under
        // the online root in the same frame. With 3 cards and 2 requests the routine waits 1 + 3 +
        // 2 = 6 frames before it reports the end.
        AddRow(card, OfflineContentRoot);
        if (card.IsOnline) AddRow(card, OnlineContentRoot);
        co_await NextFrame();
    }
    if (IncomingRequestsContentRoot) {
        for (const IncomingFriendRequestData& request : requests) {
            Instantiate(RequestCellTemplate, IncomingRequestsContentRoot)->Initialize(request);
            co_await NextFrame();
        }
    }
    OnLoadingFinished.Invoke();
    Relayout();
}

void FriendsListUIController::AddRow(const PlayerPresenceData& card, const Ref<GameObject>& parent) {
    // The own row uses a separate template, but goes through the same Initialize and tap action as
    // the others.
    const bool isMine = card.PlayerUid == PlayerManager::inst->GetUID();
    Instantiate(isMine ? PlayerCellTemplate : CellTemplate, parent)
        ->Initialize(card, OpenPopover(this, PopoverPresenter));
}

// The popover stands beside a row, and a new layout can move that row, so it is hidden along with
// the update.
void FriendsListUIController::Relayout() {
    Ui::UpdateLayout();
    if (PopoverPresenter) PopoverPresenter->ForceHidePopup();
}

VM_DESCRIBE(FriendSuggestionListUIController, PCGBehaviour) {
    VM_REQUIRED(CellTemplate, suggestedPlayersPresenceProvider, recentPlayersPresenceProvider,
                RecentlyPlayedContentRoot, SuggestionsContentRoot);
    VM_FIELDS(PopoverPresenter, OnLoadingStart, OnLoadingFinished, OnHasRecentlyPlayed, OnHasNoRecentlyPlayed,
              OnHasSuggestions, OnHasNoSuggestions);
    VM_ACTIONS(MarkViewAsShown, RestartListenersAndRebuild, Rebuild);
}

// The listeners are added before the providers are started, so a refresh raised while they start
// is not missed. A rebuild queued before the screen was hidden is dropped, as everything is
// restarted here.
void FriendSuggestionListUIController::OnEnable() {
    queueRebuild = false;
    SocialPresenceManager::inst->OnDataRefresh.Add(
        {this, &FriendSuggestionListUIController::RestartListenersAndRebuild});
    suggestedPlayersPresenceProvider->OnDataRefresh.Add({this, &FriendSuggestionListUIController::Rebuild});
    recentPlayersPresenceProvider->OnDataRefresh.Add({this, &FriendSuggestionListUIController::Rebuild});
    RestartListenersAndRebuild();
}

void FriendSuggestionListUIController::OnDisable() {
    if (PopoverPresenter) PopoverPresenter->ForceHidePopup();
    if (SocialPresenceManager::inst) SocialPresenceManager::inst->OnDataRefresh.RemoveAllOf(this);
    if (suggestedPlayersPresenceProvider) suggestedPlayersPresenceProvider->OnDataRefresh.RemoveAllOf(this);
    if (recentPlayersPresenceProvider) recentPlayersPresenceProvider->OnDataRefresh.RemoveAllOf(this);
}

void FriendSuggestionListUIController::Update() {
    // Carries out a rebuild that was put off, in the first update that finds the popover closed.
    if (queueRebuild && !(PopoverPresenter && PopoverPresenter->IsShowing())) Rebuild();
}

void FriendSuggestionListUIController::MarkViewAsShown() {
    Relayout();
}

/// Tells whether either list has anyone; with nobody at all, nothing is loading.
void FriendSuggestionListUIController::ShowWhatIsThere() {
    // These are the player's lists, not the cards held by the providers, so a list can be reported
    // as filled before its presence data has arrived.
    const bool hasRecent = !PlayerManager::inst->GetRecentlyPlayedPlayers().empty();
    const bool hasSuggested = !PlayerManager::inst->GetSuggestedPlayers().empty();
    (hasRecent ? OnHasRecentlyPlayed : OnHasNoRecentlyPlayed).Invoke();
    (hasSuggested ? OnHasSuggestions : OnHasNoSuggestions).Invoke();
    if (!hasRecent && !hasSuggested) OnLoadingFinished.Invoke();
}

// Points both providers at the current lists and removes the old rows. New rows are not started
// here; they come through Rebuild when a provider raises OnDataRefresh.
void FriendSuggestionListUIController::RestartListenersAndRebuild() {
    ShowWhatIsThere();
    recentPlayersPresenceProvider->StartListeningToPlayerLists(
        PlayerManager::inst->GetRecentlyPlayedPlayers());
    suggestedPlayersPresenceProvider->StartListeningToPlayerLists(PlayerManager::inst->GetSuggestedPlayers());
    ClearRows();
}

void FriendSuggestionListUIController::ClearRows() {
    // A routine that is cut short never reaches its own OnLoadingFinished, so the loading state is
    // closed here on its behalf.
    if (rowAllocation) {
        rowAllocation.Stop();
        OnLoadingFinished.Invoke();
        Relayout();
    }
    RecentlyPlayedContentRoot->DestroyChildren();
    SuggestionsContentRoot->DestroyChildren();
}

void FriendSuggestionListUIController::Rebuild() {
    queueRebuild = false;
    if (!GetObject()->IsActiveInHierarchy()) return;
    // A rebuild would destroy the row the popover belongs to and hide the popover itself. The
    // request is kept in queueRebuild, and Update picks it up; several refreshes in between lead
    // to one rebuild.
    if (PopoverPresenter && PopoverPresenter->IsShowing()) {
        queueRebuild = true;
        return;
    }
    ClearRows();
    // Only the suggestions are sorted. The recent players stay in the provider's order.
    std::vector<PlayerPresenceData> suggested = suggestedPlayersPresenceProvider->GetPlayers();
    SortByTrophies(suggested);
    rowAllocation =
        StartRoutine(AllocateRows(recentPlayersPresenceProvider->GetPlayers(), std::move(suggested)));
}

// The cards are parameters held by the routine itself, so the pointers taken to them below stay
// valid across the waits.
Routine FriendSuggestionListUIController::AllocateRows(std::vector<PlayerPresenceData> recent,
                                                       std::vector<PlayerPresenceData> suggested) {
    OnLoadingStart.Invoke();
    int rows = 0;
    for (const auto& [cards, root] :
         {std::pair(&recent, RecentlyPlayedContentRoot), std::pair(&suggested, SuggestionsContentRoot)}) {
        for (const PlayerPresenceData& card : *cards) {
            Instantiate(CellTemplate, root)->Initialize(card, OpenPopover(this, PopoverPresenter));
            ++rows;
            co_await NextFrame();
        }
    }
    Relayout();
    // The rows are already laid out at this point; only the end of the loading state is held back.
    // With 6 rows the wait is (15 - 6) / 30 = 0.3 seconds, with none it is 0.5, and from 15 rows
    // on there is no wait.
    if (rows < kLeastRows) co_await Seconds(static_cast<float>(kLeastRows - rows) / kRowsPerSecond);
    OnLoadingFinished.Invoke();
}

void FriendSuggestionListUIController::Relayout() {
    ShowWhatIsThere();
    Ui::UpdateLayout();
    if (PopoverPresenter) PopoverPresenter->ForceHidePopup();
}

}  // namespace vm
