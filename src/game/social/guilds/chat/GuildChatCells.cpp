/*
 * Fills the rows of the guild chat: player lines, emotes, membership notices, join requests,
 * season pass rewards and requests for weapon cards. Initialize runs the shared base step, takes
 * what the row needs from the message payload and builds the view; UpdateData builds it again from
 * the kept fields with a newer server time. What a row shows is largely switched by invoking
 * events, and rows with text or a reward then fit their height. Weapon requests hold the most
 * state: taps gather in batches, a routine sends them, and the count on screen adds cards not yet
 * confirmed to those the guild data already holds.
 */
#include "game/social/guilds/chat/GuildChatCells.h"

#include "core/Text.h"
#include "engine/animation/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/RewardContracts.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/match/GameSettings.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatUIController.h"

namespace vm {
namespace {

// A value of another kind reads as empty text, so a payload with an unexpected type still gives
// the row something to show.
std::string StringAt(const Dict& payload, std::string_view key) {
    return payload[key].IsString() ? payload[key].AsString() : "";
}

// Like StringAt, but with 0 for a value that is not a number. A level or trophy count of 0 on
// screen can therefore also mean that the payload carried none.
int IntAt(const Dict& payload, std::string_view key) {
    return payload[key].IsNumber() ? payload[key].AsInt() : 0;
}

// For text that players write, such as names and chat lines. SetTexts is for text the game
// composes itself, such as ranks, times and numbers. Empty slots in the list are skipped by both.
void SetPlain(const std::vector<Ref<Label>>& labels, const std::string& text) {
    for (const Ref<Label>& label : labels)
        if (label) label->SetPlainText(text);
}

void SetSizes(const std::vector<Ref<Label>>& labels, int size) {
    for (const Ref<Label>& label : labels)
        if (label) label->SetFontSize(static_cast<float>(size));
}

void SetTexts(const std::vector<Ref<Label>>& labels, const std::string& text) {
    for (const Ref<Label>& label : labels)
        if (label) label->SetText(text);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

std::string Number(int number) {
    return Text::FormatNumber(number, "n0");
}

/// The height of the text in the first label that is shown: a line's size and spacing for each line.
float TextHeight(const std::vector<Ref<Label>>& labels, float perLineSpacing) {
    // Only the first label active in the hierarchy is measured, so the text, the font size and the
    // events that show or hide parts must all be done before this runs. With font size 30, spacing
    // 4 and three lines the result is (30 + 4) * 3 = 102.
    for (const Ref<Label>& label : labels) {
        if (!label || !label->GetObject()->IsActiveInHierarchy()) continue;
        return (label->GetFontSize() + perLineSpacing) * static_cast<float>(label->LineCount());
    }
    // With no label shown, which includes a cell that is itself inactive, the height falls back to
    // one line's spacing without a font size: 4 in the example above.
    return perLineSpacing;
}

void SizeRects(const std::vector<Ref<RectTransform>>& rects, float height) {
    for (const Ref<RectTransform>& rect : rects)
        if (rect) rect->SetHeight(height);
}

// Null while there is no player manager, so callers test the result before they use it.
Ptr<GuildManager> Guilds() {
    return PlayerManager::inst ? PlayerManager::inst->GetGuildManager() : nullptr;
}

/// Raised by a weapon-request cell when its player gives a card, with the cell: the others share the pool.
constexpr const char* kDonatedElsewhere = "DonatedElsewhere";

bool IsMe(const std::string& uid) {
    return uid == PlayerManager::inst->GetUID();
}

}  // namespace

VM_DESCRIBE(GuildBaseMessageCellUIController, PCGBehaviour) {
    VM_ACTIONS(OnTapped, ResetHeight, CollapseHeight);
}

VM_DESCRIBE(GuildChatCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(NameText, GuildRankText, MessageText, TimeStampText, MessageRectTransform, OnYour, OnOther,
              OnLeader, OnCoLeader, OnOfficer, OnMember, OnExMember, DefaultHeaderHeight, LargeHeaderHeight,
              MessagePerLineSpacingHeight, FooterHeight, DefaultPlayerNameTextSize, LargePlayerNameTextSize,
              DefaultRankTextSize, LargeRankTextSize, DefaultMessageTextSize, LargeMessageTextSize);
}

VM_DESCRIBE(GuildEmoteCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(NameText, TimeStampText, EmoteImage, OnYour, OnOther, DefaultPlayerNameTextSize,
              LargePlayerNameTextSize);
}

VM_DESCRIBE(GuildNotificationCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(MessageText, TimeStampText, MessageRectTransform, OnJoined, OnLeft, OnKicked, OnPromoted,
              OnDemoted, OnJoinRequestResponseAccept, OnJoinRequestResponseReject, OnInviteResponse,
              DefaultHeaderHeight, LargeHeaderHeight, MessagePerLineSpacingHeight, FooterHeight,
              DefaultMessageTextSize, LargeMessageTextSize);
}

VM_DESCRIBE(GuildJoinRequestCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(RequesterNameText, GuildNameText, TimeStampText, LevelText, TrophiesText, OnFullGuild,
              OnAllowResponse, OnNotAllowedReponse, OnProcessing, OnAcceptSuccess, OnAcceptFailure,
              OnRejectSuccess, OnRejectFailure);
    VM_ACTIONS(OnAccept, OnReject);
}

VM_DESCRIBE(GuildBattlePassRewardCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(PlayerNameText, TimeStampText, HeroImages, BackgroundImages, RewardDisplay, ContentRect,
              MinimumValidHeight, OnExpired, OnValid, OnMyReward, OnAllowCollect, OnNotAllowCollect,
              OnMaxCollected, OnCollected, OnProcessing, OnProcessingComplete, OnShouldShowBattlePassUpsell);
    VM_ACTIONS(OnCollect);
}

VM_DESCRIBE(GuildWeaponRequestCellUIController, GuildBaseMessageCellUIController) {
    VM_FIELDS(PlayerNameText, TimeStampText, WeaponIconImage, GuildDonationRewardParentTransform,
              CurrentCardsText, CardsToNextText, CardsReceivedText, TotalRequestedCardsText,
              CardsReceivedProgressBar, OnDataInitialized, OnDataNotInitialized, OnCanDonate, OnCanNotDonate,
              OnMaxedCard, OnNotMaxedCard);
    VM_ACTIONS(OnDonate, ShowDonationReward);
}

// The base.

void GuildBaseMessageCellUIController::Initialize(const std::string& id, const std::string& type, const Dict&,
                                                  std::int64_t epochSeconds, DateTime, bool animate,
                                                  float spacing, TapCallback onTapped) {
    // The derived cells run this step first, because their builds read MessageID, MessageType and
    // TimeStampEpochTime.
    MessageID = id;
    MessageType = type;
    TimeStampEpochTime = epochSeconds;
    if (animate) {
        // Only the vertical scale starts at zero, so a new row unfolds from a flat line to full
        // height in 0.3 seconds while its width stays the same.
        GetObject()->SetLocalScale({1, 0, 1});
        Tween::Scale(GetObject(), {1, 1, 1}, 0.3f);
    }
    // A negative value means not measured yet. The height is taken once, before any fitting, and
    // kept when the cell is reused; measuring again would take the fitted height of the last
    // message for the default.
    if (defaultHeight < 0) defaultHeight = GetRectTransform().Height();
    messageSpacing = spacing;
    onTappedAction = std::move(onTapped);
}

RectTransform& GuildBaseMessageCellUIController::GetRectTransform() const {
    return *RectTransform::Of(GetObject());
}

// The cell passes itself along, so one callback can serve many rows and still know which was
// tapped.
void GuildBaseMessageCellUIController::OnTapped() {
    if (onTappedAction) onTappedAction(Ref<GuildBaseMessageCellUIController>(this));
}

void GuildBaseMessageCellUIController::ResetHeight() {
    SetOwnHeight(defaultHeight);
}

// The negative height cancels the gap that a list with this spacing adds for the row. With a
// spacing of 12 the row counts as -12 + 12 = 0 and leaves no hole.
void GuildBaseMessageCellUIController::CollapseHeight() {
    SetOwnHeight(-messageSpacing);
}

void GuildBaseMessageCellUIController::SetOwnHeight(float height) {
    GetRectTransform().SetHeight(height);
}

// The age is counted against the server time handed in, so the device's clock plays no part in it
// here.
std::string GuildBaseMessageCellUIController::TimeAgo(std::int64_t epochSeconds, DateTime serverTime) {
    return GameUtils::DateTimeToTimeAgoString(DateTime::FromUnixSeconds(static_cast<double>(epochSeconds)),
                                              serverTime);
}

// Read anew at each build and each height calculation, so a change of the setting reaches a row at
// its next update. Font sizes and header height must both follow it, or the text would not match
// the room reserved for it.
bool GuildBaseMessageCellUIController::IsLargeText() {
    return GameSettings::CHAT_TEXT_SIZE_ENABLED.IsOn();
}

// A line.

void GuildChatCellUIController::Initialize(const std::string& id, const std::string& type,
                                           const Dict& payload, std::int64_t epochSeconds,
                                           DateTime serverTime, bool animate, float spacing,
                                           TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverTime, animate,
                                                 spacing, std::move(onTapped));
    // The name is kept only as a fallback. The name and rank on display are looked up by uid at
    // each build, so they can differ from those at the time of writing.
    uid = StringAt(payload, "i");
    fallbackName = StringAt(payload, "n");
    message = StringAt(payload, "m");
    timeStampDateTime = DateTime::FromUnixSeconds(static_cast<double>(epochSeconds));
    setupWithData(GuildChatUIController::GetPlayerName(uid, fallbackName),
                  GuildChatUIController::GetGuildRank(uid), TimeAgo(epochSeconds, serverTime));
}

// Uses the stored epoch time with the new server time, so the age moves on while the message
// itself stays as it was.
void GuildChatCellUIController::UpdateData(DateTime serverTime) {
    setupWithData(GuildChatUIController::GetPlayerName(uid, fallbackName),
                  GuildChatUIController::GetGuildRank(uid), TimeAgo(TimeStampEpochTime, serverTime));
}

void GuildChatCellUIController::setupWithData(const std::string& name, const std::string& rank,
                                              const std::string& timeAgo) {
    const Ptr<GuildManager> guilds = Guilds();
    // The filter works on a copy and message keeps the raw text. Turning the filter off therefore
    // brings the original words back at the next update; without a guild manager or a filter the
    // raw text is shown.
    filteredMessage = message;
    if (GameSettings::CHAT_PROFANITY_FILTER_ENABLED.IsOn() && guilds && guilds->ProfanityFilter)
        filteredMessage = guilds->ProfanityFilter->Filter(message);
    const bool large = IsLargeText();
    SetPlain(NameText, name);
    SetSizes(NameText, large ? LargePlayerNameTextSize : DefaultPlayerNameTextSize);
    SetTexts(GuildRankText, GuildChatUIController::LocalizeGuildRank(rank));
    SetSizes(GuildRankText, large ? LargeRankTextSize : DefaultRankTextSize);
    SetPlain(MessageText, filteredMessage);
    SetSizes(MessageText, large ? LargeMessageTextSize : DefaultMessageTextSize);
    SetTexts(TimeStampText, timeAgo);
    (IsMe(uid) ? OnYour : OnOther).Invoke();
    // Exactly one rank event is invoked per build. The comparison uses the raw rank, not the
    // localized text put in the label above.
    if (rank == GuildRanks::kLeader) {
        OnLeader.Invoke();
    } else if (rank == GuildRanks::kCoLeader) {
        OnCoLeader.Invoke();
    } else if (rank == GuildRanks::kOfficer) {
        OnOfficer.Invoke();
    } else if (rank == GuildRanks::kMember) {
        OnMember.Invoke();
    } else {
        // Reached for any rank not matched above, an empty one included, so it is also the
        // fallback for a writer whose rank cannot be found.
        OnExMember.Invoke();
    }
    // Has to come last: the height depends on the line count, the font size and on which label the
    // events above left visible.
    FitHeight();
}

void GuildChatCellUIController::FitHeight() {
    SetOwnHeight(GetHeight());
    // The message rects get the height of the text alone, while the row around them also includes
    // header and footer.
    SizeRects(MessageRectTransform, MessageHeight());
}

float GuildChatCellUIController::MessageHeight() {
    return TextHeight(MessageText, MessagePerLineSpacingHeight);
}

// With a header of 40, two lines of 34 and a footer of 12 the row is 40 + 68 + 12 = 120 high. Only
// the header has a large variant; the message part grows through its font size.
float GuildChatCellUIController::GetHeight() {
    return (IsLargeText() ? LargeHeaderHeight : DefaultHeaderHeight) + MessageHeight() + FooterHeight;
}

// An emote.

void GuildEmoteCellUIController::Initialize(const std::string& id, const std::string& type,
                                            const Dict& payload, std::int64_t epochSeconds,
                                            DateTime serverTime, bool animate, float spacing,
                                            TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverTime, animate,
                                                 spacing, std::move(onTapped));
    uid = StringAt(payload, "i");
    fallbackName = StringAt(payload, "n");
    emoteId = StringAt(payload, "s");
    Build(serverTime);
}

void GuildEmoteCellUIController::UpdateData(DateTime serverTime) {
    Build(serverTime);
}

// Serves both the first setup and later updates. It sets no height, because an emote row does not
// depend on a line count.
void GuildEmoteCellUIController::Build(DateTime serverTime) {
    SetPlain(NameText, GuildChatUIController::GetPlayerName(uid, fallbackName));
    SetSizes(NameText, IsLargeText() ? LargePlayerNameTextSize : DefaultPlayerNameTextSize);
    // The payload carries just the cosmetic's name, and the lookup may find nothing, which the
    // loop below allows for.
    const Asset<CosmeticSO> emote = PlayerManager::inst->GetCosmeticByName(emoteId);
    for (const Ref<Image>& image : EmoteImage) {
        if (!image) continue;
        // The sprite is cleared and the object hidden when there is no icon. Otherwise a reused
        // cell would go on showing the emote of its previous message.
        image->SetSprite(emote ? emote->icon() : nullptr);
        image->GetObject()->SetActive(emote && emote->icon());
    }
    SetTexts(TimeStampText, TimeAgo(TimeStampEpochTime, serverTime));
    (IsMe(uid) ? OnYour : OnOther).Invoke();
}

// A notice.

std::string GuildNotificationCellUIController::LocalizeMessage(const Dict& payload, const std::string& type) {
    // Takes two payload keys, one for the player's id and one for the name to fall back on, and
    // turns them into the name to display.
    const auto name = [&](const char* id, const char* fallback) {
        return GuildChatUIController::GetPlayerName(StringAt(payload, id), StringAt(payload, fallback));
    };
    const auto rank = [&] { return GuildChatUIController::LocalizeGuildRank(StringAt(payload, "rank")); };
    // The order of this list is the order of the arguments in the translated sentence. For a kick
    // it is the kicked player and then the kicker; swapping them would turn the meaning round in
    // every language.
    std::vector<std::string> names;
    if (type == "guild_join" || type == "guild_leave") {
        names = {name("id", "name")};
    } else if (type == "guild_kick") {
        names = {name("kickedID", "kickedName"), name("kickerID", "kickerName")};
    } else if (type == "guild_promote") {
        names = {name("promotedID", "promotedName"), rank(), name("promoterID", "promoterName")};
    } else if (type == "guild_demote") {
        names = {name("demotedID", "demotedName"), rank(), name("demoterID", "demoterName")};
    } else if (type == "guild_join_request_response") {
        names = {name("responderID", "responderName"), name("requesterID", "requesterName")};
    } else if (type == "guild_invite_response") {
        names = {name("invitedID", "invitedName"), name("inviterID", "inviterName")};
    } else {
        // An unknown type gives empty text instead of a lookup with a key that may not exist.
        return "";
    }
    // The translation key is built from the message type. A join response with accepted set to
    // true becomes "guild_join_request_response_accept_notif"; a missing or non-boolean accepted
    // counts as a rejection. Build applies the same test, so text and event agree.
    std::string key = type;
    if (type == "guild_join_request_response")
        key += payload["accepted"].IsBool() && payload["accepted"].AsBool() ? "_accept" : "_reject";
    std::vector<Value> arguments(names.begin(), names.end());
    return Text::FormatList(LocalizationUtilities::TryGetTranslation(key + "_notif"), arguments);
}

void GuildNotificationCellUIController::Initialize(const std::string& id, const std::string& type,
                                                   const Dict& data, std::int64_t epochSeconds,
                                                   DateTime serverTime, bool animate, float spacing,
                                                   TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, data, epochSeconds, serverTime, animate, spacing,
                                                 std::move(onTapped));
    // The whole payload is kept, since the keys that matter depend on the message type and the
    // names are looked up again at every update.
    payload = data;
    Build(serverTime);
}

void GuildNotificationCellUIController::UpdateData(DateTime serverTime) {
    Build(serverTime);
}

void GuildNotificationCellUIController::Build(DateTime serverTime) {
    // Names are what players chose, so the notice is shown without markup.
    SetPlain(MessageText, LocalizeMessage(payload, MessageType));
    SetSizes(MessageText, IsLargeText() ? LargeMessageTextSize : DefaultMessageTextSize);
    SetTexts(TimeStampText, TimeAgo(TimeStampEpochTime, serverTime));
    // Maps a message type to the member event that shows its state, so a new type with a single
    // outcome needs one entry here and one branch in LocalizeMessage. A join response is left out
    // because its event also depends on the accepted flag. A type found in neither place invokes
    // nothing.
    static const std::map<std::string, BetterEvent GuildNotificationCellUIController::*, std::less<>> kStates{
        {"guild_join", &GuildNotificationCellUIController::OnJoined},
        {"guild_leave", &GuildNotificationCellUIController::OnLeft},
        {"guild_kick", &GuildNotificationCellUIController::OnKicked},
        {"guild_promote", &GuildNotificationCellUIController::OnPromoted},
        {"guild_demote", &GuildNotificationCellUIController::OnDemoted},
        {"guild_invite_response", &GuildNotificationCellUIController::OnInviteResponse}};
    if (MessageType == "guild_join_request_response") {
        (payload["accepted"].IsBool() && payload["accepted"].AsBool() ? OnJoinRequestResponseAccept
                                                                      : OnJoinRequestResponseReject)
            .Invoke();
    } else if (const auto state = kStates.find(MessageType); state != kStates.end()) {
        (this->*(state->second)).Invoke();
    }
    // Runs after the state event, since that event can change which label is shown and therefore
    // measured.
    FitHeight();
}

void GuildNotificationCellUIController::FitHeight() {
    SetOwnHeight(GetHeight());
    SizeRects(MessageRectTransform, MessageHeight());
}

float GuildNotificationCellUIController::MessageHeight() {
    return TextHeight(MessageText, MessagePerLineSpacingHeight);
}

// The same sum as for a chat line, with this cell's own header, spacing and footer values.
float GuildNotificationCellUIController::GetHeight() {
    return (IsLargeText() ? LargeHeaderHeight : DefaultHeaderHeight) + MessageHeight() + FooterHeight;
}

// A request to join.

void GuildJoinRequestCellUIController::Initialize(const std::string& id, const std::string& type,
                                                  const Dict& payload, std::int64_t epochSeconds,
                                                  DateTime serverTime, bool animate, float spacing,
                                                  TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverTime, animate,
                                                 spacing, std::move(onTapped));
    uid = StringAt(payload, "id");
    fallbackName = StringAt(payload, "name");
    level = IntAt(payload, "level");
    trophies = IntAt(payload, "trophies");
    Build(serverTime);
}

void GuildJoinRequestCellUIController::UpdateData(DateTime serverTime) {
    Build(serverTime);
}

void GuildJoinRequestCellUIController::Build(DateTime serverTime) {
    SetPlain(RequesterNameText, GuildChatUIController::GetPlayerName(uid, fallbackName));
    SetPlain(GuildNameText, GuildChatUIController::GetGuildName());
    SetTexts(TimeStampText, TimeAgo(TimeStampEpochTime, serverTime));
    SetTexts(LevelText, Number(level));
    SetTexts(TrophiesText, Number(trophies));
    const Ptr<GuildManager> guilds = Guilds();
    // Names, time and numbers are already filled in by now; only the choice of state needs the
    // guild manager.
    if (!guilds) return;
    // A full guild comes before the question of rank, so even a member who may answer requests
    // sees the full state and not the buttons.
    if (guilds->IsMyGuildFull()) return OnFullGuild.Invoke();
    (guilds->CanRespondToJoinRequest() ? OnAllowResponse : OnNotAllowedReponse).Invoke();
}

void GuildJoinRequestCellUIController::OnAccept() {
    Respond(true);
}

void GuildJoinRequestCellUIController::OnReject() {
    Respond(false);
}

// Shared by both buttons. The processing state is shown first, and the answer then replaces it
// with one of four outcomes: success or failure, each for accepting and for rejecting.
void GuildJoinRequestCellUIController::Respond(bool accept) {
    OnProcessing.Invoke();
    const Ptr<GuildManager> guilds = Guilds();
    if (!guilds) return;
    // Looked up at the moment of the answer, so the name passed on matches what a build would show
    // now.
    const std::string name = GuildChatUIController::GetPlayerName(uid, fallbackName);
    guilds->RespondToJoinRequest(
        MessageID, uid, name, trophies, accept,
        {this,
         [this, accept] {
             // A rejection ends here. Only an acceptance raises the refresh event, and it does so
             // before the success state is invoked.
             if (!accept) return OnRejectSuccess.Invoke();
             EventManager::TriggerEvent(GuildManager::Event_GuildChatRefresh);
             OnAcceptSuccess.Invoke();
         }},
        {this, [this, accept] { (accept ? OnAcceptFailure : OnRejectFailure).Invoke(); }});
}

// A season pass reward.

void GuildBattlePassRewardCellUIController::Initialize(const std::string& id, const std::string& type,
                                                       const Dict& payload, std::int64_t epochSeconds,
                                                       DateTime serverTime, bool animate, float spacing,
                                                       TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverTime, animate,
                                                 spacing, std::move(onTapped));
    uid = StringAt(payload, "id");
    fallbackName = StringAt(payload, "name");
    // The season the reward belongs to. Build compares it with the running season at every update,
    // so an open chat turns the row to expired once the season changes.
    seasonId = StringAt(payload, "bpID");
    Build(serverTime);
}

void GuildBattlePassRewardCellUIController::UpdateData(DateTime serverTime) {
    Build(serverTime);
}

void GuildBattlePassRewardCellUIController::Build(DateTime serverTime) {
    SetPlain(PlayerNameText, GuildChatUIController::GetPlayerName(uid, fallbackName));
    SetTexts(TimeStampText, TimeAgo(TimeStampEpochTime, serverTime));
    const Ptr<BattlePassManager> pass = PlayerManager::inst->GetBattlePassManager();
    // A reward is valid only in the season it was written for. The early return matters: the
    // sprites, reward and collect state below all come from the current season and would be wrong
    // for an older message.
    if (!pass || !pass->HasCurrentSeason() || pass->GetCurrentSeasonId() != seasonId)
        return OnExpired.Invoke();
    OnValid.Invoke();
    ShowSprites(HeroImages, pass->GetCurrentSeasonHeroSprite());
    ShowSprites(BackgroundImages, pass->GetCurrentSeasonBackgroundSprite());
    ShowReward(*pass);
    ShowCollectState(*pass);
    // Comes after the reward and the collect state, as both can change the content whose height is
    // measured.
    FitHeight();
}

void GuildBattlePassRewardCellUIController::FitHeight() {
    SetOwnHeight(GetHeight());
}

void GuildBattlePassRewardCellUIController::ShowReward(const BattlePassManager& pass) {
    if (!RewardDisplay) return;
    // There are two ways to show the reward. An item that is displayable as it stands goes
    // straight to the display; any other is loaded first and appears when the load ends.
    const Asset<IDisplayableRewardLoadable>& item = pass.GetCurrentGuildRewardItem();
    const int quantity = pass.GetCurrentGuildRewardQuantity();
    if (const auto shown = item.As<const IDisplayableItem>())
        return RewardDisplay->Initialize(shown.Share(), quantity);
    DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(item).Then(
        {this, [this, quantity](const Task<Ptr<ILoadedDisplayableReward>>& load) {
             // RewardDisplay is tested again because the load can end later than the check at the
             // top. A failed load leaves the display as it is.
             if (load.IsSucceeded() && RewardDisplay) RewardDisplay->Initialize(load.Result(), quantity);
         }});
}

// The member's own reward is for the others; a member who came after the message has no share in it.
void GuildBattlePassRewardCellUIController::ShowCollectState(const BattlePassManager& pass) {
    // The first matching state wins, so the order carries meaning. A player who has collected this
    // reward and has also reached the limit sees it as collected, not as blocked by the limit.
    const Ptr<GuildManager> guilds = Guilds();
    const DateTime written = DateTime::FromUnixSeconds(static_cast<double>(TimeStampEpochTime));
    if (IsMe(uid)) return OnMyReward.Invoke();
    if (pass.HasCollectedBPRewardFrom(uid)) return OnCollected.Invoke();
    // Compares the time of joining with the time of the message. For a message written at 10:00,
    // somebody who joined at 10:05 cannot collect, even though the row is visible to them.
    if (!guilds || !guilds->isInGuild || !guilds->DidJoinBeforeDateTime(written))
        return OnNotAllowCollect.Invoke();
    if (pass.HasCollectedMaxBPRewards()) return OnMaxCollected.Invoke();
    OnAllowCollect.Invoke();
}

float GuildBattlePassRewardCellUIController::GetHeight() {
    // With no content rect to measure, the height taken at the first Initialize stands in for it.
    if (!ContentRect) return std::max(MinimumValidHeight, defaultHeight);
    // The layout is rebuilt before it is read, as the events just invoked may have shown or hidden
    // parts and the old height would still be in place.
    ContentRect->RebuildLayout();
    // The minimum is a floor: with a minimum of 120, content of 90 gives 120 and content of 150
    // gives 150.
    return std::max(MinimumValidHeight, ContentRect->Height());
}

// Handles the tap itself and does not call the callback given to Initialize. Only a player without
// the premium pass gets a reaction, namely the upsell.
void GuildBattlePassRewardCellUIController::OnTapped() {
    const Ptr<BattlePassManager> pass = PlayerManager::inst->GetBattlePassManager();
    if (pass && !pass->HasPremium()) OnShouldShowBattlePassUpsell.Invoke();
}

void GuildBattlePassRewardCellUIController::OnCollect() {
    OnProcessing.Invoke();
    const Ptr<BattlePassManager> pass = PlayerManager::inst->GetBattlePassManager();
    if (!pass) return;
    pass->CollectBattlePassGuildReward(MessageID, uid,
                                       {this, [this] {
                                            // The refresh is raised first, then the processing
                                            // state is ended, and the collected state comes last
                                            // so that it is the one left on screen.
                                            EventManager::TriggerEvent(GuildManager::Event_GuildChatRefresh);
                                            OnProcessingComplete.Invoke();
                                            OnCollected.Invoke();
                                        }});
}

// A request for weapon cards.

void GuildWeaponRequestCellUIController::Initialize(const std::string& id, const std::string& type,
                                                    const Dict& payload, std::int64_t epochSeconds,
                                                    DateTime serverTime, bool animate, float spacing,
                                                    TapCallback onTapped) {
    GuildBaseMessageCellUIController::Initialize(id, type, payload, epochSeconds, serverTime, animate,
                                                 spacing, std::move(onTapped));
    // A reused cell starts afresh: the batches of its last message finish by themselves.
    batches.clear();
    // The handle is dropped without a Stop, so a batch still waiting goes on to be sent. The
    // delayed refresh below is different: it would redraw this cell, which now shows another
    // message, and is therefore stopped.
    donationBatchRoutine = {};
    delayedRefresh.Stop();
    delayedRefresh = {};
    performingDonationRequest = false;
    // Clearing the weapon marks the cell as not ready, so checkAndHandleFinalInitialization looks
    // up the request and its weapon again for the new message.
    loadedWeapon = nullptr;
    requestedCount = 0;
    uid = StringAt(payload, "id");
    fallbackName = StringAt(payload, "name");
    playerName = GuildChatUIController::GetPlayerName(uid, fallbackName);
    timeStampDateTime = DateTime::FromUnixSeconds(static_cast<double>(epochSeconds));
    // Giving stays blocked until Refresh has found the request and CanDonate has agreed.
    OnCanNotDonate.Invoke();
    for (const Ref<Label>& label :
         {CardsReceivedText, CurrentCardsText, CardsToNextText, TotalRequestedCardsText})
        SetText(label, "");
    if (CardsReceivedProgressBar) {
        CardsReceivedProgressBar->SetMax(0);
        CardsReceivedProgressBar->SetValueInstantly(1);
    }
    setupWithData(serverTime, false);
}

// The request and its weapon can become available later than the message, so each update tries
// again until both are there. Until then the cell shows its uninitialized state and skips the
// rest.
void GuildWeaponRequestCellUIController::UpdateData(DateTime serverTime) {
    if (!checkAndHandleFinalInitialization()) {
        Log::Info("GuildWeaponRequest chat message data not yet initialized from {}", playerName);
        return OnDataNotInitialized.Invoke();
    }
    OnDataInitialized.Invoke();
    playerName = GuildChatUIController::GetPlayerName(uid, fallbackName);
    setupWithData(serverTime, true);
}

void GuildWeaponRequestCellUIController::setupWithData(DateTime serverTime, bool delayedDonationState) {
    SetPlain(PlayerNameText, playerName);
    SetTexts(TimeStampText, TimeAgo(TimeStampEpochTime, serverTime));
    UpdateDonationState(delayedDonationState);
}

// Listens only while enabled. OnDisable must name the same events and methods, so a listener added
// here needs its counterpart there.
void GuildWeaponRequestCellUIController::OnEnable() {
    EventManager::StartListening("CurrenciesUpdated",
                                 {this, &GuildWeaponRequestCellUIController::HandleCurrenciesUpdated});
    EventManager::StartListening(kDonatedElsewhere,
                                 {this, &GuildWeaponRequestCellUIController::HandleDonatedElsewhere});
}

void GuildWeaponRequestCellUIController::OnDisable() {
    EventManager::StopListening("CurrenciesUpdated",
                                {this, &GuildWeaponRequestCellUIController::HandleCurrenciesUpdated});
    EventManager::StopListening(kDonatedElsewhere,
                                {this, &GuildWeaponRequestCellUIController::HandleDonatedElsewhere});
}

// The payload says only who asked; the request itself is read from that member's guild summary. A
// member holds one request at a time, so an older message whose ID no longer matches gives null.
// The pointer leads into the summary data: fetch it anew for each use and do not keep it across a
// wait.
const GuildWeaponRequestData* GuildWeaponRequestCellUIController::Request() const {
    const Ptr<GuildManager> guilds = Guilds();
    const Ptr<GuildSummaryData> guild = guilds ? guilds->GetMyGuildSummaryData() : nullptr;
    const GuildPlayerSummaryData* member = guild ? guild->GetMemberData(uid) : nullptr;
    return member && member->WeaponRequest && member->WeaponRequest->ID == MessageID ? &*member->WeaponRequest
                                                                                     : nullptr;
}

bool GuildWeaponRequestCellUIController::checkAndHandleFinalInitialization() {
    // A loaded weapon means that the one-time setup below is done, so later calls cost nothing.
    if (loadedWeapon) return true;
    const GuildWeaponRequestData* request = Request();
    if (!request) return false;
    loadedWeapon = PlayerManager::inst->GetLoadedWeaponById(request->WeaponName);
    // The weapon may not be loaded yet. The cell then stays uninitialized and the next call tries
    // again.
    if (!loadedWeapon) return false;
    requestedCount = request->RequestCount;
    SetText(TotalRequestedCardsText, Number(requestedCount));
    if (WeaponIconImage) WeaponIconImage->SetSprite(loadedWeapon->displayIcon());
    const WeaponSO& weapon = *loadedWeapon->Config;
    SetText(CardsToNextText, Number(weapon.progressToNext()));
    (weapon.displayLevel() >= weapon.displayLevelMax() ? OnMaxedCard : OnNotMaxedCard).Invoke();
    // This leads back into checkAndHandleFinalInitialization. The recursion ends at once because
    // loadedWeapon is already set, so that assignment must stay ahead of this call.
    UpdateDonationState(false);
    return true;
}

void GuildWeaponRequestCellUIController::UpdateDonationState(bool isDelayed) {
    // An inactive cell is left alone, which also avoids starting a delayed routine for a row
    // nobody sees.
    if (!GetObject()->IsActiveInHierarchy()) return;
    if (!checkAndHandleFinalInitialization()) {
        Log::Info("GuildWeaponRequest chat message data not yet initialized from {}", playerName);
        return OnDataNotInitialized.Invoke();
    }
    OnDataInitialized.Invoke();
    // At most one delayed refresh is pending. A newer call replaces the older one, and an
    // immediate refresh cancels it.
    delayedRefresh.Stop();
    delayedRefresh = {};
    if (!isDelayed) return Refresh();
    delayedRefresh = StartRoutine(GameOperationsDirector::routineDelayedAction(
        GetObject(), kPredictionRebuildSeconds, {this, [this] {
                                                     // The handle is cleared because
                                                     // HandleCurrenciesUpdated reads a held one as a
                                                     // refresh still to come, and would go on ignoring
                                                     // updates.
                                                     delayedRefresh = {};
                                                     Refresh();
                                                 }}));
}

// Draws the changing part of the row: cards received, progress, the player's own cards and whether
// giving is possible. If the request has disappeared since setup, the row goes back to
// uninitialized and giving is blocked.
void GuildWeaponRequestCellUIController::Refresh() {
    const GuildWeaponRequestData* request = Request();
    if (!request || !loadedWeapon) {
        OnDataNotInitialized.Invoke();
        return OnCanNotDonate.Invoke();
    }
    // Cards given here count at once, before the guild data knows of them. With 4 received, 2
    // waiting in a batch and 1 being sent, the row shows 7.
    const int received = request->ReceivedCount() + predictedIncrement();
    SetText(CardsReceivedText, Number(received));
    if (CardsReceivedProgressBar) {
        CardsReceivedProgressBar->SetMax(static_cast<float>(requestedCount));
        CardsReceivedProgressBar->SetValue(static_cast<float>(received));
    }
    SetText(CurrentCardsText, Number(loadedWeapon->Config->progressCurrent()));
    (CanDonate() ? OnCanDonate : OnCanNotDonate).Invoke();
}

// Count holds taps not yet sent, Sending those on their way. Several batches can be open together,
// since tapping may go on while an earlier one is being sent, so all are added up.
int GuildWeaponRequestCellUIController::predictedIncrement() const {
    int predicted = 0;
    for (const Ptr<GuildDonationBatch>& batch : batches) predicted += batch->Count + batch->Sending;
    return predicted;
}

// Only the newest batch can still be gathering taps, so the last entry is enough.
int GuildWeaponRequestCellUIController::donationBatchCount() const {
    return batches.empty() ? 0 : batches.back()->Count;
}

bool GuildWeaponRequestCellUIController::CanDonate() const {
    const GuildWeaponRequestData* request = Request();
    const Ptr<GuildManager> guilds = Guilds();
    if (!request || !loadedWeapon || !guilds) return false;
    const WeaponSO& weapon = *loadedWeapon->Config;
    // A weapon's first level is owned through its last card, which is never given away.
    const int cards = weapon.progressCurrent();
    // One card at level 1 gives false, one card at level 2 gives true, and two cards give true at
    // any level.
    const bool hasCardToGive = cards > 1 || (cards >= 1 && weapon.displayLevel() >= 2);
    // Cards on their way count against the request as well. With 10 requested, 7 received and 3
    // predicted, 10 < 10 fails, so quick tapping cannot go past the requested number.
    return hasCardToGive && guilds->CanIDonateToRequest(uid, MessageID, predictedIncrement()) &&
           request->ReceivedCount() + predictedIncrement() < requestedCount;
}

// Tells whether a batch still belongs to the message on display. Initialize empties the list, so a
// batch from an earlier message fails this test and leaves the reused cell alone.
bool GuildWeaponRequestCellUIController::Holds(const Ptr<GuildDonationBatch>& batch) const {
    return std::ranges::find(batches, batch) != batches.end();
}

void GuildWeaponRequestCellUIController::HandleCurrenciesUpdated() {
    // Giving cards changes the player's stock itself. While taps are gathering, a request is out
    // or a refresh is due, the redraw is left to the donation flow, which ends with an update of
    // its own.
    if (donationBatchCount() > 0 || delayedRefresh || performingDonationRequest) return;
    UpdateDonationState(false);
}

void GuildWeaponRequestCellUIController::HandleDonatedElsewhere(const EventData& data) {
    const auto* from = data.TryAs<Ref<GuildWeaponRequestCellUIController>>();
    // The sender skips its own event because RunDonationBatch refreshes it right after raising it.
    if (from && from->Get() == this) return;
    UpdateDonationState(false);  // Every request draws on the one pool.
}

namespace {

/// Takes cards of the weapon from the player's stock and from the pool; a negative count gives them back.
void TakeCards(PlayerManager& player, GuildManager& guilds, const WeaponSO& weapon, int count) {
    // A count of -3 with 5 cards in stock stores 5 - (-3) = 8 and passes -3 to the pool as well,
    // so stock and pool move together.
    const Dict state = player.GetWeaponState(weapon.Name());
    state.Set("cards", state.GetInt("cards") - count);
    guilds.DecrementDonationPoolAmount(count);
}

}  // namespace

/// One tap: the card leaves at once, and the batch waits a moment for more taps before it is sent. It runs on
/// the player manager and keeps to its own message, whatever becomes of the cell. A reload replaces that
/// manager, and so ends a batch that still waits: the new game reads the cards from the stored document,
/// where they never left.
Routine RunDonationBatch(Ref<GuildWeaponRequestCellUIController> cell, Ptr<GuildDonationBatch> batch) {
    // The manager is held for the whole run, so the cards go back to the same player they were
    // taken from, even after the wait.
    const Ref<PlayerManager> player = PlayerManager::inst;
    const Ptr<GuildManager> guilds = Guilds();
    if (!guilds) co_return;
    // Asked again after the wait, since the cell may have gone or taken on another message in the
    // meantime.
    const auto isBound = [&] { return cell && cell->Holds(batch); };
    batch->Count += 1;
    TakeCards(*player, *guilds, *batch->Weapon, 1);
    if (isBound()) {
        // The other request cells redraw now, with this card already out of the shared pool.
        EventManager::TriggerEvent(kDonatedElsewhere, cell);
        // Redraws with this tap counted. If nothing more can be given after it, the wait is
        // skipped and the batch is sent at once.
        cell->Refresh();
        // A tap in the meantime stops this routine and starts the next, which waits again.
        if (cell->CanDonate()) co_await Seconds(GuildWeaponRequestCellUIController::kDonationBatchSeconds);
    }
    // The cards move from Count to Sending, so predictedIncrement stays the same: 3 + 0 becomes 0
    // + 3 and the number on screen does not jump.
    const int count = std::exchange(batch->Count, 0);
    batch->Sending = count;
    TakeCards(*player, *guilds, *batch->Weapon, -count);  // The donation takes them again.
    if (isBound()) {
        cell->performingDonationRequest = true;
        // An empty handle tells OnDonate that this batch is closed, so the next tap opens a new
        // one.
        cell->donationBatchRoutine = {};
    }
    guilds->DonateToWeaponRequest(count, batch->MessageId, batch->Weapon, Unowned([cell, batch] {
                                      // The batch is settled first, whether or not the cell still
                                      // shows its message. Everything after the check below
                                      // touches the cell and needs it to hold the batch.
                                      batch->Sending = 0;
                                      if (!cell || !cell->Holds(batch)) return;
                                      std::erase(cell->batches, batch);
                                      cell->performingDonationRequest = false;
                                      // With the batch erased its cards drop out of the
                                      // prediction. The redraw is delayed so that the count does
                                      // not fall back at once if the guild data does not include
                                      // them yet.
                                      cell->UpdateDonationState(true);
                                  }));
}

void GuildWeaponRequestCellUIController::OnDonate() {
    if (!Guilds() || !loadedWeapon) return;
    // A tap joins the last batch only while that batch is still waiting. With no batch, one
    // already being sent, or no routine running, a new one is opened, so cards on their way are
    // not mixed with new ones.
    if (batches.empty() || batches.back()->Sending > 0 || !donationBatchRoutine)
        batches.push_back(New<GuildDonationBatch>(GuildDonationBatch{MessageID, loadedWeapon->Config}));
    // Stopping the waiting routine loses no tap, because the count lives in the batch. Three quick
    // taps bring Count to 1, 2 and 3, restart the wait each time, and end in one donation of 3.
    donationBatchRoutine.Stop();
    donationBatchRoutine = PlayerManager::inst->StartRoutine(
        RunDonationBatch(Ref<GuildWeaponRequestCellUIController>(this), batches.back()));
}

void GuildWeaponRequestCellUIController::ShowDonationReward() {
    const Ref<GuildChatUIController> chat = GuildChatUIController::currentController;
    const Ptr<GuildManager> guilds = Guilds();
    if (!chat || !guilds || !GuildDonationRewardParentTransform) return;
    const Ref<GameObject> reward = chat->CreateDonationReward();
    if (!reward) return;
    reward->SetParent(GuildDonationRewardParentTransform, Keep::Local);
    // Position, rotation and scale are set to neutral values after the parent, so the reward sits
    // exactly on its anchor whatever transform it was created with.
    reward->SetLocalPosition({});
    reward->SetLocalRotation({});
    reward->SetLocalScale({1, 1, 1});
    if (const Ref<Label> amount = reward->GetComponentInChildren<Label>())
        amount->SetText("+" + Number(guilds->GuildDonationRewardQuantity()));
}

}  // namespace vm
