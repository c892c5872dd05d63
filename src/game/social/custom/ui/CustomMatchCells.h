// The small widgets of the custom-match screen: a seat, a cell of the tier picker, a cell of a modifier
// picker, and the popover on another member's seat. Their looks are the scene's, through the callback lists.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/social/custom/CustomMatchState.h"

namespace vm {

class AsyncSpriteAssigner;
class Button;
class Image;
class Label;
class TournamentModifierSO;
class TournamentModifiersUIController;

/// One seat of the lobby: a person, a bot or an empty seat.
class CustomMatchPlayerUIController : public PCGSerializedBehaviour {
public:
    using TeamClick = Callback<void(std::string uid, int team)>;
    using SlotClick = Callback<void(std::string uid, bool isBot, bool isEmpty, int team)>;
    using PlayerClick = Callback<void(Ref<CustomMatchPlayerUIController> cell)>;

    std::vector<Ref<Label>> PlayerNameTexts;
    Ref<Label> PlayerGuildText;
    Ref<Label> PlayerLevelText;
    Ref<Image> WeaponIcon;
    Ref<Label> WeaponLevelText;
    BetterEvent onReady, onNotReady, onIsLeader, onIsNotLeader, onIsLocalPlayer, onIsNotLocalPlayer;
    BetterEvent onIsLocalPlayerLeader, onIsLocalPlayerNotLeader, onInGuild, onNotInGuild, onIsPlayer,
        onIsNotPlayer;
    BetterEvent onTeamBlue, onTeamRed, onBotBlue, onBotRed, onEmpty;

    const std::string& Uid() const { return uid; }
    void Initialize(const CustomMatchPlayerState& state, TeamClick teamClick, SlotClick slotClick,
                    PlayerClick playerClick);
    void OnTeamClick();
    void OnSlotClick();
    void OnPlayerClick();
    void SetReady(bool isReady);
    void SetTeam(int newTeam);
    void SetBotTeam(int newTeam);
    void SetEmpty();
    /// For the lobby's tier.
    static int GetBotPlayerlevel();
    static int GetBotWeaponlevel();

private:
    void ShowPerson(const CustomMatchPlayerState& state);

    /// Made with the first picture, since a cell may be filled before it is first active.
    Ptr<AsyncSpriteAssigner> spriteAssigner;
    std::string uid;
    int team = 0;
    bool isBot = false;
    bool isEmpty = false;
    TeamClick onTeamClick;
    SlotClick onSlotClick;
    PlayerClick onPlayerClick;
};

/// A tier that the leader may choose.
class CustomMatchTierUIController : public PCGSerializedBehaviour {
public:
    Ref<Image> tierIcon;
    Ref<Label> tierText;
    Ref<Label> recommendedLevelText;

    void Initialize(int newTierNum, Callback<void(int tierNum)> click);
    void OnClick();

private:
    Ptr<AsyncSpriteAssigner> icons;
    int tierNum = 0;
    Callback<void(int tierNum)> onClick;
};

/// A modifier that the leader may choose, or none.
class CustomMatchModifierUIController : public PCGSerializedBehaviour {
public:
    Ref<TournamentModifiersUIController> modifierController;
    std::vector<Ref<Button>> Buttons;
    BetterEvent onEmptyModifier, onBonusModifier, onChallengeModifier;

    /// Without a modifier the cell offers none, and its taps report "".
    void Initialize(const Asset<TournamentModifierSO>& newModifier, bool isBonus,
                    Callback<void(std::string name)> click);

private:
    Asset<TournamentModifierSO> modifier;
    Callback<void(std::string name)> onClick;
};

/// What the leader may do to another member's seat.
class CustomMatchPlayerPopoverUIController : public PCGBehaviour {
public:
    Ref<GameObject> ParentView;

    void Initialize(const std::string& newPlayerId);
    void ForceHideView();
    /// Only the leader's kick does anything.
    void Kick();

private:
    std::string playerId;
};

/// Tells on the way into custom matches that the player is still seated in a lobby, which leaving its screen
/// keeps, so that the back key does not leave them there unawares.
class CustomMatchSeatedUIController : public PCGBehaviour {
public:
    BetterEvent OnSeated, OnNotSeated;

private:
    void OnEnable() override;
    void Update() override;

    std::optional<bool> isSeatedShown;
};

}  // namespace vm
