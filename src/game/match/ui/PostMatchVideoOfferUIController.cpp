/*
 * Runs a rewarded video offer from the event that raises it to the grant. The event leads to a
 * check for a ready ad, then to an asynchronous load of the reward, then to the popup. The watch
 * button closes the popup and starts the ad, whose outcome comes back through one of two
 * callbacks. loadedReward links these stages, and a success that finds it empty grants nothing.
 */
#include "game/match/ui/PostMatchVideoOfferUIController.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "game/economy/AdsManager.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"

namespace vm {

VM_DESCRIBE(PostMatchVideoOfferUIController, PCGBehaviour) {
    VM_REQUIRED(RewardToGrantRef, DisplayableRewardController);
    VM_FIELDS(VideoRewardOfferPopup, CanvasesToHideOnShow, ActionsToTakeOnUnhideOfCanvases);
    VM_ACTIONS(WatchVideoIfAvailable);
}

void PostMatchVideoOfferUIController::OnEnable() {
    EventManager::StartListening("EVENT_SHOW_VIDEO_OFFER",
                                 {this, &PostMatchVideoOfferUIController::handleShowOffer});
}

void PostMatchVideoOfferUIController::OnDisable() {
    EventManager::StopListening("EVENT_SHOW_VIDEO_OFFER",
                                {this, &PostMatchVideoOfferUIController::handleShowOffer});
    loadedReward = {};
}

void PostMatchVideoOfferUIController::handleShowOffer() {
    GameUtils::LogDev("victory: show");
    // Without a ready ad this offer is dropped, not postponed: nothing here raises it again once
    // an ad has loaded.
    if (!AdsManager::inst || !AdsManager::inst->VictoryRewardedAdAvailable()) {
        GameUtils::LogDev("victory: no ad");
        if (AdsManager::inst) AdsManager::inst->CreateAndLoadProgressiveRewardedAd();
        return;
    }
    GameUtils::LogDev("victory: has");
    LoadOffer().FireAndForget();
}

Task<> PostMatchVideoOfferUIController::LoadOffer() {
    // Each load takes its number before the first await. If offer 2 starts while offer 1 is still
    // loading, offerCount is 2 and the result of offer 1 is discarded below.
    const int offer = ++offerCount;
    const AssetHandle<RewardSO> definition = co_await RewardToGrantRef.LoadOrDefaultAsync();
    if (!definition) {
        Log::Error("Post Match RewardSO failed to load.");
        co_return;
    }
    const Ptr<LoadedReward> reward = co_await definition->LoadAsync();
    // Checked after the last await, because the component may have been disabled meanwhile.
    // ShowOffer would then set a reward that OnDisable had already cleared.
    if (offer == offerCount && IsActiveAndEnabled()) ShowOffer(reward);
}

void PostMatchVideoOfferUIController::ShowOffer(Ptr<LoadedReward> reward) {
    GameUtils::LogDev("victory: asset");
    // An empty result stops here, before loadedReward changes and before the attempt is logged.
    if (!reward) return;
    loadedReward = std::move(reward);
    DisplayableRewardController->Initialize(loadedReward, 1);
    GameUtils::LogDev("victory: show");
    AnalyticsManager::LogEvent("video_victory_attempt");
    if (VideoRewardOfferPopup) VideoRewardOfferPopup->Enqueue();
}

void PostMatchVideoOfferUIController::WatchVideoIfAvailable() {
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    if (VideoRewardOfferPopup) VideoRewardOfferPopup->Hide();
    if (!AdsManager::inst) return;
    AdsManager::inst->ShowVictoryRewardedAd(CanvasesToHideOnShow, ActionsToTakeOnUnhideOfCanvases,
                                            {this, &PostMatchVideoOfferUIController::HandleVideoSuccess},
                                            {this, &PostMatchVideoOfferUIController::HandleVideoFailure});
}

void PostMatchVideoOfferUIController::HandleVideoSuccess() {
    // Disabled since the offer, or granted already: nothing to grant.
    if (!loadedReward) return;
    // The reward is a chest, which opens in its own sequence rather than in the reward popup.
    const Ptr<LoadedReward> reward = std::exchange(loadedReward, {});
    // The field is already empty at this point, so the local reference is what this call relies
    // on.
    PlayerManager::inst->RewardVictoryVideoWatch(reward->awardable(), 1, {});
}

void PostMatchVideoOfferUIController::HandleVideoFailure(const std::string& message) {
    ApplicationManager::inst->ShowSimpleError(message);
    // A failed video uses up the offer, so a later success callback for it grants nothing.
    loadedReward = {};
}

}  // namespace vm
