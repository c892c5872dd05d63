#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

/// The number of quests that the player has not seen yet.
class QuestsBadgeUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> BadgeObjects;
    std::vector<Ref<Label>> BadgeCountTexts;

    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
