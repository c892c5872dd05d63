// The rows of the friends screens: one player's card, and one incoming friend request.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/FriendRequestManager.h"
#include "game/social/PlayerPresenceData.h"

namespace vm {

class AsyncSpriteAssigner;
class Button;
class Image;
class Label;

/// A player's name, guild, level, weapon, trophies and whether they are online. A tap runs its action.
class FriendCellUIController : public PCGBehaviour {
public:
    using ClickAction = Callback<void(Ref<FriendCellUIController>)>;

    std::vector<Ref<Label>> PlayerNameTexts;
    Ref<Label> PlayerGuildText, PlayerLevelText, WeaponLevelText, TrophiesText;
    Ref<Image> WeaponIcon;
    Ref<GameObject> OnlineBadge;
    Ref<Button> CellButton;

    void Initialize(const PlayerPresenceData& card, ClickAction onClick);
    const PlayerPresenceData& Card() const { return card; }

private:
    void OnCreate() override;
    void Clicked();

    PlayerPresenceData card;
    ClickAction onClick;
    Ptr<AsyncSpriteAssigner> spriteAssigner;
};

/// A request to the player, with buttons to accept and reject it. The next snapshot rebuilds the list.
class FriendRequestCellUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> PlayerNameTexts, GuildNameTexts;
    Ref<Label> PlayerLevelText, TrophiesText;

    void Initialize(const IncomingFriendRequestData& request);
    void AcceptRequest();
    void RejectRequest();

private:
    IncomingFriendRequestData incomingFriendRequest;
    bool isAnswered = false;
};

/// Tells for a few seconds of a request that has just come in.
class IncomingFriendRequestUIController : public PCGBehaviour {
public:
    float AutoHideSeconds = 5;
    std::vector<Ref<Label>> PlayerNameTexts;
    BetterEvent OnShowInvite, OnHideInvite;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleRefresh();
    static std::vector<std::string> RequestorsNow();

    std::vector<std::string> previouslySeenUids;
    float autoHideTimer = 0;
    bool requestShowing = false;
};

}  // namespace vm
