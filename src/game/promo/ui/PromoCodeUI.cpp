/*
 * Runs the promo-code screen: it shows each code's reward and the reward for the whole set, and
 * sends what the player types. PromoCodeEntryUIController fills its PromoRewardEntryUIController
 * widgets from the loaded group as soon as the groups are there, and again after each successful
 * redemption. SendCode rejects malformed text locally and passes the rest to PromoCodeManager,
 * whose callbacks clear the field and raise the event for the outcome.
 */
#include "game/promo/ui/PromoCodeUI.h"

#include <regex>

#include "engine/ui/InputField.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/player/PlayerManager.h"
#include "game/promo/PromoCodeManager.h"

namespace vm {
namespace {

// Looked up on each call rather than stored, so a manager that has since been replaced isn't used.
// It is null while there is no player manager, which callers have to check.
PromoCodeManager* Promos() {
    return PlayerManager::inst ? PlayerManager::inst->GetPromoCodeManager().Get() : nullptr;
}

}  // namespace

VM_DESCRIBE(PromoRewardEntryUIController, PCGBehaviour) {
    VM_FIELDS(rewardUIControllers, titleTexts, onHasNotEarnedReward, onHasCollectedReward);
}

void PromoRewardEntryUIController::Initialize(const Ref<ChestInfoUIController>& chestInfo,
                                              const std::string& title,
                                              const Ptr<ILoadedDisplayableReward>& reward, int count,
                                              bool collected) {
    for (const Ref<RewardUIController>& widget : rewardUIControllers) {
        // Without a reward the widget keeps its present content, but its tooltips still get the
        // chest popup below.
        if (reward) widget->Initialize(reward, count);
        for (const Ref<TooltipUIController>& tooltip : widget->Tooltips)
            tooltip->ChestInfoController = chestInfo;
    }
    // An empty title leaves the labels with the text they already have.
    if (!title.empty()) {
        for (const Ref<Label>& text : titleTexts) ShowText(text, title);
    }
    // Exactly one of the two events is raised on each call, so a refresh can switch the entry to
    // collected.
    collected ? onHasCollectedReward.Invoke() : onHasNotEarnedReward.Invoke();
}

VM_DESCRIBE(PromoCodeEntryUIController, PCGBehaviour) {
    VM_FIELDS(PromoCodeConfig, PromoRewardEntryUIControllers, CompletedSetPromoRewardEntryUIController,
              ChestInfoUIController, PromoCodeField, OnShouldShowPopup, OnShow, OnInvalidCode,
              onAlreadyRedeemedCode, OnCodeSendStart, OnCodeSendComplete, onHasNotRedeemedSetCode,
              onHasRedeemedSetCode);
    VM_ACTIONS(SendCode, NotifyShow);
}

void PromoCodeEntryUIController::OnCreate() {
    // Listening comes first and the check second, which covers both orders: groups that load later
    // arrive through the event, and groups loaded before this screen existed are picked up at
    // once, as their event has already passed.
    EventManager::StartListening(PromoCodeManager::EVENT_PROMOS_LOADED,
                                 {this, &PromoCodeEntryUIController::Initialize});
    if (Promos() && Promos()->IsLoaded()) Initialize();
}

void PromoCodeEntryUIController::OnDestroy() {
    // Names the same object and method as in OnCreate, so that the event no longer reaches a
    // destroyed screen.
    EventManager::StopListening(PromoCodeManager::EVENT_PROMOS_LOADED,
                                {this, &PromoCodeEntryUIController::Initialize});
}

void PromoCodeEntryUIController::NotifyShow() {
    OnShow.Invoke();
}

// Can run repeatedly, and does nothing until a group is configured, the manager exists and the
// group has loaded.
void PromoCodeEntryUIController::Initialize() {
    if (!PromoCodeConfig || !Promos()) return;
    const Ptr<LoadedPromoCodeGroup> group = Promos()->GetPromoCodeGroupForName(PromoCodeConfig->Name());
    if (!group) return;
    bool anyRedeemed = false;
    // Stops at the shorter list. With 5 codes and 3 widgets the first 3 codes are shown; with 3
    // codes and 5 widgets the last 2 widgets are left untouched.
    for (std::size_t index = 0;
         index < group->PromoCodeEntries.size() && index < PromoRewardEntryUIControllers.size(); ++index) {
        const LoadedPromoCodeEntry& entry = *group->PromoCodeEntries[index];
        const bool redeemed = Promos()->HasCodeBeenCollected(entry.PromoCode());
        anyRedeemed = anyRedeemed || redeemed;
        PromoRewardEntryUIControllers[index]->Initialize(ChestInfoUIController, entry.DisplayTitle(),
                                                         entry.Reward, entry.RewardCount(), redeemed);
    }
    // The set's state comes from the record of collected groups, not from counting redeemed codes,
    // so it changes only once the group reward itself has been recorded.
    if (CompletedSetPromoRewardEntryUIController) {
        CompletedSetPromoRewardEntryUIController->Initialize(ChestInfoUIController, "", group->Reward,
                                                             group->RewardCount(),
                                                             Promos()->HasGroupBeenCollected(*group->Config));
    }
    anyRedeemed ? onHasRedeemedSetCode.Invoke() : onHasNotRedeemedSetCode.Invoke();
}

void PromoCodeEntryUIController::ClearField() const {
    // Has no null check of its own; it relies on SendCode having tested the field before any path
    // that leads here.
    PromoCodeField->Clear();
}

void PromoCodeEntryUIController::SendCode() {
    if (!PromoCodeField || !Promos()) return;
    const std::string code = PromoCodeField->GetText();
    // Both length bounds are inclusive. The pattern alone would accept empty text, so the lower
    // bound matters too. It takes ASCII letters of either case and digits: "ab12" fits it, while
    // "ab-12" or a code with a space doesn't.
    const bool isWellFormed = code.size() >= kShortestCode && code.size() <= kLongestCode &&
                              std::regex_match(code, std::regex("^[a-zA-Z0-9]*$"));
    // Malformed text ends here without a request and looks the same to the player as a code that
    // the backend refuses. OnCodeSendStart is not raised for it.
    if (!isWellFormed) {
        ClearField();
        return OnInvalidCode.Invoke();
    }
    // Raised before the request, so its listeners have run by the time any of the callbacks below
    // can. The callbacks end differently: only success raises OnCodeSendComplete, while a refused
    // or repeated code raises its own event instead.
    OnCodeSendStart.Invoke();
    Promos()->RedeemPromoCode(PromoCodeConfig, code,
                              {this,
                               [this] {
                                   // The manager has stored the reply's records by now, including
                                   // those of a group reward collected along the way, so the
                                   // widgets are refreshed from them before listeners learn that
                                   // sending is complete.
                                   Initialize();
                                   ClearField();
                                   OnCodeSendComplete.Invoke();
                               }},
                              {this,
                               [this] {
                                   ClearField();
                                   OnInvalidCode.Invoke();
                               }},
                              {this,
                               [this] {
                                   ClearField();
                                   onAlreadyRedeemedCode.Invoke();
                               }},
                              {this, [this] { OnShouldShowPopup.Invoke(); }});
}

}  // namespace vm
