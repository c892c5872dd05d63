// The custom-match screen: outside a lobby it creates one or joins one by its code; inside, it shows the
// code, the six seats, the settings and whose battle it is, lets everyone toggle ready and the leader change
// the settings and seats and kick, starts the leader's matchmaking once everyone is ready, and takes the
// others into the leader's match. Its looks are the scene's, through the callback lists.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/social/custom/CustomMatchState.h"

namespace vm {

// Forward declarations are enough here because the class names these types only through Ref and
// Template.
class CustomMatchModifierUIController;
class CustomMatchPlayerPopoverUIController;
class CustomMatchPlayerUIController;
class CustomMatchTierUIController;
class Image;
class InputField;
class Label;
class RectTransform;
class TournamentModifiersUIController;

// Changes the player makes are mostly drawn at once and sent to the manager, and the next state
// handed to HandleState redraws them, so the manager's view wins in the end.
class CustomMatchUIController : public PCGBehaviour {
public:
    // How long a member's removal mark must have stood, in server seconds, before the leader's
    // client removes that member.
    static constexpr double MARKED_FOR_REMOVE_SECONDS = 6.0;

    /// While shown, so that an invite can join through it.
    static inline Ref<CustomMatchUIController> currentController;

    Ref<Label> currentCustomMatchIdText, tierText, playerLevelMaxText, weaponLevelMaxText, talentLevelMaxText;
    Ref<Image> tierIcon;
    Ref<Label> bonusModifierNameText, bonusModifierDescriptionText, challengeModifierNameText;
    Ref<Label> challengeModifierDescriptionText, playersBattleText, currentPlayersText;
    Ref<InputField> customMatchIdInput;
    // The two lists are switched in opposite directions: the first is active inside a lobby, the
    // second outside one.
    std::vector<Ref<GameObject>> customMatchViews, hiddenCustomMatchViews;
    std::vector<Ref<TournamentModifiersUIController>> bonusModifierControllers, challengeModifierControllers;
    // The order matters, as a cell's index is the seat it shows: people first, then slots.
    std::vector<Ref<CustomMatchPlayerUIController>> playerCells;
    Template<CustomMatchTierUIController> tierCellTemplate;
    Ref<RectTransform> tierSelectionLayout;
    Template<CustomMatchModifierUIController> modifierCellTemplate;
    Ref<RectTransform> bonusModifierSelectionLayout, challengeModifierSelectionLayout;
    Ref<CustomMatchPlayerPopoverUIController> playerPopoverController;

    // The events for each cap come in pairs, and every redraw raises one of each pair, whether or
    // not the value changed.
    BetterEvent onCanIncrementPlayerLevelMax, onCanNotIncrementPlayerLevelMax, onCanDecrementPlayerLevelMax;
    BetterEvent onCanNotDecrementPlayerLevelMax, onCanIncrementWeaponLevelMax,
        onCanNotIncrementWeaponLevelMax;
    BetterEvent onCanDecrementWeaponLevelMax, onCanNotDecrementWeaponLevelMax, onCanIncrementTalentLevelMax;
    BetterEvent onCanNotIncrementTalentLevelMax, onCanDecrementTalentLevelMax,
        onCanNotDecrementTalentLevelMax;
    BetterEvent onBonusModifierSelected, onNoBonusModifierSelected, onChallengeModifierSelected;
    BetterEvent onNoChallengeModifierSelected, onNoModifiersSelected;
    // Raised after the chosen tier or modifier has been applied.
    BetterEvent OnTierSelectionClick, OnBonusModifierSelectionClick, OnChallengeModifierSelectionClick;
    BetterEvent OnJoiningEvent, OnJoiningFailed, OnJoinedEvent, OnJoinedWithCodeEvent, OnCreatedEvent;
    BetterEvent OnCreateFailedInitialConnectEvent, OnReconnectSuccessEvent, OnDisbandEvent, OnKickedEvent;
    BetterEvent OnLeaderStartingEvent, OnLeaderFailedEvent, OnJoiningMatchEvent, OnJoiningMatchFailedEvent;
    BetterEvent OnLeaveCustomMatchEvent, OnAllPlayersReady, OnAllPlayersNotReady, OnIsReady, OnIsNotReady;
    BetterEvent OnInCustomMatch, OnNotInCustomMatch, OnIsLeader, OnIsNotLeader;
    // The two team events narrow down an invalid setup; OnTooManyPlayersOnTeam is also raised when
    // SetTeam refuses a move.
    BetterEvent OnIsSetupValid, OnIsSetupNotValid, OnNotEnoughPlayersOnTeam, OnTooManyPlayersOnTeam;

    // Bound to the controls, and called by the invites.
    void CreateCustomMatch() { CreateCustomMatch({}); }
    // The callback may be empty. It runs on connecting, before the lobby views are shown.
    void CreateCustomMatch(Action onConnectComplete);
    /// With the code typed into the field.
    void JoinCustomMatch();
    // Leaves the current lobby first if there is one. The callback may be empty and runs after the
    // joined events.
    void JoinCustomMatch(const std::string& code, Action onConnectComplete);
    void LeaveCustomMatch();
    void CopyCustomMatchIdToClipboard();
    void SetTierNum(int tierNum);
    void IncrementPlayerLevelMax();
    void DecrementPlayerLevelMax();
    void IncrementWeaponLevelMax();
    void DecrementWeaponLevelMax();
    void IncrementTalentLevelMax();
    void DecrementTalentLevelMax();
    void SetBonusModifier(const std::string& name);
    void SetChallengeModifier(const std::string& name);
    void SetReady(bool ready);
    void ToggleReady();
    void SetTeam(const std::string& id, int team);
    void ToggleTeam(const std::string& id, int team);
    // Applies the seat as given, without the limit that ToggleSlot observes.
    void SetSlot(const std::string& id, bool isBot, bool isEmpty, int team);
    void ToggleSlot(const std::string& id, bool isBot, bool isEmpty, int team);
    void LeaderStartMatchSearch();
    void RefreshCustomMatchState();
    Ref<CustomMatchPlayerUIController> GetPlayerCell(const std::string& id) const;

    // As the screen's view shows and hides.
    void WillShow();
    // Stops updates from the manager, so a hidden screen keeps its last state until it is shown
    // again.
    void WillHide();

private:
    void OnCreate() override;
    void Update() override;

    void BuildPickers();
    void ShowInLobby();
    void ShowOutside();
    void HideLobbyViews();
    void ClearLobbyInfo();
    void ShowCode(const std::string& code);

    void HandleState(const CustomMatchState& state);
    // Acts one frame later, unlike the disband and kick handlers, which act at once.
    void HandleDisconnect(const std::string& reason);
    void HandleDisband();
    void HandleKicked();
    void HandleStartSearch(const CustomMatchState& state);
    void HandleSearchStateChange(const CustomMatchState& state);
    void ShowSeats(const CustomMatchState& state);
    void OpenPopover(const Ref<CustomMatchPlayerUIController>& cell);
    void RemoveMarkedMember();

    void UpdateTierNum(int tierNum);
    void UpdatePlayerLevelMax(int value);
    void UpdateWeaponLevelMax(int value);
    void UpdateTalentLevelMax(int value);
    void UpdateBonusModifier(const CustomMatchState& state);
    void UpdateChallengeModifier(const CustomMatchState& state);

    // Static because deferred disconnect callbacks read it without holding a screen. It is false
    // from the start of an attempt until the connection is made.
    static inline bool establishedConnection = false;
    // Set when the player joins or creates, or when the screen opens in a lobby; empty after
    // leaving.
    std::string customMatchId;
    // Armed by WillShow inside a lobby and used up by the next state.
    bool flagSendJoinEvent = false;
    // Whether the last state could start a match; a change in it starts the search or raises the
    // not-ready event.
    bool okToSearchForMatch = false;
    // Whether the search under way includes the local player.
    bool okToJoinMatch = false;
    // True from the start of joining the leader's match until it fails or the lobby state returns.
    bool joiningMatch = false;
    // Empty until the first state arrives. Local modifier choices and removals edit it between
    // states.
    std::optional<CustomMatchState> prevState;
    // Empty also tells WillShow that the pickers still have to be built.
    std::vector<Ref<CustomMatchTierUIController>> tierSelectionCells;
    std::vector<Ref<CustomMatchModifierUIController>> bonusSelectionCells, challengeSelectionCells;
};

}  // namespace vm
