// Every action of the monkey is a line of the script language, so that the end of a failed run can be played
// again as a journey.
#pragma once

#include <deque>

#include "core/Random.h"

namespace vm {

class Driver;

/// Plays at random through the real input while the network lags, stalls and drops. Then it heals the
/// network, and must find its way to the menu and through a whole match that pays its reward. It fails by
/// throwing, as a script does.
class Monkey {
public:
    Monkey(Driver& driver, std::uint64_t seed);

    /// For so many seconds of game time at random, then the way home. It gives the hash of the run.
    std::uint64_t Play(double seconds);
    /// What it did last, as script lines.
    std::string DescribeRecent() const;

private:
    void Act();
    void Tap();
    void Drag();
    void Press();
    void Type();
    void Disturb();
    void Heal();
    void ReachMenu();
    void FinishMatch();
    /// The match paid this account gold, stored and shown.
    void CheckPaid(const std::string& uid, int goldBefore);
    /// Runs one line, and counts it and what the screen then shows into the hash.
    void Do(const std::string& line);
    std::string RandomPoint();

    Driver& driver;
    Random chance;
    std::uint64_t hash;
    std::deque<std::string> recent;
    bool isOffline = false;
};

}  // namespace vm
