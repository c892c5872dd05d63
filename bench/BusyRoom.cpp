/*
 * Plays a scripted fight to the client through the embedded backend, so that a benchmark can draw
 * a crowd of known size. Enter makes the room, gives it the crowd and sends the client back into
 * it. The client's "loaded" message then makes Welcome announce everyone, and from there on each
 * tick sends one state message. Within a tick, Fight fills the actions by entity id and the queue
 * of shots before Entities reads both. The crowd needs at least one hero and one monster, because
 * owners and targets are picked modulo their counts.
 */
#include "bench/BusyRoom.h"

#include <numbers>

#include "apps/common/Connectivity.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "bench/Measures.h"
#include "core/Random.h"
#include "engine/assets/Assets.h"
#include "game/foundation/ApplicationManager.h"
#include "game/match/DungeonLayout.h"
#include "game/match/MatchController.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "local/backend/Backend.h"
#include "online/Rooms.h"
#include "tests/support/FreshHero.h"

namespace vm {
namespace {

constexpr const char* kRoomType = "benchMatch";
constexpr const char* kMatchId = "bench";
constexpr const char* kMap = "MossyCrypt";
/// The local player's hero, in team 0. The other heroes follow it, monsters from kFirstMonster.
constexpr int kMe = 1;
// Actions and the client's lookups go by id alone, so the ranges must not meet. A hundred times
// the default crowd has 600 heroes, still below 1000, and monsters up to 6999.
constexpr int kFirstMonster = 1000;
constexpr int kFirstShot = 100000;
constexpr int kMonsterTeam = 2;

constexpr std::array kMonsterKinds{"Skeleton", "Archer", "Bat", "Boar", "Bomber", "Golem", "Shaman"};
constexpr std::array kWeapons{"Sword_Neutral", "Bow_Ice", "Staff_Holy", "Axe_Fire", "Daggers_Dark"};
constexpr const char* kHeroShot = "world/fx/weapons/Arrow";
constexpr const char* kMonsterShot = "world/fx/monsters/BoneShaft";

/// The crowd stands within this many units of the local hero, so all of it is on screen.
constexpr float kCrowdRadius = 7;
constexpr float kShotSpeed = 11;
constexpr int kShotTicks = 10;
/// Each monster begins a swing once in so many ticks.
constexpr int kSwingTicks = 20;

const RoomType kBusy{kRoomType, RoomType::Make<BusyRoom>, "matchId"};

// Messages carry places and directions as whole hundredths: 1.5 becomes 150.
int Fixed(float value) {
    return RoundToInt(value * 100);
}

/// Spread evenly over a disc, by the golden angle.
Vec2 PlaceInCrowd(int index, int count, float turn) {
    // The square root keeps the density even, as a ring's area grows with its radius. Of 60
    // places, index 0 lies 2.0 units out and index 59 just under 7.
    const float angle = static_cast<float>(index) * 2.39996f + turn;
    const float distance =
        1.5f + (kCrowdRadius - 1.5f) * std::sqrt((index + 0.5f) / static_cast<float>(count));
    return distance * Vec2(std::sin(angle), std::cos(angle));
}

Dict Pose(int id, const char* kind, Vec2 place, Vec2 heading) {
    return {{"id", id},
            {"t", kind},
            {"x", Fixed(place.x)},
            {"z", Fixed(place.y)},
            {"h", Fixed(heading.x)},
            {"v", Fixed(heading.y)},
            {"lx", Fixed(heading.x)},
            {"lz", Fixed(heading.y)},
            {"sp", 250},
            {"hl", 1000},
            {"mh", 1000}};
}

Dict Spawned(Dict pose, int team) {
    pose.SetAll({{"tm", team}, {"rm", 0}, {"r", 50}, {"os", List()}, {"q", List()}});
    return pose;
}

Dict Impact(int targetId, int amount) {
    return {{"t", "it"}, {"1", List{0, targetId, amount, false, false, false}}};
}

Dict QueuedAction(const char* code, Dict arguments) {
    return {{"t", code}, {"d", std::move(arguments)}};
}

/// The join information: the first shipped map, with its first rooms open.
Dict JoinInfo() {
    // A fixed seed gives each run the same rooms, so that runs can be compared.
    Random random(1);
    const DungeonLayout layout(*Assets::Get<const TierMapSO>(std::string("Design/Maps/") + kMap), random);
    const List rooms;
    for (const PlacedRoom& placed : layout.Rooms()) rooms.Add(placed.Address);
    return {{"player", Dict{{"id", kMe}, {"tm", 0}, {"hr", 0}, {"rm", 0}}},
            {"state", static_cast<int>(MatchState::Playing)},
            {"map", kMap},
            {"rooms", rooms},
            {"tier", 2}};
}

void Require(Driver& driver, const std::function<bool()>& isSo, std::string_view what) {
    if (!driver.RunUntil(isSo, 60)) throw Error("The busy match never got as far as: {}", what);
}

// Steps the game while it waits, because the room runs inside the client's step: blocking this
// thread would hold back the very reply it waits for.
template <class T>
T Await(Driver& driver, const Task<T>& task) {
    Require(driver, [&] { return task.IsCompleted(); }, "a reply from the room");
    return task.Result();
}

// The client looks entities up by the text of their id, while the messages carry a number.
std::string MonsterId(int index) {
    return std::to_string(kFirstMonster + index);
}

}  // namespace

// The match connection joins only rooms of the game's own kind, but rejoins any: so the room is made here,
// and the client is sent to rejoin it.
Ptr<BusyRoom> BusyRoom::Enter(Driver& driver, Crowd crowd) {
    Backend& backend = driver.Game().GetConnectivity().EmbeddedBackend();
    const std::string host = std::string("ws://") + Backend::kMatchHost;
    const Ptr<RoomConnection> seat =
        Await(driver, RoomClient(host).Create(kRoomType, {{"matchId", kMatchId}}));
    const Ptr<BusyRoom> room = backend.FindRoom(kRoomType, kMatchId).As<BusyRoom>();
    // Must be set before the client loads, since Welcome announces this crowd; otherwise the
    // default one would go out.
    room->crowd = crowd;
    Await(driver, seat->Leave(false));
    RaidNetworkController::inst->TrySetReconnectInfo(Dict{{"matchID", kMatchId},
                                                          {"host", Backend::kMatchHost},
                                                          {"roomID", seat->Id()},
                                                          {"sessionID", seat->SessionId()},
                                                          {"ttl", Time::UtcNow().AddSeconds(600)}});
    RaidNetworkController::inst->Reconnect([] { ApplicationManager::inst->LoadGameScene(); },
                                           GameController::getOnErrorAction([] {}));

    // There is no match controller until the match has loaded, which counts as not shown.
    const auto isShown = [](std::string_view id) {
        return MatchController::inst && MatchController::inst->GetEntityById(id);
    };
    Require(driver, [&] { return isShown(std::to_string(kMe + crowd.Heroes - 1)); }, "the heroes");
    for (int index = 0; index < crowd.Monsters; ++index) {
        Require(driver, [&] { return isShown(MonsterId(index)); }, "monster " + MonsterId(index));
    }
    // Blows must wait for their targets, and projectiles for their owners.
    room->isFighting = true;
    // Long enough for every projectile to have been fired and shown.
    driver.RunSeconds(2);
    return room;
}

void BusyRoom::OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value&) {
    if (type == "p") seat->Send("p");
    // Only the first "loaded" counts, as Welcome sets isPlaying. The uid is kept first because
    // Welcome writes it into the local hero's entry.
    if (type == "loaded" && !isPlaying) {
        localUid = seat->Uid;
        Welcome();
    }
}

// isPlaying is set last: until then Tick returns at once, so no state goes out before the entities
// it speaks of.
void BusyRoom::Welcome() {
    Broadcast("i", JoinInfo());
    List entities;
    for (int id = kMe; id < kMe + crowd.Heroes; ++id) {
        // Odd ids join the local hero in team 0, even ids make up team 1.
        const Dict hero = Spawned(HeroState(id), id % 2 == kMe % 2 ? 0 : 1);
        hero.SetAll({{"uid", id == kMe ? localUid : fmt::format("bot{}", id)},
                     {"n", fmt::format("Hero {}", id)},
                     {"wn", kWeapons[id % kWeapons.size()]}});
        hero.SetAll(FreshHeroFields());
        entities.Add(hero);
    }
    for (int index = 0; index < crowd.Monsters; ++index) {
        const Dict monster = Spawned(MonsterState(index), kMonsterTeam);
        monster.Set("p", std::string("Design/Enemies/") + kMonsterKinds[index % kMonsterKinds.size()]);
        entities.Add(monster);
    }
    Broadcast("sw", Dict{{"e", entities}});
    isPlaying = true;
}

Dict BusyRoom::HeroState(int id) const {
    // The room sends no place or heading for the local hero, only the tick.
    if (id == kMe) return {{"id", kMe}, {"t", "p"}, {"tc", tick}};
    // The factor draws the heroes towards the middle: of six, id 2 stands 2.0 units out and id 6
    // stands 2.9, both facing the centre.
    const Vec2 place = PlaceInCrowd(id, crowd.Heroes, 0) * 0.4f;
    return Pose(id, "p", place, Normalized(-place));
}

Dict BusyRoom::MonsterState(int index) const {
    // The crowd circles the local hero slowly, each monster facing the way it walks.
    const float turn = static_cast<float>(tick) * 0.01f;
    const Vec2 place = PlaceInCrowd(index, crowd.Monsters, turn);
    return Pose(kFirstMonster + index, "e", place, Normalized(Vec2(place.y, -place.x)));
}

// Every tick some shots land, and as many are fired again: so that many are always in flight.
void BusyRoom::Fire(const List& ended) {
    // The default 100 shots over 10 ticks make 10 a tick. The division rounds down, so 105 would
    // also keep 100 in flight; below 10, one is fired a tick until the cap is reached.
    const int perTick = std::max(1, crowd.Projectiles / kShotTicks);
    // Shots are queued in firing order, so the loop can stop at the first one still flying.
    // Landing comes before firing to make room under the cap. A shot of tick 1 lands in tick 11.
    while (!shots.empty() && tick - shots.front().FiredAt >= kShotTicks) {
        ended.Add(Dict{{"id", shots.front().Id}, {"wasHit", true}});
        shots.pop_front();
    }
    const List fired;
    for (int count = 0; count < perTick && std::ssize(shots) < crowd.Projectiles; ++count) {
        const int serial = lastShotId++;
        const bool byHero = serial % 2 == 0;
        // Halving the serial lets each side take turns without gaps: serial 4 goes to hero 3,
        // serial 5 to monster 1002.
        const int owner =
            byHero ? kMe + serial / 2 % crowd.Heroes : kFirstMonster + serial / 2 % crowd.Monsters;
        const float angle = static_cast<float>(serial) * 0.7f;
        const Shot& shot =
            shots.emplace_back(Shot{kFirstShot + serial, owner, tick,
                                    PlaceInCrowd(serial % crowd.Projectiles, crowd.Projectiles, 0) * 0.5f,
                                    Vec2(std::sin(angle), std::cos(angle))});
        const Dict entry = Pose(shot.Id, "pr", shot.From, shot.Aim);
        entry.SetAll({{"p", byHero ? kHeroShot : kMonsterShot},
                      {"o", owner},
                      {"an", 0},
                      {"rm", 0},
                      {"r", 25},
                      {"s", Fixed(kShotSpeed)},
                      {"ol", kShotTicks * TickSeconds}});
        fired.Add(entry);
        ActionsOf(owner).Add(QueuedAction("ps", {{"a", 0}, {"p", shot.Id}}));
    }
    // Goes out before the state message of the same tick, which already lists these shots and
    // names them in their owners' actions.
    if (!fired.IsEmpty()) Broadcast("pr", Dict{{"e", fired}});
}

// Makes an empty list on first use. The list is returned by value, yet what callers add must reach
// Entities, so this relies on copies of a List sharing their contents.
List BusyRoom::ActionsOf(int id) {
    return actions.try_emplace(id).first->second;
}

void BusyRoom::OnTick() {
    // Counted in this thread's processor time, as the benchmark counts its frames, so that it can
    // subtract one from the other.
    const double began = Measures::ThreadSeconds();
    Tick();
    secondsTicking += Measures::ThreadSeconds() - began;
}

void BusyRoom::Tick() {
    if (!isPlaying) return;
    ++tick;
    // Actions last for one tick; kept longer, each blow would be sent again.
    actions.clear();
    const List ended;
    if (isFighting) Fight(ended);
    Broadcast("s", Dict{{"m", tick * 100}, {"e", Entities()}, {"c", ended}});
}

void BusyRoom::Fight(const List& ended) {
    Fire(ended);
    for (int id = kMe; id < kMe + crowd.Heroes; ++id) {
        // Each hero strikes a monster every tick.
        ActionsOf(id).Add(Impact(kFirstMonster + (tick + id) % crowd.Monsters, 25));
    }
    for (int index = 0; index < crowd.Monsters; ++index) {
        // The index staggers the swings, so 3 of 60 monsters begin one in each tick. The blow
        // follows 5 ticks later: monster 1003 swings in tick 17 and hits in tick 22.
        const int phase = (tick + index) % kSwingTicks;
        if (phase == 0) ActionsOf(kFirstMonster + index).Add(QueuedAction("a", {{"a", 0}, {"t", 0.5}}));
        if (phase == kSwingTicks / 4)
            ActionsOf(kFirstMonster + index).Add(Impact(kMe + index % crowd.Heroes, 5));
    }
}

List BusyRoom::Entities() {
    const List entities;
    const auto add = [&](const Dict& entry) {
        entry.Set("q", ActionsOf(entry.GetInt("id")));
        entities.Add(entry);
    };
    for (int id = kMe; id < kMe + crowd.Heroes; ++id) add(HeroState(id));
    for (int index = 0; index < crowd.Monsters; ++index) add(MonsterState(index));
    for (const Shot& shot : shots) {
        // Worked out from the firing tick, not step by step, so no error adds up. In the tick of
        // firing it equals the place that Fire announced.
        const Vec2 place =
            shot.From + shot.Aim * static_cast<float>(kShotSpeed * TickSeconds * (tick - shot.FiredAt));
        entities.Add(Dict{{"id", shot.Id},
                          {"x", Fixed(place.x)},
                          {"z", Fixed(place.y)},
                          {"h", Fixed(shot.Aim.x)},
                          {"v", Fixed(shot.Aim.y)}});
    }
    return entities;
}

}  // namespace vm
