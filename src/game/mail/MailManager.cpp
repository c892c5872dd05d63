/*
 * Reads mail out of the player document as short-lived views and pairs local changes to it with
 * backend commands. Opening a message looks it up again by id, grants its loot and then sends the
 * command, and the record of the grant travels into the reply handler. That handler logs the
 * opening and, for loot that was not granted locally, applies what the reply brings. A fetch
 * replaces the whole list and raises the refresh event.
 */
#include "game/mail/MailManager.h"

#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// A local grant is already in the player document, so listeners are told at once; the events of a
// server grant wait for the reply in SendOpen.
void RaiseLocalGrantEvents() {
    EventManager::TriggerEvent("PlayerDataUpdated");
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("OutfitChanged");
}

void RaiseServerGrantEvents() {
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("PlayerDataUpdated");
    EventManager::TriggerEvent("OutfitChanged");
    EventManager::TriggerEvent("EVENT_BATTLE_PASS_UPDATED");
}

// The display loads asynchronously. If that fails or gives nothing, no reward is shown, but the
// grant itself stands.
void ShowGranted(const Asset<IDisplayableRewardLoadable>& reward, int quantity) {
    DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(reward).Then(
        Unowned([quantity](const Task<Ptr<ILoadedDisplayableReward>>& load) {
            if (load.IsSucceeded() && load.Result())
                RewardUIListenerController::ShowReward(load.Result(), quantity);
        }));
}

}  // namespace

MailManager::MailManager(Dict playerData) : playerData(std::move(playerData)) {}

std::vector<MailMessage> MailManager::GetMessages() const {
    std::vector<MailMessage> messages;
    const Value& list = playerData["messages"];
    // A missing or malformed list reads as no mail, and an entry that is not a dictionary is
    // passed over.
    if (!list.IsList()) return messages;
    for (const Value& entry : list.AsList()) {
        if (entry.IsDict()) messages.emplace_back(entry.AsDict());
    }
    return messages;
}

std::vector<MailMessage> MailManager::GetMessagesForType(std::string_view type, bool includeCollected) const {
    std::vector<MailMessage> messages = GetMessages();
    std::erase_if(messages, [&](const MailMessage& message) {
        return message.Type != type || (message.Collected && !includeCollected);
    });
    return messages;
}

void MailManager::FetchMessages(Action onComplete) {
    // Such a caller reads the list as it was before the pending reply.
    if (fetchingMail) return onComplete();
    fetchingMail = true;
    const auto onReply = [this, onComplete](const Dict& reply) {
        // Cleared before the event and the completion run, so that either of them can start
        // another fetch.
        fetchingMail = false;
        // Views made earlier still hold entries of the old list, which is why opening a message
        // looks it up again by id.
        playerData.Set("messages", reply["messages"]);
        EventManager::TriggerEvent(Event_MailRefresh);
        onComplete();
    };
    PlayerManager::inst->CallUpdateCommand("mailGet", false, {}, kErrorCode_MailFetch, {this, onReply});
}

void MailManager::MarkMessagesSeen() {
    PlayerManager::inst->CallUpdateCommand("mailMarkSeen", true, {}, kErrorCode_MailSeen,
                                           [](const Dict&) { AnalyticsManager::LogEvent("mail_seen"); });
    // The views write through to the document, so the flags outlast this temporary list. They are
    // set without waiting for the reply.
    for (MailMessage& message : GetMessages()) {
        if (!message.AutoResolve) message.MarkSeen();
    }
}

void MailManager::Delete(const MailMessage& message, Action onComplete) {
    if (message.Reward && !message.Collected) return;
    PlayerManager::inst->CallUpdateCommand("mailDelete", true, {{"mailId", message.Id}},
                                           kErrorCode_MailDelete, [](const Dict&) {});
    // Removed without waiting for the reply, so the completion already sees the list without it.
    RemoveEntry(message.Id);
    onComplete();
}

void MailManager::OpenLootAndDelete(const MailMessage& message, Action onComplete) {
    // The caller's view may be old; the current entry decides whether there is still loot to pay.
    const std::optional<MailMessage> current = CurrentMessage(message.Id);
    if (!current) return onComplete();
    const bool paysLoot = current->Reward && !current->Collected;
    // Should the award call back before it returns, the frame's delay lets SendOpen and
    // RemoveEntry finish before the caller's completion runs.
    const auto nextFrame = Unowned([onComplete] {
        if (GameOperationsDirector::inst) return GameOperationsDirector::inst->DelaySingleFrame(onComplete);
        onComplete();
    });
    // Without loot to pay the grant stays empty, and the reply handler stops after its analytics.
    const Grant grant = paysLoot ? GrantLoot(*current, nextFrame) : Grant{};
    SendOpen("mailOpenAndDelete", kErrorCode_MailOpenDelete, *current, grant);
    RemoveEntry(current->Id);
    if (!paysLoot) onComplete();
}

// The task ends when OpenLootAndDelete runs its completion, on whichever path that is.
Task<> MailManager::OpenLootAndDeleteAsync(const MailMessage& message) {
    const TaskSource<> done;
    OpenLootAndDelete(message, Unowned([done] { done.SetResult(); }));
    return done.GetTask();
}

void MailManager::OpenLootAndMarkCollected(const MailMessage& message) {
    std::optional<MailMessage> current = CurrentMessage(message.Id);
    if (!current || current->Collected) return;
    if (current->Reward) {
        const Grant grant = GrantLoot(*current, [] {});
        SendOpen("mailOpenAndCollect", kErrorCode_MailOpenCollect, *current, grant);
    }
    // Set even while a server grant still waits for its reply, so a second call stops at the check
    // above and does not grant twice.
    current->MarkCollected();
}

std::optional<MailMessage> MailManager::CurrentMessage(const std::string& id) const {
    for (MailMessage& message : GetMessages()) {
        // Moving out of the list is fine, because GetMessages built it for this loop alone.
        if (message.Id == id) return std::move(message);
    }
    return std::nullopt;
}

// The message must have a reward; both callers check that first. When award returns false nothing
// is shown or announced here, and the loot comes with the command's reply.
MailManager::Grant MailManager::GrantLoot(const MailMessage& message, Action onGranted) const {
    const Asset<IAwardable> reward = message.Reward->awardable();
    const bool isLocal =
        reward->award(PlayerManager::inst->GetRawData(), message.Quantity, std::move(onGranted));
    if (isLocal) {
        ShowGranted(message.Reward, message.Quantity);
        RaiseLocalGrantEvents();
    }
    return {reward, message.Quantity, isLocal};
}

void MailManager::SendOpen(const std::string& command, const char* errorCode, const MailMessage& message,
                           const Grant& grant) {
    const bool hasReward = static_cast<bool>(message.Reward);
    const std::string name = message.AnalyticsName;
    // Captures copies, because the reply can arrive after the view and the grant record are gone.
    const auto onReply = Unowned([grant, hasReward, name](const Dict& reply) {
        const ResourceSource source{PlayerManager::NewTransactionId(), "mail_open", name, "", ""};
        AnalyticsManager::LogEvent("mail_open", {{"trans_id", source.TransId}, {"mail_name", name}});
        // No loot was paid for this opening, for example because the message had been collected
        // before.
        if (!hasReward || !grant.Reward) return;
        if (grant.IsLocal)
            return PlayerManager::RaiseResourceUpdatedEvent(source, *grant.Reward, grant.Quantity);
        // The reply's loot is handled before the events go out, so listeners do not read the state
        // from before it.
        PlayerManager::inst->HandleLootRewardResponse(source, reply);
        RaiseServerGrantEvents();
    });
    PlayerManager::inst->CallUpdateCommand(command, true, {{"mailId", message.Id}}, errorCode, onReply);
}

void MailManager::RemoveEntry(const std::string& id) const {
    const Value& list = playerData["messages"];
    if (!list.IsList()) return;
    // This list shares its entries with the document, so RemoveAt changes the player's mail. It
    // returns at the first match, before the shifted indexes could matter.
    const List entries = list.AsList();
    for (int index = 0; index < entries.Count(); ++index) {
        if (entries[index]["id"].IsString() && entries[index]["id"].AsString() == id)
            return entries.RemoveAt(index);
    }
}

}  // namespace vm
