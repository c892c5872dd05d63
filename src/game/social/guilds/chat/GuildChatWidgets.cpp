/*
 * Takes what the player types, picks or taps around the guild chat and hands it to the guild
 * manager. Text and emotes share one path: a post goes out with MarkOwnPostSeen as its callback,
 * which passes the key and time it receives to the enabled chat screen. The report popover has to
 * be given a message before it can report one, and sends nothing until the player confirms a
 * prompt. The badges keep no count of their own; while enabled they listen for the unseen-count
 * event and redraw from what it carries.
 */
#include "game/social/guilds/chat/GuildChatWidgets.h"

#include "core/Text.h"
#include "engine/animation/Tween.h"
#include "engine/render/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatUIController.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

// Null while there is no player manager, so callers check the result before each use.
Ptr<GuildManager> Guilds() {
    return PlayerManager::inst ? PlayerManager::inst->GetGuildManager() : nullptr;
}

/// One's own posts never count as unseen.
void MarkOwnPostSeen(const std::string& key, std::int64_t time) {
    // With no chat screen enabled there is nothing to tell, and the mark is dropped.
    if (!key.empty() && GuildChatUIController::currentController)
        GuildChatUIController::currentController->MarkChatSeen(key, time);
}

}  // namespace

VM_DESCRIBE(GuildChatTextInputUIController, PCGBehaviour) {
    VM_REQUIRED(TextInput);
    VM_ACTIONS(StartEdit, CancelChat, PostChat, ClearTextInput);
}

VM_DESCRIBE(GuildEmoteSelectionUIController, PCGBehaviour) {
    VM_REQUIRED(EmoteImage);
    VM_FIELDS(RarityBackground, Button);
}

VM_DESCRIBE(GuildEmoteSubmenuUIController, PCGBehaviour) {
    VM_REQUIRED(EmoteSelectionTemplate, GridRoot);
    VM_FIELDS(GridScrollRect, OnEmoteSelect);
    VM_ACTIONS(Rebuild);
}

VM_DESCRIBE(GuildChatReportPopoverUIController, PCGBehaviour) {
    VM_REQUIRED(ParentView);
    VM_FIELDS(Card, CanReport, CanNotReport, OnReportSent, OnReportFailed);
    VM_ACTIONS(ForceHideView, Report, ReportConfirmed);
}

VM_DESCRIBE(GuildChatBadgeUIController, PCGBehaviour) {
    VM_FIELDS(BadgeObjects, BadgeCountTexts);
}

// The composer.

void GuildChatTextInputUIController::OnEnable() {
    // The limit is read again at each enable, before any typing; PostChat checks against this same
    // value. Without a guild manager the field keeps the limit it had.
    if (const Ptr<GuildManager> guilds = Guilds()) TextInput->CharacterLimit = guilds->MaxChatLength();
    TextInput->OnSubmit.Add({this, &GuildChatTextInputUIController::PostChat});
    TextInput->OnCancel.Add({this, &GuildChatTextInputUIController::CancelChat});
    StartEdit();
}

void GuildChatTextInputUIController::OnDisable() {
    TextInput->OnSubmit.Remove({this, &GuildChatTextInputUIController::PostChat});
    TextInput->OnCancel.Remove({this, &GuildChatTextInputUIController::CancelChat});
}

// Puts the composer two of its own heights below its resting place and slides it up to zero in
// half a second. At a height of 80 it starts at y = -160.
void GuildChatTextInputUIController::StartEdit() {
    visibleFrames = 0;
    RectTransform& rect = *RectTransform::Of(GetObject());
    const Ref<RectTransform> moved(&rect);
    const Vec2 from(0, -2 * rect.Height());
    rect.SetAnchoredPosition(from);
    // The tween outlives this call, so it holds its own Ref to the rect instead of the local
    // reference.
    Tween::To(moved, from, Vec2(0), 0.5f, [moved](Vec2 at) { moved->SetAnchoredPosition(at); });
    TextInput->Focus();
}

void GuildChatTextInputUIController::CancelChat() {
    RectTransform::Of(GetObject())->SetAnchoredPosition(Vec2(0));
    GetObject()->SetActive(false);
}

// Empty or over-long text is not posted, but the composer closes all the same. The field is
// cleared only after a post, so text that was not sent is still there.
void GuildChatTextInputUIController::PostChat() {
    const std::string text = TextInput->GetText();
    const Ptr<GuildManager> guilds = Guilds();
    if (guilds && !text.empty() && Text::Length(text) <= TextInput->CharacterLimit) {
        guilds->PostChat(text, MarkOwnPostSeen);
        ClearTextInput();
    }
    CancelChat();
}

void GuildChatTextInputUIController::ClearTextInput() {
    TextInput->Clear();
}

// The emote picker.

void GuildEmoteSelectionUIController::Initialize(
    const CosmeticSO& emote, Callback<void(Ref<GuildEmoteSelectionUIController>)> tapped) {
    EmoteImage->SetSprite(emote.icon());
    emoteID = emote.Name();
    onClick = std::move(tapped);
    // The listener reads the onClick member at the time of the tap. Each call adds another
    // listener, so an entry is initialized once; Rebuild makes new entries instead of reusing old
    // ones.
    if (Button) Button->OnClick.Add({this, [this] { onClick(Ref<GuildEmoteSelectionUIController>(this)); }});
}

// Legendary emotes first, then epic, rare, uncommon and common, each group in the order of the unlocked list.
void GuildEmoteSubmenuUIController::Rebuild() {
    // The grid is emptied first, so a second Rebuild does not add the same emotes twice.
    GridRoot->DestroyChildren();
    if (GridScrollRect) GridScrollRect->ScrollToStart();
    std::array<Ref<GameObject>, 6> lastOfRarity;
    for (const Asset<CosmeticSO>& emote : PlayerManager::inst->GetUnlockedCosmetics(CosmeticSO::kEmote)) {
        // An emote without an icon gets no entry.
        if (!emote->icon() || !EmoteSelectionTemplate) continue;
        // Slot 0 is the front of the grid: rarity 6 gives 0, rarity 5 gives 1, rarity 1 gives 5.
        // The clamp keeps other values inside the array, so rarity 0 also lands in slot 5.
        const int slot = std::clamp(6 - emote->rarity, 0, 5);
        const Ref<GameObject> entry = Instantiate(EmoteSelectionTemplate, GridRoot);
        entry->GetComponent<GuildEmoteSelectionUIController>()->Initialize(
            *emote, {this, &GuildEmoteSubmenuUIController::Tapped});
        // Looks for the last entry placed with the same or a higher rarity; the new one goes right
        // behind it, or to the front if there is none. Rarities 2, 5, 2, 4 arriving in that order
        // become 2, then 5 2, then 5 2 2, then 5 4 2 2.
        int after = -1;
        for (int index = slot; index >= 0; --index) {
            if (lastOfRarity[index]) {
                // The index is asked of the entry itself, since every insertion in front of it has
                // moved it along.
                after = lastOfRarity[index]->SiblingIndex();
                break;
            }
        }
        entry->SetSiblingIndex(after + 1);
        lastOfRarity[slot] = entry;
        GridRoot->GetComponent<RectTransform>()->RebuildLayout();
    }
}

// OnEmoteSelect fires even when nothing could be posted, so whatever listens to it reacts to the
// tap and not to a successful post.
void GuildEmoteSubmenuUIController::Tapped(Ref<GuildEmoteSelectionUIController> entry) {
    const Ptr<GuildManager> guilds = Guilds();
    if (guilds && guilds->isInGuild && entry) guilds->PostEmote(entry->emoteID, MarkOwnPostSeen);
    OnEmoteSelect.Invoke();
}

// The report popover.

void GuildChatReportPopoverUIController::Initialize(const std::string& player, const std::string& fallback,
                                                    const std::string& message) {
    playerId = player;
    fallbackPlayerName = fallback;
    messageId = message;
    CanReport.Invoke();
}

// Shows the popover and moves its card to the height of the given cell. The cell's center is
// turned from screen space into the space of the card's parent; the card keeps its own x. Without
// a card the popover is still shown, just not moved.
void GuildChatReportPopoverUIController::ShowAt(const Rect& cellOnScreen) {
    ParentView->SetActive(true);
    if (!Card) return;
    const RectTransform* parent = Card->GetObject()->Parent()->GetComponent<RectTransform>().Get();
    const float y = parent->ScreenToLocal(cellOnScreen.Center()).y;
    Card->SetAnchoredPosition({Card->AnchoredPosition().x, y});
    Card->RebuildLayout();
}

// Asks for the whole hierarchy, so a popover under an inactive parent counts as not shown.
bool GuildChatReportPopoverUIController::IsShown() const {
    return ParentView->IsActiveInHierarchy();
}

void GuildChatReportPopoverUIController::ForceHideView() {
    ParentView->SetActive(false);
}

// The prompt names the player through GetPlayerName, so the stored fallback serves when the guild
// no longer knows the uid. Confirming sends the report; OnReportSent or OnReportFailed then tells
// the outcome, and success adds the thank-you popup from ReportConfirmed.
void GuildChatReportPopoverUIController::Report() {
    const std::string name = GuildChatUIController::GetPlayerName(playerId, fallbackPlayerName);
    GameController::inst->ShowSimplePopup(
        TryGetTranslation("guild_chat_report_button"),
        Text::FormatList(TryGetTranslation("guild_chat_report_description"), std::vector<Value>{Value(name)}),
        TryGetTranslation("Common_Confirm"), TryGetTranslation("Common_Cancel"),
        {this, [this] {
             // The manager is fetched again here because the prompt may have stood open for a
             // while.
             const Ptr<GuildManager> guilds = Guilds();
             if (!guilds) return;
             guilds->ReportChat(playerId, messageId,
                                {this,
                                 [this] {
                                     OnReportSent.Invoke();
                                     ReportConfirmed();
                                 }},
                                {this, [this] { OnReportFailed.Invoke(); }});
         }});
}

void GuildChatReportPopoverUIController::ReportConfirmed() {
    GameController::inst->ShowSimplePopup(TryGetTranslation("guild_chat_report_button"),
                                          TryGetTranslation("guild_chat_report_confirmation"),
                                          TryGetTranslation("Common_Confirm"), "", [] {});
}

// The badge.

void GuildChatBadgeUIController::OnCreate() {
    // Badges stay hidden until the first refresh event brings a count.
    for (const Ref<GameObject>& badge : BadgeObjects)
        if (badge) badge->SetActive(false);
}

void GuildChatBadgeUIController::OnEnable() {
    EventManager::StartListening(GuildManager::Event_GuildChatUnseenRefresh,
                                 {this, &GuildChatBadgeUIController::Refresh});
}

void GuildChatBadgeUIController::OnDisable() {
    EventManager::StopListening(GuildManager::Event_GuildChatUnseenRefresh,
                                {this, &GuildChatBadgeUIController::Refresh});
}

void GuildChatBadgeUIController::Refresh(const EventData& data) {
    // An event whose value is not an integer counts as zero and hides the badges.
    const int count = data.GetValue().IsInteger() ? data.GetValue().AsInt() : 0;
    const bool shows = Guilds() && count > 0;
    for (const Ref<GameObject>& badge : BadgeObjects)
        if (badge) badge->SetActive(shows);
    // Labels are written only while the badges show; when hidden they keep their last number.
    for (const Ref<Label>& label : BadgeCountTexts)
        if (label && shows) label->SetText(Text::FormatNumber(count, "n0"));
}

}  // namespace vm
