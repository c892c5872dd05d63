// The offer of a rewarded video after a won match, which the menus raise with "EVENT_SHOW_VIDEO_OFFER".
// - It offers only when a video is ready. The loaded reward is held from the offer until the next offer or
// until
//   it is disabled: the reward popup and its tooltip go on showing it after the grant.
// - One offer grants at most once, on a video's success, and only while it is enabled.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Canvas;
class DisplayableRewardUIController;
class LoadedReward;
class Popup;
class RewardSO;

/// Offers the victory video and grants its reward.
class PostMatchVideoOfferUIController : public PCGBehaviour {
public:
    Ref<Popup> VideoRewardOfferPopup;
    /// Also what the backend grants for the video.
    AssetReference<RewardSO> RewardToGrantRef;
    Ref<DisplayableRewardUIController> DisplayableRewardController;
    std::vector<Ref<Canvas>> CanvasesToHideOnShow;
    BetterEvent ActionsToTakeOnUnhideOfCanvases;

    /// The watch button.
    void WatchVideoIfAvailable();

private:
    void OnEnable() override;
    void OnDisable() override;

    void handleShowOffer();
    Task<void> LoadOffer();
    void ShowOffer(Ptr<LoadedReward> reward);
    void HandleVideoSuccess();
    void HandleVideoFailure(const std::string& message);

    /// The offer's reward until it is granted. The offer's cell holds it too, for as long as it shows it.
    Ptr<LoadedReward> loadedReward;
    /// The reward of the latest offer, which a slower load of an older one must not replace.
    int offerCount = 0;
};

}  // namespace vm
