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
#include "game/match/connection/GameController.h"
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
/// In game seconds, from the tap of Play; and how many taps it takes at most.
constexpr double kMatchmakingSeconds = 10;
constexpr int kMostPlayTaps = 3;
/// The account that played before the network healed, and at most one that it left for.
constexpr int kMostAccounts = 2;

/// What a control that was never used promises, and one that led to nothing new.
constexpr float kUntriedPromise = 10;
constexpr float kTriedPromise = 1;
/// A list that was never scrolled hides what lies below its window, such as the last of the settings.
constexpr float kUnscrolledPromise = 3 * kUntriedPromise;
/// An untried control that the last action brought forth, such as a tooltip's button over a grid of cells.
constexpr float kRevealedPromise = 3 * kUntriedPromise;
/// How often the monkey backs out of a screen where nothing new is to be had.
constexpr float kBackOutChance = 0.5f;
/// How often the monkey backs out of a screen where nothing new came for a while.
constexpr float kBoredBackOutChance = 0.3f;
constexpr int kPatience = 8;
/// How often the way home tries a control of the screen in place of the back key.
constexpr float kLeaveByControlChance = 0.3f;
/// In game seconds; the monkey takes the network offline for no longer.
constexpr float kLeastOffline = 5;
constexpr float kMostOffline = 30;
/// In game seconds. A longer pause would take the time of the menus, and the network drops connections
/// anyway.
constexpr int kLongestPause = 8;
/// How often the monkey types the code that was mailed last, once there is one.
constexpr float kMailedCodeChance = 0.3f;
/// In game seconds, of the tournament match's four minutes: its clock warns when ten seconds are left.
constexpr int kTournamentIdleSeconds = 215;
/// How often its hero takes the portals that open while it plays.
constexpr float kRaidChance = 0.4f;
/// News in a match shows for two seconds or so, which a long command would pass over; a few looks a second
/// see it.
constexpr int kFramesBetweenLooks = 6;

enum class Move { Explore, Tap, Drag, Press, Type, Disturb, Autoplay, Pause, Visit };
/// The odds of each move, in its order.
constexpr float kMenuOdds[] = {75, 5, 4, 5, 2, 6, 0, 3, 2};
constexpr float kMatchOdds[] = {25, 10, 8, 8, 1, 6, 39, 3, 0};
/// In game seconds, after each move: a player in the menus reads the screen quickly, while a match lets time
/// pass.
constexpr float kMenuThought = 0.8f;
constexpr float kMatchThought = 2;
/// In game seconds; the backend turns a player away for so long at the start.
constexpr float kLeastTurnedAway = 10;
constexpr float kMostTurnedAway = 40;

/// What leads from the end of a match to the menus: the outcome, the statistics and the rewards in turn,
/// which a tournament's match leaves by its own way out, or an event's result.
constexpr std::string_view kOnwardsFromResults[] = {"Results/ToStatistics", "Results/ToRewards",
                                                    "TournamentChoice/Exit", "Results/Leave",
                                                    "EventResult/ToEvent"};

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
/// What a client that is too old reports while the backend requires a newer one.
constexpr std::string_view kUpdateRequired = "Update Required";
/// What the game logs as it offers a guest the account that owns the address typed to register.
constexpr std::string_view kAddressTaken = "The address belongs to another player";

bool IsNetworkFailure(std::string_view message) {
    const auto says = [&](std::string_view failure) { return Text::Contains(message, failure); };
    const auto saysTerm = [&](std::string_view term) { return says(Localization::Translate(term)); };
    return std::ranges::any_of(kNetworkFailures, says) || std::ranges::any_of(kNetworkFailureTerms, saysTerm);
}

/// Where a run begins, as script lines: a newcomer in the first match's lessons, or a player that the
/// development backend makes with its own commands and the development menu's actions.
struct Beginning {
    std::string_view Name;
    std::vector<std::string> Lines;
    /// The backend turns the player away (a ban, an update required) until the monkey lifts it.
    bool IsTurnedAway = false;
};

std::string DevelopmentAction(std::string_view action, std::string_view parameter = "") {
    return fmt::format(R"(call debugAction {{"action":"{}","param":"{}"}})", action, parameter);
}

/// One that the date may rule out, such as tokens for a season that is over: the player then goes on as it
/// is. The virtual clock always starts on one date, but a run that joins a server goes by the real one.
std::string DevelopmentActionIfAllowed(std::string_view action, std::string_view parameter = "") {
    return "try " + DevelopmentAction(action, parameter);
}

std::vector<std::string> PastTheLessons(std::initializer_list<std::string> more = {}) {
    std::vector<std::string> lines{"backend switch pastTutorial true", "wait PlayButton within 120"};
    lines.insert(lines.end(), more);
    return lines;
}

/// Back after a while: at a tier of the middle (or the last), with chests to open, currencies, cards, season
/// tokens (while the last season is on), some days of daily rewards collected and, two days later, some
/// missed, and the mail that welcomes a player back; then the game starts afresh to load it all.
std::vector<std::string> Returning(std::initializer_list<std::string> more = {},
                                   std::string_view tier = "playtesttier8") {
    // A release build's backend refuses development commands unless it is told to take them.
    std::vector<std::string> lines = PastTheLessons({"backend development true", DevelopmentAction(tier)});
    for (const char* action : {"winmatch", "winmatch", "winmatch", "grantgold", "grantgems", "grantlotsloot"})
        lines.push_back(DevelopmentAction(action));
    lines.push_back(DevelopmentActionIfAllowed("battlepassadd2500"));
    for (const char* action : {"dailyLoginCompleteRandom", "timeAddDay", "timeAddDay"})
        lines.push_back(DevelopmentAction(action));
    lines.emplace_back(
        R"(call debugSendMail {"type":"RemotePopup","auto":true,"data":{"popupName":"WelcomeBackPopupRef"}})");
    lines.insert(lines.end(), more);
    lines.emplace_back("restart");
    return lines;
}

/// A player who linked an address through the account screens, with the code that the backend mailed. The
/// address is one of the texts that the monkey types, so that it may log in to it again.
std::vector<std::string> Linked() {
    return PastTheLessons({"tap GuestAccount", "wait GuestPanel/Register", "tap GuestPanel/Register",
                           R"(type "rowan@example.com")", "key Enter", R"(type "rowan@example.com")",
                           "tap RegisterPanel/Send", "wait RegisterCodePanel/CodeField", "type-code",
                           "tap RegisterCodePanel/Verify", "tap RegisteredPanel/Done", "run 1"});
}

/// A guest who signed out of the linked account, and has asked to log in to its address again: the mailed
/// code is typed, and the monkey has only to verify it.
std::vector<std::string> LoggingIn() {
    std::vector<std::string> lines = Linked();
    for (const char* line :
         {"tap LinkedAccount", "tap LinkedPanel/SignOut", "tap SignOutWarning/Proceed",
          "wait PlayButton within 120", "tap GuestAccount", "tap GuestPanel/LogIn",
          "tap AbandonWarning/Proceed", "wait LoginPanel/EmailField", R"(type "rowan@example.com")",
          "tap LoginPanel/Send", "wait LoginCodePanel/CodeField", "type-code"})
        lines.emplace_back(line);
    return lines;
}

/// A guest who signed out of the linked account, and has typed its address to register it anew: the
/// monkey has only to send it, which finds the address taken and offers to switch to its account.
std::vector<std::string> RegisteringATakenAddress() {
    std::vector<std::string> lines = Linked();
    for (const char* line : {"tap LinkedAccount", "tap LinkedPanel/SignOut", "tap SignOutWarning/Proceed",
                             "wait PlayButton within 120", "tap GuestAccount", "tap GuestPanel/Register",
                             "tap RegisterPanel/EmailField", R"(type "rowan@example.com")", "key Tab",
                             R"(type "rowan@example.com")"})
        lines.emplace_back(line);
    return lines;
}

/// A won match away from the last tier, which then tells that there is no deeper vault to open.
std::vector<std::string> NearTheEnd() {
    return PastTheLessons({"backend development true", DevelopmentAction("playtesttier2"),
                           DevelopmentAction("tierup"), DevelopmentAction("tierup"),
                           R"(call markTierSeen {"tier":4})", "set-stored trophies 590", "restart"});
}

/// A sword whose upgrade has just given it its next star, which its popup tells over the sword's page.
std::vector<std::string> AStarGained() {
    return PastTheLessons(
        {"backend development true", DevelopmentAction("grantgold"),
         R"(set-stored weapons/Sword_Neutral {"level":9,"rarity":1,"cards":40,"seen":true,"talents":"1"})",
         "set-stored currencies/Material_Uncommon 20", "restart", "wait PlayButton within 120",
         "tap GearTabButton", "tap SwordGrid/GearCell within 10", R"(tap "Up-tier" within 5)",
         "tap Upgrade within 5"});
}

/// Today's match of the weekly tournament, which the hero has idled through until its clock is nearly out:
/// the clock's warning is seconds away.
std::vector<std::string> LateInATournamentMatch() {
    return PastTheLessons({"tap EventsTabButton", "tap TournamentTile within 10",
                           "tap WeeklyTournament/PlayFree within 10", "wait Timers/Clock within 90",
                           fmt::format("run {}", kTournamentIdleSeconds)});
}

/// JSON without blanks, as a script line holds it.
constexpr const char* kGuildOptions =
    R"({"options":{"name":"Barrelhouse","description":"Anyone","badgeID":"art/guilds/Moon","visibility":"open",)"
    R"("requirements":{"trophy":0},"filters":{"location":"europe"}}})";

const std::vector<Beginning>& Beginnings() {
    static const std::vector<Beginning> beginnings{
        {"a newcomer", {}},
        {"past the lessons", PastTheLessons()},
        {"returning", Returning()},
        {"a guild's leader", Returning({fmt::format("call guilds-create {}", kGuildOptions),
                                        DevelopmentAction("guildFillUsers")})},
        {"invited into a guild", Returning({DevelopmentAction("guildinvite", R"(Ember\u0020Wardens)")})},
        // Past the last season's end no season follows, and the player is after it already.
        {"after the season", Returning({DevelopmentActionIfAllowed("timeBeforeNextSeason"),
                                        DevelopmentAction("timeAddHours", "1")})},
        {"with a friend", Returning({"friend befriends", "friend asks"})},
        {"at the last tier", Returning({}, "playtesttier28")},
        {"with a linked address", Linked()},
        {"logging in to an address", LoggingIn()},
        {"registering a taken address", RegisteringATakenAddress()},
        {"a win from the last tier", NearTheEnd()},
        {"gaining a star", AStarGained()},
        {"late in a tournament's match", LateInATournamentMatch()},
        {"banned", PastTheLessons({"backend ban", "restart"}), true},
        {"too old", PastTheLessons({"backend minimum-version 99.0.0", "restart"}), true},
    };
    return beginnings;
}

/// Texts that a player should be able to type anywhere without harm.
const std::string_view kOddTexts[] = {
    "Rowan",
    "rowan@example.com",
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

/// The path of the row that holds the object of that path.
std::string RowOf(std::string_view path) {
    return std::string(path.substr(0, path.rfind('/')));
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
    driver.IsErrorExplained = [this](std::string_view message) {
        return IsNetworkFailure(message) || Text::Contains(message, kAddressTaken) ||
               (turnedAwayUntil && Text::Contains(message, kUpdateRequired));
    };
    driver.Stepped = [this] {
        if (++framesSinceLook % kFramesBetweenLooks == 0) NoteShownViews();
    };
}

Monkey::~Monkey() {
    driver.IsErrorExplained = nullptr;
    driver.Stepped = nullptr;
}

std::uint64_t Monkey::Play(double seconds) {
    Begin();
    Do("run 1");
    const double end = Time::Real() + seconds;
    while (Time::Real() < end) {
        Act();
        const float thought = IsInMatch() ? kMatchThought : kMenuThought;
        Do(fmt::format("run {:.1f}", chance.Range(0.f, thought)));
    }
    Heal();
    ReachMenu();
    FinishMatch();
    knownViews.insert(openedViews.begin(), openedViews.end());
    for (std::string& view : AllViews()) knownViews.insert(std::move(view));
    return hash;
}

void Monkey::Begin() {
    const Beginning& beginning = chance.Pick(Beginnings());
    beganAs = beginning.Name;
    if (beginning.IsTurnedAway) turnedAwayUntil = chance.Range(kLeastTurnedAway, kMostTurnedAway);
    for (const std::string& line : beginning.Lines) Do(line);
    if (turnedAwayUntil) *turnedAwayUntil += Time::Real();
}

// As an operator lifts a ban, or a player updates the game: it starts afresh.
void Monkey::LetIn() {
    turnedAwayUntil.reset();
    Do("backend unban");
    Do(R"(backend minimum-version "")");
    Do("restart");
}

std::string Monkey::DescribeRecent() const {
    return Text::Join(std::vector<std::string>(recent.begin(), recent.end()), "\n");
}

void Monkey::Act() {
    if (turnedAwayUntil && Time::Real() >= *turnedAwayUntil) return LetIn();
    if (isOffline && Time::Real() >= onlineAt) return Disturb();
    // In a match most of the time goes to playing it; in the menus, to finding what is there.
    switch (static_cast<Move>(PickWeighted(chance, IsInMatch() ? kMatchOdds : kMenuOdds))) {
        case Move::Explore: return Explore();
        case Move::Tap: return Tap();
        case Move::Drag: return Drag();
        case Move::Press: return Press();
        case Move::Type: return Type();
        case Move::Disturb: return Disturb();
        case Move::Autoplay: return Autoplay();
        case Move::Visit: return Visit();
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

    std::set<std::string> shown;
    for (const Reachable& reachable : reachables) shown.insert(reachable.Path);
    std::vector<float> weights;
    for (const Reachable& reachable : reachables) {
        const bool isRevealed =
            !lastShown.contains(reachable.Path) && reachable.Is == Reachable::Kind::Control;
        const float promise = Promise(reachable);
        weights.push_back(isRevealed && promise >= kUntriedPromise ? kRevealedPromise : promise);
    }
    lastShown = std::move(shown);
    // Where nothing new is to be had, or nothing new came for a while, the way back leads to other screens. A
    // screen with much still untried, such as a long list of settings, is given longer.
    const bool isDeadEnd = std::ranges::max(weights) <= kTriedPromise && chance.Chance(kBackOutChance);
    const auto untried =
        std::ranges::count_if(weights, [](float weight) { return weight >= kUntriedPromise; });
    const bool isBored = actionsSinceNews > kPatience + untried && chance.Chance(kBoredBackOutChance);
    if (isDeadEnd || isBored) {
        actionsSinceNews = 0;
        return Do("key Escape");
    }
    ++actionsSinceNews;
    Use(reachables[PickWeighted(chance, weights)]);
}

// What has not been used yet, and then what led to such things, goes first.
float Monkey::Promise(const Reachable& reachable) const {
    if (!IsUsed(reachable.Path))
        return reachable.Is == Reachable::Kind::List ? kUnscrolledPromise : kUntriedPromise;
    const auto after = leadsTo.find(reachable.Path);
    const auto isUntried = [&](const std::string& path) { return !IsUsed(path); };
    const auto untried = after == leadsTo.end() ? 0 : std::ranges::count_if(after->second, isUntried);
    const auto news = newViewsAfter.find(reachable.Path);
    const int opened = news == newViewsAfter.end() ? 0 : news->second;
    return kTriedPromise + std::min(static_cast<float>(untried + opened), kUntriedPromise - kTriedPromise);
}

// Of a row whose control changed the language, such as the settings' languages, one use stands for all: each
// reloads the same menus in another language.
bool Monkey::IsUsed(const std::string& path) const {
    return uses.contains(path) || changedLanguageRows.contains(RowOf(path));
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
    const std::string language = Localization::CurrentLanguageCode();
    Do(chance.Chance(0.1f) ? fmt::format("hold {} {:.1f}", point, chance.Range(0.5f, 2.f)) : "tap " + point);
    if (Localization::CurrentLanguageCode() != language) changedLanguageRows.insert(RowOf(reachable.Path));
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

// Now and then the code that was mailed last, as a player pastes it from the mail over what the field holds:
// a code cut short by the field's length would read as other text, and put the random code into the hash.
void Monkey::Type() {
    if (!Input::IsTextEntry()) return Tap();
    const bool hasMail = !driver.Game().GetConnectivity().EmbeddedBackend().Outbox().empty();
    if (hasMail && chance.Chance(kMailedCodeChance)) {
        Do("key Control A");
        return Do("type-code");
    }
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

// What one player cannot give itself comes from a second one: a friend's invites, a stranger's request.
void Monkey::Visit() {
    if (Scenes::ActiveName() != SceneNames::kMain || !Auth::CurrentUser()) return Tap();
    constexpr std::array<std::string_view, 3> kVisits{"party", "custom", "asks"};
    Do(fmt::format("friend {}", chance.Pick(kVisits)));
}

void Monkey::Autoplay() {
    Do(fmt::format("autoplay {}{}", RaidingOrNot(), chance.Range(1, 15)));
}

std::string_view Monkey::RaidingOrNot() {
    return chance.Chance(kRaidChance) ? "raiding " : "";
}

void Monkey::Heal() {
    if (turnedAwayUntil) LetIn();
    if (isOffline) Do("online");
    isOffline = false;
    Do("latency 0");
}

void Monkey::ReachMenu() {
    const double deadline = Time::Real() + kWayHomeSeconds;
    while (!StaysInMenu()) {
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
            // The back key leads home from most screens; one that ignores it, such as a chest's opening, is
            // left by its own controls.
            chance.Chance(kLeaveByControlChance) ? LeaveBy(nullptr) : Do("key Escape");
            Do("run 1");
        }
    }
}

// A reward that was under way may still pop up over the menu.
bool Monkey::StaysInMenu() {
    if (!IsInMenu()) return false;
    Do("run 2");
    return IsInMenu();
}

// One that ignores the back key is closed by a control of its own.
void Monkey::CloseTopmostPopup() {
    const Ref<Popup> popup = Popup::Topmost();
    if (popup->IsDismissable) return Do("key Escape");
    LeaveBy(popup->GetObject());
}

// By a button that says that it closes its view, or else by any of the controls.
void Monkey::LeaveBy(const Ref<GameObject>& screen) {
    std::vector<Reachable> own = FindReachables();
    std::erase_if(own, [&](const Reachable& reachable) {
        return reachable.Is != Reachable::Kind::Control || (screen && !reachable.Object->IsUnder(screen));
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
        BeginMatchmaking();
        Do(fmt::format("autoplay {}until Results/Outcome", RaidingOrNot()));
        ReachMenu();
        if (CurrentUid() == uid) return CheckPaid(uid, goldBefore);
    }
    throw Error("the account changed under the last match once more");
}

void Monkey::BeginMatchmaking() {
    const auto hasBegun = [] {
        return (GameController::inst && GameController::inst->IsConnecting) ||
               Scenes::ActiveName() != SceneNames::kMain;
    };
    for (int attempt = 1;; ++attempt) {
        Do("try tap PlayButton");
        if (driver.RunUntil(hasBegun, kMatchmakingSeconds)) return;
        if (attempt == kMostPlayTaps) throw Error("matchmaking did not begin after {} taps of Play", attempt);
        ReachMenu();
    }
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
    hash = Mix(Mix(hash, line), TextsWithoutCodes());
    NoteKnownViews();
    NoteShownViews();
}

// The menus' views that outlive their scene, such as the notice of a ban, also show while the game starts.
// The match scene's views, such as its results and the perk offer, are known once a match has been entered.
void Monkey::NoteKnownViews() {
    if (Scenes::ActiveName() != SceneNames::kGame) return;
    for (std::string& view : AllViews()) knownViews.insert(std::move(view));
}

void Monkey::NoteShownViews() {
    for (std::string& view : ShownViews()) {
        if (!openedViews.insert(std::move(view)).second) continue;
        actionsSinceNews = 0;
        if (lastUsed) ++newViewsAfter[*lastUsed];
    }
}

// The codes that the backend mails come from the secure random source, so they stay out of the hash.
std::string Monkey::TextsWithoutCodes() const {
    std::string texts = DescribeTexts();
    for (const OutgoingMail& mail : driver.Game().GetConnectivity().EmbeddedBackend().Outbox())
        texts = Text::Replace(texts, mail.Code, "<code>");
    return texts;
}

std::string Monkey::RandomPoint() {
    return PointOnScreen(Vec2(chance.Unit(), chance.Unit()) * Screen::Size());
}

}  // namespace vm
