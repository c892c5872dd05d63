/*
 * Fills a scrolling list of rows from a fetched reply and fills the local player's own row apart
 * from it. The reply and the first showing can come in either order: FetchLeaderboardData stores
 * the reply, MarkViewAsShown sets viewShown, and whichever comes second makes Rebuild draw the
 * rows. Rebuild discards the old rows and makes new ones from the template. Both Initialize forms
 * of a row end in Fill, which writes the widgets. A tap goes through HandleTap to the action that
 * TapOn made for that row.
 */
#include "game/events/ui/LeaderboardUIController.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/View.h"
#include "game/events/LeaderboardManager.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"

namespace vm {

namespace {

constexpr int kHighestRarityStep = 4;
constexpr int kLevelsPerRarityStep = 10;

}  // namespace

// Integer division gives one step per ten levels, capped at step 4: level 9 gives 0 + 1 = 1 star,
// level 37 gives 3 + 1 = 4, and level 40 and up stay at 4 + 1 = 5.
int LeaderboardWeaponStars(int weaponLevel) {
    return std::min(weaponLevel / kLevelsPerRarityStep, kHighestRarityStep) + 1;
}

// The pinned row and the player's row in the list both take the name from here, so that they
// agree. It is empty without a guild manager.
std::string LeaderboardOwnGuildName() {
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    return guilds ? guilds->GetMyGuildName() : "";
}

VM_DESCRIBE(LeaderboardCellUIController, PCGBehaviour) {
    VM_FIELDS(RankText, PlayerNameText, PlayerGuildNameText, PlayerLevelText, WeaponIcon, WeaponTierIcon,
              WeaponStarsText, WeaponLevelText, TrophiesText, OddBackground, EvenBackground, PlayerBackground,
              FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground,
              FirstRankLabel, OtherRankLabel);
    VM_ACTIONS(HandleTap);
}

// Filled from local data instead of the reply, so it works for a player who is not among the
// leaders. No tap action is set, which leaves HandleTap without effect. Without a weapon config
// the level falls back to 1, hence one star.
void LeaderboardCellUIController::Initialize(int rank) {
    const PlayerManager& player = *PlayerManager::inst;
    const std::string weaponId = player.GetCurrentEquippedWeapon();
    const Asset<WeaponSO> weapon = player.GetWeaponConfigById(weaponId);
    playerName = player.GetNickname();
    playerId = player.GetUID();
    Fill(true, rank, LeaderboardOwnGuildName(), player.GetPlayerLevel(), player.GetTrophies(), weaponId,
         weapon ? weapon->displayLevel() : 1);
}

void LeaderboardCellUIController::Initialize(bool isPlayer, int rank, const Dict& record, TapAction onTap) {
    tapAction = std::move(onTap);
    // For the local player the name and guild come from the client, while level, score and weapon
    // stay as the record has them.
    playerName = isPlayer ? PlayerManager::inst->GetNickname() : record.GetString("name");
    playerId = record.GetString("id");
    guildId = record.GetString("guildId");
    Fill(isPlayer, rank, isPlayer ? LeaderboardOwnGuildName() : record.GetString("guildName"),
         record.GetInt("level"), record.GetInt("score"), record.GetString("weapon"),
         record.GetInt("weaponLevel"));
}

void LeaderboardCellUIController::Fill(bool isPlayer, int rank, const std::string& guildName, int level,
                                       int trophies, const std::string& weaponId, int weaponLevel) {
    const int stars = LeaderboardWeaponStars(weaponLevel);
    if (const Asset<WeaponSO> weapon = PlayerManager::inst->GetWeaponConfigById(weaponId);
        weapon && WeaponIcon) {
        // Made on first need and kept for later fills of the same row.
        if (!spriteAssigner) spriteAssigner = New<AsyncSpriteAssigner>();
        spriteAssigner->AssignAsync(WeaponIcon, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
    }
    if (const Asset<UIConfigSO> uiConfig = PlayerManager::inst->GetUIConfig()) {
        const auto& tiles = uiConfig->GearMiniIconBackgroundSprites;
        // The star count is the key of the table; a count without a tile leaves the background as
        // it is.
        if (const auto tile = tiles.find(static_cast<RarityBackground>(stars)); tile != tiles.end())
            ShowSprite(WeaponTierIcon, tile->second);
    }
    ShowPlainText(PlayerNameText, playerName);
    ShowPlainText(PlayerGuildNameText, guildName);
    ShowNumber(PlayerLevelText, level);
    ShowNumber(WeaponLevelText, weaponLevel);
    ShowNumber(TrophiesText, trophies);
    ShowNumber(WeaponStarsText, stars);

    ShowLeaderboardRank(*this, isPlayer, rank);
}

void LeaderboardCellUIController::HandleTap() {
    if (tapAction) tapAction(playerName, playerId, guildId);
}

VM_DESCRIBE(LeaderboardUIController, PCGBehaviour) {
    VM_FIELDS(ParentPopup, CellTemplate, PlayersCellController, ContentScrollRect, ContentRoot,
              PlayerSocialPopoverPresenter, OnLoadingStart, OnLoadingFinished);
    VM_ACTIONS(FetchLeaderboardData, MarkViewAsShown);
}

void LeaderboardUIController::OnEnable() {
    // A minute in the past puts RefreshTime behind the present, so the fetch below passes its time
    // check whatever an earlier fetch had set.
    RefreshTime = Time::UtcNow().AddSeconds(-60);
    FetchLeaderboardData();
}

void LeaderboardUIController::FetchLeaderboardData() {
    const DateTime now = Time::UtcNow();
    if (now < RefreshTime || !PlayerManager::IsInitialized()) return;
    // Moved ahead before the reply arrives, so that another call in the meantime returns above and
    // sends no second request.
    RefreshTime = now.AddSeconds(kRefreshSeconds);
    OnLoadingStart.Invoke();
    PlayerManager::inst->GetLeaderboardManager()->RetrieveSeasonLeaderboardData(
        {this, [this](Dict reply) {
             leaderboardData = std::move(reply);
             if (viewShown) Rebuild();
             OnLoadingFinished.Invoke();
         }});
}

void LeaderboardUIController::MarkViewAsShown() {
    const std::string nickname = PlayerManager::inst->GetNickname();
    // builtForNickname starts empty, so the first showing builds. Later ones build again only
    // after a change of nickname, which the player's rows carry; new replies rebuild by themselves
    // once viewShown is set.
    if (builtForNickname != nickname) {
        builtForNickname = nickname;
        viewShown = true;
        Rebuild();
    }
    AnalyticsManager::SetCurrentScreen("Main Scene", "Leaderboard");
}

LeaderboardCellUIController::TapAction LeaderboardUIController::TapOn(
    const Ref<LeaderboardCellUIController>& row) {
    // An empty action is allowed, as HandleTap tests it before calling.
    if (!PlayerSocialPopoverPresenter) return {};
    return PlayerSocialPopoverPresenter->LimitedActionAt(RectTransform::Of(row->GetObject()),
                                                         {this, [this] {
                                                              if (ParentPopup) ParentPopup->Hide();
                                                          }});
}

void LeaderboardUIController::Rebuild() {
    // Closed before the rows go, since the popover is placed beside one of them.
    if (PlayerSocialPopoverPresenter) PlayerSocialPopoverPresenter->ForceHidePopup();
    if (ContentRoot) ContentRoot->GetObject()->DestroyChildren();
    if (!leaderboardData) return;
    int localRank = -1;
    // The reply counts ranks from 0: rank 0 becomes 1 and matches the first record below. Without
    // a rank localRank stays -1, which equals no record's number.
    if (int rank = 0; leaderboardData->TryGetInt("rank", rank)) localRank = rank + 1;
    if (PlayersCellController) PlayersCellController->Initialize(localRank);
    if (!CellTemplate || !ContentRoot) return;
    int number = 0;
    for (const Value& record : leaderboardData->GetList("leaders")) {
        // Counted before the type check, so an entry that is skipped still uses up its rank and
        // those after it keep theirs.
        ++number;
        if (!record.IsDict()) continue;
        const Ref<LeaderboardCellUIController> row = Instantiate(CellTemplate, ContentRoot->GetObject());
        row->Initialize(localRank == number, number, record.AsDict(), TapOn(row));
    }
    ContentRoot->RebuildLayout();
}

}  // namespace vm
