// A returning player's round of the menus: every tab and the popups and screens of the Home tab, opened one
// after another through the real input, with the longest lists scrolled from end to end. It keeps the
// client's work of every frame, and how long each place took from the tap to its first complete frame.
#pragma once

#include <string>
#include <vector>

namespace vm {

class Driver;

/// One place of the menus.
struct TourStop {
    std::string Name;
    /// What the finger taps to open it.
    std::string Opener;
    /// Shown once the place is complete: its content is there, not only its frame.
    std::string Complete;
    /// Script lines that browse it once it is open.
    std::vector<std::string> Browsing;
    /// A script line that goes back to where it was opened from; none for a tab, which the next tab replaces.
    std::string Leaving;
};

/// How long a stop took to open: the client's work from the frame that takes the tap to the first complete
/// frame.
struct Opening {
    std::string Stop;
    double Ms = 0;
};

/// Plays every stop on a driver whose client is in the main menu. `frameMs` is the client's work of each
/// frame that the driver has stepped, in milliseconds, as the window that draws the frames keeps it.
std::vector<Opening> PlayTour(Driver& driver, const std::vector<double>& frameMs);

}  // namespace vm
