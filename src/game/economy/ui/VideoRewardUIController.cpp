/*
 * Fetches the list of video rewards, shows it and pays out a slot for each video watched. Each
 * record goes to the slot at the same index, which loads the reward's display data before it fills
 * its cards. The player's earned count picks the slot that the next video pays, and also drives
 * the badge and the state events. Update counts down to the refresh time and later fetches again,
 * unless a fetch or a video is running, so whatever ends one of those must clear its flag.
 */
#include "game/economy/ui/VideoRewardUIController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/economy/AdsManager.h"
#include "game/economy/RewardContracts.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"

namespace vm {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

void LogWarning(std::string_view what, const std::exception& failure) {
    Log::Warning("{} Exception: {}", what, failure.what());
}

}  // namespace

VM_DESCRIBE(VideoRewardItemUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableRewardControllers, OnAlreadyRecievedEvent, OnYetToRecieveEvent, OnAwardedEvent,
              OnNewItemEvent, OnNotNewItemEvent);
    VM_ACTIONS(Rebuild, HandleAwarded);
}

// Each currency update draws the slot again, since the reward may have become owned. OnDestroy has
// to pass the same name and method to take the listener off.
void VideoRewardItemUIController::OnCreate() {
    EventManager::StartListening("CurrenciesUpdated", {this, &VideoRewardItemUIController::Rebuild});
}

void VideoRewardItemUIController::OnDestroy() {
    EventManager::StopListening("CurrenciesUpdated", {this, &VideoRewardItemUIController::Rebuild});
    // A load still under way compares its reward with rewardConfig, so clearing this makes it end
    // without touching the cards.
    rewardConfig = {};
    loadedReward = {};
}

// rewardConfig is replaced before the check, so a record that names no known reward leaves the
// slot with no config and an amount of 0, and WatchVideoIfAvailable then starts no video for it.
void VideoRewardItemUIController::Initialize(Dict record, int slotIndex, bool isEarned) {
    rewardAmount = 0;
    slotId = slotIndex;
    itemData = std::move(record);
    earned = isEarned;
    const std::string type = itemData.GetString("type");
    const std::string name = itemData.GetString("name");
    const Asset<IDisplayableRewardLoadable> loadable =
        PlayerManager::inst->GetDisplayableRewardLoadable(type, name);
    rewardConfig = loadable ? loadable->awardable() : Asset<IAwardable>();
    if (!rewardConfig) throw Error("Unable to find config of type {} and name {}", type, name);
    rewardAmount = itemData.GetInt("quantity");
    Load(loadable).FireAndForget();
}

// Blanks the cards and drops the old reward first, so that a currency update during the wait finds
// nothing to draw. The loadable is taken by value because the coroutine may go on after the
// caller's variable is gone.
Task<> VideoRewardItemUIController::Load(Asset<IDisplayableRewardLoadable> loadable) {
    for (const Ref<RewardUIController>& card : DisplayableRewardControllers) {
        if (card) card->Initialize(Ptr<const IDisplayableReward>(), 0);
    }
    loadedReward = {};
    const Asset<IAwardable> requested = rewardConfig;
    Ptr<ILoadedDisplayableReward> loaded = co_await loadable->LoadDisplayableRewardAsync();
    // A newer record came in the meantime; the load is let go.
    if (!GetObject() || rewardConfig != requested) co_return;
    loadedReward = std::move(loaded);
    Rebuild();
}

void VideoRewardItemUIController::Rebuild() {
    if (!loadedReward) return;
    (earned ? OnAlreadyRecievedEvent : OnYetToRecieveEvent).Invoke();
    for (const Ref<RewardUIController>& card : DisplayableRewardControllers) {
        if (card) card->Initialize(loadedReward, rewardAmount);
    }
    currentAwardEvent = &OnAwardedEvent;
    (loadedReward->isOwned() ? OnNotNewItemEvent : OnNewItemEvent).Invoke();
}

// Marks the slot earned without waiting for a new record, so that a later Rebuild still shows it
// as received. Before the first Rebuild with a loaded reward there is no award event to invoke.
void VideoRewardItemUIController::HandleAwarded() {
    if (currentAwardEvent) currentAwardEvent->Invoke();
    earned = true;
    OnAlreadyRecievedEvent.Invoke();
}

VM_DESCRIBE(VideoRewardUIController, PCGBehaviour) {
    VM_REQUIRED(RewardOrderedSlots);
    VM_FIELDS(CountdownTimers, CanvasesToHideOnShow, ActionsToTakeOnUnhideOfCanvases, BadgeNumberText,
              BadgeAdCount, ButtonWhenNewAds, ButtonWhenDefault, OnLoadingStart, OnLoadingFinished,
              OnRewardGiven, RewardController, OnWeHaveNoAdsToShow, OnShowForInitialWatch,
              OnShowForRepeatWatch, OnAllAdsWatched, OnFreshRewardList, OnRewardListSeen, AfterAdShown,
              AfterFinalAdShown);
    VM_ACTIONS(WatchVideoIfAvailable, MarkViewAsShown, PreloadVideo);
}

// Works in whole seconds and takes negative values as 0. 5400 gives 1 hour and 90 % 60 = 30
// minutes, so "1H 30M"; 7200 gives "2H", 300 gives "5M", and 59 has neither an hour nor a minute
// and gives "Soon".
std::string VideoRewardUIController::CountdownText(double secondsLeft) {
    const auto seconds = static_cast<std::int64_t>(std::max(secondsLeft, 0.0));
    const std::int64_t hours = seconds / kSecondsPerHour % 24;
    const std::int64_t minutes = seconds / kSecondsPerMinute % 60;
    if (hours <= 0 && minutes <= 0) return LocalizationUtilities::TryGetTranslation("Soon");
    if (hours <= 0) return fmt::format("{0}M", minutes);
    if (minutes == 0) return fmt::format("{0}H", hours);
    return fmt::format("{0}H {1}M", hours, minutes);
}

void VideoRewardUIController::OnCreate() {
    // The real time comes with the first reply; until then Update finds this one passed and the
    // timers read "Soon".
    refreshTime = PlayerManager::inst->ServerTimeInSeconds();
    FetchRewardData();
}

void VideoRewardUIController::OnEnable() {
    Rebuild();
}

void VideoRewardUIController::FetchRewardData() {
    fetchingRewardData = true;
    OnLoadingStart.Invoke();
    PlayerManager::inst->RetrieveVideoRewardData({this, &VideoRewardUIController::ApplyRewardData});
}

// Fills the slots only once the screen has been seen. Before that a reply updates just the badge,
// the buttons and the state events, and the first MarkViewAsShown fills the slots.
void VideoRewardUIController::ApplyRewardData(const Dict& reply) {
    try {
        const bool wasShown = shopHasBeenSeen;
        rewardData = reply;
        freshRewardList = true;
        wasShown ? Rebuild() : RefreshState();
    } catch (const std::exception& failure) {
        LogWarning("VideoRewardUIController", failure);
    }
    // Reached after a failure too: with the flag left set, Update would not fetch again.
    fetchingRewardData = false;
    OnLoadingFinished.Invoke();
}

int VideoRewardUIController::SlotCount() const {
    const int records = static_cast<int>(rewardData.GetDict("section").GetList("slots").Count());
    return std::min(static_cast<int>(RewardOrderedSlots.size()), records);
}

int VideoRewardUIController::EarnedCount() const {
    return PlayerManager::inst->GetEarnedVideoRewardNdx();
}

void VideoRewardUIController::Rebuild() {
    if (rewardData.IsEmpty()) return;
    // Comes before the slots, so the badge and buttons are current even if a slot throws on its
    // record.
    RefreshState();
    const int earnedCount = EarnedCount();
    const List slots = rewardData.GetDict("section").GetList("slots");
    for (int i = 0; i < slots.Count(); ++i) {
        if (i >= std::ssize(RewardOrderedSlots)) {
            Log::Error(
                "Trying to setup data for more rewards than hookups in RewardOrderedSlots. Hookup Count: {} "
                "Rewards Data Slot: {}",
                RewardOrderedSlots.size(), i + 1);
            continue;
        }
        RewardOrderedSlots[i]->Initialize(slots[i].AsDict(), i, i < earnedCount);
    }
}

void VideoRewardUIController::RefreshState() {
    try {
        refreshTime = rewardData.GetDouble("refreshTime");
        // No minute is -1, so the next ShowCountdown writes the timers even if the new time falls
        // on the same minute.
        lastMinute = -1;
        const int earnedCount = EarnedCount();
        const int slotCount = SlotCount();
        // Whoever has earned a slot has seen the list, so it stops being fresh here. With nothing
        // earned it stays fresh until MarkViewAsShown.
        if (earnedCount > 0) {
            (earnedCount < slotCount ? OnShowForRepeatWatch : OnAllAdsWatched).Invoke();
            if (std::exchange(freshRewardList, false)) OnRewardListSeen.Invoke();
        } else {
            OnShowForInitialWatch.Invoke();
            if (freshRewardList) OnFreshRewardList.Invoke();
        }
        if (ButtonWhenNewAds) ButtonWhenNewAds->SetActive(freshRewardList);
        if (ButtonWhenDefault) ButtonWhenDefault->SetActive(!freshRewardList);
        if (BadgeAdCount) BadgeAdCount->SetActive(earnedCount < slotCount);
        if (BadgeNumberText) BadgeNumberText->SetNumber(slotCount - earnedCount);
    } catch (const std::exception& failure) {
        LogWarning("BetterEvent", failure);
    }
}

// The exchanges make each step happen once: OnRewardListSeen for each fresh list, and the Rebuild
// for the first showing only. Later lists are drawn by ApplyRewardData.
void VideoRewardUIController::MarkViewAsShown() {
    if (std::exchange(freshRewardList, false)) OnRewardListSeen.Invoke();
    if (ButtonWhenNewAds) ButtonWhenNewAds->SetActive(false);
    if (ButtonWhenDefault) ButtonWhenDefault->SetActive(true);
    if (BadgeAdCount) BadgeAdCount->SetActive(EarnedCount() < SlotCount());
    if (!std::exchange(shopHasBeenSeen, true)) Rebuild();
    AnalyticsManager::SetCurrentScreen("Main Scene", "VideoReward");
}

void VideoRewardUIController::PreloadVideo() {
    if (AdsManager::inst) AdsManager::inst->CreateAndLoadProgressiveRewardedAd();
}

void VideoRewardUIController::Update() {
    const double now = PlayerManager::inst->ServerTimeInSeconds();
    if (now <= refreshTime) return ShowCountdown(now);
    for (const Ref<Label>& timer : CountdownTimers) {
        if (timer) timer->SetText(CountdownText(0));
    }
    // With a refresh time of 1000 the fetch waits until the clock is past 1120. A running video
    // holds it back because a new list could change the slot that the video is about to pay.
    const bool isDue = now > refreshTime + kRefetchDelaySeconds;
    if (isDue && !fetchingRewardData && shopHasBeenSeen && !viewingAd) FetchRewardData();
}

// Runs each frame but writes only when the minute changes: 125 s left is minute 2, and the next
// write comes at 119 s, minute 1.
void VideoRewardUIController::ShowCountdown(double now) {
    const double secondsLeft = refreshTime - now;
    const int minute = static_cast<int>(secondsLeft) / kSecondsPerMinute % 60;
    if (std::exchange(lastMinute, minute) == minute) return;
    for (const Ref<Label>& timer : CountdownTimers) {
        if (timer) timer->SetText(CountdownText(secondsLeft));
    }
}

void VideoRewardUIController::WatchVideoIfAvailable() {
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    const int slotIndex = EarnedCount();
    if (slotIndex >= SlotCount()) return Log::Error("No more rewards to earn right now.");
    if (!RewardOrderedSlots[slotIndex]->RewardConfig()) {
        return Log::Error("The video reward {} has no item, so no video is shown for it", slotIndex);
    }
    // The menus started on their own have no advertising.
    if (!AdsManager::inst) return OnWeHaveNoAdsToShow.Invoke();
    // Set before the call, so that a callback that runs during it can still clear the flag.
    viewingAd = true;
    // The index is captured by value: success pays the slot the video was started for, whatever
    // the earned count is by then.
    AdsManager::inst->ShowProgressiveRewardedAd(CanvasesToHideOnShow, ActionsToTakeOnUnhideOfCanvases,
                                                {this, [this, slotIndex] { HandleVideoSuccess(slotIndex); }},
                                                {this, &VideoRewardUIController::HandleVideoFailure},
                                                {this, &VideoRewardUIController::HandleNoVideo});
}

void VideoRewardUIController::HandleVideoSuccess(int slotIndex) {
    try {
        GrantSlot(slotIndex);
    } catch (const std::exception& failure) {
        CrashReports::Log("Exception awarding video reward");
        CrashReports::LogException(failure.what());
        Log::Error("Error awarding video reward: {}", failure.what());
    }
    viewingAd = false;
}

// The award goes to PlayerManager first; if that throws, the slot is not marked earned. With 5
// slots, index 3 gives 4 < 5 and invokes AfterAdShown, while index 4 is the last and invokes
// AfterFinalAdShown.
void VideoRewardUIController::GrantSlot(int slotIndex) {
    const Ref<VideoRewardItemUIController> slot = RewardOrderedSlots.at(slotIndex);
    PlayerManager::inst->RewardProgressiveVideoWatch(slotIndex, slot->RewardConfig(), slot->RewardAmount(),
                                                     {});
    slot->HandleAwarded();
    (slotIndex + 1 < SlotCount() ? AfterAdShown : AfterFinalAdShown).Invoke();
    if (RewardController) RewardController->Initialize(slot->LoadedReward(), slot->RewardAmount());
    OnRewardGiven.Invoke();
    RefreshState();
}

// Nothing is granted, so the same slot is up for the next try.
void VideoRewardUIController::HandleVideoFailure(const std::string& message) {
    ApplicationManager::inst->ShowSimpleError(message);
    viewingAd = false;
}

void VideoRewardUIController::HandleNoVideo() {
    OnWeHaveNoAdsToShow.Invoke();
    viewingAd = false;
}

}  // namespace vm
