#include "bench/MenuTour.h"

#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "engine/assets/Assets.h"

namespace vm {
namespace {

/// How long the finger waits for an opener, and a place for its content.
constexpr const char* kWithin = " within 10";
/// A player looks at each place for a moment before going on.
constexpr const char* kLook = "run 0.5";

/// Scroll lines: so many wheel turns of `notches` over the list, and as many back.
std::vector<std::string> ScrollThrough(const std::string& list, int notches, int turns) {
    std::vector<std::string> lines;
    for (const int sign : {1, -1}) {
        for (int turn = 0; turn < turns; ++turn)
            lines.push_back(fmt::format("wheel {} {}", list, sign * notches));
        lines.emplace_back(kLook);
    }
    return lines;
}

/// The guild chat brings older lines a page at a time, when the feed is pulled past its top, and at most once
/// a second: so many pages back, and down to the newest line again.
std::vector<std::string> ReadBack(const std::string& feed, int pages) {
    std::vector<std::string> lines;
    for (int page = 0; page < pages; ++page) {
        lines.push_back(fmt::format("wheel {} 30", feed));
        lines.emplace_back("run 1");
    }
    for (int turn = 0; turn < pages; ++turn) lines.push_back(fmt::format("wheel {} -30", feed));
    lines.emplace_back(kLook);
    return lines;
}

// A popup closes with Escape, as with the back key; a screen by its own back button.
const std::vector<TourStop> kStops{
    {"gear tab", "GearTabButton", "\"Equipped\"", {}, ""},
    {"talents tab", "TalentsTabButton", "\"Loadout 1\"", ScrollThrough("TalentScroll", -10, 12), ""},
    {"shop tab", "ShopTabButton", "\"Daily Deals\"", ScrollThrough("Offers", -10, 20), ""},
    {"events tab", "EventsTabButton", "TournamentTile", {}, ""},
    {"guild tab", "GuildTabButton", "\"Leave guild\"", {}, ""},
    // The feed opens at its newest 20 lines; 300 lines go back from there.
    {"guild chat", "ChatTab", "\"Line 300: *\"", ReadBack("Feed", 16), ""},
    {"home tab", "HomeTabButton", "\"Play\"", {}, ""},
    {"profile", "Profile", "ProfilePopup/*", {}, "key Escape"},
    {"account", "GuestAccount", "AccountPopup/*", {}, "key Escape"},
    {"settings", "SettingsButton/Button", "\"Battery save\"", {}, "key Escape"},
    {"quests", "QuestsButton/Open", "DailyQuestRow", {}, "key Escape"},
    {"free rewards", "VideoRewardsButton/VideoRewards*", "\"Free Rewards\"", {}, "key Escape"},
    {"champions road", "ChampionsRoadButton/RoadEntry*", "\"Champions Road\"", {}, "key Escape"},
    {"daily rewards", "DailyRewardButton/Button", "DailyRewardPopup/*", {}, "key Escape"},
    {"party", "OpenParty", "\"Make a party\"", {}, "key Escape"},
    {"custom match", "OpenCustomMatch", "\"Create a match\"", {}, "tap CustomMatch/Back"},
    {"friends", "OpenFriends", "\"Invite a friend\"", {}, "tap Friends/Back"},
    {"wardrobe", "Wardrobe", "\"Bare Head\"", {}, "tap WardrobeBack"},
    {"leaderboard", "LeaderboardButton/Leaderboard", "BoardScroll/Items/*",
     ScrollThrough("BoardScroll", -10, 15), "key Escape"},
    {"mail", "OpenMail", "\"Inbox\"", {}, "key Escape"},
    {"season pass", "SeasonPassBanner", "SeasonPass/List", {}, "tap SeasonPass/Back"},
};

double SumSince(const std::vector<double>& frameMs, std::size_t first) {
    double sum = 0;
    for (std::size_t frame = first; frame < frameMs.size(); ++frame) sum += frameMs[frame];
    return sum;
}

/// Opens the stop, browses it and leaves it again.
Opening Visit(Driver& driver, const TourStop& stop, const std::vector<double>& frameMs) {
    driver.RunLine(fmt::format("tap {}{}", stop.Opener, kWithin));
    // The tap's last frame lifts the finger, which is when a button acts.
    const std::size_t tapFrame = frameMs.size() - 1;
    driver.RunLine(fmt::format("wait {}{}", stop.Complete, kWithin));
    // Complete means with its pictures too, which arrive on later frames.
    if (!driver.RunUntil([] { return Assets::LoadsUnderWay() == 0; }, 10))
        throw Error("its loads never ended");
    const Opening opening{stop.Name, SumSince(frameMs, tapFrame)};

    driver.RunLine(kLook);
    for (const std::string& line : stop.Browsing) driver.RunLine(line);
    if (!stop.Leaving.empty()) {
        driver.RunLine(stop.Leaving);
        driver.RunLine(std::string("wait \"Play\"") + kWithin);
    }
    return opening;
}

}  // namespace

std::vector<Opening> PlayTour(Driver& driver, const std::vector<double>& frameMs) {
    std::vector<Opening> openings;
    for (const TourStop& stop : kStops) {
        try {
            openings.push_back(Visit(driver, stop, frameMs));
        } catch (const std::exception& failure) {
            throw Error("the tour failed at the {}: {}\nOn screen:\n{}", stop.Name, failure.what(),
                        DescribeTexts());
        }
    }
    return openings;
}

}  // namespace vm
