/*
 * Plays the server's side of a match by hand against the running client. EnterGameScene starts the
 * game, takes a seat in a scripted room and waits for the client to report "loaded". StartMatch
 * goes on from there: it sends the join info, waits for an active match, then spawns the local
 * hero and sends a first state. Play is the way out for these messages, and the static builders
 * make payloads for it.
 */
#include "support/MatchTest.h"

#include "core/Random.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/ApplicationManager.h"
#include "game/match/DungeonLayout.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "support/FreshHero.h"

namespace vm {
namespace {

constexpr const char* kHost = "rooms.vaultmarch.example";
constexpr const char* kMap = "MossyCrypt";
constexpr int kMonsterTeam = 2;
constexpr const char* kRoomType = "scriptedMatch";
constexpr const char* kMatchId = "M1";

const RoomType kScripted{kRoomType, RoomType::Make<ScriptedRoom>, "matchId"};

// Places go out in whole hundredths, with the vector's y as "z": {2, 3} becomes "x" 200 and "z"
// 300.
Dict PawnData(int id, const char* kind, int team, Vec2 place) {
    return {{"id", id},
            {"t", kind},
            {"tm", team},
            {"rm", 0},
            {"x", RoundToInt(place.x * 100)},
            {"z", RoundToInt(place.y * 100)},
            {"lx", 0},
            {"lz", 100},
            {"r", 50},
            {"os", List()},
            {"sp", 500},
            {"hl", 1000},
            {"mh", 1000}};
}

// Throws instead of recording a failure, so a test stops at the stage that was not reached.
void Require(bool isSo, std::string_view what) {
    if (!isSo) throw Error("The match never got as far as: {}", what);
}

}  // namespace

int ScriptedRoom::CountHeard(std::string_view type) const {
    return static_cast<int>(std::ranges::count(Heard, type, &RoomMessage::Type));
}

void ScriptedRoom::OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) {
    // Kept before any answer, so pings are counted in Heard as well.
    Heard.push_back({type, payload});
    if (type == "p" && AnswersPings) seat->Send("p");
}

void MatchTest::EnterGameScene() {
    StartGame();
    RunSeconds(1);
    // Counted before the seat is taken, so handles that the match opens are not part of the
    // figure.
    handlesInMenu = Assets::OpenHandleCount();
    TakeSeat();
    Require(RunUntil([&] { return room->CountHeard("loaded") > 0; }), "\"loaded\"");
}

// The match connection joins only rooms of the game's own kind, but rejoins any.
void MatchTest::TakeSeat() {
    const Ptr<RoomConnection> seat =
        Await(RoomClient(std::string("ws://") + kHost).Create(kRoomType, {{"matchId", kMatchId}}));
    // Looked up while the seat is still held; Play and EnterGameScene need this pointer
    // afterwards.
    room = backend.FindRoom(kRoomType, kMatchId).As<ScriptedRoom>();
    Await(seat->Leave(false));
    // The ids of the seat just left let the match connection come back as that session. "ttl"
    // holds a moment ten minutes ahead, not a duration.
    RaidNetworkController::inst->TrySetReconnectInfo(Dict{{"matchID", kMatchId},
                                                          {"host", kHost},
                                                          {"roomID", seat->Id()},
                                                          {"sessionID", seat->SessionId()},
                                                          {"ttl", Time::UtcNow().AddSeconds(600)}});
    RaidNetworkController::inst->Reconnect([] { ApplicationManager::inst->LoadGameScene(); },
                                           GameController::getOnErrorAction([] {}));
}

void MatchTest::StartMatch(const std::string& weapon) {
    EnterGameScene();
    Play("i", JoinInfo(MatchState::Playing));
    Require(RunUntil([] { return Match().IsMatchActive; }), "the loaded map");
    // The hero comes only after the map is active, and the state after the hero, since it refers
    // to the pawn by id.
    Spawn(Hero(kMe, 0, Vec2(0), weapon));
    Tick(List{Dict{{"id", kMe}, {"t", "p"}, {"tc", 0}}});
}

void MatchTest::Play(std::string_view command, const Value& payload) {
    room->Broadcast(command, payload);
    Step();
}

void MatchTest::Tick(const List& entities, const Dict& more) {
    // "m" grows by 100 a call: 100, 200, 300. `more` is merged last, so it can replace "m" or "e".
    const Dict state{{"m", ++tick * 100}, {"e", entities}};
    state.SetAll(more);
    Play("s", state);
}

Ref<DynamicPawn> MatchTest::SpawnPawn(const Dict& spawnData) {
    const std::string id = MatchController::GetIdFromData(spawnData);
    Play("sw", Dict{{"e", List{spawnData}}});
    Require(RunUntil([&] { return static_cast<bool>(Match().GetEntityById(id)); }, 2), "pawn " + id);
    return Match().GetEntityById(id).As<DynamicPawn>();
}

Dict MatchTest::JoinInfo(MatchState state) {
    // A local generator with a fixed seed gives the same rooms on each call and leaves the shared
    // one untouched.
    Random random(1);
    const DungeonLayout layout(*Assets::Get<const TierMapSO>(std::string("Design/Maps/") + kMap), random);
    const List rooms;
    for (const PlacedRoom& placed : layout.Rooms()) rooms.Add(placed.Address);
    return {{"player", Dict{{"id", kMe}, {"tm", 0}, {"hr", 0}, {"rm", 0}}},
            {"state", static_cast<int>(state)},
            {"map", kMap},
            {"rooms", rooms},
            {"tier", 2}};
}

Dict MatchTest::Hero(int id, int team, Vec2 place, const std::string& weapon) {
    const Dict data = PawnData(id, "p", team, place);
    // The local hero carries the player's own uid, so building it needs a running PlayerManager;
    // id 5 gets "bot5".
    data.SetAll({{"uid", id == kMe ? Player().GetUID() : fmt::format("bot{}", id)},
                 {"n", fmt::format("Hero {}", id)},
                 {"wn", weapon}});
    data.SetAll(FreshHeroFields());
    return data;
}

Dict MatchTest::Monster(int id, const std::string& name, Vec2 place) {
    const Dict data = PawnData(id, "e", kMonsterTeam, place);
    data.Set("p", "Design/Enemies/" + name);
    return data;
}

}  // namespace vm
