/*
 * Keeps badge objects and count texts in step with the number of unseen quests: Refresh runs when
 * the object is enabled and again on the seen-refresh event, until it is disabled.
 */
#include "game/liveops/season/ui/QuestsBadgeUIController.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/liveops/season/QuestManager.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(QuestsBadgeUIController, PCGBehaviour) {
    VM_FIELDS(BadgeObjects, BadgeCountTexts);
    VM_ACTIONS(Refresh);
}

void QuestsBadgeUIController::OnEnable() {
    EventManager::StartListening(QuestManager::EVENT_QUESTS_SEEN_REFRESH,
                                 {this, &QuestsBadgeUIController::Refresh});
    Refresh();
}

void QuestsBadgeUIController::OnDisable() {
    EventManager::StopListening(QuestManager::EVENT_QUESTS_SEEN_REFRESH,
                                {this, &QuestsBadgeUIController::Refresh});
}

void QuestsBadgeUIController::Refresh() {
    // Without a player or a quest manager the count is 0, which hides the badges.
    const Ptr<QuestManager>& quests = PlayerManager::inst ? PlayerManager::inst->GetQuestManager() : nullptr;
    const int unseen = quests ? quests->GetUnseenQuests() : 0;
    for (const Ref<GameObject>& badge : BadgeObjects) ShowIf(badge, unseen > 0);
    // At 0 the texts keep their last number.
    if (unseen > 0) ShowNumber(BadgeCountTexts, unseen);
}

}  // namespace vm
