// Quests are goals that pay season pass tokens. The backend picks them from the slot tables, counts their
// progress in matches and pays them; the client only shows them.
#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Sprite;

/// One kind of achievement and the amount needed. The kinds are in QuestRules.h.
class BaseQuestRule : public Object {
public:
    /// The lower-case id that names the kind in exported content.
    virtual std::string_view Type() const = 0;
    virtual int requiredProgress() const { return 0; }
};

/// One quest. Its Name() is the quest's name in the player's quests record.
class QuestConfigSO : public PCGSerializedAsset {
public:
    Asset<Sprite> displayIcon;
    Term displayName;
    Term description;
    /// The backend's concern.
    int minTier = 2;
    /// Season pass tokens paid on completion.
    int tokens = 0;
    /// The first sets the goal; the others are further conditions.
    std::vector<Ptr<BaseQuestRule>> questRules;

    std::string displayTitle() const { return displayName.Translate(); }
    std::string displayDescription() const { return description.Translate(); }
    int requiredProgress() const;

protected:
    void OnRead() override;
};

/// The quests that may fill each slot. The client reads only how many slots there are.
class BattlePassQuestsConfigSO : public PCGSerializedAsset {
public:
    using SlotTable = std::vector<Asset<QuestConfigSO>>;

    /// How long a batch of season quests lasts.
    int seasonQueueTimeHours = 72;
    /// How long after a swap the next one may be made.
    int dailySwapTimeHours = 12;
    std::vector<SlotTable> dailyQuestSlotTables;
    std::vector<SlotTable> freeSeasonQuestSlotTables;
    std::vector<SlotTable> premiumSeasonQuestSlotTables;

    void addDailyRowHelper() { dailyQuestSlotTables.emplace_back(); }
    void addFreeSeasonRowHelper() { freeSeasonQuestSlotTables.emplace_back(); }
    void addPremiumSeasonRowHelper() { premiumSeasonQuestSlotTables.emplace_back(); }
};

}  // namespace vm
