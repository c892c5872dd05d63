// The player's quests record lives in the player document under "quests"; the backend writes it, and the
// client only marks entries seen in place. Every read creates the record first when it is missing, with
// arrival times in 1970 so that the quests screen asks for real quests at once.
#pragma once

#include "core/Callback.h"
#include "core/Value.h"

namespace vm {

class BattlePassQuestsConfigSO;
class QuestConfigSO;
class VaultmarchConfigRootSO;

/// Reads the quests record, and sends the quest commands. PlayerManager makes one on every fetch.
class QuestManager : public Object {
public:
    static constexpr const char* EVENT_QUESTS_UPDATED = "EVENT_QUESTS_UPDATED";
    /// Raised after a refresh and when quests are marked seen, for the badges.
    static constexpr const char* EVENT_QUESTS_SEEN_REFRESH = "QuestsSeenRefresh";
    /// Players below this tier have no quests yet.
    static constexpr int kFirstQuestTier = 2;
    static constexpr const char* kErrorCode_Refresh = "Quest00";
    static constexpr const char* kErrorCode_Swap = "Quest02";
    static constexpr const char* kErrorCode_MarkSeen = "Quest03";

    explicit QuestManager(const VaultmarchConfigRootSO& gameConfig);

    /// The record of a player who has had no quests yet: new ones are due at once.
    static Dict NewRecord();

    Dict GetQuestData() const;
    /// Replaces the record and raises EVENT_QUESTS_UPDATED.
    void UpdateQuestData(const Dict& record) const;
    /// None when the list is missing or not a list.
    std::optional<List> GetDailyQuestsData() const;
    std::optional<List> GetSeasonQuestsData() const;
    // Epoch seconds.
    double GetNextSwapTime() const;
    double GetNextDailyQuestTime() const;
    double GetNextSeasonQuestTime() const;

    int GetCountDailyQuestSlots() const;
    int GetCountNewFreeSeasonQuestSlots() const;
    int GetCountNewPremiumSeasonQuestSlots() const;
    Asset<BattlePassQuestsConfigSO> GetQuestsConfig() const;
    /// Logs an error and gives none for a name that no quest has.
    Asset<QuestConfigSO> GetQuestByName(std::string_view name) const;
    /// Daily and season entries not yet seen.
    int GetUnseenQuests() const;
    void NotifyShopPurchase() const {}
    void NotifyShopFreeCollect() const {}

    // Blocking commands. Nothing changes locally before the reply of a refresh or a swap.
    void RetrieveQuestData(Action onComplete) const;
    /// By index in "dailyQuests".
    void SwapQuest(int questNdx, Action onComplete) const;
    void MarkQuestsSeen(Action onComplete) const;

private:
    Asset<VaultmarchConfigRootSO> gameConfig;
};

}  // namespace vm
