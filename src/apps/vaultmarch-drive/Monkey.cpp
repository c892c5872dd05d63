#include "apps/vaultmarch-drive/Monkey.h"

#include "apps/common/Connectivity.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "core/Text.h"
#include "engine/assets/Localization.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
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

constexpr std::string_view kKeys[] = {
    "Escape",    "Enter", "Backspace", "Delete",  "Tab",      "Space",   "Left",
    "Right",     "Up",    "Down",      "W",       "A",        "S",       "D",
    "Q",         "E",     "PadSouth",  "PadWest", "PadNorth", "PadEast", "PadLeftShoulder",
    "MouseRight"};

/// What the network's troubles make the game report as errors. They are allowed until the last match.
constexpr std::string_view kNetworkFailures[] = {
    "could not be reached",       "Could not reach the server",
    "The network is unreachable", "timed out",
    "No ping response",           "Reachability changed",
    "appears to be offline",      "There is no such room",
};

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

/// The middle of each control that a finger reaches there.
std::vector<Vec2> ControlsOnScreen() {
    std::vector<Vec2> points;
    const auto add = [&](const Ref<GameObject>& object) {
        const std::optional<Rect> rect = Ui::ScreenRectOf(object);
        if (rect && Ui::Reaches(object, rect->Center())) points.push_back(rect->Center());
    };
    for (const Ref<Control>& control : Scenes::FindComponents<Control>()) add(control->GetObject());
    for (const Ref<InputField>& field : Scenes::FindComponents<InputField>()) add(field->GetObject());
    return points;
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

}  // namespace

Monkey::Monkey(Driver& driver, std::uint64_t seed) : driver(driver), chance(seed), hash(Mix(kHashStart, "")) {
    driver.IsErrorExplained = [](std::string_view message) {
        return std::ranges::any_of(
            kNetworkFailures, [&](std::string_view failure) { return Text::Contains(message, failure); });
    };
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
    return hash;
}

std::string Monkey::DescribeRecent() const {
    return Text::Join(std::vector<std::string>(recent.begin(), recent.end()), "\n");
}

void Monkey::Act() {
    const float roll = chance.Unit();
    if (roll < 0.45f) return Tap();
    if (roll < 0.55f) return Drag();
    if (roll < 0.7f) return Press();
    if (roll < 0.75f) return Type();
    if (roll < 0.85f) return Disturb();
    if (roll < 0.95f) return Do(fmt::format("autoplay {}", chance.Range(1, 15)));
    Do("pause");
    Do(fmt::format("run {}", chance.Range(1, 30)));
    Do("resume");
}

void Monkey::Tap() {
    const std::vector<Vec2> controls = ControlsOnScreen();
    const bool isOnControl = !controls.empty() && chance.Chance(0.8f);
    const std::string point =
        isOnControl ? PointOnScreen(controls[chance.Range(0, static_cast<int>(controls.size()))])
                    : RandomPoint();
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
        default: Do((isOffline = !isOffline) ? "offline" : "online");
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
        const std::optional<Vec2> perk = FindTouchPoint(Word{"PerkCard"});
        const std::optional<Vec2> ok = FindTouchPoint(Word{"OK", true});
        const std::optional<Vec2> onwards = FindTouchPoint(Word{"Continue", true});
        if (ok) {
            Do("tap " + PointOnScreen(*ok));
        } else if (Popup::IsAnyVisible()) {
            Do("key Escape");
        } else if (IsInMatch()) {
            Do(perk ? "tap " + PointOnScreen(*perk) : "autoplay 2");
        } else if (onwards) {
            Do("tap " + PointOnScreen(*onwards));
            Do("run 1");
        } else {
            Do("key Escape");
            Do("run 1");
        }
    }
}

void Monkey::FinishMatch() {
    driver.IsErrorExplained = nullptr;
    // The match's end is known by its English words.
    if (Localization::CurrentLanguageCode() != "en") {
        Localization::SetLanguageCode("en");
        Do("restart");
        ReachMenu();
    }
    // An account deletion or a new guest asked for before the network healed may land after the Play tap: the
    // game then starts afresh for the new account, whose own match is played and checked once more.
    for (int accounts = 0; accounts < kMostAccounts; ++accounts) {
        const std::string uid = CurrentUid();
        const int goldBefore = StoredGold(driver, uid);
        Do("tap PlayButton");
        Do("autoplay until \"Victory\" \"Defeat\" \"Draw\"");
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
}

std::string Monkey::RandomPoint() {
    return PointOnScreen(Vec2(chance.Unit(), chance.Unit()) * Screen::Size());
}

}  // namespace vm
