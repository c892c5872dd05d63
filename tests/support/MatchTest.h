#pragma once

#include "game/match/MatchController.h"
#include "local/backend/HostedRoom.h"
#include "online/Rooms.h"
#include "support/PlayerTest.h"

namespace vm {

/// A room that says nothing but what a test tells it to, and keeps what it hears.
class ScriptedRoom : public HostedRoom {
public:
    std::vector<RoomMessage> Heard;
    bool AnswersPings = true;

    int CountHeard(std::string_view type) const;

private:
    void OnMessage(Ptr<RoomSeat> seat, const std::string& type, const Value& payload) override;
};

/// The real client in the real "Game" scene, seated in a scripted room. Positions are in world units.
///
///     StartMatch();
///     Spawn(Monster(7, "Skeleton", {2, 3}));
///     Tick(List{Dict{{"id", 7}, {"hl", 10}, {"q", List{...}}}});
class MatchTest : public PlayerTest {
protected:
    /// The local player's entity, who is in team 0.
    static constexpr int kMe = 1;

    /// Boots, joins the room and loads the scene, which has then said "loaded".
    void EnterGameScene();
    /// The same, and goes on until the map and the local player are there and the match is running.
    void StartMatch(const std::string& weapon = "Sword_Neutral");

    /// Sends a message, and runs until the client has handled it.
    void Play(std::string_view command, const Value& payload = {});
    /// A state message with these entries.
    void Tick(const List& entities, const Dict& more = {});
    /// Runs until the pawn is registered.
    template <class T = DynamicPawn>
    Ref<T> Spawn(const Dict& spawnData) {
        return SpawnPawn(spawnData).As<T>();
    }

    /// A payload for "i": the first shipped map, with its first rooms open.
    static Dict JoinInfo(MatchState state);
    // Spawn data.
    static Dict Hero(int id, int team, Vec2 place = Vec2(0), const std::string& weapon = "Sword_Neutral");
    static Dict Monster(int id, const std::string& name = "Skeleton", Vec2 place = Vec2(0));

    static MatchController& Match() { return *MatchController::inst; }

    Ptr<ScriptedRoom> room;
    /// The asset handles that were open in the main menu, before the match.
    int handlesInMenu = 0;

private:
    Ref<DynamicPawn> SpawnPawn(const Dict& spawnData);
    void TakeSeat();

    int tick = 0;
};

}  // namespace vm
