#include "apps/vaultmarch-drive/Monkey.h"

#include "apps/common/Connectivity.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Survey.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "core/Text.h"
#include "engine/assets/Localization.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/match/MatchController.h"
#include "game/player/PlayerManager.h"
#include "local/backend/Backend.h"
#include "online/Auth.h"

namespace vm {
namespace {

constexpr std::uint64_t kHashStart = 14'695'981'039'346'656'037u;
constexpr std::uint64_t kHashPrime = 1'099'511'628'211u;
constexpr size_t kRecentLines = 25;
/// Time enough to finish a match that is under way, and to leave its results.
constexpr double kWayHomeSeconds = 600;
constexpr double kRewardSeconds = 10;
/// The account that played before the network healed, and at most one that it left for.
constexpr int kMostAccounts = 2;

/// What a control that was never used promises, and one that led to nothing new.
constexpr float kUntriedPromise = 10;
constexpr float kTriedPromise = 1;
/// How often the monkey backs out of a screen where nothing new is to be had.
constexpr float kBackOutChance = 0.5f;
/// How often the monkey backs out of a screen where nothing new came for a while.
constexpr float kBoredBackOutChance = 0.3f;
constexpr int kPatience = 8;
/// In game seconds; the monkey takes the network offline for no longer.
constexpr float kLeastOffline = 5;
constexpr float kMostOffline = 30;
/// In game seconds. A longer pause would take the time of the menus, and the network drops connections
/// anyway.
constexpr int kLongestPause = 8;

enum class Move { Explore, Tap, Drag, Press, Type, Disturb, Autoplay, Pause };
/// The odds of each move, in its order.
constexpr float kMenuOdds[] = {75, 5, 4, 5, 2, 6, 0, 3};
constexpr float kMatchOdds[] = {25, 10, 8, 8, 1, 6, 39, 3};

/// What leads from the end of a match to the menus: the outcome, the statistics and the rewards in turn, or
/// an event's result.
constexpr std::string_view kOnwardsFromResults[] = {"Results/ToStatistics", "Results/ToRewards",
                                                    "Results/Leave", "EventResult/ToEvent"};

constexpr std::string_view kKeys[] = {
    "Escape",    "Enter", "Backspace", "Delete",  "Tab",      "Space",   "Left",
    "Right",     "Up",    "Down",      "W",       "A",        "S",       "D",
    "Q",         "E",     "PadSouth",  "PadWest", "PadNorth", "PadEast", "PadLeftShoulder",
    "MouseRight"};

/// What the network's troubles make the game report as errors. They are allowed until the last match. The
/// online layer's own messages are in English; the game's are its terms, in the player's language.
constexpr std::string_view kNetworkFailures[] = {
    "could not be reached",  "The network is unreachable", "timed out",
    "No ping response",      "Reachability changed",       "appears to be offline",
    "There is no such room",
};
constexpr std::string_view kNetworkFailureTerms[] = {ApplicationConstants::ErrorGenericConnection};

bool IsNetworkFailure(std::string_view message) {
    const auto says = [&](std::string_view failure) { return Text::Contains(message, failure); };
    const auto saysTerm = [&](std::string_view term) { return says(Localization::Translate(term)); };
    return std::ranges::any_of(kNetworkFailures, says) || std::ranges::any_of(kNetworkFailureTerms, saysTerm);
}

/// Texts that a player should be able to type anywhere without harm.
const std::string_view kOddTexts[] = {
    "Rowan",
    "",
    "   ",
    "\t\n\n",
    "\"quoted\" and \\slashed\\",
    "'; DROP TABLE players; --",
    "%s%n{}{0}{:>99999}",
    "../../../etc/passwd",
    "\xff\xfe\xc3",
    "e\xcc\x81\xcc\x81\xcc\x81",
    "\xf0\x9f\x99\x82\xf0\x9f\x8e\x89\xe2\x80\x8f\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7",
    "-1",
    "99999999999999999999",
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
};

/// As a script writes it: `\`, `"` and line breaks are escaped.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::uint64_t Mix(std::uint64_t hash, std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kHashPrime;
    return (hash ^ 0xffu) * kHashPrime;
}

/// Inside the screen, as a script writes it.
std::string PointOnScreen(Vec2 point) {
    return DescribePoint(glm::clamp(point, Vec2(0), Screen::Size() - 1.0f));
}

/// A finger reaches the Play button, found by its name, so that the monkey knows the menu in every language.
bool IsInMenu() {
    return Scenes::ActiveName() == SceneNames::kMain && FindTouchPoint(Word{"PlayButton"}).has_value();
}

bool IsInMatch() {
    return MatchController::inst && MatchController::inst->IsMatchActive;
}

std::string CurrentUid() {
    const Ptr<AuthUser> user = Auth::CurrentUser();
    return user ? user->UserId : std::string();
}

int StoredGold(Driver& driver, const std::string& uid) {
    int gold = 0;
    driver.Game().GetConnectivity().EmbeddedBackend().Transact(
        [&](Store& store) { gold = store.Player(uid).GetDict("currencies").GetInt(CurrencySO::Type_Gold); });
    return gold;
}

/// A finger can use the object of that path, as Targets reads it.
std::optional<std::string> TouchPointOf(std::string_view path) {
    const std::optional<Vec2> point = FindTouchPoint(Word{std::string(path)});
    return point ? std::optional(PointOnScreen(*point)) : std::nullopt;
}

/// The button that leads on from each page of a match's results.
std::optional<std::string> OnwardsFromResults() {
    for (const std::string_view path : kOnwardsFromResults) {
        if (std::optional<std::string> point = TouchPointOf(path)) return point;
    }
    return std::nullopt;
}

/// The weighted pick of an index.
size_t PickWeighted(Random& chance, std::span<const float> weights) {
    float left = chance.Range(0.f, std::reduce(weights.begin(), weights.end()));
    for (size_t index = 0; index + 1 < weights.size(); ++index) {
        left -= weights[index];
        if (left < 0) return index;
    }
    return weights.size() - 1;
}

}  // namespace

Monkey::Monkey(Driver& driver, std::uint64_t seed) : driver(driver), chance(seed), hash(Mix(kHashStart, "")) {
    driver.IsErrorExplained = &IsNetworkFailure;
}

std::uint64_t Monkey::Play(double seconds) {
    // Half of the runs begin as a newcomer, in the tutorial.
    if (chance.Chance(0.5f)) Do("backend switch pastTutorial true");
    Do("run 1");
    const double end = Time::Real() + seconds;
    while (Time::Real() < end) {
        Act();
        Do(fmt::format("run {:.1f}", chance.Range(0.f, 2.f)));
    }
    Heal();
    ReachMenu();
    FinishMatch();
    knownViews = openedViews;
    for (std::string& view : AllViews()) knownViews.insert(std::move(view));
    return hash;
}

std::string Monkey::DescribeRecent() const {
    return Text::Join(std::vector<std::string>(recent.begin(), recent.end()), "\n");
}

void Monkey::Act() {
    if (isOffline && Time::Real() >= onlineAt) return Disturb();
    // In a match most of the time goes to playing it; in the menus, to finding what is there.
    switch (static_cast<Move>(PickWeighted(chance, IsInMatch() ? kMatchOdds : kMenuOdds))) {
        case Move::Explore: return Explore();
        case Move::Tap: return Tap();
        case Move::Drag: return Drag();
        case Move::Press: return Press();
        case Move::Type: return Type();
        case Move::Disturb: return Disturb();
        case Move::Autoplay: return Do(fmt::format("autoplay {}", chance.Range(1, 15)));
        case Move::Pause: break;
    }
    Do("pause");
    Do(fmt::format("run {}", chance.Range(1, kLongestPause)));
    Do("resume");
}

void Monkey::Explore() {
    const std::vector<Reachable> reachables = FindReachables();
    if (const std::optional<std::string> used = std::exchange(lastUsed, std::nullopt)) {
        std::vector<std::string>& after = leadsTo[*used];
        after.clear();
        for (const Reachable& reachable : reachables) after.push_back(reachable.Path);
    }
    if (reachables.empty()) return Tap();

    std::vector<float> weights;
    for (const Reachable& reachable : reachables) weights.push_back(Promise(reachable));
    // Where nothing new is to be had, or nothing new came for a while, the way back leads to other screens.
    const bool isDeadEnd = std::ranges::max(weights) <= kTriedPromise && chance.Chance(kBackOutChance);
    if (isDeadEnd || (actionsSinceNews > kPatience && chance.Chance(kBoredBackOutChance))) {
        actionsSinceNews = 0;
        return Do("key Escape");
    }
    ++actionsSinceNews;
    Use(reachables[PickWeighted(chance, weights)]);
}

// What has not been used yet, and then what led to such things, goes first.
float Monkey::Promise(const Reachable& reachable) const {
    const auto used = uses.find(reachable.Path);
    if (used == uses.end()) return kUntriedPromise;
    const auto after = leadsTo.find(reachable.Path);
    const auto isUntried = [&](const std::string& path) { return !uses.contains(path); };
    const auto untried = after == leadsTo.end() ? 0 : std::ranges::count_if(after->second, isUntried);
    return kTriedPromise + std::min(static_cast<float>(untried), kUntriedPromise - kTriedPromise);
}

void Monkey::Use(const Reachable& reachable) {
    ++uses[reachable.Path];
    lastUsed = reachable.Path;
    const std::string point = PointOnScreen(reachable.Point);
    switch (reachable.Is) {
        case Reachable::Kind::Field: return Write(reachable);
        case Reachable::Kind::List: return Scroll(reachable);
        case Reachable::Kind::Control: break;
    }
    if (chance.Chance(0.1f)) return Do(fmt::format("hold {} {:.1f}", point, chance.Range(0.5f, 2.f)));
    Do("tap " + point);
}

void Monkey::Write(const Reachable& field) {
    Do("tap " + PointOnScreen(field.Point));
    if (Input::IsTextEntry()) Type();
}

void Monkey::Scroll(const Reachable& list) {
    const Vec2 size = list.Area.Size();
    const float share = chance.Range(-0.8f, 0.8f);
    const Vec2 by = list.IsAcross ? Vec2(share * size.x, 0) : Vec2(0, share * size.y);
    Do(fmt::format("drag {} by {:.0f},{:.0f} over {:.1f}", PointOnScreen(list.Point), by.x, by.y,
                   chance.Range(0.1f, 0.6f)));
}

void Monkey::Tap() {
    const std::string point = RandomPoint();
    if (chance.Chance(0.1f)) return Do(fmt::format("hold {} {:.1f}", point, chance.Range(0.2f, 3.f)));
    Do("tap " + point);
}

void Monkey::Drag() {
    const Vec2 by = chance.InsideUnitCircle() * Screen::Size().y * 0.5f;
    Do(fmt::format("drag {} by {:.0f},{:.0f} over {:.1f} hold {:.1f}", RandomPoint(), by.x, by.y,
                   chance.Range(0.05f, 1.f), chance.Range(0.f, 2.f)));
}

void Monkey::Press() {
    std::string keys(kKeys[chance.Range(0, std::ssize(kKeys))]);
    if (chance.Chance(0.3f)) keys += fmt::format(" {}", kKeys[chance.Range(0, std::ssize(kKeys))]);
    Do(fmt::format("key {} for {:.1f}", keys, chance.Range(0.f, 2.f)));
}

void Monkey::Type() {
    if (!Input::IsTextEntry()) return Tap();
    Do("type " + Quoted(kOddTexts[chance.Range(0, std::ssize(kOddTexts))]));
    if (chance.Chance(0.5f)) Do(chance.Chance(0.5f) ? "key Enter" : "key Escape");
}

void Monkey::Disturb() {
    switch (chance.Range(0, 4)) {
        case 0: return Do(fmt::format("latency {:.2f}", chance.Range(0.f, 1.5f)));
        case 1: return Do(fmt::format("stall {:.1f}", chance.Range(0.5f, 8.f)));
        case 2: return Do("drop");
        default:
            onlineAt = Time::Real() + chance.Range(kLeastOffline, kMostOffline);
            Do((isOffline = !isOffline) ? "offline" : "online");
    }
}

void Monkey::Heal() {
    if (isOffline) Do("online");
    isOffline = false;
    Do("latency 0");
}

void Monkey::ReachMenu() {
    const double deadline = Time::Real() + kWayHomeSeconds;
    while (!IsInMenu()) {
        if (Time::Real() > deadline) throw Error("did not get back to the menu within {} s", kWayHomeSeconds);
        if (Popup::IsAnyVisible()) {
            CloseTopmostPopup();
        } else if (IsInMatch()) {
            const std::optional<std::string> perk = TouchPointOf("PerkCard");
            Do(perk ? "tap " + *perk : "autoplay 2");
        } else if (const std::optional<std::string> onwards = OnwardsFromResults()) {
            Do("tap " + *onwards);
            Do("run 1");
        } else {
            Do("key Escape");
            Do("run 1");
        }
    }
}

// One that ignores the back key is closed by a button of its own that says so, or else by any of its
// controls.
void Monkey::CloseTopmostPopup() {
    const Ref<Popup> popup = Popup::Topmost();
    if (popup->IsDismissable) return Do("key Escape");
    std::vector<Reachable> own = FindReachables();
    std::erase_if(own, [&](const Reachable& reachable) {
        return reachable.Is != Reachable::Kind::Control || !reachable.Object->IsUnder(popup->GetObject());
    });
    if (own.empty()) return Do("key Escape");
    const auto closes = std::ranges::find_if(own, [](const Reachable& reachable) {
        const Ref<Button> button = reachable.Object->GetComponent<Button>();
        return button && button->ClosesView;
    });
    Do("tap " + PointOnScreen(closes != own.end() ? closes->Point : chance.Pick(own).Point));
}

void Monkey::FinishMatch() {
    driver.IsErrorExplained = nullptr;
    // An account deletion or a new guest asked for before the network healed may land after the Play tap: the
    // game then starts afresh for the new account, whose own match is played and checked once more.
    for (int accounts = 0; accounts < kMostAccounts; ++accounts) {
        const std::string uid = CurrentUid();
        const int goldBefore = StoredGold(driver, uid);
        Do("tap PlayButton");
        Do("autoplay until Results/Outcome");
        ReachMenu();
        if (CurrentUid() == uid) return CheckPaid(uid, goldBefore);
    }
    throw Error("the account changed under the last match once more");
}

void Monkey::CheckPaid(const std::string& uid, int goldBefore) {
    const auto isPaid = [&] {
        const int stored = StoredGold(driver, uid);
        return stored > goldBefore && PlayerManager::inst->GetCurrencyAmount(CurrencySO::Type_Gold) == stored;
    };
    if (!driver.RunUntil(isPaid, kRewardSeconds)) {
        throw Error("the match's gold was lost: {} stored before, {} after, and the menu shows {}",
                    goldBefore, StoredGold(driver, uid),
                    PlayerManager::inst->GetCurrencyAmount(CurrencySO::Type_Gold));
    }
}

void Monkey::Do(const std::string& line) {
    recent.push_back(line);
    if (recent.size() > kRecentLines) recent.pop_front();
    driver.RunLine(line);
    hash = Mix(Mix(hash, line), DescribeTexts());
    NoteViews();
}

void Monkey::NoteViews() {
    if (Scenes::ActiveName() != SceneNames::kMain) return;
    for (std::string& view : ShownViews()) {
        if (openedViews.insert(std::move(view)).second) actionsSinceNews = 0;
    }
}

std::string Monkey::RandomPoint() {
    return PointOnScreen(Vec2(chance.Unit(), chance.Unit()) * Screen::Size());
}

}  // namespace vm
