#pragma once

#include "game/match/MatchProgress.h"
#include "local/match/Battle.h"

namespace vm {

/// One match from its lobby to its result, as messages in and messages out. It knows no connections, clocks
/// or storage: the same entrants, seed and messages always give the same match.
class MatchSimulation {
public:
    /// Bots take the seats that the players leave free, as many on each team as `seats` says, or else as
    /// the map's teams hold. A match of a timed event ends by the map's event rules.
    MatchSimulation(const Asset<TierMapSO>& map, std::vector<Entrant> players, std::uint64_t seed,
                    std::optional<EventStage> event = {}, std::optional<std::array<int, 2>> seats = {});

    /// Before the first tick: the match is timed, scores kills and applies the day's modifiers.
    void PlayAsTournament(TournamentPlay play) { battle.Tournament = std::move(play); }
    /// Before the first tick: the leader is told to the clients, and the modifiers apply.
    void PlayAsCustomMatch(CustomPlay play) { battle.Custom = std::move(play); }
    /// Ends a match under way at once, with the team ahead as the winner.
    void Conclude();

    /// Null for anyone who is not in the match.
    Hero* FindHero(const std::string& uid);
    /// The answer to "loaded": the join information, then the world as it is. Only right after a tick.
    std::vector<MatchMessage> Greet(Hero& hero);
    /// Throws for a malformed payload, before anything has changed.
    void Receive(Hero& hero, const std::string& type, const Value& payload);
    /// The commands of the development panel; the caller decides who may send them.
    void ReceiveCheat(Hero& hero, const std::string& type, const Value& payload);
    /// The hero's client is gone; a bot plays on until it is ready again.
    void Release(Hero& hero);

    /// A tenth of a second. Gives what has to be sent, the state included unless nobody watches.
    std::vector<MatchMessage> Tick(bool isWatched = true);

    MatchState State() const { return state; }
    /// Of a finished match; -1 for a tie.
    int Winner() const { return winner; }
    /// Of a finished match of a timed event: 0 for a win, else why it failed.
    int EventFailReason() const { return eventFailReason; }
    const Battle& GetBattle() const { return battle; }

private:
    void Enter(MatchState next);
    bool HasLasted(double seconds) const { return battle.HasCome(stateSince + seconds); }
    int TeamCount() const { return battle.Map->singlePlayer ? 1 : 2; }
    void Steer(Hero& hero);
    void Relay(const Hero& hero, const std::string& emote);
    void Cheat(Hero& hero, const Dict& cheat);
    Dict Countdown() const;
    /// When the timed part of an event began, for "ems".
    Dict EventTimer() const;
    bool IsTimedEvent() const { return battle.Event && battle.Map->eventTimeLimitSeconds > 0; }
    Dict TournamentTimer() const;
    void StartTournamentTimer();
    void ApplyCustomModifiers();
    bool IsTournamentTimeUp() const;

    void Advance();
    void Play();
    void OpenRiftsWhenDue();
    /// The winner, once there is one.
    std::optional<int> Judge() const;
    /// Why an event match has failed, once it has: 1 time up, 2 the player's deaths, 3 the team bots' deaths.
    int JudgeEvent() const;
    int Leader() const;
    void Finish(int winningTeam, bool isEarly = false);
    void ForgetWhatWasSent();

    Battle battle;
    MatchState state = MatchState::Init;
    double stateSince = 0;
    int riftsOpened = 0;
    double lastRiftAt = 0;
    int winner = -1;
    int eventFailReason = 0;
    double playingSince = 0;
    /// Made when the match ends, and sent after that tick's state as "complete", or for an event as
    /// "eventComplete" or "eventFail".
    std::string resultType = "complete";
    Dict result;
    bool isResultDue = false;
};

}  // namespace vm
