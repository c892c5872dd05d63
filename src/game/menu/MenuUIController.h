#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventData;
class EventListUIController;
class GearMenuUIController;
class GuildGroupUIController;
class Label;
class LevelUpUIController;
class Popup;
class ProgressBar;
class ShopMenuUIController;
class TalentMenuUIController;
class UIDooberTarget;

/// Ties the menus to the player: fills the header, queues the popups that are due, and routes deep links.
/// Every reference is optional.
class MenuUIController : public PCGBehaviour {
public:
    /// Raised with a guild's id to open that guild's page.
    static constexpr const char* Event_ShowGuildInfo = "ShowGuildInfo";

    Ref<Label> PlayerNameText;
    Ref<Label> PlayerLevelText;
    Ref<Label> PlayerBaseDamageText;
    Ref<Label> PlayerBaseHealthText;
    Ref<Label> PlayerBaseArmorText;
    Ref<ProgressBar> PlayerXPBar;
    Ref<UIDooberTarget> PlayerXPDooberTarget;
    Ref<Popup> LevelUpPopup;
    Ref<LevelUpUIController> LevelUpController;
    Ref<Popup> NameChangePopup;
    Ref<GearMenuUIController> GearMenuUIControllerInst;
    Ref<EventListUIController> EventListUIControllerInst;
    /// Holds a tier view.
    Ref<Popup> TierUpPopup;
    Ref<ShopMenuUIController> ShopMenuUIControllerInst;
    /// Its badges follow the player's data.
    Ref<TalentMenuUIController> TalentMenuUIControllerInst;
    Ref<GuildGroupUIController> GuildGroupUIControllerInst;
    Ref<Label> PlayerGuildNameText;
    BetterEvent IsInGuild;
    BetterEvent IsNotInGuild;

    BetterEvent OnPlayerLevelMaxedEvent;
    BetterEvent OnPlayerLevelNotMaxedEvent;
    BetterEvent OnPlayerLevelChangedEvent;
    BetterEvent OnPlayerXpChangedEvent;
    BetterEvent OnShowEndOfContentEvent;
    BetterEvent OnTierUpEvent;
    BetterEvent OnShouldPromptUserToUpdateNameEvent;
    // Where deep links lead.
    BetterEvent onShowShop;
    BetterEvent onShowEvents;
    BetterEvent onShowGear;
    BetterEvent onShowNews;
    BetterEvent onShowBattlePass;
    /// Opens the custom match's lobby.
    BetterEvent OnShowCustomMatchLobby;

    void EquipWeapon(const std::string& weaponId);
    void ReloadGame();
    void handleShowCustomMatchView();

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void handleShowEventView(const std::string& eventId);
    void populatePlayerData();
    void populateGuildInfo();
    void handleShowGuildInfo(const EventData& guildId);
    void SetXpBarInstantly();
    void PromptForNameIfDue();
    void populateBadges();
    void handlePlayerData();
    void ShowTierUpIfDue();
    void QueueTierUp();
    void handlePlayerLevelChanged();
    void ShowLevelUp();
    void handlePlayerXpChanged();
    void handleLaunchURL();
    void onDeepLinkActivated(const std::string& url);
};

}  // namespace vm
