// Small widgets of the match screen. Their labels, images and objects are all optional.
#pragma once

#include <array>
#include <deque>

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class Image;
class Label;
class LoadedWeapon;
class View;

/// A player's place among all, from 1: the first three have badges of their own and the others share one.
/// Below 1 there is no place, and a trophy shows instead.
void ShowStanding(std::int64_t place, const Ref<Label>& placeText,
                  const std::array<Ref<GameObject>, 4>& badges, const BetterEvent& showTrophy,
                  const BetterEvent& showRank);

/// Counts down, in scaled time, whenever it is enabled.
class CountdownUIController : public PCGBehaviour {
public:
    float Duration = 0;
    int NumberDecimalDigits = 0;
    bool RoundUp = true;
    Ref<Label> Text;
    BetterEvent OnStartEvent;
    BetterEvent OnTrigger;
    /// The seconds left at which OnCountdownFinal runs.
    float FinalTimeRemainingValue = 3;
    BetterEvent OnCountdownFinal;

private:
    void OnEnable() override;
    void Update() override;
    void Show(float seconds) const;

    float elapsed = 0;
    bool hasTriggered = false;
    bool hasTriggeredCountdownFinal = false;
};

/// One player's card in the lineup before a match.
class MatchLineupPlayerUIController : public PCGBehaviour {
public:
    Ref<Image> WeaponIcon;
    Ref<Label> WeaponLevelText;
    Ref<Label> PlayerNameText;
    /// The guild's name.
    Ref<Label> PlayerGuidText;
    Ref<Label> PlayerTrophyText;
    Ref<Label> PlayerRankText;
    Ref<GameObject> FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground;
    BetterEvent ShowTrophy, ShowRank, ShowPlayer, ShowEmpty;

    /// The weapon may be none. The rank counts from 0, and is -1 for none.
    void Initialize(const std::string& playerName, const std::string& guildName,
                    const Ptr<LoadedWeapon>& weapon, int weaponLevel, int trophies, int rank);
    void InitializeEmpty() { ShowEmpty.Invoke(); }
};

/// Shows the match's news one piece at a time, in the order that it came, so that two never stack in its one
/// place. While it is disabled, as when a panel takes the middle of the screen, the news waits for as long as
/// that takes: what makes a piece of news untrue withdraws it, so that whatever waits still holds when it
/// shows.
class NewsQueueUIController : public PCGBehaviour {
public:
    /// News that shows or waits already is not told again.
    void Tell(const Ref<View>& news);
    /// The news no longer holds: it stops waiting, or hides if it shows.
    void Withdraw(const Ref<View>& news);

private:
    void Update() override;
    bool IsToldAlready(const Ref<View>& news) const;

    std::deque<Ref<View>> waiting;
    Ref<View> shown;
};

/// Shows one of a list of hints, starting from a random one whenever it is enabled.
class RandomHintUIController : public PCGBehaviour {
public:
    std::vector<Ref<Label>> HintTexts;
    std::vector<Term> HintList;

    void NextHint() { ShowHint(currentHint + 1); }
    void PreviousHint() { ShowHint(currentHint - 1); }

private:
    void OnEnable() override;
    /// Wraps round at both ends.
    void ShowHint(int index);

    int currentHint = 0;
};

/// For development: a list of buttons, each of which makes the map that it is labelled with the next to play.
class MapSelectUIController : public PCGBehaviour {
public:
    void HandleMapItemTap(const Ref<Button>& button);
};

}  // namespace vm
