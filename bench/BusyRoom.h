// A match room that keeps a crowd on the local player's screen: heroes, monsters that swing, and projectiles
// in flight with their hits. It speaks the match server's messages, so the client shows it as it would show
// a real fight; it plays no rules.
#pragma once

#include <deque>
#include <map>

#include "core/Math.h"
#include "local/backend/HostedRoom.h"

namespace vm {

class Driver;

/// How many of each kind are on screen at once.
struct Crowd {
    int Heroes = 6;
    int Monsters = 60;
    int Projectiles = 100;

    Crowd Times(int factor) const { return {Heroes * factor, Monsters * factor, Projectiles * factor}; }
};

/// The room, as the scripted match server of a benchmark.
class BusyRoom : public HostedRoom {
public:
    /// Seats the driver's client, which must be in the main menu, and runs until the whole crowd is shown.
    static Ptr<BusyRoom> Enter(Driver& driver, Crowd crowd);

    /// The processor time that this room's ticks have taken, which is the server's work and not the client's.
    double SecondsTicking() const { return secondsTicking; }

private:
    void OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) override;
    void OnTick() override;
    void Tick();

    /// One projectile in flight.
    struct Shot {
        int Id = 0;
        int Owner = 0;
        int FiredAt = 0;
        Vec2 From{0};
        Vec2 Aim{0, 1};
    };

    void Welcome();
    /// Blows, swings and shots. Adds the shots that land to `ended`.
    void Fight(const List& ended);
    void Fire(const List& ended);
    /// Where everyone is, with what they do in this tick.
    List Entities();
    /// Of this tick, for the entity with that id.
    List ActionsOf(int id);
    Dict HeroState(int id) const;
    Dict MonsterState(int index) const;

    Crowd crowd;
    bool isPlaying = false;
    bool isFighting = false;
    int tick = 0;
    int lastShotId = 0;
    std::deque<Shot> shots;
    std::map<int, List> actions;
    std::string localUid;
    double secondsTicking = 0;
};

}  // namespace vm
