// The seasons of the season pass, as content gives them. A season's asset name is its id everywhere: the
// player document's "battlepass", "cSeason" and "pSeason", and every command's "pass".
#pragma once

#include "game/economy/CurrencySO.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/liveops/season/LocalNotificationTexts.h"

namespace vm {

class IDisplayableRewardLoadable;
class PopupReferenceAsset;
class Sprite;

/// One level of a season: row i is level i + 1.
struct BattlePassRewardRow {
    /// Needed to go on from this level to the next.
    int tokens = 100;
    Asset<IDisplayableRewardLoadable> freeRewardItem;
    int freeRewardQuantity = 1;
    Asset<IDisplayableRewardLoadable> premiumRewardItem;
    int premiumRewardQuantity = 1;
    Asset<Sprite> CalloutIcon;
};

/// One season of the pass: its art, prices, levels and what it pays past the last one.
class BattlePassConfigSO : public PCGSerializedAsset {
public:
    /// A season that went before, and the mail that its leftovers came with.
    struct LegacySeason {
        Asset<BattlePassConfigSO> season;
        std::string mailMessage;
    };

    Term title;
    Term subtitle;
    LocalNotificationTexts startNotif;
    AssetReference<const Sprite> heroSpriteRef;
    AssetReference<const Sprite> backgroundSpriteRef;
    /// Epoch seconds; the player document's "cSeasonEndTime" goes first.
    int endEpochTime = 1640908800;
    Asset<PopupReferenceAsset> popupRef;
    int maxGuildRewards = 10;
    Asset<IDisplayableRewardLoadable> guildRewardItem;
    int guildRewardQuantity = 0;
    ShopCost levelCost;
    ShopCost premiumCost;
    std::vector<LegacySeason> legacySeasons;
    /// Granted one at a time past the last level.
    Asset<IDisplayableRewardLoadable> endRewardItem;
    int endRewardTokens = 500;
    std::vector<BattlePassRewardRow> rewardRows;

    std::string displayTitle() const { return title.Translate(); }
    std::string displaySubtitle() const { return subtitle.Translate(); }
};

/// All seasons, in the order they run.
class BattlePassGlobalConfigSO : public PCGSerializedAsset {
public:
    std::vector<Asset<BattlePassConfigSO>> seasonList;
};

}  // namespace vm
