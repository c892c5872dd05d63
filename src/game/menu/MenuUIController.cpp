/*
 * Keeps the menu header in step with the player and decides which popups and pages open. On enable
 * it subscribes to the player and guild events, fills the header and then goes through the special
 * cases: end of content, a tier up, the name prompt, and a return from an event or a custom match.
 * Later events refresh parts of the menu, with PlayerManager as the source of the player's values.
 * Launch links and links that arrive while the menu is enabled share one router, and
 * lastHandledURL outlives the menu so that a rebuilt one does not follow the launch link again.
 */
#include "game/menu/MenuUIController.h"

#include "core/ProcessState.h"
#include "core/Schedule.h"
#include "engine/assets/Localization.h"
#include "engine/device/Device.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/View.h"
#include "game/economy/ui/ShopMenuUIController.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/events/ui/EventListUIController.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/ui/LevelUpUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/ui/GearMenuUIController.h"
#include "game/progression/ui/TalentMenuUIController.h"
#include "game/progression/ui/TierWidgets.h"
#include "game/social/custom/CustomMatchManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildGroupUIController.h"

namespace vm {
namespace {

// Counted from OnStart, so the launch link is routed after the setup in OnEnable.
constexpr float kDelayLaunchActionDuration = 2;
/// Leaves time for the XP to fly to the bar.
constexpr float kLevelUpDelay = 0.75f;
// Compared for equality, so the prompt is due at exactly two matches in the tier, not from two
// onwards.
constexpr int kMatchesBeforeNamePrompt = 2;
constexpr int kFirstTierWithLinks = 2;
constexpr int kFirstTierWithEvents = 4;

/// The menu is built anew after every match, but a launch link is followed once.
ProcessState<std::string> lastHandledURL;

}  // namespace

VM_DESCRIBE(MenuUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameText, PlayerLevelText, PlayerBaseDamageText, PlayerBaseHealthText,
              PlayerBaseArmorText, PlayerXPBar, PlayerXPDooberTarget, LevelUpPopup, LevelUpController,
              NameChangePopup, GearMenuUIControllerInst, ShopMenuUIControllerInst, TalentMenuUIControllerInst,
              TierUpPopup, EventListUIControllerInst, OnPlayerLevelMaxedEvent, OnPlayerLevelNotMaxedEvent,
              OnPlayerLevelChangedEvent, OnPlayerXpChangedEvent, OnShowEndOfContentEvent, OnTierUpEvent,
              OnShouldPromptUserToUpdateNameEvent, onShowShop, onShowEvents, onShowGear, onShowNews,
              onShowBattlePass);
    VM_FIELDS(GuildGroupUIControllerInst, PlayerGuildNameText, IsInGuild, IsNotInGuild);
    VM_FIELDS(OnShowCustomMatchLobby);
    VM_ACTIONS(EquipWeapon, ReloadGame, handleShowCustomMatchView);
}

void MenuUIController::OnEnable() {
    EventManager::StartListening("LevelChanged", {this, &MenuUIController::handlePlayerLevelChanged});
    EventManager::StartListening("XPChanged", {this, &MenuUIController::handlePlayerXpChanged});
    EventManager::StartListening("PlayerDataUpdated", {this, &MenuUIController::handlePlayerData});
    EventManager::StartListening(Event_ShowGuildInfo, {this, &MenuUIController::handleShowGuildInfo});
    EventManager::StartListening(GuildManager::Event_JoinedOrLeftGuild,
                                 {this, &MenuUIController::populateGuildInfo});
    populatePlayerData();
    // populatePlayerData may leave the bar to the doober target. Setting it directly afterwards
    // makes the menu open with the bar at its current value.
    SetXpBarInstantly();
    // The exchange reads and clears the mark in one step, so one mark raises the event once,
    // however often the menu is enabled.
    if (std::exchange(PlayerManager::inst->MarkShowEndOfContentOnNextRetrieve, false))
        OnShowEndOfContentEvent.Invoke();
    populateBadges();
    if (ShopMenuUIControllerInst) ShopMenuUIControllerInst->PopulateBadges();  // Not on every data update.
    ShowTierUpIfDue();
    PromptForNameIfDue();
    // The lambda captures a copy of the id. The reference here points into ApplicationManager,
    // whose field could change before the delayed action runs.
    if (const std::string& eventId = ApplicationManager::inst->returningFromEventId; !eventId.empty()) {
        GameOperationsDirector::inst->DelayedAction(
            GetObject(), 0, {this, [this, eventId] { handleShowEventView(eventId); }});
    }
    if (!ApplicationManager::inst->returningFromCustomMatchId.empty()) {
        GameOperationsDirector::inst->DelayedAction(
            GetObject(), 0, {this, [this] {
                                 // The lobby is looked up when the action runs, not when it is
                                 // scheduled. A stored match id alone does not show that the
                                 // player is still in the match.
                                 const Ref<CustomMatchManager> lobby = CustomMatchManager::inst;
                                 if (lobby && lobby->IsInCustomMatch()) handleShowCustomMatchView();
                             }});
    }
    Application::DeepLinkActivated().Add({this, &MenuUIController::onDeepLinkActivated});
}

void MenuUIController::OnStart() {
    GameOperationsDirector::inst->DelayedAction(GetObject(), kDelayLaunchActionDuration,
                                                {this, &MenuUIController::handleLaunchURL});
}

// Mirrors OnEnable: a subscription added there needs its counterpart here, with the same event and
// handler, or enabling the menu again would register it twice.
void MenuUIController::OnDisable() {
    Application::DeepLinkActivated().RemoveAllOf(this);
    EventManager::StopListening("LevelChanged", {this, &MenuUIController::handlePlayerLevelChanged});
    EventManager::StopListening("XPChanged", {this, &MenuUIController::handlePlayerXpChanged});
    EventManager::StopListening("PlayerDataUpdated", {this, &MenuUIController::handlePlayerData});
    EventManager::StopListening(Event_ShowGuildInfo, {this, &MenuUIController::handleShowGuildInfo});
    EventManager::StopListening(GuildManager::Event_JoinedOrLeftGuild,
                                {this, &MenuUIController::populateGuildInfo});
}

void MenuUIController::EquipWeapon(const std::string& weaponId) {
    PlayerManager::inst->EquipWeapon(weaponId);
}

void MenuUIController::ReloadGame() {
    ApplicationManager::inst->ReloadGame();
}

void MenuUIController::handleShowCustomMatchView() {
    OnShowCustomMatchLobby.Invoke();
}

void MenuUIController::handleShowEventView(const std::string& eventId) {
    if (EventListUIControllerInst) EventListUIControllerInst->ShowEventById(eventId);
}

void MenuUIController::populatePlayerData() {
    const PlayerManager& player = *PlayerManager::inst;
    ShowPlainText(PlayerNameText, player.GetNickname());
    populateGuildInfo();
    ShowNumber(PlayerLevelText, player.GetPlayerLevel());
    ShowNumber(PlayerBaseDamageText, player.GetPlayerBaseDamage());
    ShowNumber(PlayerBaseHealthText, player.GetPlayerBaseHealth());
    ShowNumber(PlayerBaseArmorText, player.GetPlayerBaseArmor());
    // The maximum is set before the XP is passed on, so the new XP is measured against the range
    // of the current level. With a doober target, the target is told the XP instead of the bar
    // being set here.
    if (PlayerXPBar && PlayerXPDooberTarget) {
        PlayerXPBar->SetMax(static_cast<float>(player.GetPlayerXPToNextLevel()));
        PlayerXPDooberTarget->ProgressBarChange(player.GetPlayerXP());
    } else {
        // Reached when either reference is missing. Without a target the bar is set at once, and
        // without a bar the call returns immediately.
        SetXpBarInstantly();
    }
    (player.IsMaxPlayerLevel() ? OnPlayerLevelMaxedEvent : OnPlayerLevelNotMaxedEvent).Invoke();
}

void MenuUIController::populateGuildInfo() {
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    // A null guild manager is treated like having no guild, so IsNotInGuild is raised below.
    ShowPlainText(PlayerGuildNameText, guilds ? guilds->GetMyGuildName() : "");
    (guilds && guilds->isInGuild ? IsInGuild : IsNotInGuild).Invoke();
}

void MenuUIController::handleShowGuildInfo(const EventData& guildId) {
    if (GuildGroupUIControllerInst)
        GuildGroupUIControllerInst->ShowInfoForGuildID(guildId.GetValue().AsString());
}

void MenuUIController::SetXpBarInstantly() {
    if (!PlayerXPBar) return;
    PlayerXPBar->SetMax(static_cast<float>(PlayerManager::inst->GetPlayerXPToNextLevel()));
    PlayerXPBar->SetValueInstantly(static_cast<float>(PlayerManager::inst->GetPlayerXP()));
}

void MenuUIController::populateBadges() {
    if (GearMenuUIControllerInst) GearMenuUIControllerInst->PopulateBadges();
    if (TalentMenuUIControllerInst) TalentMenuUIControllerInst->PopulateBadges();
}

void MenuUIController::handlePlayerData() {
    // A data update refreshes only these badges. The header numbers are refreshed on enable and on
    // level and XP changes.
    populateBadges();
}

void MenuUIController::ShowTierUpIfDue() {
    if (!PlayerManager::inst->ShouldShowTierUp() || !TierUpPopup) return;
    // The view belongs to a popup that may still be hidden, and a search of active children alone
    // would miss it.
    const Ref<TierUIController> view =
        TierUpPopup->GetComponentInChildren<TierUIController>(Search::IncludeInactive);
    // QueueTierUp is handed over as the callback and is the only place that queues this popup, so
    // a popup without a tier view is not queued.
    if (view) view->PrebuildScreen({this, &MenuUIController::QueueTierUp});
}

void MenuUIController::QueueTierUp() {
    TierUpPopup->Enqueue();
    OnTierUpEvent.Invoke();
    // The tier is read now and captured by value. The event goes out a frame after the popup is
    // queued and still carries this tier if the player's data changes in between.
    const int tier = PlayerManager::inst->GetCurrentTier();
    Timers::NextFrame({this, [tier] { EventManager::TriggerEvent(TierUIController::EVENT_TIER_UP, tier); }});
}

void MenuUIController::PromptForNameIfDue() {
    const PlayerManager& player = *PlayerManager::inst;
    // Tier 1 with 2 matches passes; tier 1 with 3 matches, or tier 2 with 2, does not.
    if (player.GetCurrentTier() != 1 || player.GetTierMatchCount() != kMatchesBeforeNamePrompt) return;
    // A nickname with this prefix is taken as not yet chosen. The comparison is case-sensitive, so
    // "player7" gets no prompt.
    if (!player.GetNickname().starts_with("Player")) return;
    if (NameChangePopup) NameChangePopup->Enqueue();
    OnShouldPromptUserToUpdateNameEvent.Invoke();
}

void MenuUIController::handlePlayerLevelChanged() {
    GameOperationsDirector::inst->DelayedAction(GetObject(), kLevelUpDelay,
                                                {this, &MenuUIController::ShowLevelUp});
}

// Runs after the delay and reads the player's data afresh. populatePlayerData sets the maximum for
// the new level, and the instant fill then puts the bar at its place within it.
void MenuUIController::ShowLevelUp() {
    populatePlayerData();
    SetXpBarInstantly();
    OnPlayerLevelChangedEvent.Invoke();
    // The content is initialized before the popup is queued, so that it is set up by the time the
    // popup can appear.
    if (LevelUpController) LevelUpController->Initialize();
    if (LevelUpPopup) LevelUpPopup->Enqueue();
}

void MenuUIController::handlePlayerXpChanged() {
    // Unlike ShowLevelUp, no instant fill follows, so a bar with a doober target is left to that
    // target.
    populatePlayerData();
    OnPlayerXpChangedEvent.Invoke();
}

void MenuUIController::handleLaunchURL() {
    const std::string url = Application::AbsoluteUrl();
    GameUtils::LogProduction("App Launched with URL: " + url);
    // The exchange stores the launch link and returns the one stored before. The first menu finds
    // a different link and follows this one; a menu rebuilt after a match finds the same link and
    // skips it.
    if (!url.empty() && std::exchange(*lastHandledURL, url) != url) onDeepLinkActivated(url);
}

void MenuUIController::onDeepLinkActivated(const std::string& url) {
    *lastHandledURL = url;  // The latest link also stands as the launch link, and must not be followed again.
    const int highestTier = PlayerManager::inst->GetCurrentTierHighest();
    // The highest tier counts, so a drop in the current tier would not lock links again. A link
    // that comes too early has already been stored above, so a later menu does not replay it as
    // the launch link.
    if (highestTier < kFirstTierWithLinks) return;
    // At tiers 2 and 3 an event link ends in a message, while the other links already work.
    if (Text::Contains(url, "pcg-events") && highestTier < kFirstTierWithEvents) {
        return ApplicationManager::inst->ShowSimpleError(Localization::Translate("Launch_URL_Events_Locked"));
    }
    // The order matters, since the first keyword found anywhere in the link wins: one with both
    // "pcg-events" and "pcg-shop" opens the events. The pairs hold references, so no event is
    // copied.
    const std::pair<std::string_view, const BetterEvent&> routes[] = {{"pcg-events", onShowEvents},
                                                                      {"pcg-shop", onShowShop},
                                                                      {"pcg-battlepass", onShowBattlePass},
                                                                      {"pcg-gear", onShowGear},
                                                                      {"pcg-news", onShowNews}};
    // A link with none of the keywords opens nothing.
    for (const auto& [keyword, show] : routes) {
        if (Text::Contains(url, keyword)) return show.Invoke();
    }
}

}  // namespace vm
