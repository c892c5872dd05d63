// The season's leaderboard: the top players by trophies, with the local player's own row pinned above them.
// A reply is kept for 15 minutes of the device's clock, and every enabling of the screen fetches anew.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/ui/OptionalWidgets.h"

namespace vm {

class AsyncSpriteAssigner;
class Image;
class Label;
class PlayerSocialPopoverPresenterUIController;
class RectTransform;
class ScrollView;
class View;

/// The star count of a weapon's level, 1 to 5, which also picks its rarity background.
int LeaderboardWeaponStars(int weaponLevel);
/// The guild that the player's own row names: the one the player is in now, which the board may not know yet.
std::string LeaderboardOwnGuildName();

/// The rank and the backgrounds of a row of either leaderboard; -1 is a player without a rank.
template <class Row>
void ShowLeaderboardRank(const Row& row, bool isPlayer, int rank);

/// One row of the leaderboard.
class LeaderboardCellUIController : public PCGBehaviour {
public:
    using TapAction = Callback<void(std::string name, std::string id, std::string guildId)>;

    Ref<Label> RankText, PlayerNameText, PlayerGuildNameText, PlayerLevelText;
    Ref<Image> WeaponIcon, WeaponTierIcon;
    Ref<Label> WeaponStarsText, WeaponLevelText, TrophiesText;
    Ref<GameObject> OddBackground, EvenBackground, PlayerBackground;
    Ref<GameObject> FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground;
    Ref<GameObject> FirstRankLabel, OtherRankLabel;

    /// The local player's own row; -1 for a player who is not ranked.
    void Initialize(int rank);
    void Initialize(bool isPlayer, int rank, const Dict& record, TapAction onTap);
    void HandleTap();

private:
    void Fill(bool isPlayer, int rank, const std::string& guildName, int level, int trophies,
              const std::string& weaponId, int weaponLevel);

    TapAction tapAction;
    std::string playerName, playerId, guildId;
    Ptr<AsyncSpriteAssigner> spriteAssigner;
};

/// The screen.
class LeaderboardUIController : public PCGBehaviour {
public:
    static constexpr double kRefreshSeconds = 15 * 60;

    Ref<View> ParentPopup;
    Template<LeaderboardCellUIController> CellTemplate;
    Ref<LeaderboardCellUIController> PlayersCellController;
    Ref<ScrollView> ContentScrollRect;
    Ref<RectTransform> ContentRoot;
    /// Opens the popover of a tapped player, whose guild's page hides this screen.
    Ref<PlayerSocialPopoverPresenterUIController> PlayerSocialPopoverPresenter;
    BetterEvent OnLoadingStart, OnLoadingFinished;

    void FetchLeaderboardData();
    void MarkViewAsShown();

private:
    void OnEnable() override;
    void Rebuild();
    /// Opens the popover beside the row.
    LeaderboardCellUIController::TapAction TapOn(const Ref<LeaderboardCellUIController>& row);

    std::optional<Dict> leaderboardData;
    DateTime RefreshTime;
    bool viewShown = false;
    std::optional<std::string> builtForNickname;
};

template <class Row>
void ShowLeaderboardRank(const Row& row, bool isPlayer, int rank) {
    if (rank < 0) {
        ShowText(row.RankText, "-");
    } else {
        ShowNumber(row.RankText, rank);
    }
    ShowIf(row.OddBackground, !isPlayer && rank % 2 != 0);
    ShowIf(row.EvenBackground, !isPlayer && rank % 2 == 0);
    ShowIf(row.PlayerBackground, isPlayer);
    ShowIf(row.FirstRankBackground, rank == 1);
    ShowIf(row.SecondRankBackground, rank == 2);
    ShowIf(row.ThirdRankBackground, rank == 3);
    ShowIf(row.OtherRankBackground, rank > 3 || rank < 0);
    ShowIf(row.FirstRankLabel, rank == 1);
    ShowIf(row.OtherRankLabel, rank != 1);
}

}  // namespace vm
