/*
 * Names the fields of the season pass's content types for their descriptions, reward rows and
 * legacy seasons as records, the season and the season list as assets. The names are the members'
 * own, so renaming one in the header means renaming it here too.
 */
#include "game/liveops/season/BattlePassConfigSO.h"

#include "engine/render/Sprite.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/ui/Popups.h"

namespace vm {

VM_DESCRIBE_RECORD(BattlePassRewardRow) {
    VM_FIELDS(tokens, freeRewardItem, freeRewardQuantity, premiumRewardItem, premiumRewardQuantity,
              CalloutIcon);
}

VM_DESCRIBE_RECORD(BattlePassConfigSO::LegacySeason) {
    VM_FIELDS(season, mailMessage);
}

VM_DESCRIBE(BattlePassConfigSO, PCGSerializedAsset) {
    VM_FIELDS(title, subtitle, startNotif, heroSpriteRef, backgroundSpriteRef, endEpochTime, popupRef,
              maxGuildRewards, guildRewardItem, guildRewardQuantity, levelCost, premiumCost, legacySeasons,
              endRewardItem, endRewardTokens, rewardRows);
}

VM_DESCRIBE(BattlePassGlobalConfigSO, PCGSerializedAsset) {
    VM_FIELDS(seasonList);
}

}  // namespace vm
