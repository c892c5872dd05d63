// Connects a match to its players' seats and to the store.
#include "core/Log.h"
#include "local/backend/Backend.h"
#include "local/backend/Commands.h"
#include "local/backend/HostedRoom.h"
#include "local/backend/LiveEvents.h"
#include "local/backend/Store.h"
#include "local/match/CustomMatch.h"
#include "local/match/MatchRewards.h"
#include "local/match/MatchSimulation.h"
#include "local/match/Matchmaking.h"
#include "local/match/TournamentMatch.h"
#include "local/match/Wire.h"

namespace vm {
namespace {

constexpr int kRewardsFailed = 1;

/// The room in which one match is played. It stays open until its last player has left.
class RaidRoom : public HostedRoom {
private:
    /// What the room knows of one player.
    struct Attendance {
        /// It has sent "loaded", which the next tick answers.
        bool HasLoaded = false;
        /// Its present connection has had the join information.
        bool IsGreeted = false;
        bool HasDeserted = false;
        std::optional<Dict> Reward;
    };

    void OnCreate(const std::string& uid, const Dict& options) override;
    void Admit(const std::string& uid, const Dict& options) override;
    void OnDrop(Ptr<RoomSeat> seat) override { Release(*seat); }
    void OnRejoin(Ptr<RoomSeat> seat) override { Release(*seat); }
    void OnLeave(Ptr<RoomSeat> seat, bool consented) override;
    void OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) override;
    void OnTick() override;

    void Begin(Store& db, MatchRecord next);
    void Retry(const RoomSeat& seat);
    void Greet(RoomSeat& seat);
    void Release(const RoomSeat& seat);
    void Deliver(const std::vector<MatchMessage>& messages);
    MatchOutcome OutcomeFor(const Hero& hero) const;
    void Settle();
    void SendReward(RoomSeat& seat);

    std::string matchId;
    MatchRecord record;
    std::optional<MatchSimulation> match;
    /// By uid.
    std::map<std::string, Attendance> players;
    bool isSettled = false;
    /// What the room was made for and is found by, which a match played again in it keeps.
    std::string roomKey;
};

const RoomType kRaid{Matchmaking::kRoomName, RoomType::Make<RaidRoom>, Matchmaking::kRoomKey};

void RaidRoom::OnCreate(const std::string& uid, const Dict& options) {
    roomKey = options.GetString(Matchmaking::kRoomKey);
    GetBackend().Transact([&](Store& db) { Begin(db, Matchmaking::MatchToJoin(db, uid, options)); });
}

void RaidRoom::Begin(Store& db, MatchRecord next) {
    record = std::move(next);
    const bool isCustom = record.Type == CustomMatch::kType;
    std::vector<Entrant> entrants;
    for (const int team : {0, 1}) {
        for (const std::string& member : record.Teams[team]) {
            if (!db.HasPlayer(member)) continue;
            entrants.push_back(
                Roster::FromPlayer(member, db.Player(member), team, db.NowOf(db.Player(member))));
            if (isCustom) CustomMatch::Cap(entrants.back(), record);
            players[member] = {};
        }
    }
    matchId = record.Id;
    std::optional<std::array<int, 2>> seats;
    if (isCustom) seats = CustomMatch::SeatsOf(record);
    match.emplace(record.Map, std::move(entrants), db.Chance.Next(), LiveEvents::StageOf(record.Options),
                  seats);
    if (record.Type == TournamentMatch::kType) match->PlayAsTournament(TournamentMatch::PlayOf(record));
    if (isCustom) match->PlayAsCustomMatch(CustomMatch::PlayOf(record));
    isSettled = false;
}

/// A finished tournament match is played again in the same room, for a free play or a token, and an event's
/// stage while it is still in reach.
void RaidRoom::Retry(const RoomSeat& seat) {
    const Battle& battle = match->GetBattle();
    if ((!battle.Tournament && !battle.Event) || match->State() != MatchState::Finish) return;
    try {
        GetBackend().Transact([&](Store& db) {
            Begin(db, battle.Tournament ? TournamentMatch::Replay(db, seat.Uid, record)
                                        : LiveEvents::Replay(db, seat.Uid, record));
            Matchmaking::PlayInRoom(db, matchId, roomKey);
        });
    } catch (const Refusal& refusal) {
        Log::Info("No replay: {}", refusal.what());
    }
}

void RaidRoom::Admit(const std::string& uid, const Dict&) {
    Require(players.contains(uid) && !players.at(uid).HasDeserted, "This match has no seat for that player");
}

void RaidRoom::OnLeave(Ptr<RoomSeat> seat, bool) {
    Release(*seat);
    if (match->State() != MatchState::Playing) return;
    players.at(seat->Uid).HasDeserted = true;
    if (Seats().empty()) Settle();
}

void RaidRoom::OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) {
    if (type == "p") return seat->Send("p");
    if (type == "retry") return Retry(*seat);
    if (type == "loaded") {
        Release(*seat);
        players.at(seat->Uid).HasLoaded = true;
        return;
    }
    const std::optional<CustomPlay>& custom = match->GetBattle().Custom;
    // The leader of a custom match may end it.
    if (type == "conclude" && custom && custom->LeaderUid == seat->Uid) return match->Conclude();
    Hero& hero = *match->FindHero(seat->Uid);
    match->Receive(hero, type, payload);
    if (GetBackend().Settings.AllowsDevelopmentCommands) match->ReceiveCheat(hero, type, payload);
}

void RaidRoom::OnTick() {
    Deliver(match->Tick());
    // Right after a tick nothing waits to be sent, so the greeting tells nothing that would come again.
    for (const Ptr<RoomSeat>& seat : Seats()) {
        if (std::exchange(players.at(seat->Uid).HasLoaded, false)) Greet(*seat);
    }
    if (match->State() != MatchState::Finish || isSettled) return;
    Settle();
    for (const Ptr<RoomSeat>& seat : Seats()) {
        if (players.at(seat->Uid).IsGreeted) SendReward(*seat);
    }
}

void RaidRoom::Greet(RoomSeat& seat) {
    for (const MatchMessage& message : match->Greet(*match->FindHero(seat.Uid)))
        seat.Send(message.Type, message.Payload);
    players.at(seat.Uid).IsGreeted = true;
    if (isSettled) SendReward(seat);
}

void RaidRoom::Release(const RoomSeat& seat) {
    Attendance& player = players.at(seat.Uid);
    player.HasLoaded = player.IsGreeted = false;
    match->Release(*match->FindHero(seat.Uid));
}

void RaidRoom::Deliver(const std::vector<MatchMessage>& messages) {
    for (const Ptr<RoomSeat>& seat : Seats()) {
        if (!players.at(seat->Uid).IsGreeted) continue;
        const Hero* hero = match->FindHero(seat->Uid);
        for (const auto& [type, payload, to] : messages) {
            if (to && to != hero) continue;
            seat->Send(type,
                       type == "s" && hero->IsLoading ? Wire::WithoutImpacts(payload.AsDict()) : payload);
        }
    }
}

MatchOutcome RaidRoom::OutcomeFor(const Hero& hero) const {
    if (players.at(hero.Who.Uid).HasDeserted || match->State() != MatchState::Finish)
        return MatchOutcome::Deserted;
    if (match->Winner() < 0) return MatchOutcome::Tie;
    return match->Winner() == hero.Team ? MatchOutcome::Win : MatchOutcome::Loss;
}

/// Retiring the match and paying for it are one transaction, so no player is paid twice.
void RaidRoom::Settle() {
    isSettled = true;
    const Battle& battle = match->GetBattle();
    Log::Guard("Settling a match", [&] {
        std::map<std::string, Dict> rewards;
        GetBackend().Transact([&](Store& db) {
            if (!Matchmaking::Retire(db, matchId)) return;
            for (const Hero& hero : battle.Heroes) {
                if (hero.Who.IsBot || !db.HasPlayer(hero.Who.Uid)) continue;
                // An event's match counts only on the player's record of the event.
                if (battle.Event) {
                    if (OutcomeFor(hero) == MatchOutcome::Win)
                        LiveEvents::RecordWin(db.Player(hero.Who.Uid), db.NowOf(db.Player(hero.Who.Uid)),
                                              *battle.Event, static_cast<int>(battle.Now() * 1000));
                    continue;
                }
                // A solo map that was broken off is simply played again.
                if (battle.Map->singlePlayer && OutcomeFor(hero) == MatchOutcome::Deserted) continue;
                const MatchOutcome outcome = OutcomeFor(hero);
                if (battle.Custom) {
                    rewards[hero.Who.Uid] = SettleCustomMatch(db, battle, hero, outcome);
                } else if (battle.Tournament) {
                    rewards[hero.Who.Uid] =
                        TournamentMatch::Settle(db, record, battle, hero, outcome == MatchOutcome::Win);
                } else {
                    rewards[hero.Who.Uid] = SettleMatch(db, battle, hero, outcome);
                }
            }
        });
        for (const auto& [uid, reward] : rewards) {
            reward.Set("matchId", matchId);
            players.at(uid).Reward = reward;
        }
    });
}

void RaidRoom::SendReward(RoomSeat& seat) {
    if (match->GetBattle().Event) return;  // Its result was the reward.
    if (const std::optional<Dict>& reward = players.at(seat.Uid).Reward) {
        seat.Send("reward", Dict{{"reward", *reward}});
    } else {
        seat.Send("error", Dict{{"code", kRewardsFailed}});
    }
}

}  // namespace
}  // namespace vm
