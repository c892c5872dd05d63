/*
 * Feeds hand-written server messages into a running match and checks how the dungeon's objects
 * look, move and report back. The first two tests enter through JoinDungeon, which builds a whole
 * layout; the others call StartMatch and spawn just the objects they need. Play and Tick carry the
 * messages in, RunSeconds gives loading, animation and physics time to pass, and the results are
 * read from the scene's components or from the messages the room has heard. The order matters: a
 * state that comes before an object has loaded, or while it is hidden, is a case of its own.
 */
#include "core/Random.h"
#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/dungeon/InteractablePawn.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/combat/presentation/dungeon/MatchEventListeners.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/match/DungeonLayout.h"
#include "game/match/Room.h"
#include "game/match/TierMapSO.h"
#include "game/match/ui/InvasionBannerUIController.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class MatchDungeonTest : public MatchTest {
protected:
    /// Joins a dungeon with its first three rooms open, and gives the server's view of it.
    DungeonLayout JoinDungeon() {
        // The fixed seed gives the same layout on each run. Its room addresses go into the join
        // message, so the client builds the very dungeon that the returned layout describes.
        Random random(1);
        const DungeonLayout layout(*Assets::Get<TierMapSO>("Design/Maps/MossyCrypt"), random);
        const Dict join = JoinInfo(MatchState::Playing);
        // The Dict is const and still takes new entries, here and through GetList below: const
        // guards the handle, not the contents.
        join.SetAll({{"map", "MossyCrypt"}, {"rooms", List()}, {"tier", 2}, {"enemyTier", 4}});
        for (const PlacedRoom& each : layout.Rooms()) join.GetList("rooms").Add(each.Address);
        EnterGameScene();
        Play("i", join);
        EXPECT_TRUE(RunUntil([] { return Match().IsMatchActive; }));
        return layout;
    }

    /// Of the first four.
    static std::vector<bool> LockedGates() {
        std::vector<bool> locks;
        for (const Ref<GateProgress>& gate : Scenes::FindComponents<GateProgress>())
            locks.push_back(gate->locked);
        // Gives ElementsAre a fixed length. With fewer than four gates the rest would read as
        // false, the same as open.
        locks.resize(4);
        return locks;
    }

    template <class T>
    static std::vector<Ref<T>> MapObjects() {
        // Includes inactive objects because those on the other layer are hidden, and the tests
        // need to hold them before they are shown.
        return Match().objectPoolContainer->GetComponentsInChildren<T>(Search::IncludeInactive);
    }

    void SpawnPortal(int id, int layer, const char* name = "InvasionPortal") {
        // Positions travel in hundredths: x 400 and z 250 put the portal at (4, 0, 2.5). The s of
        // 2 scales x and z and leaves y at 1.
        const Dict portal{{"id", id}, {"p", name}, {"x", 400},  {"z", 250},
                          {"s", 2},   {"a", true}, {"r", layer}};
        Play("pt", Dict{{"p", List{portal}}});
        RunSeconds(0.1);
    }
};

TEST_F(MatchDungeonTest, TheClientsWallsAreWhereTheServerHasThem) {
    const DungeonLayout layout = JoinDungeon();
    RunFrames(2);
    Random random(2);
    int disagreements = 0;
    for (int sample = 0; sample < 4000; ++sample) {
        // The z range runs past the centre of the last room, so the far end of the dungeon is
        // sampled too.
        const Vec3 place{random.Range(-7.f, 7.f), 0, random.Range(-9.f, layout.Rooms().back().CenterZ + 11)};
        const bool touches = Physics::CheckSphere(place, 0.5f, kWallLayer);
        // The layout is asked with a radius 0.02 larger and then 0.02 smaller than the 0.5 of the
        // physics check. A place clear at 0.52 must not touch, and one that touches at 0.48 must
        // touch; what lies between may go either way, so rounding at a wall's face does not count
        // as a disagreement.
        if (!layout.TouchesWall(place, 0.52f, 2) && touches) ++disagreements;
        if (layout.TouchesWall(place, 0.48f, 2) && !touches) ++disagreements;
    }
    EXPECT_EQ(disagreements, 0);
}

TEST_F(MatchDungeonTest, GatesTintAndGuidesFollowThePlayersLayer) {
    JoinDungeon();
    const auto rooms = Scenes::FindComponents<Room>();
    EXPECT_THAT(LockedGates(), ElementsAre(false, true, true, true));
    EXPECT_TRUE(rooms[2]->Spawners().empty());

    Play("startUnlock", Dict{{"team", 0}, {"rooms", List{3, 4}}});
    EXPECT_TRUE(rooms[3]->Gates[0]->GetComponent<Animator>()->GetBool("IsUnlocking"));
    EXPECT_TRUE(rooms[2]->GuideLines->IsActiveSelf());

    // The rooms come in the opposite order to startUnlock, so the result must not hang on their
    // order in the list.
    Play("unlocked", Dict{{"team", 0}, {"rooms", List{4, 3}}, {"inFirst", true}});
    // Team 1's unlock is stored but not shown yet: the gates still read as team 0's until the view
    // switches. After the switch the third gate is open as well, and switching back locks it
    // again.
    Play("unlocked", Dict{{"team", 1}, {"rooms", List{5, 6}}, {"inFirst", true}});
    EXPECT_THAT(LockedGates(), ElementsAre(false, false, true, true));

    Match().HandleRoomSwitch(0.1f);
    // Runs longer than the 0.1 given to HandleRoomSwitch, so that gates and colour are read after
    // the switch is over.
    RunSeconds(0.2);
    EXPECT_THAT(LockedGates(), ElementsAre(false, false, false, true));
    EXPECT_EQ(ShaderValues::Global().GetColor("_RoomColor"), Match().roomColors[1]);

    Match().HandleRoomSwitch(0.1f);
    RunSeconds(0.2);
    EXPECT_THAT(LockedGates(), ElementsAre(false, false, true, true));
    EXPECT_EQ(ShaderValues::Global().GetColor("_RoomColor"), Match().roomColors[0]);
}

TEST_F(MatchDungeonTest, APortalClosesOnceAndLooksBarredToAnInvader) {
    StartMatch();
    SpawnPortal(20, 0);
    SpawnPortal(21, 1);
    const Ref<Portal> own = MapObjects<Portal>().at(0);
    const Ref<Portal> other = MapObjects<Portal>().at(1);
    EXPECT_EQ(own->GetObject()->Position(), Vec3(4, 0, 2.5f));
    EXPECT_EQ(own->GetObject()->LocalScale(), Vec3(2, 1, 2));
    EXPECT_FALSE(other->GetObject()->IsActiveSelf());

    // The same closing is told three times, as the server repeats its states, and must count as
    // one.
    for (int tick = 0; tick < 3; ++tick) Tick({}, {{"b", List{Dict{{"id", 20}, {"a", false}}}}});
    // The portal is told to open again while its closing still plays. The active state has to go
    // away first, within half a second, and then come back from this one message, since the next
    // tick says nothing of portals.
    Tick({}, {{"b", List{Dict{{"id", 20}, {"a", true}}}}});
    EXPECT_TRUE(own->activeState->IsActiveInHierarchy());
    EXPECT_TRUE(RunUntil([&] { return !own->activeState->IsActiveSelf(); }, 0.5));
    Tick({});
    RunSeconds(0.6);
    EXPECT_TRUE(own->activeState->IsActiveInHierarchy());

    // Moves the player to layer 1, where the second portal becomes visible. It was spawned with a
    // true, yet it has to show its disabled state there and not its active one.
    Match().HandleStartRoomSet(1);
    EXPECT_TRUE(other->disabledState->IsActiveInHierarchy());
    EXPECT_FALSE(other->activeState->IsActiveSelf());
}

TEST_F(MatchDungeonTest, APortalIsNewsWhenItOpensAndWhenTheLastOnThePlayersSideCloses) {
    StartMatch();
    SpawnPortal(20, 0);
    SpawnPortal(21, 1);  // On the rivals' side, and open throughout.
    const Ref<InvasionBannerUIController> banner = Scenes::FindComponent<InvasionBannerUIController>();
    std::vector<std::string> news;
    // The listeners are added after both portals have spawned, so the first news in the list is
    // the closing of portal 20.
    banner->onPortalsOpen.Add({this, [&news] { news.emplace_back("open"); }});
    banner->onPortalsClosed.Add({this, [&news] { news.emplace_back("closed"); }});
    const auto portalIs = [](bool isOpen) { return Dict{{"b", List{Dict{{"id", 20}, {"a", isOpen}}}}}; };
    // The server tells of every portal in every state.
    for (const bool isOpen : {false, true, true, true, false, false, true}) Tick({}, portalIs(isOpen));
    EXPECT_THAT(news, ElementsAre("closed", "open", "closed", "open"));
}

TEST_F(MatchDungeonTest, ATripsTimerShowsWhileTheHeroIsAwayAndGoesWhenItIsHome) {
    StartMatch();
    const Ref<GameObject> timer = Scenes::Find("TripTimer", Search::IncludeInactive);
    const Ref<InvasionBannerUIController> banner = Scenes::FindComponent<InvasionBannerUIController>();
    std::vector<std::string> heard;
    const auto note = [&heard](const char* what) {
        // Asks for the player's place at the moment the event fires. This fixes an order: the
        // place must already have changed when the listeners of onGoInvade and OnReturnHome run.
        heard.push_back(fmt::format("{} {}", what, Match().IsPlayerInHomeRoom() ? "at home" : "away"));
    };
    banner->onGoInvade.Add({this, [note] { note("invade"); }});
    banner->OnReturnHome.Add({this, [note] { note("return"); }});

    for (const bool isAway : {true, false}) {
        Match().HandleRoomSwitch(0.1f);
        RunSeconds(0.2);
        EXPECT_EQ(timer->IsActiveSelf(), isAway);
    }
    EXPECT_THAT(heard, ElementsAre("invade away", "return at home"));
}

TEST_F(MatchDungeonTest, ASpawnerShowsItsEnd) {
    StartMatch();
    const Dict data{{"id", 5}, {"p", "CryptSpawner"}, {"x", 0}, {"z", 0}, {"a", true}, {"r", 0}};
    Play("sp", Dict{{"s", List{data}}});
    RunSeconds(0.1);
    const Ref<Spawner> spawner = MapObjects<Spawner>().at(0);
    EXPECT_TRUE(spawner->activeState->IsActiveInHierarchy());
    // The end is checked straight after this tick, with no further wait, unlike a portal's
    // closing, which takes time.
    Tick({}, {{"s", List{Dict{{"id", 5}, {"a", false}}}}});
    EXPECT_FALSE(spawner->activeState->IsActiveSelf());
    EXPECT_TRUE(spawner->destroyedState->IsActiveInHierarchy());
}

TEST_F(MatchDungeonTest, AnInteractableKeepsTheStateThatCameWhileItLoadedOrWasHidden) {
    StartMatch();
    const Dict trap{{"id", 9}, {"p", "Design/Interactables/SpikeTrap"}, {"x", 0}, {"z", 0}, {"rm", 1}};
    // The tick follows the broadcast with no time between them, so the a state arrives before the
    // pawn has had time to load.
    room->Broadcast("si", Dict{{"i", List{trap}}});
    Tick({}, {{"i", List{Dict{{"id", 9}, {"a", true}}}}});
    RunSeconds(0.2);
    // By now the pawn exists but is hidden, as it belongs to room 1. This second state must be
    // kept beside the first: both animator flags are expected once the room is shown.
    Tick({}, {{"i", List{Dict{{"id", 9}, {"sa", true}}}}});
    const Ref<InteractablePawn> pawn = MapObjects<InteractablePawn>().at(0);
    EXPECT_FALSE(pawn->GetObject()->IsActiveSelf());

    Match().HandleStartRoomSet(1);
    EXPECT_TRUE(pawn->animator->GetBool("IsActive"));
    EXPECT_TRUE(pawn->animator->GetBool("IsActivating"));
}

TEST_F(MatchDungeonTest, UnknownMapObjectsAreOnlyLogged) {
    StartMatch();
    SpawnPortal(20, 0, "../../etc/passwd");
    Play("si", Dict{{"i", List{Dict{{"id", 9}, {"p", "Design/Interactables/Nothing"}}}}});
    RunSeconds(0.1);
    // The portal's name is reported twice and the interactable's once, in the order of the
    // messages. Nothing may be left in the pool for the portal.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("passwd"), HasSubstr("passwd"), HasSubstr("Nothing")));
    EXPECT_TRUE(MapObjects<Portal>().empty());
}

TEST_F(MatchDungeonTest, TheMagnetCollectsWhatHasComeToRestInItsRange) {
    StartMatch();
    // This drop lies 1.5 from the origin, within the magnet's reach; the next, 7 away, is out of
    // it and must remain as the one Doober left.
    Play("xp", Dict{{"l", 0}, {"xp", 23}, {"x", 1.5}, {"z", 0}, {"t", 30}});
    Play("xp", Dict{{"l", 0}, {"xp", 1}, {"x", 0}, {"z", 7}, {"t", 30}});
    RunSeconds(0.4);
    // After 0.4 seconds nothing may have been sent, because a drop is collected only once it has
    // come to rest.
    EXPECT_EQ(room->CountHeard("xp"), 0);
    RunSeconds(2);

    int collected = 0;
    // Adds up the messages, since the 23 may reach the server in more than one of them.
    for (const auto& [type, payload] : room->Heard) collected += type == "xp" ? payload["v"].AsInt() : 0;
    EXPECT_EQ(collected, 23);
    EXPECT_EQ(Scenes::FindComponents<Doober>().size(), 1u);
}

TEST_F(MatchDungeonTest, AZoneTellsTheServerOfTheLocalPlayerAlone) {
    StartMatch();
    // Another player's hero stands where the zone is built, so a zone that reacted to any hero
    // would send "entered" before the loop.
    Spawn(Hero(2, 0, {0, 3}));
    const Ref<GameObject> zone = Build(R"yaml(
        position: [0, 0.5, 3]
        BoxCollider: {IsTrigger: true}
        TriggerZoneListener:
          EnterAction: ["self.SendCommand(entered, zone=first; step=2)"]
          ExitAction: [self.SendCommand(left)]
    )yaml");
    RunSeconds(0.2);
    EXPECT_EQ(room->CountHeard("entered"), 0);

    // Moves the zone and not the pawn: onto the local player, 3 away, on again and away again. Two
    // passages must yield one "entered" and one "left", so the second passage is silent.
    for (const float z : {0.f, 3.f, 0.f, 3.f}) {
        zone->SetPosition(Match().myPlayerPawn->GetObject()->Position() + Vec3(0, 0.5f, z));
        RunSeconds(0.2);
    }
    EXPECT_EQ(room->CountHeard("entered"), 1);
    EXPECT_EQ(room->CountHeard("left"), 1);
    // The arguments written in the action's text arrive as strings, so step is "2" and not a
    // number.
    EXPECT_EQ(std::ranges::find(room->Heard, "entered", &RoomMessage::Type)->Payload,
              Value(Dict{{"zone", "first"}, {"step", "2"}}));
}

}  // namespace
}  // namespace vm
