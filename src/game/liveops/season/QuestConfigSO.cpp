/*
 * Registers the fields by which quests and slot tables are read from content, and takes a quest's
 * goal from its first rule. OnRead refuses a quest without one, which lets requiredProgress()
 * dereference it unchecked.
 */
#include "game/liveops/season/QuestConfigSO.h"

#include "engine/render/Sprite.h"

namespace vm {

// The base adds no fields; each kind describes its own.
VM_DESCRIBE(BaseQuestRule, Object) {}

VM_DESCRIBE(QuestConfigSO, PCGSerializedAsset) {
    VM_FIELDS(displayIcon, displayName, description, minTier, tokens, questRules);
}

int QuestConfigSO::requiredProgress() const {
    return questRules.front()->requiredProgress();
}

void QuestConfigSO::OnRead() {
    if (questRules.empty() || !questRules.front()) throw Error("a quest needs at least one rule");
}

VM_DESCRIBE(BattlePassQuestsConfigSO, PCGSerializedAsset) {
    VM_FIELDS(seasonQueueTimeHours, dailySwapTimeHours, dailyQuestSlotTables, freeSeasonQuestSlotTables,
              premiumSeasonQuestSlotTables);
    VM_ACTIONS(addDailyRowHelper, addFreeSeasonRowHelper, addPremiumSeasonRowHelper);
}

}  // namespace vm
