// Every action of the monkey is a line of the script language, so that the end of a failed run can be played
// again as a journey.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "core/Random.h"
#include "engine/scene/GameObject.h"

namespace vm {

class Driver;
struct Reachable;

/// Plays at random through the real input while the network lags, stalls and drops. It learns what can be
/// used from the live scene, and where each control led, so that it goes on to what it has not tried. Then
/// it heals the network, and must find its way to the menu and through a whole match that pays its reward.
/// It fails by throwing, as a script does.
class Monkey {
public:
    Monkey(Driver& driver, std::uint64_t seed);
    Monkey(const Monkey&) = delete;
    /// The driver, which outlives it, no longer calls it.
    ~Monkey();

    /// For so many seconds of game time at random, then the way home. It gives the hash of the run.
    std::uint64_t Play(double seconds);
    /// What it did last, as script lines.
    std::string DescribeRecent() const;
    /// The views of the menus and of a match that it saw, and all those that it could have.
    const std::set<std::string>& OpenedViews() const { return openedViews; }
    const std::set<std::string>& KnownViews() const { return knownViews; }
    /// The player that the seed had it begin as.
    std::string_view BeganAs() const { return beganAs; }

private:
    /// Where the seed has the run begin.
    void Begin();
    /// The backend no longer turns the player away.
    void LetIn();
    void Act();
    /// Uses something on screen, chosen by what it may still lead to.
    void Explore();
    float Promise(const Reachable& reachable) const;
    bool IsUsed(const std::string& path) const;
    void Use(const Reachable& reachable);
    void Write(const Reachable& field);
    void Scroll(const Reachable& list);
    void Tap();
    void Drag();
    void Press();
    void Type();
    void Disturb();
    void Visit();
    /// Plays the match for a few seconds, now and then through the portals into the rivals' dungeon.
    void Autoplay();
    /// The option of `autoplay` that takes the portals, or nothing.
    std::string_view RaidingOrNot();
    void Heal();
    void ReachMenu();
    /// In the menu, and still there a moment later.
    bool StaysInMenu();
    /// Closes the popup on top: by the back key, or by its own controls if it ignores that.
    void CloseTopmostPopup();
    /// Taps a control of that screen, or of any.
    void LeaveBy(const Ref<GameObject>& screen);
    void FinishMatch();
    /// Taps Play until matchmaking begins: what pops up over the menu just then may take the tap.
    void BeginMatchmaking();
    /// The match paid this account gold, stored and shown.
    void CheckPaid(const std::string& uid, int goldBefore);
    /// Runs one line, and counts it and what the screen then shows into the hash.
    void Do(const std::string& line);
    void NoteKnownViews();
    void NoteShownViews();
    std::string TextsWithoutCodes() const;
    std::string RandomPoint();

    Driver& driver;
    Random chance;
    std::uint64_t hash;
    std::deque<std::string> recent;
    bool isOffline = false;
    double onlineAt = 0;
    std::optional<double> turnedAwayUntil;
    std::string_view beganAs;

    /// By the path of what was used.
    std::map<std::string, int> uses;
    /// What could be used after each, as last seen.
    std::map<std::string, std::vector<std::string>> leadsTo;
    std::optional<std::string> lastUsed;
    /// What could be used when it last looked.
    std::set<std::string> lastShown;
    /// By the path of what was used: the views never seen before that it opened.
    std::map<std::string, int> newViewsAfter;
    /// The rows of controls of which one changed the language.
    std::set<std::string> changedLanguageRows;
    std::set<std::string> openedViews;
    /// Explorations since a view first opened.
    int actionsSinceNews = 0;
    int framesSinceLook = 0;
    std::set<std::string> knownViews;
};

}  // namespace vm
