/*
 * Fills the guild chat's cells from a message's payload and keeps the season pass reward cell in
 * step with the player's state. The base cell stores what is common to all kinds, grows in when
 * asked to, and manages its height. The reward cell runs the base step first, stores its payload
 * fields, then builds; a later UpdateData goes through the same build with a newer server time.
 * Each build ends in one callback that tells the scene which state the reward is in, unless its
 * season is over.
 */
#include "game/social/guilds/chat/GuildMessageCells.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/RewardContracts.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatUIController.h"

namespace vm {
namespace {

constexpr double kGrowSeconds = 0.3;

// A field that is not a string reads as empty, so a malformed payload still gives a cell.
std::string TextOf(const Dict& payload, std::string_view key) {
    return payload[key].IsString() ? payload[key].AsString() : "";
}

}  // namespace

VM_DESCRIBE(GuildBaseMessageCellUIController, PCGBehaviour) {
    VM_FIELDS(messageSpacing);
    VM_ACTIONS(OnTapped, ResetHeight, CollapseHeight);
}

VM_DESCRIBE(GuildBattlePassRewardCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(NameTexts, TimeStampTexts, HeroImages, BackgroundImages, RewardDisplay, ContentRect,
              MinimumValidHeight, OnExpired, OnValid, OnMyReward, OnCollected, OnNotAllowCollect,
              OnMaxCollected, OnAllowCollect, OnProcessing, OnProcessingComplete,
              OnShouldShowBattlePassUpsell);
    VM_ACTIONS(OnCollect);
}

// Every kind.

void GuildBaseMessageCellUIController::Initialize(const std::string& id, const std::string& type, const Dict&,
                                                  std::int64_t epochSeconds, DateTime, bool animate,
                                                  float spacing, TapCallback onTapped) {
    MessageID = id;
    MessageType = type;
    TimeStampEpochTime = epochSeconds;
    // Growing changes the scale and not the height, so the height read below is unaffected by it.
    if (animate) StartRoutine(GrowIn());
    // Taken once, while the height is still the template's. A cell initialized again may have been
    // resized by SetHeight since, and reading it then would make that size the default.
    if (defaultHeight < 0) defaultHeight = RectTransform::Of(GetObject())->Height();
    messageSpacing = spacing;
    onTappedAction = std::move(onTapped);
}

// Stretches the cell from flat to full height over 0.3 seconds; after 0.15 seconds the y scale is
// 0.5.
Routine GuildBaseMessageCellUIController::GrowIn() {
    for (const double start = Time::Now(); Time::Now() - start < kGrowSeconds; co_await NextFrame())
        GetObject()->SetLocalScale({1, static_cast<float>((Time::Now() - start) / kGrowSeconds), 1});
    // The loop ends on a frame past the limit without having reached 1, so the exact scale is set
    // here.
    GetObject()->SetLocalScale({1, 1, 1});
}

void GuildBaseMessageCellUIController::OnTapped() {
    if (onTappedAction) onTappedAction(*this);
}

// Needs an earlier Initialize, as defaultHeight is -1 until then.
void GuildBaseMessageCellUIController::ResetHeight() {
    SetHeight(defaultHeight);
}

// The negative height cancels the gap that the feed adds after the cell: with a spacing of 12 the
// height is -12, and both together come to 0.
void GuildBaseMessageCellUIController::CollapseHeight() {
    SetHeight(-messageSpacing);
}

void GuildBaseMessageCellUIController::SetHeight(float height) {
    RectTransform::Of(GetObject())->SetHeight(height);
}

// A member's season pass reward.

void GuildBattlePassRewardCellUIController::Initialize(const std::string& id, const std::string& type,
                                                       const Dict& payload, std::int64_t epochSeconds,
                                                       DateTime serverNow, bool animate, float spacing,
                                                       TapCallback onTapped) {
    // Must come before Build, which uses the time stamp and the default height set there.
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverNow, animate, spacing,
                                                 std::move(onTapped));
    memberUid = TextOf(payload, "id");
    fallbackName = TextOf(payload, "name");
    seasonId = TextOf(payload, "bpID");
    Build(serverNow);
}

// The payload fields are kept from Initialize; names, the time-ago text and the reward's state are
// worked out anew.
void GuildBattlePassRewardCellUIController::UpdateData(DateTime serverNow) {
    Build(serverNow);
}

// The name and time are written for any season. The pictures, the reward, its state and the height
// follow only if the message's season is the current one; otherwise OnExpired fires and the rest
// is skipped.
void GuildBattlePassRewardCellUIController::Build(DateTime serverNow) {
    ShowPlainText(NameTexts, GuildChatUIController::GetPlayerName(memberUid, fallbackName));
    ShowTexts(TimeStampTexts,
              GameUtils::DateTimeToTimeAgoString(
                  DateTime::FromUnixSeconds(static_cast<double>(TimeStampEpochTime)), serverNow));
    const Ptr<BattlePassManager>& pass = PlayerManager::inst->GetBattlePassManager();
    if (!pass || !pass->HasCurrentSeason() || pass->GetCurrentSeasonId() != seasonId)
        return OnExpired.Invoke();
    OnValid.Invoke();
    ShowSprites(HeroImages, pass->GetCurrentSeasonHeroSprite());
    ShowSprites(BackgroundImages, pass->GetCurrentSeasonBackgroundSprite());
    if (RewardDisplay) {
        const Asset<IDisplayableRewardLoadable>& item = pass->GetCurrentGuildRewardItem();
        const int quantity = pass->GetCurrentGuildRewardQuantity();
        // An item that can already be displayed is shown at once; any other is loaded first and
        // shown when the load succeeds. A failed load leaves the display as it was.
        if (const auto shown = item.As<const IDisplayableItem>()) {
            RewardDisplay->Initialize(shown.Share(), quantity);
        } else {
            DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(item).Then(
                {this, [this, quantity](const Task<Ptr<ILoadedDisplayableReward>>& load) {
                     if (load.IsSucceeded() && RewardDisplay)
                         RewardDisplay->Initialize(load.Result(), quantity);
                 }});
        }
    }
    ShowStateOfReward();
    // Measured last, after the texts and the state callbacks, since those can change how much room
    // the content takes.
    SetHeight(GetHeight());
}

// Picks one state; the first match wins, so the order matters. Someone who has collected from this
// member and has also reached the season's maximum sees the collected state, not the maximum one.
// The pass manager is not checked here, because Build calls this only after finding one.
void GuildBattlePassRewardCellUIController::ShowStateOfReward() {
    const BattlePassManager& pass = *PlayerManager::inst->GetBattlePassManager();
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    if (memberUid == PlayerManager::inst->GetUID()) return OnMyReward.Invoke();
    if (pass.HasCollectedBPRewardFrom(memberUid)) return OnCollected.Invoke();
    // Eligibility goes by when the message was written, not by now: a player who joined after that
    // moment may not collect.
    const DateTime written = DateTime::FromUnixSeconds(static_cast<double>(TimeStampEpochTime));
    if (!guilds || !guilds->isInGuild || !guilds->DidJoinBeforeDateTime(written))
        return OnNotAllowCollect.Invoke();
    if (pass.HasCollectedMaxBPRewards()) return OnMaxCollected.Invoke();
    OnAllowCollect.Invoke();
}

// The content's height, but at least MinimumValidHeight: with the default of 60, content of 45
// gives 60 and content of 140 gives 140. The layout is rebuilt first, or the height could date
// from before the latest texts. Without a content rect the template's height stands in.
float GuildBattlePassRewardCellUIController::GetHeight() {
    if (!ContentRect) return std::max(MinimumValidHeight, defaultHeight);
    ContentRect->RebuildLayout();
    return std::max(MinimumValidHeight, ContentRect->Height());
}

// Replaces the base version without calling it, so a tap on this cell does not reach the screen's
// callback.
void GuildBattlePassRewardCellUIController::OnTapped() {
    const Ptr<BattlePassManager>& pass = PlayerManager::inst->GetBattlePassManager();
    if (pass && !pass->HasPremium()) OnShouldShowBattlePassUpsell.Invoke();
}

void GuildBattlePassRewardCellUIController::OnCollect() {
    OnProcessing.Invoke();
    const Ptr<BattlePassManager>& pass = PlayerManager::inst->GetBattlePassManager();
    if (!pass) return;
    pass->CollectBattlePassGuildReward(MessageID, memberUid,
                                       {this, [this] {
                                            // Tells the rest of the chat first, then ends the
                                            // processing look, and sets the collected look last so
                                            // that it is what remains.
                                            EventManager::TriggerEvent(GuildManager::Event_GuildChatRefresh);
                                            OnProcessingComplete.Invoke();
                                            OnCollected.Invoke();
                                        }});
}

}  // namespace vm
