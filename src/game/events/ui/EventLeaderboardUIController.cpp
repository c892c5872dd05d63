/*
 * Requests an event's board, for the whole event or one stage, and turns the reply into rows, with
 * a separate cell for the player. Both Initialize overloads lead to Request, which sets the titles
 * and asks again only when the board differs from the last one or that one is due for a refresh.
 * The reply is kept in leaderboardData, from which RebuildRows fills the cells; a cell passes a
 * tap on to the action it was given. PlayerManager::inst must exist before a board is requested or
 * a cell filled.
 */
#include "game/events/ui/EventLeaderboardUIController.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/View.h"
#include "game/events/LeaderboardManager.h"
#include "game/events/ui/LeaderboardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/social/ui/PlayerSocialPopoverPresenterUIController.h"

namespace vm {

VM_DESCRIBE(EventLeaderboardCellUIController, PCGBehaviour) {
    VM_FIELDS(RankText, PlayerNameText, PlayerGuildNameText, PlayerLevelText, WeaponStarsText,
              WeaponLevelText, StageText, TimeText, WeaponIcon, WeaponTierIcon, OddBackground, EvenBackground,
              PlayerBackground, FirstRankBackground, SecondRankBackground, ThirdRankBackground,
              OtherRankBackground, FirstRankLabel, OtherRankLabel);
    VM_ACTIONS(HandleTap);
}

// The player's own name and guild name come from the local side instead of the entry, while the
// ids used for a tap come from the entry in both cases.
void EventLeaderboardCellUIController::Initialize(bool isPlayer, int rank, const Dict& data, TapAction tap) {
    onTap = std::move(tap);
    playerName = isPlayer ? PlayerManager::inst->GetNickname() : data.GetString("name");
    playerId = data.GetString("id");
    guildId = data.GetString("guildId");
    const int weaponLevel = data.GetInt("weaponLevel");
    // The default of -1 marks an entry without a score, which shows its time instead. A score of 0
    // still counts as a score and shows as 0.
    const int counterScore = data.GetInt("counterScore", -1);

    if (const Asset<WeaponSO> weapon = PlayerManager::inst->GetWeaponConfigById(data.GetString("weapon"));
        weapon && WeaponIcon) {
        // Made on first use and kept, so a cell that is filled again goes on with the same
        // assigner.
        if (!spriteAssigner) spriteAssigner = New<AsyncSpriteAssigner>();
        spriteAssigner->AssignAsync(WeaponIcon, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
    }
    ShowPlainText(PlayerNameText, playerName);
    ShowPlainText(PlayerGuildNameText, isPlayer ? LeaderboardOwnGuildName() : data.GetString("guildName"));
    ShowNumber(PlayerLevelText, data.GetInt("level"));
    ShowNumber(WeaponLevelText, weaponLevel);
    ShowNumber(WeaponStarsText, LeaderboardWeaponStars(weaponLevel));
    ShowNumber(StageText, data.GetInt("stage"));
    ShowText(TimeText, counterScore >= 0 ? std::to_string(counterScore)
                                         : GameUtils::MillisToTimeString(data.GetInt("timeMS")));
    ShowLeaderboardRank(*this, isPlayer, rank);
}

// The player's separate cell gets an empty action, as do rows when there is no popover, and a tap
// then does nothing.
void EventLeaderboardCellUIController::HandleTap() {
    if (onTap) onTap(playerName, playerId, guildId);
}

VM_DESCRIBE(EventLeaderboardUIController, PCGBehaviour) {
    VM_FIELDS(ParentPopup, CellTemplate, PlayersCellController, ContentScrollRect, ContentRoot,
              PlayerSocialPopoverPresenter, EventNameText, EventStageNameText, TimeOrScoreText,
              EventWideLeaderboardTitleLocKey, OnLoadingStart, OnLoadingFinished, OnShouldShowPlayersData,
              OnShouldHidePlayersData, OnShowGlobalOnlyLeaderboard, OnShowGlobalAndStageLeaderoard);
}

void EventLeaderboardUIController::OnEnable() {
    // A time in the past makes the first request after enabling go out, even for the board that
    // was shown last.
    RefreshTime = Time::UtcNow().AddSeconds(-60);
}

void EventLeaderboardUIController::Initialize(Ptr<EventsManager::EventData> eventData) {
    Request(std::move(eventData), -1);
}

void EventLeaderboardUIController::Initialize(Ptr<EventsManager::EventData> eventData, int eventStage) {
    Request(std::move(eventData), eventStage);
}

void EventLeaderboardUIController::Request(Ptr<EventsManager::EventData> eventData, int stage) {
    AnalyticsManager::SetCurrentScreen("Event Scene", "Leaderboard");
    ShowText(EventNameText, eventData->Title());
    if (TimeOrScoreText) {
        // The label's own term is saved once, before anything replaces it. Otherwise an event
        // whose score label is empty or "-" would keep the label of the event shown before it.
        if (!defaultTimeOrScoreTextTerm) defaultTimeOrScoreTextTerm = TimeOrScoreText->GetTerm();
        const LoadedEvent* loaded = eventData->LoadedEvent().Get();
        const std::string label = loaded ? loaded->Config->leaderboardScoreLabel : "";
        TimeOrScoreText->SetTerm(label.empty() || label == "-" ? *defaultTimeOrScoreTextTerm : Term{label});
    }
    const DateTime now = Time::UtcNow();
    const auto expires = static_cast<int>(eventData->ExpiresAtSeconds());
    // All of event, stage and expiry must match for the shown board to be kept. Going from stage 2
    // to stage 3, or a new expiry under the same id, asks at once.
    if (now < RefreshTime && eventData->EventId() == lastEventId && stage == lastEventStageNdx &&
        expires == lastEventExpires)
        return;
    // Noted when asking and not when the reply comes, so a repeated call for the same board during
    // the wait sends no second request while RefreshTime lies ahead.
    lastEventStageNdx = stage;
    lastEventId = eventData->EventId();
    lastEventExpires = expires;
    if (PlayerSocialPopoverPresenter) PlayerSocialPopoverPresenter->ForceHidePopup();
    if (ContentRoot) ContentRoot->GetObject()->DestroyChildren();
    RefreshTime = now.AddSeconds(kRefreshSeconds);
    OnLoadingStart.Invoke();
    const LeaderboardManager& leaderboards = *PlayerManager::inst->GetLeaderboardManager();
    // The reply is stored first because RebuildRows reads it from the member. The stage is
    // captured by value, so the title names the stage this request was made for.
    const auto onReply = [this, eventData, stage](const Dict& reply) {
        leaderboardData = reply;
        RebuildRows();
        (eventData->HasPerStageLeaderboards() ? OnShowGlobalAndStageLeaderoard : OnShowGlobalOnlyLeaderboard)
            .Invoke();
        OnLoadingFinished.Invoke();
        ShowText(EventStageNameText, stage < 0 ? EventWideLeaderboardTitleLocKey.Translate()
                                               : eventData->GetTitleForStageNdx(stage));
    };
    if (stage < 0) {
        leaderboards.RetrieveEventLeaderboardData(*eventData, {this, onReply});
    } else {
        leaderboards.RetrieveEventStageLeaderboardData(*eventData, stage, {this, onReply});
    }
}

EventLeaderboardCellUIController::TapAction EventLeaderboardUIController::TapOn(
    const Ref<EventLeaderboardCellUIController>& row) {
    // The row must exist before its action is made, because the action takes the row's rectangle.
    if (!PlayerSocialPopoverPresenter) return {};
    return PlayerSocialPopoverPresenter->LimitedActionAt(RectTransform::Of(row->GetObject()),
                                                         {this, [this] {
                                                              if (ParentPopup) ParentPopup->Hide();
                                                          }});
}

// Needs leaderboardData to be set. It clears the list although Request did so too, since another
// reply may have filled it in between.
void EventLeaderboardUIController::RebuildRows() {
    if (PlayerSocialPopoverPresenter) PlayerSocialPopoverPresenter->ForceHidePopup();
    if (ContentRoot) ContentRoot->GetObject()->DestroyChildren();
    const Dict& reply = *leaderboardData;
    // The reply counts ranks from 0 and the rows count from 1, so a rank of 0 becomes 1 and
    // matches the first row. Without a rank it stays -1, which no row number equals, and no row is
    // drawn as the player's.
    int rank = -1;
    if (int zeroBased = 0; reply.TryGetInt("rank", zeroBased)) rank = zeroBased + 1;
    const Value& player = reply["player"];
    // A player entry whose stage is not above 0 hides the separate cell, even if the reply holds a
    // rank.
    if (player.IsDict() && player.AsDict().GetInt("stage") > 0) {
        OnShouldShowPlayersData.Invoke();
        if (PlayersCellController) PlayersCellController->Initialize(true, rank, player.AsDict(), {});
    } else {
        OnShouldHidePlayersData.Invoke();
    }
    if (!CellTemplate || !ContentRoot) return;
    int number = 0;
    for (const Value& leader : reply.GetList("leaders")) {
        // Counted before the skip, so an unusable entry leaves a gap instead of moving the others
        // up: if the second is skipped, the rows show 1 and 3.
        ++number;
        if (!leader.IsDict()) continue;
        const Ref<EventLeaderboardCellUIController> row = Instantiate(CellTemplate, ContentRoot->GetObject());
        row->Initialize(number == rank, number, leader.AsDict(), TapOn(row));
    }
    // A term in the reply replaces the one that Request took from the event's config or the saved
    // default; without one, that choice stands.
    if (const std::string term = reply.GetString("timeOrScoreTextTerm"); !term.empty() && TimeOrScoreText)
        TimeOrScoreText->SetTerm(Term{term});
    ContentRoot->RebuildLayout();
}

}  // namespace vm
