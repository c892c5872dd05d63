// The server matches answers to its offers by their order alone, so every offer is answered once, in turn.
#pragma once

#include <deque>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class LoadedPerk;
class PerkIconUIController;
class PerkSO;
class ProgressBar;
class TooltipUIController;

/// One card of a perk offer.
class PerkUIController : public PCGBehaviour {
public:
    Ref<PerkIconUIController> perkIconUIController;
    Ref<Button> button;
    /// For a perk that was taken once before, twice, and so on; the last stands for any more.
    std::vector<Ref<GameObject>> perkCountBadges;
    /// Seconds until the first card is revealed, and from one card to the next.
    float SlotAnimMinimumTime = 3;
    float SlotAnimOffsetTime = 0.25f;
    BetterEvent ShowSlotAnimationAction;
    BetterEvent OnChoosenAction;
    BetterEvent OnNotChoosenAction;

    /// Its place in the offer.
    int ChoiceNdx = 0;

    void Initialize(const Ptr<LoadedPerk>& loadedPerk, int ndx, int timesChosen,
                    const Ref<TooltipUIController>& tooltip, Callback<void(int)> clickCallback);
    /// Gives the seconds until it is revealed.
    float StartSlotTriggers();
    void NotifyChoosen(bool wasChosen) { (wasChosen ? OnChoosenAction : OnNotChoosenAction).Invoke(); }

private:
    Callback<void(int)> onClick;
};

/// Shows the server's perk offers one after another, and picks the rarest perk for a player who does not.
class ChoosePerkUIController : public PCGBehaviour {
public:
    // In seconds. The countdown starts once every card is revealed.
    float PerkChoosenOutroDelay = 1.05f;
    float PerkAutoSelectAlmostTime = 8;
    float PerkAutoSelectTime = 10;
    float SinglePerkAutoSelectTime = 1;

    Ref<TooltipUIController> PerkTooltipController;
    BetterEvent OnShowAction;
    BetterEvent OnHideAction;
    BetterEvent OnAutoSelectAlmostTimeAction;
    Ref<ProgressBar> PerkSelectionTimeRemainingBar;
    Ref<GameObject> PerkItemsContentView;
    Template<PerkUIController> PerkOptionTemplate;

    void EnqueuePerkChoice(const Dict& message);

private:
    struct Offer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnMatchStarted();
    void ProcessNextOffer();
    void AddCard(const Ptr<Offer>& offer, int ndx, int timesChosen, const Asset<PerkSO>& perk);
    void FinishLoad(const Ptr<Offer>& offer);
    void SkipOffer();
    void ShowOffer(const Ptr<Offer>& offer);
    void StartCountdown(const Ptr<Offer>& offer);
    void Choose(const Ptr<Offer>& offer, int ndx);
    void CloseOffer();
    void After(float seconds, Action action) const;

    /// The first is the one on screen.
    std::deque<Dict> perkChoiceQueue;
    std::vector<Ref<PerkUIController>> perkControllers;
    // What the bar shows. The choice itself is timed apart.
    float timeToPerkSelect = 0;
    bool startPerkSelectTimer = false;
};

}  // namespace vm
