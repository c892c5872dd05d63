/*
 * Queues the perk offers that arrive as "pk" messages and takes them through loading, reveal,
 * choice and outro, one at a time. Each perk needs two loads, first its config and then the rest;
 * AddCard makes the card between them, and FinishLoad shows the offer once no load is pending. A
 * tap or a timer ends in Choose, which sends the answer, and CloseOffer then clears the cards and
 * starts the next offer. The offer being handled stays at the front of the queue until CloseOffer
 * or SkipOffer removes it.
 */
#include "game/match/ui/ChoosePerkUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/ui/PerkIcons.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

void SendChoice(int ndx) {
    if (RaidNetworkController::inst) RaidNetworkController::inst->MakePerkChoice(ndx);
}

}  // namespace

VM_DESCRIBE(PerkUIController, PCGBehaviour) {
    VM_REQUIRED(perkIconUIController, button);
    VM_FIELDS(perkCountBadges, SlotAnimMinimumTime, SlotAnimOffsetTime, ShowSlotAnimationAction,
              OnChoosenAction, OnNotChoosenAction);
}

// Runs once the whole perk has loaded, which is after AddCard has created the card and set its
// ChoiceNdx. Until then the card has no click handler.
void PerkUIController::Initialize(const Ptr<LoadedPerk>& loadedPerk, int ndx, int timesChosen,
                                  const Ref<TooltipUIController>& tooltip,
                                  Callback<void(int)> clickCallback) {
    ChoiceNdx = ndx;
    onClick = std::move(clickCallback);
    button->OnClick.Add({this, [this] { onClick(ChoiceNdx); }});
    button->OnLongClick.Add([] {});  // Holding a card to read about it must not pick it.
    perkIconUIController->Initialize(PlayerManager::inst->uiConfig, loadedPerk, loadedPerk->Config->rarity, 0,
                                     tooltip);

    const int badgeCount = static_cast<int>(perkCountBadges.size());
    for (int badge = 0; badge < badgeCount; ++badge) {
        // At most one badge is lit. With 3 badges, a perk taken 5 times lights the third, and one
        // taken 0 times lights none.
        perkCountBadges[badge]->SetActive(badge + 1 == std::min(timesChosen, badgeCount));
    }
}

float PerkUIController::StartSlotTriggers() {
    // With the default times the cards at 0, 1 and 2 are revealed after 3, 3.25 and 3.5 seconds.
    const float delay = SlotAnimMinimumTime + SlotAnimOffsetTime * ChoiceNdx;
    GameOperationsDirector::inst->DelayedAction(GetObject(), delay,
                                                {this, [this] { ShowSlotAnimationAction.Invoke(); }});
    return delay;
}

VM_DESCRIBE(ChoosePerkUIController, PCGBehaviour) {
    VM_REQUIRED(PerkItemsContentView, PerkOptionTemplate);
    VM_FIELDS(PerkChoosenOutroDelay, PerkAutoSelectAlmostTime, PerkAutoSelectTime, SinglePerkAutoSelectTime,
              PerkTooltipController, OnShowAction, OnHideAction, OnAutoSelectAlmostTimeAction,
              PerkSelectionTimeRemainingBar);
}

/// One offer, from the start of its loads. Its timers hold it, so they cannot touch a later one.
struct ChoosePerkUIController::Offer {
    // Starts at the number of perks, and AddCard adds one for each second load. The offer is ready
    // when it falls to 0.
    int PendingLoads = 0;
    // Counts the perks offered, not those that loaded: two perks of which one fails still get the
    // full countdown.
    bool HasOneOption = false;
    bool IsChosen = false;
    /// The rarest perk; among equals, the first that loaded.
    Asset<PerkSO> BestPerk;
    int BestNdx = 0;
};

void ChoosePerkUIController::OnEnable() {
    EventManager::StartListening("MatchStarted", {this, &ChoosePerkUIController::OnMatchStarted});
}

void ChoosePerkUIController::OnDisable() {
    EventManager::StopListening("MatchStarted", {this, &ChoosePerkUIController::OnMatchStarted});
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
}

void ChoosePerkUIController::OnMatchStarted() {
    RaidNetworkController::inst->DeregisterHandler(this);  // A match that is retried starts a second time.
    RaidNetworkController::inst->RegisterCommandHandler("pk",
                                                        {this, &ChoosePerkUIController::EnqueuePerkChoice});
}

void ChoosePerkUIController::EnqueuePerkChoice(const Dict& message) {
    perkChoiceQueue.push_back(message);
    // A size of 1 means that the queue was empty, so nothing else would start this offer.
    // Otherwise the offer ahead starts it when it is closed or skipped.
    if (perkChoiceQueue.size() == 1) ProcessNextOffer();
}

void ChoosePerkUIController::ProcessNextOffer() {
    if (perkChoiceQueue.empty() || !PerkItemsContentView) return;
    const List addresses = perkChoiceQueue.front().GetList("ps");
    const List timesTaken = perkChoiceQueue.front().GetList("pl");
    // Even an offer without perks gets an answer, or the later answers would be matched to the
    // wrong offers.
    if (addresses.IsEmpty()) return SkipOffer();

    const auto offer = New<Offer>();
    offer->HasOneOption = addresses.Count() == 1;
    // The full count is set before the first load starts. Counting up inside the loop could reach
    // 0 too early if a load finished at once.
    offer->PendingLoads = addresses.Count();
    for (int ndx = 0; ndx < addresses.Count(); ++ndx) {
        // A perk without an entry in the second list counts as never taken.
        const int timesChosen = ndx < timesTaken.Count() ? timesTaken[ndx].AsInt() : 0;
        const auto onLoaded = [this, offer, ndx, timesChosen](const Task<AssetHandle<const PerkSO>>& load) {
            if (load.Failure()) {
                Log::Error("Perks failed to load.");
            } else {
                AddCard(offer, ndx, timesChosen, load.Result().Asset());
            }
            // This follows AddCard, whose extra pending load keeps the count above 0 between the
            // two stages. With one perk it goes from 1 to 2 in AddCard, back to 1 here, and to 0
            // after the second load.
            FinishLoad(offer);
        };
        GameOperationsDirector::inst->LoadAssetAsyncThreadSafe<const PerkSO>(
            GetObject(), addresses[ndx].ToString(), {this, onLoaded});
    }
}

void ChoosePerkUIController::AddCard(const Ptr<Offer>& offer, int ndx, int timesChosen,
                                     const Asset<PerkSO>& perk) {
    const Ref<PerkUIController> card = Instantiate(PerkOptionTemplate, PerkItemsContentView);
    card->ChoiceNdx = ndx;  // It keeps its place even if the rest of the perk fails to load.
    perkControllers.push_back(card);
    // Compared as soon as the config is there, so a perk can be the automatic choice even if its
    // second load fails.
    if (!offer->BestPerk || perk->rarity > offer->BestPerk->rarity) {
        offer->BestPerk = perk;
        offer->BestNdx = ndx;
    }

    ++offer->PendingLoads;
    const auto onLoaded = [this, offer, card, ndx, timesChosen](const Task<Ptr<LoadedPerk>>& load) {
        if (load.Failure()) {
            GameUtils::LogException(load.Failure(), "Perks failed to load.");
        } else if (card) {
            card->Initialize(load.Result(), ndx, timesChosen, PerkTooltipController,
                             {this, [this, offer](int tapped) { Choose(offer, tapped); }});
        }
        // Reached after a failure too, since a load that never counted down would hold up the
        // offer for good.
        FinishLoad(offer);
    };
    perk->LoadAsync().Then({this, onLoaded});
}

void ChoosePerkUIController::FinishLoad(const Ptr<Offer>& offer) {
    // Cards take taps as soon as they are initialized, so an offer can be answered while other
    // perks still load. It must not be shown after that.
    if (--offer->PendingLoads > 0 || offer->IsChosen) return;
    // Without a single loaded config there is nothing to show, and the offer is answered with 0.
    offer->BestPerk ? ShowOffer(offer) : SkipOffer();
}

void ChoosePerkUIController::SkipOffer() {
    // The answer goes out before ProcessNextOffer, which may itself skip the next offer and send
    // another. This keeps the answers in the order of the offers.
    SendChoice(0);
    perkChoiceQueue.pop_front();
    ProcessNextOffer();
}

void ChoosePerkUIController::ShowOffer(const Ptr<Offer>& offer) {
    EventManager::TriggerEvent("PerkChoiceVisible");
    timeToPerkSelect = PerkAutoSelectTime;
    startPerkSelectTimer = false;
    OnShowAction.Invoke();
    if (PerkSelectionTimeRemainingBar) {
        PerkSelectionTimeRemainingBar->SetMax(timeToPerkSelect);
        PerkSelectionTimeRemainingBar->SetValueInstantly(timeToPerkSelect);
    }
    if (MatchController::inst) MatchController::inst->IsPerkSelectVisible = true;

    // Cards were added in the order in which their configs loaded. Sorting them and then moving
    // each to the end puts them on screen in the order of the offer.
    std::ranges::sort(perkControllers, {}, [](const Ref<PerkUIController>& card) { return card->ChoiceNdx; });
    float revealTime = 0;
    for (const Ref<PerkUIController>& card : perkControllers) {
        card->GetObject()->SetAsLastSibling();
        revealTime = std::max(revealTime, card->StartSlotTriggers());
    }

    if (offer->HasOneOption) {
        // With the default times a single card is revealed after 3 seconds and taken after 4.
        After(revealTime + SinglePerkAutoSelectTime,
              {this, [this, offer] { Choose(offer, offer->BestNdx); }});
    } else {
        // With three cards and the default times the countdown starts at 3.5 seconds, the warning
        // comes at 11.5 and the automatic choice at 13.5.
        After(revealTime, {this, [this, offer] { StartCountdown(offer); }});
    }
}

void ChoosePerkUIController::StartCountdown(const Ptr<Offer>& offer) {
    // The player may have tapped a card during the reveal, and then the bar must not start to run.
    if (offer->IsChosen) return;
    startPerkSelectTimer = true;
    After(PerkAutoSelectAlmostTime, {this, [this, offer] {
                                         if (!offer->IsChosen) OnAutoSelectAlmostTimeAction.Invoke();
                                     }});
    After(PerkAutoSelectTime, {this, [this, offer] { Choose(offer, offer->BestNdx); }});
}

void ChoosePerkUIController::Update() {
    if (!startPerkSelectTimer || !MatchController::inst || !MatchController::inst->IsPerkSelectVisible)
        return;
    timeToPerkSelect -= Time::SmoothDelta();
    if (PerkSelectionTimeRemainingBar) PerkSelectionTimeRemainingBar->SetValueInstantly(timeToPerkSelect);
}

void ChoosePerkUIController::Choose(const Ptr<Offer>& offer, int ndx) {
    // The first call wins, be it a tap or the timer. A second tap or a late timer ends here, so no
    // second answer is sent for the offer.
    if (std::exchange(offer->IsChosen, true)) return;
    if (!MatchController::inst || !MatchController::inst->myPlayerPawn) return;

    EventManager::TriggerEvent("PerkChoosen", MatchController::inst->myPlayerPawn->level);
    for (const Ref<PerkUIController>& card : perkControllers) card->NotifyChoosen(card->ChoiceNdx == ndx);
    OnHideAction.Invoke();
    SendChoice(ndx);
    // The offer stays at the front during the outro, so a message that arrives meanwhile just
    // joins the queue.
    After(PerkChoosenOutroDelay, {this, &ChoosePerkUIController::CloseOffer});
}

void ChoosePerkUIController::CloseOffer() {
    if (!PerkItemsContentView || !MatchController::inst) return;
    PerkItemsContentView->DestroyChildren();
    // The old cards leave the list before the next offer starts, or they would be sorted and
    // revealed along with its cards.
    perkControllers.clear();
    MatchController::inst->IsPerkSelectVisible = false;
    perkChoiceQueue.pop_front();
    ProcessNextOffer();
}

void ChoosePerkUIController::After(float seconds, Action action) const {
    GameOperationsDirector::inst->DelayedAction(GetObject(), seconds, std::move(action));
}

}  // namespace vm
