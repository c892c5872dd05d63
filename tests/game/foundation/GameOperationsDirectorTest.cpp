/*
 * Exercises the director's services on a booted game: pooled spawning on layers, effects that end
 * by themselves, delayed actions and asynchronous copies, along with the object pool and the spawn
 * filter used on their own. Destroyed objects are checked after at least one frame, once their
 * references read as empty. Failures are logged rather than thrown to the caller, so tests that
 * provoke one collect it with TakeErrors.
 */
#include "engine/render/ParticleSystem.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/PerfAnalysisManager.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DirectorTest : public BootedTest {
protected:
    GameOperationsDirector& director = *GameOperationsDirector::inst;
    Template<GameObject> bolt = Define<GameObject>("test/Bolt", "scale: 2");
};

TEST_F(DirectorTest, APoolReusesTheLongestWaitingInstanceThatStillExists) {
    ObjectPool pool(bolt, {}, 3);
    const std::array spawned{pool.Spawn(), pool.Spawn(), pool.Spawn()};
    EXPECT_EQ(pool.CountAll(), 3);

    pool.DespawnAllActiveObjects();
    // Already back in the pool, so a second despawn is refused; otherwise one instance could be
    // handed out twice.
    EXPECT_FALSE(pool.Despawn(spawned[1]));
    // This one has waited longest and would be next. Once destroyed it is skipped, and the spawn
    // gives the second instance.
    Destroy(spawned[0]);
    RunFrames(1);
    EXPECT_EQ(pool.Spawn(), spawned[1]);
    // With true the instance leaves the pool for good. Of the three, one was destroyed above and
    // one goes here, so one remains.
    EXPECT_TRUE(pool.Despawn(spawned[1], true));
    EXPECT_EQ(pool.CountAll(), 1);
}

TEST_F(DirectorTest, APoolDespawnsInSpawnOrderAndForgetsInstancesDestroyedWhileActive) {
    ObjectPool pool(bolt);
    std::vector<Ref<GameObject>> despawned;
    pool.OnObjectDeSpawn.Add(
        Unowned([&](const Ref<GameObject>& instance, ObjectPool&) { despawned.push_back(instance); }));
    std::vector<Ref<GameObject>> spawned;
    for (int count = 0; count < 12; ++count) spawned.push_back(pool.Spawn());
    for (const int index : {0, 3, 4, 11}) Destroy(spawned[index]);
    RunFrames(1);
    // Enough spawns for the destroyed ones to be swept out on the way.
    for (int count = 0; count < 20; ++count) spawned.push_back(pool.Spawn());
    // 12 spawned, less 4 destroyed, plus 20 more makes 28.
    EXPECT_EQ(pool.CountAll(), 28);

    EXPECT_FALSE(pool.Despawn(spawned[3]));
    EXPECT_TRUE(pool.Despawn(spawned[5]));
    EXPECT_FALSE(pool.Despawn(spawned[5]));
    pool.DespawnAllActiveObjects();
    // Number 5 was despawned by hand and comes first; the others follow in spawn order. The loop
    // starts at 1 because number 0 was destroyed, as were 3, 4 and 11. That gives 28 callbacks for
    // 32 spawns.
    std::vector<Ref<GameObject>> expected{spawned[5]};
    for (int index = 1; index < std::ssize(spawned); ++index) {
        if (index != 3 && index != 4 && index != 5 && index != 11) expected.push_back(spawned[index]);
    }
    EXPECT_EQ(despawned, expected);
    // Despawned instances still belong to the pool, so the count does not drop.
    EXPECT_EQ(pool.CountAll(), 28);
}

TEST_F(DirectorTest, ASpawnComesBackFreshUnderItsLayer) {
    // The first spawn goes to an object scaled by 5. When the instance is reused it must show the
    // template's own scale of 2, with nothing left of that 5.
    const Ref<GameObject> first = director.Spawn(bolt, Build("scale: 5"), kGeneralLayer);
    director.Despawn(first);
    EXPECT_FALSE(first->IsActiveSelf());

    ASSERT_EQ(director.Spawn(bolt, Vec3(1, 2, 3), Quat(), 1), first);
    EXPECT_EQ(first->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(first->WorldScale(), Vec3(2));
    // Layer 0 hides what was spawned on layer 1 through its parent, which is why the hierarchy is
    // asked and not the instance's own flag.
    director.SetLayer(0);
    EXPECT_FALSE(first->IsActiveInHierarchy());
    director.SetLayer(1);
    EXPECT_TRUE(first->IsActiveInHierarchy());

    // Clearing also destroys the instance that is still spawned, not just those waiting.
    director.ClearObjectPool();
    RunFrames(1);
    EXPECT_FALSE(first);
}

TEST_F(DirectorTest, APreallocationListFillsAPoolThatTheFirstSpawnsDrawOn) {
    // Waiting in the pool, or spawned on layer 1.
    const auto bolts = [&] {
        int count = 0;
        for (const Ref<GameObject>& root :
             {director.SpawnedObjectRoot, director.LayeredSpawnedObjectRoots[1]}) {
            for (const Ref<GameObject>& child : root->Children()) count += child->Name() == "Bolt(Clone)";
        }
        return count;
    };
    Build("ObjectPoolPreallocationList: {PreallocationList: [{Template: test/Bolt, Amount: 3}]}");
    EXPECT_EQ(bolts(), 0);  // Not before the list starts.
    RunFrames(1);
    EXPECT_EQ(bolts(), 3);

    // Two spawns draw on the three waiting bolts and one goes back, which leaves two waiting and
    // one on the layer. Spawns that made new objects would raise the total above 3.
    const Ref<GameObject> spawned = director.Spawn(bolt, Vec3(0), Quat(), 1);
    director.Spawn(bolt, Vec3(0), Quat(), 1);
    director.Despawn(spawned);
    // A second list asks for no more than the pool already holds.
    Build("ObjectPoolPreallocationList: {PreallocationList: [{Template: test/Bolt, Amount: 2}]}");
    RunFrames(1);
    EXPECT_EQ(bolts(), 3);
}

TEST_F(DirectorTest, AnUnknownLayerIsALoggedFailure) {
    // The caller gets an empty reference and no exception, so the result has to be checked.
    EXPECT_FALSE(director.Spawn(bolt, Vec3(0), Quat(), 1000));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no spawn layer 1000")));
}

TEST_F(DirectorTest, AOneShotEffectStaysForItsLifetimeAndItsLastParticle) {
    // The override on the inactive child sets the lifetime to 2 seconds in place of the system's
    // own 0.5. A particle born just before then lives 1 second more, so the effect is still there
    // at 2.7 and gone at 3.2.
    const auto flash = Define<GameObject>("test/Flash", R"(
        ParticleSystem: {Duration: 0.5, Looping: true, Rate: 20, Lifetime: 1}
        children: [{name: Keeper, active: false, SpawnFxTimeOverride: {DelaySeconds: 2}}]
    )");
    const Color red{1, 0, 0};
    const Ref<GameObject> effect = director.SpawnFlashFx(flash, Vec3(0), Quat(), red, kGeneralLayer);
    EXPECT_EQ(effect->GetComponent<ParticleSystem>()->GetColor("_TintColor"), red);
    RunSeconds(2.7);
    EXPECT_TRUE(effect->IsActiveSelf());
    RunSeconds(0.5);
    EXPECT_FALSE(effect->IsActiveSelf());

    // A template without a particle system is spawned all the same, with an error in the log.
    EXPECT_TRUE(director.SpawnFlashFx(bolt, nullptr, kWhite, 0));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Bolt needs a particle system")));
}

// An ending effect sleeps through its particles' lives, yet goes in the same frame as when it looked each
// frame: the first after its last particle, whether they die together or one by one.
TEST_F(DirectorTest, AnEndingEffectGoesInTheFrameAfterItsLastParticle) {
    const std::pair<const char*, const char*> cases[]{{"test/EvenSparks", "0.6"},
                                                      {"test/UnevenSparks", "[0.2, 0.9]"}};
    for (const auto& [address, lifetime] : cases) {
        SCOPED_TRACE(address);
        // The smoke below outlives the sparks when they all live alike.
        const auto sparks = Define<GameObject>(
            address, fmt::format("ParticleSystem: {{Looping: true, Rate: 40, Lifetime: {}}}\n"
                                 "children: [{{name: Smoke, ParticleSystem: {{Burst: 3, Lifetime: 1.3}}}}]",
                                 lifetime));
        const Ref<GameObject> effect = director.Spawn(sparks, Vec3(0), Quat(), kGeneralLayer);
        const Ref<ParticleSystem> particles = effect->GetComponent<ParticleSystem>();
        RunSeconds(0.5);
        // The sparks end here at 0.5 seconds. The last even one dies by 0.5 + 0.6 = 1.1, before
        // the smoke at 1.3, while an uneven one may last until 1.4.
        director.DespawnAfterParticleSystem(effect);
        // The loop comes to an end because the looping system has stopped emitting. The effect
        // must stay active in every frame until then, and for the frame in which the last particle
        // dies.
        while (particles->IsAlive()) {
            ASSERT_TRUE(effect->IsActiveSelf());
            RunFrames(1);
        }
        EXPECT_TRUE(effect->IsActiveSelf());
        RunFrames(1);
        EXPECT_FALSE(effect->IsActiveSelf());
    }
}

TEST_F(DirectorTest, FloatingTextLastsAsLongAsItsClip) {
    // There is no particle system here; the clip of 0.8 seconds sets the end, so the text still
    // shows at 0.7 and is gone at 0.9.
    const auto number = Define<GameObject>("test/Number", R"(
        Label:
        Animator: {Clip: {Length: 0.8}}
        TextFloatFx: {text: self, animator: self}
    )");
    const Ref<GameObject> shown = director.SpawnFlashFx(number, Vec3(0), Quat(), kWhite, kGeneralLayer);
    RunSeconds(0.7);
    EXPECT_TRUE(shown->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(shown->IsActiveSelf());
}

TEST_F(DirectorTest, ADelayedActionGoesWithItsCallerAndFailsAlone) {
    std::vector<std::string> ran;
    const Ref<GameObject> gone = GameObject::Create("Gone");
    director.DelayedAction(gone, 0.5f, {this, [&] { ran.push_back("gone"); }});
    director.DelayedAction(GameObject::Create("Clumsy"), 0.5f, [] { throw Error("broken"); });
    director.DelayedAction(GameObject::Create("Kept"), 0.5f, {this, [&] { ran.push_back("kept"); }});
    director.DelaySingleFrame({this, [&] { ran.push_back("next"); }});
    // Destroying the caller before the half second is up cancels its action. The one that throws
    // is logged with its object and delay, and the one due at the same time after it still runs.
    Destroy(gone);
    RunSeconds(1);
    EXPECT_THAT(ran, ElementsAre("next", "kept"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("delayed function on object Clumsy after time 0.5")));
}

TEST_F(DirectorTest, AnAsynchronousCopyReachesOnlyACallerThatIsStillThere) {
    std::vector<std::string> copies;
    const GameOperationsDirector::InstanceCallback note{
        this, [&](Ref<GameObject> copy) { copies.push_back(copy ? copy->Path() : "none"); }};
    const Ref<GameObject> screen = GameObject::Create("Screen");
    const Ref<GameObject> closed = GameObject::Create("Closed");
    director.InstantiateAsyncThreadSafe(screen, "test/Bolt", screen, note);
    // An address that cannot be loaded still calls back, with an empty reference, so the caller is
    // not left waiting.
    director.InstantiateAsyncThreadSafe(screen, "test/Nothing", screen, note);
    director.InstantiateAsyncThreadSafe(closed, "test/Bolt", screen, note);
    // The parent still exists, but the caller is gone, so its callback is not made. Two notes
    // remain from three requests.
    Destroy(closed);
    RunFrames(5);
    EXPECT_THAT(copies, ElementsAre("Screen/Bolt(Clone)", "none"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("test/Nothing")));
}

TEST_F(DirectorTest, ASecondDirectorLeavesItsCanvasToTheFirst) {
    // The second director removes its own object, yet its canvas lives on under the first and is
    // switched on there, although it was authored inactive.
    const Ref<GameObject> second = Build(R"(
        GameOperationsDirector: {Canvas: Other, ReconnectView: Other, NetworkWaitView: Other, SpawnedObjectRoot: self}
        children: [{name: Other, active: false}]
    )");
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(director.Canvas->Name(), "Other");
    EXPECT_TRUE(director.Canvas->IsActiveInHierarchy());
}

TEST_F(DirectorTest, TheSpawnFilterFollowsTheLatestDocumentThatHasOne) {
    const auto spawn = [](Dict filter) { return Value(Dict{{"spawn", filter}}); };
    // The order matters, as one manager takes the documents in turn. An empty value leaves the
    // blacklist before it in force, while a dictionary without a spawn entry lets the bolt through
    // again. In the blacklist the number 5 does no harm to the name beside it. With disabled set,
    // just whitelisted names pass, and the whitelist counts when it is a list, not a bare string.
    const std::pair<Value, bool> documents[] = {
        {Value(), true},
        {spawn({{"blacklist", List{5, "Bolt"}}}), false},
        {Value(), false},
        {Dict(), true},
        {spawn({{"disabled", true}, {"whitelist", "Bolt"}}), false},
        {spawn({{"disabled", true}, {"whitelist", List{"Bolt"}}}), true},
    };
    PerfAnalysisManager perf;
    for (const auto& [config, isAllowed] : documents) {
        perf.Configure(config);
        EXPECT_EQ(perf.FilterSpawn(bolt), isAllowed) << config.ToString();
    }
}

}  // namespace
}  // namespace vm
