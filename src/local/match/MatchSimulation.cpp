/*
 * Runs one match as a state machine that is stepped by ticks and fed with client messages. Each
 * tick lets Advance act for the current state, then hands the caller the outbox with the world's
 * state and any result that is due. Between ticks, Greet, Steer and Release decide through
 * IsLoading and IsSteered whether a client, a bot or nobody moves a hero. During play, heroes,
 * monsters and dungeon move in a fixed order before Judge looks for a winner. Enter resets
 * stateSince, from which the length of a state is measured.
 */
#include "local/match/MatchSimulation.h"

#include "game/player/PlayerConfigSO.h"
#include "local/backend/Rewards.h"
#include "local/match/Brains.h"
#include "local/match/Combat.h"
#include "local/match/Dungeon.h"
#include "local/match/Effects.h"
#include "local/match/Heroes.h"
#include "local/match/Perks.h"
#include "local/match/Steering.h"
#include "local/match/Traps.h"
#include "local/match/Wire.h"

namespace vm {
namespace {

// The client's introduction is built around these.
constexpr double kLoadTimeoutSeconds = 30;
// Waits are measured from the entry into their state, so a match for two teams normally starts 5 +
// 3.5 = 8.5 seconds after its lobby is locked, and a solo one after 4.
constexpr double kLobbySeconds = 5;
constexpr double kSoloLobbySeconds = 0.5;
constexpr double kCountdownSeconds = 3.5;

// Values of "reason" in the result. The two that equal 1 are told apart by the message type: in
// "eventFail" it means that time is up, else that the match was concluded early.
constexpr int kConcludedEarly = 1;
constexpr int kEventTimeUp = 1;
constexpr int kEventPlayerDeath = 2;
constexpr int kEventTeammateDeath = 3;

}  // namespace

// Floor is built from HeroRules and Chance, so Battle has to declare both before it: members are
// initialized in the order of declaration, not in the order of this list.
Battle::Battle(const Asset<TierMapSO>& map, std::uint64_t seed)
    : Map(map),
      HeroRules(*ContentRoot().player),
      Rules(*ContentRoot().global),
      Chance(seed),
      Floor(*map, HeroRules.radius, Chance) {}

// The event is set and the heroes have entered before any dungeon is prepared. A solo map prepares
// team 0 only.
MatchSimulation::MatchSimulation(const Asset<TierMapSO>& map, std::vector<Entrant> players,
                                 std::uint64_t seed, std::optional<EventStage> event,
                                 std::optional<std::array<int, 2>> seats)
    : battle(map, seed) {
    battle.Event = std::move(event);
    const std::array<int, 2> teamSeats = seats.value_or(std::array{map->teamSize, map->teamSize});
    for (Entrant& entrant : Roster::FillWithBots(std::move(players), *map, battle.Chance, teamSeats)) {
        Heroes::Enter(battle, std::move(entrant));
    }
    for (int team = 0; team < TeamCount(); ++team) Dungeon::Prepare(battle, team);
    // All of this reaches clients with their greeting.
    battle.Outbox.clear();
    ForgetWhatWasSent();
}

// The pointer leads into battle.Heroes itself, so what is done through it changes the match.
Hero* MatchSimulation::FindHero(const std::string& uid) {
    const auto found =
        std::ranges::find_if(battle.Heroes, [&](const Hero& hero) { return hero.Who.Uid == uid; });
    return found == battle.Heroes.end() ? nullptr : &*found;
}

// Can be called in any state: the messages at the end bring a late client up to date on a running
// tournament clock, a locked lobby or a finished match.
std::vector<MatchMessage> MatchSimulation::Greet(Hero& hero) {
    List rooms;
    for (const Chamber& chamber : battle.Floor.Chambers) rooms.Add(chamber.Address);
    const Dict information{
        {"player", Dict{{"id", hero.Id}, {"tm", hero.Team}, {"hr", hero.Team}, {"rm", hero.Layer}}},
        {"state", static_cast<int>(state)},
        {"map", battle.Map->Name()},
        {"rooms", rooms},
        {"tier", battle.Layers[hero.Team].LastOpen},
        {"enemyTier", battle.Layers[1 - hero.Team].LastOpen}};

    // The client starts predicting from the next state, so no bot may walk the hero away from there.
    hero.IsLoading = true;
    // With IsLoading set and IsSteered cleared, Play passes over the hero in both of its branches,
    // so it stands still until "ready" arrives.
    hero.IsSteered = false;
    hero.Heading = {};
    std::vector<MatchMessage> messages = Wire::World(battle, hero);
    messages.insert(messages.begin(), {"i", information});
    if (battle.Tournament) messages.push_back({"wts"});
    if (battle.Custom) messages.push_back({"cms", Dict{{"leaderUid", battle.Custom->LeaderUid}}});
    if (battle.Tournament && battle.Tournament->StartedAt) messages.push_back({"tms", TournamentTimer()});
    if (state != MatchState::Init) messages.push_back({"locked"});
    if (state == MatchState::Finish) messages.push_back({resultType, result});
    return messages;
}

// "ready" and "relay" count in every state. The rest needs a match under way and a hero that its
// client steers, so input sent before "ready" is dropped.
void MatchSimulation::Receive(Hero& hero, const std::string& type, const Value& payload) {
    if (type == "ready") return Steer(hero);
    if (type == "relay") return Relay(hero, payload["m"].AsString());
    if (state != MatchState::Playing || !hero.IsSteered) return;

    if (type == "m") {
        Steering::OnMove(battle, hero, payload.AsDict());
    } else if (type == "a") {
        Steering::OnAbility(battle, hero, payload.AsDict());
    } else if (type == "xp") {
        if (const std::optional<int> xp = Wire::ReadWhole(payload.AsDict(), "v", 1, hero.XpLying))
            Heroes::ClaimXp(battle, hero, *xp);
    } else if (type == "pu") {
        Heroes::CollectPickup(battle, hero, payload["i"].AsString());
    } else if (type == "pk") {
        // The size becomes an int before the subtraction, so an empty offer gives -1, an upper
        // bound below the lower one, and not a huge unsigned number.
        const int lastOffered = static_cast<int>(hero.Offer.size()) - 1;
        if (const std::optional<int> choice = Wire::ReadWhole(payload.AsDict(), "n", 0, lastOffered))
            Perks::Choose(battle, hero, *choice);
    } else if (type == "pause") {
        hero.Heading = {};
    }
}

// "st" skips what is left of the lobby, which relies on the order of the MatchState values. The
// other commands need a match under way.
void MatchSimulation::ReceiveCheat(Hero& hero, const std::string& type, const Value& payload) {
    if (type == "st" && state < MatchState::Countdown) return Enter(MatchState::Countdown);
    if (state != MatchState::Playing) return;
    if (type == "cheat") {
        Cheat(hero, payload.AsDict());
    } else if (type == "conclude") {
        Conclude();
    } else if (type == "fin") {
        const Dict wish = payload.AsDict();
        // A tie goes before a win, and a wish for neither makes the other team win.
        Finish(wish.GetBool("tie") ? -1 : wish.GetBool("win") ? hero.Team : 1 - hero.Team);
    }
}

void MatchSimulation::Conclude() {
    if (state == MatchState::Playing) Finish(Leader(), true);
}

// From the next tick on Play leaves the hero to Brains, except on a solo map, where it stands idle
// until its client is back.
void MatchSimulation::Release(Hero& hero) {
    hero.IsSteered = hero.IsLoading = false;
    hero.Heading = {};
    // What lay on its screen is gone with the screen.
    hero.Pickups.clear();
    // The client can no longer claim this experience, so the hero gets all of it now.
    Heroes::ClaimXp(battle, hero, hero.XpLying);
}

// Without a watcher only the state is left out: the match still moves on, a due result is still
// told, and the lists of actions are still emptied, so they don't pile up.
std::vector<MatchMessage> MatchSimulation::Tick(bool isWatched) {
    ++battle.Tick;
    Advance();
    if (isWatched) battle.TellAll("s", Wire::State(battle));
    if (std::exchange(isResultDue, false)) battle.TellAll(resultType, result);
    ForgetWhatWasSent();
    return std::exchange(battle.Outbox, {});
}

// state and stateSince change before anything is told or started, so whatever runs from here
// already sees the new state.
void MatchSimulation::Enter(MatchState next) {
    state = next;
    stateSince = battle.Now();
    if (state == MatchState::LobbyReady) battle.TellAll("locked");
    if (state == MatchState::Countdown) battle.TellAll("countdown", Countdown());
    if (state != MatchState::Playing) return;

    battle.TellAll("start", Dict{{"r", battle.Layers[0].LastOpen}});
    // The first rift's interval counts from here, so time spent in the lobby doesn't bring it
    // closer.
    playingSince = lastRiftAt = battle.Now();
    if (IsTimedEvent()) battle.TellAll("ems", EventTimer());
    for (Hero& hero : battle.Heroes) Steering::Place(battle, hero, hero.Position, 0);
    for (int team = 0; team < TeamCount(); ++team) Dungeon::PlacePrizes(battle, team);
    if (battle.Tournament) StartTournamentTimer();
    if (battle.Custom) ApplyCustomModifiers();
}

// Each fighter is the source of its own effects, which are given the longest time that a match can
// last. This runs once, for the monsters that exist when play starts.
void MatchSimulation::ApplyCustomModifiers() {
    const auto seconds = static_cast<float>(battle.Rules.matchExpirationSeconds);
    for (Hero& hero : battle.Heroes) {
        for (const Asset<StatusEffectSO>& effect : battle.Custom->PlayerEffects)
            Combat::ApplyStatus(battle, hero, effect, hero, seconds);
    }
    for (Monster& monster : battle.Monsters) {
        for (const Asset<StatusEffectSO>& effect : battle.Custom->EnemyEffects)
            Combat::ApplyStatus(battle, monster, effect, monster, seconds);
    }
}

// StartedAt must be set. It goes out in whole milliseconds, so 12.5 seconds become 12500; rounding
// keeps a product just below a whole number from losing one.
Dict MatchSimulation::TournamentTimer() const {
    return {{"d", battle.Tournament->DurationSeconds},
            {"t", static_cast<std::int64_t>(std::llround(*battle.Tournament->StartedAt * 1000))}};
}

void MatchSimulation::StartTournamentTimer() {
    TournamentPlay& play = *battle.Tournament;
    // Has to come before TournamentTimer below, which reads it.
    play.StartedAt = battle.Now();
    const auto seconds = static_cast<float>(play.DurationSeconds);
    for (Hero& hero : battle.Heroes) {
        for (const Asset<StatusEffectSO>& effect : play.PlayerEffects)
            Combat::ApplyStatus(battle, hero, effect, hero, seconds);
    }
    for (Monster& monster : battle.Monsters) {
        for (const Asset<StatusEffectSO>& effect : play.EnemyEffects)
            Combat::ApplyStatus(battle, monster, effect, monster, seconds);
    }
    battle.TellAll("tms", TournamentTimer());
}

// False until play has begun, since StartedAt is empty up to then.
bool MatchSimulation::IsTournamentTimeUp() const {
    const std::optional<TournamentPlay>& play = battle.Tournament;
    return play && play->StartedAt && battle.HasCome(*play->StartedAt + play->DurationSeconds);
}

// Only the first "ready" after a greeting counts. A repeated one finds IsLoading already cleared
// and doesn't place the hero again.
void MatchSimulation::Steer(Hero& hero) {
    if (!std::exchange(hero.IsLoading, false)) return;
    hero.IsSteered = true;
    Steering::Place(battle, hero, hero.Position, 0);
    // A client that comes back into a running event hears again when its clock started.
    if (IsTimedEvent() && state == MatchState::Playing) battle.Tell(hero, "ems", EventTimer());
}

// An emote that the entrant doesn't have is dropped without an answer.
void MatchSimulation::Relay(const Hero& hero, const std::string& emote) {
    if (std::ranges::count(hero.Who.Emotes, emote) == 0) return;
    battle.TellAll("relay", Dict{{"senderId", hero.Id}, {"isPlayer", true}, {"m", emote}});
}

void MatchSimulation::Cheat(Hero& hero, const Dict& cheat) {
    constexpr float kOverwhelmingDamage = 100;
    const std::string command = cheat.GetString("command");
    // Grants just what the next level still needs. At the highest level that is 0, which also ends
    // the loop of "maxlevel".
    const auto gainLevel = [&] { Heroes::GainXp(battle, hero, Heroes::XpForNextLevel(battle, hero)); };
    if (command == "invincible") hero.IsInvincible = !hero.IsInvincible;
    if (command == "nextlevel") gainLevel();
    while (command == "maxlevel" && Heroes::XpForNextLevel(battle, hero) > 0) gainLevel();
    if (command == "portal") Dungeon::OpenRift(battle, hero.Team);
    if (command == "forceperkrarity") hero.ForcedRarity = cheat.GetInt("rarity");
    if (command == "damage") {
        hero.Bonuses.Damage = kOverwhelmingDamage;
        Perks::RefreshStats(battle, hero);
    }
}

Dict MatchSimulation::EventTimer() const {
    return {{"t", static_cast<std::int64_t>(playingSince * 1000)}};
}

// The ground plane's second coordinate is y here but goes out as z.
Dict MatchSimulation::Countdown() const {
    List places;
    for (const Hero& hero : battle.Heroes) {
        places.Add(Dict{{"id", hero.Id}, {"l", hero.Layer}, {"x", hero.Position.x}, {"z", hero.Position.y}});
    }
    return {{"r", battle.Layers[0].LastOpen}, {"ps", places}};
}

// At most one change of state per tick, as each case returns after it. A player who never loads
// holds up the start only until the timeout.
void MatchSimulation::Advance() {
    const auto isThere = [](const Hero& hero) { return hero.Who.IsBot || hero.IsSteered; };
    switch (state) {
        case MatchState::Init:
        case MatchState::PlayersLoaded:
            if (std::ranges::all_of(battle.Heroes, isThere) || HasLasted(kLoadTimeoutSeconds))
                Enter(MatchState::LobbyReady);
            return;
        case MatchState::LobbyReady:
            if (HasLasted(battle.Map->singlePlayer ? kSoloLobbySeconds : kLobbySeconds))
                Enter(MatchState::Countdown);
            return;
        case MatchState::Countdown:
            if (HasLasted(kCountdownSeconds)) Enter(MatchState::Playing);
            return;
        case MatchState::Playing: return Play();
        case MatchState::Finish: return;
    }
}

// Judge comes last, so it sees all that happened in the tick: if both teams finish their layers in
// the same one, Leader compares them.
void MatchSimulation::Play() {
    for (Hero& hero : battle.Heroes) {
        Heroes::Advance(battle, hero);
        if (hero.IsSteered) {
            Steering::Advance(battle, hero);
            Dungeon::TryRifts(battle, hero);
        } else if (hero.Who.IsBot || (!hero.IsLoading && !battle.Map->singlePlayer)) {
            Brains::Think(battle, hero);
        }
    }
    // By index, since summons are added on the way.
    for (size_t index = 0; index < battle.Monsters.size(); ++index) {
        if (battle.Monsters[index].IsAlive()) Brains::Think(battle, battle.Monsters[index]);
    }
    Brains::Spread(battle);
    for (Trap& trap : battle.Traps) Traps::Advance(battle, trap);
    Effects::Advance(battle);
    for (int team = 0; team < TeamCount(); ++team) Dungeon::Advance(battle, team);
    OpenRiftsWhenDue();
    if (const std::optional<int> winningTeam = Judge()) Finish(*winningTeam);
}

// Each interval counts from the rift before it: with 60 and 90, the second opens about 150 seconds
// into play. Once the list is used up, no more open.
void MatchSimulation::OpenRiftsWhenDue() {
    const std::vector<float>& intervals = battle.Rules.portalIntervals;
    if (battle.Map->singlePlayer || riftsOpened >= std::ssize(intervals)) return;
    if (!battle.HasCome(lastRiftAt + intervals[riftsOpened])) return;
    ++riftsOpened;
    lastRiftAt = battle.Now();
    for (const int team : {0, 1}) Dungeon::OpenRift(battle, team);
}

// Empty means that the match goes on, while -1 is a decided tie. A failed event gives the win to
// team 1, unless team 0 has finished its layer.
std::optional<int> MatchSimulation::Judge() const {
    if (battle.Event && !battle.Layers[0].IsFinished && JudgeEvent()) return 1;
    if (battle.Tournament) {
        // The player's team plays against its clock: rivals who beat their boss first end nothing.
        if (battle.Layers[0].IsFinished) return 0;
        if (IsTournamentTimeUp()) return 1;
    } else if (battle.Layers[0].IsFinished || battle.Layers[1].IsFinished) {
        return Leader();
    }
    // Running out of time loses a solo match, as there is no rival to compare with.
    if (HasLasted(battle.Rules.matchExpirationSeconds)) return battle.Map->singlePlayer ? 1 : Leader();
    // A team without a living hero loses. On a solo map only team 0 is looked at, else the empty
    // team 1 would hand it the win at once.
    for (int team = 0; battle.Map->respawnDisabled && team < TeamCount(); ++team) {
        const auto fightsOn = [&](const Hero& hero) { return hero.Team == team && hero.IsAlive(); };
        if (std::ranges::none_of(battle.Heroes, fightsOn)) return 1 - team;
    }
    return {};
}

int MatchSimulation::JudgeEvent() const {
    const TierMapSO& map = *battle.Map;
    const bool isTimeUp = map.eventTimeLimitSeconds > 0 && HasLasted(map.eventTimeLimitSeconds);
    if (isTimeUp || HasLasted(battle.Rules.matchExpirationSeconds)) return kEventTimeUp;
    // Deaths are added up over team 0, so two players who died twice and once reach a limit of 3.
    // A limit of 0 is no limit.
    const auto deathsOf = [&](bool ofBots) {
        int deaths = 0;
        for (const Hero& hero : battle.Heroes) {
            if (hero.Team == 0 && hero.Who.IsBot == ofBots) deaths += hero.Deaths;
        }
        return deaths;
    };
    if (map.eventPlayerDeathLimit > 0 && deathsOf(false) >= map.eventPlayerDeathLimit)
        return kEventPlayerDeath;
    if (map.eventTeamBotDeathLimit > 0 && deathsOf(true) >= map.eventTeamBotDeathLimit)
        return kEventTeammateDeath;
    return 0;
}

// Pairs compare their first part first, so a finished layer beats an unfinished one whatever their
// standings, which decide only between equals.
int MatchSimulation::Leader() const {
    const auto rank = [&](const DungeonLayer& layer) {
        return std::pair(layer.IsFinished, Dungeon::StandingOf(battle, layer));
    };
    const auto first = rank(battle.Layers[0]);
    const auto second = rank(battle.Layers[1]);
    return first == second ? -1 : first > second ? 0 : 1;
}

// Entering the Finish state has to stay the last step: the match's length and JudgeEvent both
// still need the stateSince of the Playing state.
void MatchSimulation::Finish(int winningTeam, bool isEarly) {
    winner = winningTeam;
    result = Wire::Result(battle, winner, battle.Now() - stateSince);
    if (isEarly) result.Set("reason", kConcludedEarly);
    if (battle.Event) {
        // An event can be lost with no limit reached, as when it is concluded early while behind.
        // JudgeEvent then gives 0, which would read as a win, so it is raised to 1.
        eventFailReason = winner == 0 ? 0 : std::max(JudgeEvent(), kEventTimeUp);
        resultType = eventFailReason == 0 ? "eventComplete" : "eventFail";
        if (eventFailReason != 0) result.Set("reason", eventFailReason);
    }
    // Tick sends the result after the state. If the match is ended between two ticks, it waits for
    // the next one.
    isResultDue = true;
    if (battle.Tournament) {
        const Dict points{{"tp", battle.Tournament->Points}};
        battle.TellAll(battle.Layers[0].IsFinished ? "tournamentComplete" : "tournamentTimesUp", points);
    }
    // Play no longer runs after this, so nothing else would stop the fighters or end the shots
    // that clients still show.
    for (Fighter* fighter : battle.Present) fighter->Heading = {};
    for (const Shot& shot : std::exchange(battle.Shots, {})) {
        if (shot.IsShown) battle.EndedShots.Add(Dict{{"id", shot.Id}});
    }
    Enter(MatchState::Finish);
}

void MatchSimulation::ForgetWhatWasSent() {
    // New lists, since the state that was just made shares the old ones.
    const auto renew = [](List& list) {
        if (!list.IsEmpty()) list = List();
    };
    for (Fighter* fighter : battle.Present) renew(fighter->Actions);
    for (Trap& trap : battle.Traps) renew(trap.Actions);
    renew(battle.EndedShots);
    // A dead monster stays present until the state that shows its death has been made. Heroes
    // stay, dead or not.
    std::erase_if(battle.Present, [](Fighter* fighter) { return !fighter->IsAlive() && !fighter->AsHero(); });
}

}  // namespace vm
