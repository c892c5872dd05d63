/*
 * Fills the season summary from a rollover message and later claims its reward. Initialize takes
 * the loaded message, shows the texts at once and loads both tier icons, calling onComplete only
 * when they are set. The message is then held until OpenLootAndDelete, which hands it to the mail
 * manager and, through the callback, resumes the automatic mail and releases the daily reward
 * popup that Initialize delayed.
 */
#include "game/mail/ui/SeasonOverUIController.h"

#include "core/Text.h"
#include "engine/ui/Graphic.h"
#include "game/daily/ui/DailyRewardUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/content/RuntimeLoadable.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/mail/MailManager.h"
#include "game/mail/ui/MailUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"

namespace vm {
namespace {

// An unknown tier gives an empty title instead of a null access.
std::string TierTitle(int tier) {
    const Asset<TierSO> definition = PlayerManager::inst->GetTierSOFromTier(tier);
    return definition ? definition->displayTitle() : "";
}

std::string Trophies(int trophies) {
    return Text::FormatNumber(trophies, "n0");
}

}  // namespace

VM_DESCRIBE(SeasonOverUIController, PCGBehaviour) {
    VM_FIELDS(CurrentSeasonIcon, CurrentSeasonNameText, CurrentTierNameText, CurrentTrophiesText,
              PrevSeasonIcon, PrevSeasonNameText, PrevTierNameText, PrevTrophiesText, RewardController,
              DailyRewardUIController);
    VM_ACTIONS(OpenLootAndDelete);
}

void SeasonOverUIController::Initialize(Ref<MailUIController> mailHandler,
                                        Ptr<LoadedMailMessage> loadedMessage, Action onComplete) {
    message = std::move(loadedMessage);
    mailUIController = std::move(mailHandler);
    // A message without a payload is treated as an empty dictionary, so the reads below need no
    // check of their own.
    const Dict payload = message->Message.Payload.value_or(Dict());
    ShowTexts(payload);
    if (RewardController && message->Reward)
        RewardController->Initialize(message->Reward, message->Message.Quantity);
    // Held before the load, whose failure lets go of it again.
    if (DailyRewardUIController) DailyRewardUIController->DelayPopup();
    // The order matters: the callback reads index 0 as the new tier and index 1 as the previous
    // one.
    const std::vector<Asset<TierSO>> tiers{
        PlayerManager::inst->GetTierSOFromTier(payload.GetInt("newTier")),
        PlayerManager::inst->GetTierSOFromTier(payload.GetInt("prevTier"))};
    LoadAllAsync(tiers).Then({this, [this, onComplete](const Task<std::vector<Ptr<LoadedTier>>>& load) {
                                  // Success of the whole load is tested first, because the results
                                  // may be read only then; either tier can still be null. In both
                                  // cases onComplete is not called, so the popup stays closed.
                                  if (!load.IsSucceeded() || !load.Result()[0] || !load.Result()[1]) {
                                      if (DailyRewardUIController)
                                          DailyRewardUIController->ShowDelayedPopup();
                                      return Log::Error("Failed to load tier on Season over screen");
                                  }
                                  ShowSprite(CurrentSeasonIcon, load.Result()[0]->Icon());
                                  ShowSprite(PrevSeasonIcon, load.Result()[1]->Icon());
                                  onComplete();
                              }});
}

void SeasonOverUIController::ShowTexts(const Dict& payload) const {
    // May be null, in which case both season titles are left empty.
    const BattlePassManager* pass = PlayerManager::inst->GetBattlePassManager().Get();
    ShowText(PrevSeasonNameText, pass ? pass->GetPreviousSeasonTitle().value_or("") : "");
    ShowText(PrevTierNameText, TierTitle(payload.GetInt("prevTier")));
    ShowText(PrevTrophiesText, Trophies(payload.GetInt("prevTrophies")));
    ShowText(CurrentSeasonNameText, pass && pass->HasCurrentSeason() ? pass->GetCurrentSeasonTitle() : "");
    ShowText(CurrentTierNameText, TierTitle(payload.GetInt("newTier")));
    ShowText(CurrentTrophiesText, Trophies(payload.GetInt("newTrophies")));
}

void SeasonOverUIController::OpenLootAndDelete() {
    if (!message) return;
    // The callback captures these copies and not this, so it does not depend on the summary still
    // existing when the deletion ends. Each is tested again at that time.
    const Ref<MailUIController> handler = mailUIController;
    const Ref<vm::DailyRewardUIController> daily = DailyRewardUIController;
    PlayerManager::inst->GetMailManager()->OpenLootAndDelete(message->Message, Unowned([handler, daily] {
                                                                 // The next mail pass starts before the delayed daily
                                                                 // popup is released.
                                                                 if (handler) handler->HandleNextMessage();
                                                                 if (daily) daily->ShowDelayedPopup();
                                                             }));
    // Letting go at once, without waiting for the deletion, makes a second tap return at the check
    // above, so one message is not claimed twice.
    message = {};
}

}  // namespace vm
