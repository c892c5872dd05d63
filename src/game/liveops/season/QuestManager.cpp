/*
 * Gives access to the quests record inside the player document and sends the commands that change
 * it. The getters go through GetQuestData(), which puts a placeholder record in place first if
 * there is none, so they can be called in any order. Refresh and swap store the record from the
 * reply before they call onComplete, so callbacks already read the new quests. Marking as seen
 * works the other way round: it edits the entries at once and takes nothing from the reply. Slot
 * counts come from the game config, not from the record.
 */
#include "game/liveops/season/QuestManager.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/QuestConfigSO.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr const char* kRecordKey = "quests";
/// In July 1970: long past, so that new quests are due.
constexpr std::int64_t kLongAgo = 18000000;

/// Stores the reply's record; a reply without one leaves the record as it is.
void StoreReplyRecord(const Dict& reply) {
    // Replaces the whole record rather than merging it. This raises no EVENT_QUESTS_UPDATED,
    // unlike UpdateQuestData(), so the commands' callers learn of the change through onComplete.
    if (reply[kRecordKey].IsDict()) PlayerManager::inst->GetRawData().Set(kRecordKey, reply[kRecordKey]);
}

// A missing key and a value of another type both give none, while an empty list comes back as an
// empty list. Callers can so tell "no list" from "no quests".
std::optional<List> ListAt(const Dict& record, std::string_view key) {
    if (!record[key].IsList()) return std::nullopt;
    return record[key].AsList();
}

}  // namespace

QuestManager::QuestManager(const VaultmarchConfigRootSO& gameConfig) : gameConfig(&gameConfig) {}

Dict QuestManager::NewRecord() {
    // Both lists are present but empty, so a new record counts no unseen quests. A swapAt of 0
    // lies in the past, as the two arrival times do.
    return {{"seasonAt", kLongAgo},  {"dailyAt", kLongAgo},    {"swapAt", 0},
            {"dailyQuests", List()}, {"seasonQuests", List()}, {"seen", false}};
}

Dict QuestManager::GetQuestData() const {
    const Dict document = PlayerManager::inst->GetRawData();
    // Replaces any value that is not a dictionary, not just a missing one. Dict works as a handle:
    // setting through this local changes the player's document, and edits to the returned record
    // reach it too.
    if (!document[kRecordKey].IsDict()) document.Set(kRecordKey, NewRecord());
    return document.GetDict(kRecordKey);
}

void QuestManager::UpdateQuestData(const Dict& record) const {
    // Stored before the event is raised, so that listeners who read the record back get the new
    // one.
    PlayerManager::inst->GetRawData().Set(kRecordKey, record);
    EventManager::TriggerEvent(EVENT_QUESTS_UPDATED);
}

std::optional<List> QuestManager::GetDailyQuestsData() const {
    return ListAt(GetQuestData(), "dailyQuests");
}

std::optional<List> QuestManager::GetSeasonQuestsData() const {
    return ListAt(GetQuestData(), "seasonQuests");
}

double QuestManager::GetNextSwapTime() const {
    return GetQuestData().GetDouble("swapAt");
}

double QuestManager::GetNextDailyQuestTime() const {
    return GetQuestData().GetDouble("dailyAt");
}

double QuestManager::GetNextSeasonQuestTime() const {
    return GetQuestData().GetDouble("seasonAt");
}

int QuestManager::GetCountDailyQuestSlots() const {
    // One slot per table, however many quests the table offers: three tables of ten quests each
    // give 3.
    return static_cast<int>(GetQuestsConfig()->dailyQuestSlotTables.size());
}

int QuestManager::GetCountNewFreeSeasonQuestSlots() const {
    return static_cast<int>(GetQuestsConfig()->freeSeasonQuestSlotTables.size());
}

int QuestManager::GetCountNewPremiumSeasonQuestSlots() const {
    return static_cast<int>(GetQuestsConfig()->premiumSeasonQuestSlotTables.size());
}

Asset<BattlePassQuestsConfigSO> QuestManager::GetQuestsConfig() const {
    return gameConfig->seasonPassQuests;
}

Asset<QuestConfigSO> QuestManager::GetQuestByName(std::string_view name) const {
    const Asset<QuestConfigSO> quest = FindByName(gameConfig->quests, name);
    if (!quest) Log::Error("Cannot find quest with name {}", name);
    return quest;
}

int QuestManager::GetUnseenQuests() const {
    int unseen = 0;
    for (const std::optional<List>& entries : {GetDailyQuestsData(), GetSeasonQuestsData()}) {
        if (!entries) continue;
        // Only a "seen" that is exactly true counts as seen, so an entry without the flag is
        // unseen. With one seen and one unseen daily quest and no season list, the result is 1.
        for (const Value& entry : *entries) unseen += entry["seen"] == Value(true) ? 0 : 1;
    }
    return unseen;
}

void QuestManager::RetrieveQuestData(Action onComplete) const {
    // Captures onComplete by copy and no `this`, because PlayerManager makes a new manager on
    // every fetch and this one may be gone when the reply comes. The event follows onComplete, so
    // badges refresh after the caller has reacted.
    const auto onReply = [onComplete](const Dict& reply) {
        StoreReplyRecord(reply);
        onComplete();
        EventManager::TriggerEvent(EVENT_QUESTS_SEEN_REFRESH);
    };
    PlayerManager::inst->CallUpdateCommand("bpRefreshQuests", true, {}, kErrorCode_Refresh, Unowned(onReply));
}

void QuestManager::SwapQuest(int questNdx, Action onComplete) const {
    // Read before the command goes out: the reply replaces the record, and the slot may then hold
    // another quest. There must be a daily list, as value() throws without one, and questNdx must
    // be an index in it.
    const std::string swappedOut = GetDailyQuestsData().value()[questNdx]["name"].ToString();
    const auto onReply = [onComplete, swappedOut](const Dict& reply) {
        StoreReplyRecord(reply);
        AnalyticsManager::LogEvent("bp_quest_swap", "quest_name", swappedOut);
        onComplete();
    };
    PlayerManager::inst->CallUpdateCommand("bpQuestSwap", true, {{"questNdx", questNdx}}, kErrorCode_Swap,
                                           Unowned(onReply));
}

void QuestManager::MarkQuestsSeen(Action onComplete) const {
    const Dict record = GetQuestData();
    // Taken when the quests are marked, not when the reply arrives, so a slow answer does not
    // shorten the logged time. It is rounded down when logged: 90.7 becomes 90. It is negative
    // once the time has passed.
    const double secondsLeft = record.GetDouble("expiresAt") - PlayerManager::inst->ServerTimeInSeconds();
    std::vector<std::string> newlySeen;
    for (const std::optional<List>& entries : {GetDailyQuestsData(), GetSeasonQuestsData()}) {
        if (!entries) continue;
        for (const Value& entry : *entries) {
            if (!entry.IsDict()) continue;
            // The name has to be collected before the flag is set below, or no quest would count
            // as newly seen. Entries seen earlier are left out, so a second call logs nothing,
            // though it still sends the command.
            if (entry["seen"] != Value(true)) newlySeen.push_back(entry["name"].ToString());
            // Changes the entry inside the player's record, so GetUnseenQuests() drops without
            // waiting for the backend.
            entry.AsDict().Set("seen", true);
        }
    }
    // Takes no reply and stores no record; the flags set above stand as they are. Logs one event
    // per newly seen quest.
    const auto onReply = [onComplete, newlySeen, secondsLeft] {
        for (const std::string& name : newlySeen) {
            AnalyticsManager::LogEvent("quest_seen",
                                       {{"quest_name", name}, {"quest_tr", std::floor(secondsLeft)}});
        }
        onComplete();
    };
    PlayerManager::inst->CallUpdateCommand("bpMarkQuestsSeen", true, {}, kErrorCode_MarkSeen,
                                           Unowned(onReply));
    // Raised here and not in onReply, because the local flags have already changed.
    EventManager::TriggerEvent(EVENT_QUESTS_SEEN_REFRESH);
}

}  // namespace vm
