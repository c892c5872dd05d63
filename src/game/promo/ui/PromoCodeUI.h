// The promo-code panel: a field to type a code into, and for one group of codes a row a code, marked once it
// is redeemed, and a row for the reward of the whole group.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ChestInfoUIController;
class ILoadedDisplayableReward;
class InputField;
class Label;
class PromoCodeGroupSO;
class RewardUIController;

/// One code of a group, or the group's own reward.
class PromoRewardEntryUIController : public PCGBehaviour {
public:
    std::vector<Ref<RewardUIController>> rewardUIControllers;
    std::vector<Ref<Label>> titleTexts;
    BetterEvent onHasNotEarnedReward, onHasCollectedReward;

    void Initialize(const Ref<ChestInfoUIController>& chestInfo, const std::string& title,
                    const Ptr<ILoadedDisplayableReward>& reward, int count, bool collected);
};

/// The panel of one group of codes.
class PromoCodeEntryUIController : public PCGBehaviour {
public:
    Asset<PromoCodeGroupSO> PromoCodeConfig;
    std::vector<Ref<PromoRewardEntryUIController>> PromoRewardEntryUIControllers;
    Ref<PromoRewardEntryUIController> CompletedSetPromoRewardEntryUIController;
    Ref<ChestInfoUIController> ChestInfoUIController;
    Ref<InputField> PromoCodeField;
    BetterEvent OnShouldShowPopup, OnShow, OnInvalidCode, onAlreadyRedeemedCode, OnCodeSendStart,
        OnCodeSendComplete, onHasNotRedeemedSetCode, onHasRedeemedSetCode;

    /// Checks the typed code's form and sends it.
    void SendCode();
    void NotifyShow();

private:
    static constexpr int kShortestCode = 4;
    static constexpr int kLongestCode = 13;

    void OnCreate() override;
    void OnDestroy() override;
    void Initialize();
    void ClearField() const;
};

/// Marks where a group's progress is shown; it has nothing of its own.
class PromoCodeGroupProgressUIController : public PCGBehaviour {};

}  // namespace vm
