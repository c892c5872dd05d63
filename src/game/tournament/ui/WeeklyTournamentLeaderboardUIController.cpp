/*
 * Builds the ranked list of a group, current or previous, with a header for each reward band.
 * Showing either one fills in the labels and then reuses the rows or fetches the standings, whose
 * completion starts BuildRows as a routine spread over frames. BuildRows copies templates into the
 * list and lets PlaceHeaders insert headers as the ranks reach each band. Update then keeps the
 * current group's countdown fresh.
 */
#include "game/tournament/ui/WeeklyTournamentLeaderboardUIController.h"

#include "engine/assets/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "game/tournament/ui/WeeklyTournamentUIController.h"

namespace vm {
namespace {

// Looked up on every call, because the manager is replaced when the player document is fetched. It
// must exist here; Update, which can run without one, makes its own check.
WeeklyTournamentManager& Tournament() {
    return *PlayerManager::inst->GetWeeklyTournamentManager();
}

// Rounds down below zero as well: 59 seconds is minute 0 and -1 is minute -1, so passing the end
// counts as a change and the label is redrawn.
std::int64_t MinuteOf(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds / 60));
}

}  // namespace

// A band's header.

VM_DESCRIBE(WeeklyTournamentLeaderboardHeaderUIController, PCGBehaviour) {
    VM_FIELDS(rangeStartLabel, rangeEndLabel, rewardIcon, onOneRank, onSeveralRanks);
    VM_ACTIONS(ShowChestInfo);
}

void WeeklyTournamentLeaderboardHeaderUIController::Initialize(int rangeStart, int rangeEnd,
                                                               const Asset<RewardSO>& reward,
                                                               const Ref<ChestInfoUIController>& chestInfo,
                                                               int tier) {
    ShowNumber(rangeStartLabel, rangeStart);
    ShowNumber(rangeEndLabel, rangeEnd);
    (rangeStart == rangeEnd ? onOneRank : onSeveralRanks).Invoke();
    chestInfoUIController = chestInfo;
    tournamentTier = tier;
    // Dropped before the new load, so that ShowChestInfo does nothing in the meantime instead of
    // showing the former reward.
    loadedReward = {};
    if (!reward) return;
    reward->LoadAsync().Then({this, [this](const Task<Ptr<LoadedReward>>& load) {
                                  if (!load.IsSucceeded())
                                      return Log::Error("Failed to load a tournament reward");
                                  // Kept, icon and all, for as long as the header shows it.
                                  loadedReward = load.Result();
                                  ShowSprite(rewardIcon, loadedReward->displayIconReward());
                              }});
}

void WeeklyTournamentLeaderboardHeaderUIController::ShowChestInfo() {
    if (loadedReward && chestInfoUIController)
        chestInfoUIController->ShowForInfo(loadedReward, tournamentTier);
}

// A participant's row.

VM_DESCRIBE(WeeklyTournamentLeaderboardCellUIController, PCGBehaviour) {
    VM_FIELDS(playerNameLabel, guildNameLabel, rankLabel, pointsLabel, completeDayObjects, currentDayObjects,
              firstBackgroundObject, secondBackgroundObject, thirdBackgroundObject, defaultBackgroundObject,
              playerPlaceBackgroundObjects, playerBackgroundObjects, cellButton);
}

void WeeklyTournamentLeaderboardCellUIController::OnCreate() {
    // The listener reads onTapped at the time of the tap, so Initialize can swap the action
    // without adding another listener. A cell without an action is made non-interactable there,
    // which keeps the empty action from being called.
    if (cellButton) cellButton->OnClick.Add({this, [this] { onTapped(); }});
}

void WeeklyTournamentLeaderboardCellUIController::Initialize(bool isLocalPlayer,
                                                             const PlayerPresenceData* card, int rank,
                                                             int currentDay,
                                                             const std::vector<bool>& daysComplete,
                                                             int points, Action onTap) {
    onTapped = std::move(onTap);
    if (cellButton) cellButton->SetInteractable(static_cast<bool>(onTapped));
    ShowPlainText(playerNameLabel, card ? card->PlayerName : "");
    ShowPlainText(guildNameLabel, card ? card->PlayerGuildName : "");
    // Players without points share no earned place, so they get a dash whatever rank was passed
    // in.
    if (points != 0) {
        ShowNumber(rankLabel, rank);
    } else {
        ShowText(rankLabel, "-");
    }
    ShowNumber(pointsLabel, points);
    // All markers are cleared first, so a cell that is initialized again shows one day at most.
    // Days count from 1: day 3 lights index 2, and a day beyond the markers lights none.
    ShowAll(currentDayObjects, false);
    if (currentDay >= 1 && std::ssize(currentDayObjects) >= currentDay)
        ShowIf(currentDayObjects[currentDay - 1], true);
    // Markers beyond the length of daysComplete are hidden, so the layout may hold more days than
    // the tournament has.
    for (std::size_t day = 0; day < completeDayObjects.size(); ++day)
        ShowIf(completeDayObjects[day], day < daysComplete.size() && daysComplete[day]);
    ShowIf(firstBackgroundObject, rank == 1);
    ShowIf(secondBackgroundObject, rank == 2);
    ShowIf(thirdBackgroundObject, rank == 3);
    // From rank 4 on, exactly one of the default and the player's place backgrounds shows. The
    // last group of objects marks the local player at any rank, the first three included.
    ShowIf(defaultBackgroundObject, rank > 3 && !isLocalPlayer);
    ShowAll(playerPlaceBackgroundObjects, rank > 3 && isLocalPlayer);
    ShowAll(playerBackgroundObjects, isLocalPlayer);
}

// The screen.

VM_DESCRIBE(WeeklyTournamentLeaderboardUIController, PCGBehaviour) {
    VM_REQUIRED(listContainer, headerSpacer, playerPlaceSubHeader, playerPlaceCell, firstPlaceHeader,
                firstPlaceCell, secondPlaceHeader, secondPlaceCell, thirdPlaceHeader, thirdPlaceCell,
                otherPlaceHeader, otherPlaceCell, promotionPlaceSubHeader, maintainRankPlaceSubHeader,
                demotionPlaceSubHeader);
    VM_FIELDS(tournamentTierLabel, tournamentTierIcon, tournamentIdLabel, currentDayLabel,
              tournamentTimeRemainingLabel, chestInfoUIController, playerPopoverPresenter, onShowingPrevious,
              onShowingCurrent, onLoadingStart, onLoadingFinished, fetchTTLSeconds);
    VM_ACTIONS(OnWillShowCurrent, OnWillShowPrevious);
}

void WeeklyTournamentLeaderboardUIController::OnCreate() {
    icons = New<AsyncSpriteAssigner>();
}

void WeeklyTournamentLeaderboardUIController::OnWillShowCurrent() {
    onShowingCurrent.Invoke();
    isShowingCurrent = true;
    const WeeklyTournamentManager& manager = Tournament();
    if (!manager.IsActive()) return;
    Build(manager.GetCurrentTournamentData(), manager.GetTournamentTimeRemaining(), manager.GetCurrentDay());
}

void WeeklyTournamentLeaderboardUIController::OnWillShowPrevious() {
    onShowingPrevious.Invoke();
    isShowingCurrent = false;
    const WeeklyTournamentManager& manager = Tournament();
    if (!manager.HasPreviousTournamentData()) return;
    const Ptr<WeeklyTournamentData>& last = manager.GetPreviousTournamentData();
    // A finished group has no time left and is shown as on its last day. With isShowingCurrent
    // false, Update leaves its time label alone.
    Build(last, 0, last->NumDays());
}

// The labels are refreshed on every showing; the rows only when the check below finds them stale.
void WeeklyTournamentLeaderboardUIController::Build(const Ptr<WeeklyTournamentData>& instance,
                                                    double remainingSeconds, int day) {
    // A showing can come before OnCreate has run, and the tier icon needs the assigner.
    if (!icons) OnCreate();
    ShowText(currentDayLabel, Localization::Format("tournament_day{0}_title_label", day));
    ShowText(tournamentIdLabel, "#" + instance->DisplayId());
    ShowTournamentTier(instance->TournamentTierConfig, tournamentTierLabel, tournamentTierIcon, *icons);
    // Remembered so that Update first redraws the label when the minute changes.
    lastMinute = MinuteOf(remainingSeconds);
    ShowText(tournamentTimeRemainingLabel, GameUtils::SpanToTimeStringWithSoon(remainingSeconds));

    const double now = PlayerManager::inst->ServerTimeInSeconds();
    // Rows are reused when the group last built is the one asked for and the last request is
    // recent enough. With a limit of 60, coming back after 45 seconds fetches nothing, but the
    // loading state is still ended.
    if (lastBuiltTournamentId == instance->Id && now - lastFetchAt <= fetchTTLSeconds)
        return onLoadingFinished.Invoke();
    lastFetchAt = now;
    onLoadingStart.Invoke();
    // A build still under way would go on adding rows to the same container.
    rowBuild.Stop();
    Tournament().RetrieveLeaderboardForTournament(
        instance, {this, [this, day](const Ptr<WeeklyTournamentData>& fetched) {
                       rowBuild = GameOperationsDirector::inst->StartRoutine(BuildRows(fetched, day));
                   }});
}

// Activates the copy, so the templates themselves can stay inactive in the scene.
Ref<GameObject> WeeklyTournamentLeaderboardUIController::Place(const Ref<GameObject>& original) {
    const Ref<GameObject> copy = Instantiate(original, listContainer);
    copy->SetActive(true);
    return copy;
}

void WeeklyTournamentLeaderboardUIController::PlaceHeader(const WeeklyTournamentData& instance,
                                                          const Ref<GameObject>& header, int start, int end,
                                                          const Asset<RewardSO>& reward) {
    Place(header)->GetComponent<WeeklyTournamentLeaderboardHeaderUIController>()->Initialize(
        start, end, reward, chestInfoUIController, instance.TournamentTier);
    // The player's sub-header goes under the band that holds their rank: with bands 4 to 5 and 6
    // to 24, rank 7 puts it below the second.
    if (instance.Rank >= start && instance.Rank <= end) Place(playerPlaceSubHeader);
}

void WeeklyTournamentLeaderboardUIController::PlaceHeaders(const WeeklyTournamentData& instance,
                                                           std::vector<int>& thresholds, int rank,
                                                           int lastRank) {
    const int promotion = instance.PromotionRank;
    const int demotion = instance.DemotionRank;
    const bool promotes = instance.TournamentTierConfig && instance.TournamentTierConfig->shouldPromote;
    const bool demotes = instance.TournamentTierConfig && instance.TournamentTierConfig->shouldDemote;
    // Runs before each row and places every header due by that rank, since ranks can skip a band's
    // start. With promotion at 5 and demotion at 25, going from rank 3 to 7 places the headers for
    // 4 to 5 and for 6 to 24 in one call. Placed thresholds are erased, so no header repeats, and
    // they must be in ascending order because only the front is tested.
    while (!thresholds.empty() && thresholds.front() <= rank) {
        const int threshold = thresholds.front();
        if (threshold == 1) {
            Place(headerSpacer);
            Place(promotes ? promotionPlaceSubHeader : maintainRankPlaceSubHeader);
            PlaceHeader(instance, firstPlaceHeader, 1, 1, instance.FirstReward);
        } else if (threshold == 2) {
            Place(headerSpacer);
            PlaceHeader(instance, secondPlaceHeader, 2, 2, instance.SecondReward);
        } else if (threshold == 3) {
            Place(headerSpacer);
            PlaceHeader(instance, thirdPlaceHeader, 3, 3, instance.ThirdReward);
        } else if (threshold == 4) {
            Place(headerSpacer);
            PlaceHeader(instance, otherPlaceHeader, 4, promotion, instance.PromoteReward);
        } else if (threshold == promotion + 1) {
            Place(headerSpacer);
            // In a tier without promotion this sub-header already stands above first place.
            if (promotes) Place(maintainRankPlaceSubHeader);
            PlaceHeader(instance, otherPlaceHeader, promotion + 1, demotion - 1, instance.MaintainReward);
        } else if (threshold == demotion) {
            Place(headerSpacer);
            if (demotes) Place(demotionPlaceSubHeader);
            PlaceHeader(instance, otherPlaceHeader, demotion, lastRank, instance.DemoteReward);
        } else {
            return;
        }
        thresholds.erase(thresholds.begin());
    }
}

// Takes the pointer by value so that the instance lives across the frames this routine waits.
// Players() returns a copy, so a merge in the meantime cannot disturb the rows or the pointers
// kept in deferred.
Routine WeeklyTournamentLeaderboardUIController::BuildRows(Ptr<WeeklyTournamentData> instance, int day) {
    const std::vector<TournamentPlayerData> rows = instance->Players();
    const auto count = static_cast<int>(rows.size());
    if (playerPopoverPresenter) playerPopoverPresenter->ForceHidePopup();
    // The popover is hidden first because it is anchored to one of these rows. The templates must
    // live outside this container, or they would be destroyed along with the old rows.
    listContainer->DestroyChildren();
    // The first rank of each band; with promotion at 5 and demotion at 25 that is 1, 2, 3, 4, 6
    // and 25.
    std::vector<int> thresholds{1, 2, 3, 4, instance->PromotionRank + 1, instance->DemotionRank};
    // A scoreless player ranks as the whole group, which may be more than the rows shown.
    const int lastRank = std::max(count, rows.empty() ? 0 : rows.back().Rank);
    const std::string localUid = PlayerManager::inst->GetUID();
    const auto placeRow = [&](const TournamentPlayerData& row, const Ref<GameObject>& cell) {
        const bool isLocal = row.UID == localUid;
        const PlayerPresenceData* card = row.PlayerSummaryInfo ? &*row.PlayerSummaryInfo : nullptr;
        // The local player's row has its own template at any rank, the first three included.
        const Ref<GameObject> placed = Place(isLocal ? playerPlaceCell : cell);
        Action onTap;
        if (card && !isLocal && playerPopoverPresenter) {
            // The card is copied into the action because the rows end with this routine, while a
            // tap may come much later. The row itself may be destroyed by then, hence the test.
            onTap = {this, [this, placed, shown = *card] {
                         if (placed)
                             playerPopoverPresenter->ShowPlayerPopover(RectTransform::Of(placed), &shown, {});
                     }};
        }
        placed->GetComponent<WeeklyTournamentLeaderboardCellUIController>()->Initialize(
            isLocal, card, row.Rank, day, row.DaysComplete, row.Points, onTap);
    };
    // Rows from rank 4 on whose rank reaches the number of rows wait here and go last, in their
    // order. With 8 rows, ranks 4 to 7 are placed in the loop, and a scoreless player ranked 30
    // follows at the end. Their headers are still placed in the loop, ahead of them.
    std::vector<const TournamentPlayerData*> deferred;
    for (int index = 0; index < count; ++index) {
        const TournamentPlayerData& row = rows[index];
        PlaceHeaders(*instance, thresholds, row.Rank, lastRank);
        if (row.Rank == 1)
            placeRow(row, firstPlaceCell);
        else if (row.Rank == 2)
            placeRow(row, secondPlaceCell);
        else if (row.Rank == 3)
            placeRow(row, thirdPlaceCell);
        else if (row.Rank < count)
            placeRow(row, otherPlaceCell);
        else
            deferred.push_back(&row);
        // Spreads the instantiation over frames; the pause comes after each full batch.
        if ((index + 1) % kRowsPerFrame == 0) co_await NextFrame();
    }
    for (const TournamentPlayerData* row : deferred) placeRow(*row, otherPlaceCell);
    // Recorded only after the last row, so a build that was stopped does not pass for a finished
    // one.
    lastBuiltTournamentId = instance->Id;
    onLoadingFinished.Invoke();
}

// Reads the clock each frame but writes the label only when the minute changes: 3661 seconds is
// minute 61, and nothing is redrawn until the time falls below 3660.
void WeeklyTournamentLeaderboardUIController::Update() {
    if (!isShowingCurrent) return;
    const Ptr<WeeklyTournamentManager>& manager = PlayerManager::inst->GetWeeklyTournamentManager();
    if (!manager || !manager->IsActive()) return;
    const double remaining = manager->GetTournamentTimeRemaining();
    if (MinuteOf(remaining) == lastMinute) return;
    lastMinute = MinuteOf(remaining);
    ShowText(tournamentTimeRemainingLabel, GameUtils::SpanToTimeStringWithSoon(remaining));
}

}  // namespace vm
