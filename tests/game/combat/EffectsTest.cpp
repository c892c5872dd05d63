/*
 * Runs combat effects such as projectiles, bullets, beams, statuses and forecasts, then checks
 * where they stand, how many are visible and when they go. A test registers small templates with
 * DefineFx, spawns them through the director or places them with Build, lets time pass, and counts
 * the visible copies with Shown. The first fixture adds a match with a player and a monster; the
 * second does without. Spawned effects are pooled, so two tests reuse an instance to see that
 * nothing of its first use is left.
 */
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/presentation/BeamFx.h"
#include "game/combat/presentation/EffectSpawnerController.h"
#include "game/combat/presentation/EffectUtilities.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/combat/presentation/ForecastFx.h"
#include "game/combat/presentation/OrbitalController.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/ProjectilePawn.h"
#include "game/combat/presentation/SpawnFxTimeOverride.h"
#include "game/combat/presentation/StatusFx.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/match/GameSettings.h"
#include "support/BootedTest.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

// Height counts here too; a point passes when it is less than 0.02 units away.
MATCHER_P(IsNear, place, "") {
    *result_listener << "which is " << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::distance(arg, place) < 0.02f;
}

GameOperationsDirector& Director() {
    return *GameOperationsDirector::inst;
}

/// Defines `fx/<name>`, which Shown can count.
Template<GameObject> DefineFx(const std::string& name, const std::string& more = "") {
    // The component gives the effect a short life as well as marking it. The text in more starts a
    // new line, so it has to begin with a top-level component.
    Assets::Add("fx/" + name, "SpawnFxTimeOverride: {DelaySeconds: 0.5}\n" + more);
    return Assets::Get<GameObject>("fx/" + name);
}

int Shown(const std::string& name) {
    return static_cast<int>(
        std::ranges::count_if(Scenes::FindComponents<SpawnFxTimeOverride>(), [&](const auto& fx) {
            // Copies that wait in the pool are inactive and drop out. The whole name is compared,
            // so Bolt cannot match a longer name.
            return fx->GetObject()->IsActiveInHierarchy() && fx->Name() == name + "(Clone)";
        }));
}

template <class T>
Ref<T> SpawnFx(const Template<GameObject>& original, int layer = 0) {
    return Director().Spawn(original, Vec3(0), Quat(), layer)->template GetComponent<T>();
}

/// Effects among real pawns.
class CombatEffectsTest : public MatchTest {
protected:
    static constexpr Vec3 kMonsterPlace{2, 0, 4};

    void SetUp() override {
        DefineFx("Spark");
        StartMatch();
        me = Match().myPlayerPawn;
        monster = Spawn(Monster(7, "Skeleton", {kMonsterPlace.x, kMonsterPlace.z}));
    }

    /// Flies along +z at 10 a second.
    Ref<ProjectilePawn> Fire(Vec3 from, const Dict& more = {}) {
        const auto projectile =
            Build("ProjectilePawn: {hitTemplate: fx/Spark}")->GetComponent<ProjectilePawn>();
        // Places and speed travel as whole hundredths: 2.5 is sent as 250, and 1000 is 10 units a
        // second. No height is sent.
        const Dict data{{"id", 50},
                        {"x", RoundToInt(from.x * 100)},
                        {"z", RoundToInt(from.z * 100)},
                        {"v", 100},
                        {"s", 1000}};
        data.SetAll(more);
        projectile->Initialize(data, monster, kWhite);
        return projectile;
    }

    static int NumbersShown() {
        return static_cast<int>(Match().worldCanvas->GetComponentsInChildren<TextFloatFx>().size());
    }

    Ref<PlayerPawn> me;
    Ref<DynamicPawn> monster;
};

// The first shot starts 0.5 units from the monster and snaps to it. The second, 3 units away,
// keeps its own place, at a height of 0.8.
TEST_F(CombatEffectsTest, AProjectileStartsAtANearAttachPointAndSteersToTheServersPosition) {
    EXPECT_THAT(Fire({2.5f, 0, 4})->GetObject()->Position(), IsNear(kMonsterPlace));
    const auto projectile = Fire({5, 0, 4});
    EXPECT_THAT(projectile->GetObject()->Position(), IsNear(Vec3(5, 0.8f, 4)));

    // So short a direction counts as none.
    projectile->UpdateNetworkPosition({{"x", 1500}, {"z", 400}, {"h", 5}, {"v", 5}});
    // The server's 1500 means 15. Thirty frames cover half of the way from 5, while the projectile
    // still faces +z because the direction of 0.05, 0.05 was ignored.
    RunFrames(30);
    EXPECT_THAT(projectile->GetObject()->Position(), IsNear(Vec3(10, 0.8f, 4)));
    EXPECT_THAT(projectile->GetObject()->Forward(), IsNear(kForward));
}

TEST_F(CombatEffectsTest, AProjectileShowsOneFlashForOneEnd) {
    const auto struck = Fire({5, 0, 4});
    struck->SpawnHitFlash(me->HitTransform);
    struck->SpawnHitFlash(me->HitTransform);
    struck->OnDeath(true);
    EXPECT_EQ(Shown("Spark"), 1);
    // Outlasts the first Spark, so that the next count starts from zero.
    RunSeconds(1);

    const auto spent = Fire({5, 0, 4}, {{"ol", 0.1}, {"apd", true}});
    // The projectile puts itself away during this run. The late hit and the late death must still
    // leave one flash in total.
    RunSeconds(0.2);
    EXPECT_FALSE(spent->GetObject()->IsActiveSelf());
    spent->SpawnHitFlash(me->HitTransform);
    spent->OnDeath(false);
    EXPECT_EQ(Shown("Spark"), 1);
}

TEST_F(CombatEffectsTest, ACastBulletReportsItsHitOnceAndIsAPlainBulletAtItsNextUse) {
    const auto original = DefineFx("Bolt", "BulletFx: {speed: 0, hitTemplate: fx/Spark}");
    const auto bullet = SpawnFx<BulletFx>(original);
    bullet->MarkAsCastFx();
    bullet->Initialize(me, me->HitTransform, monster, kWhite, 25, false, false);
    // Ten frames give a bullet that repeated its hit time to show more than one number. The cast
    // mark keeps Bolt visible after the hit.
    RunFrames(10);
    EXPECT_EQ(Shown("Bolt"), 1);
    EXPECT_EQ(Shown("Spark"), 1);
    EXPECT_EQ(NumbersShown(), 1);

    Director().Despawn(bullet->GetObject());
    // The same instance has to come back, or the checks below would say nothing about leftover
    // state.
    ASSERT_EQ(SpawnFx<BulletFx>(original), bullet);
    bullet->speed = 3;
    // Start and end are one point, so this bullet is done within a frame. Had the cast mark
    // survived, it would still be visible.
    bullet->Initialize(Vec3(1), Vec3(1), kWhite, 0);
    RunFrames(1);
    EXPECT_EQ(Shown("Bolt"), 0);
    EXPECT_THAT(bullet->GetObject()->Position(), IsNear(Vec3(1)));
    RunSeconds(1);
    EXPECT_EQ(NumbersShown(), 0);
}

TEST_F(CombatEffectsTest, ABulletInAHiddenLayerDoesNotWaitToBeSeen) {
    const auto bullet = SpawnFx<BulletFx>(DefineFx("Bolt", "BulletFx: {hitTemplate: fx/Spark}"), 1);
    // No frame runs before the checks, so the hit has to be delivered inside this call.
    bullet->Initialize(me, me->HitTransform, monster, kWhite, 25, false, false);
    EXPECT_FALSE(bullet->GetObject()->IsActiveSelf());
    EXPECT_EQ(Shown("Spark"), 1);
}

TEST_F(CombatEffectsTest, ABeamLinksTwoPawnsAndGoesWithItsSource) {
    DefineFx("Line", "LineRenderer:");
    const auto beam =
        SpawnFx<BeamFx>(DefineFx("Beam", "BeamFx: {beamTemplate: fx/Line, impactFX: fx/Spark}"));
    beam->MarkAsCastFx();
    beam->Initialize(monster, monster->HitTransform, me, monster->teamColor, 0, false, false);
    // Far longer than the half second in the templates: the beam holds itself and its impact
    // effect until something ends it.
    RunSeconds(3);
    const auto line = beam->GetComponentInChildren<LineRenderer>();
    EXPECT_THAT(line->Positions.front(), IsNear(monster->HitTransform->Position()));
    EXPECT_THAT(line->Positions.back(), IsNear(me->HitTransform->Position()));
    EXPECT_EQ(line->GetColor("_Color_team"), monster->teamColor);
    EXPECT_EQ(Shown("Spark"), 1);

    monster->GetObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Shown("Beam"), 0);
    EXPECT_EQ(Shown("Spark"), 0);
}

TEST_F(CombatEffectsTest, AStatusUndoesItsGrowthAndHidingAndLeavesNoTimerToItsNextUse) {
    const auto original =
        DefineFx("Giant", "StatusFx: {scaleModifier: 1.2, hideEffected: true, onTickTemplate: fx/Spark}");
    const auto body = monster->GetObject()->Find("Torso")->GetComponent<MeshRenderer>();
    const auto status = SpawnFx<StatusFx>(original);
    status->Initialize(monster, me, nullptr);
    // Growth multiplies with each stack: 1.2 * 1.2 * 1.2 = 1.728.
    status->DoStack(3);
    EXPECT_NEAR(monster->GetObject()->LocalScale().x, 1.728f, 1e-4f);
    EXPECT_FALSE(body->IsEnabled());
    // Leaves the tick timer partway. Carried into the next use, 0.2 plus the 0.9 below would pass
    // the one-second interval and show Spark too early.
    RunSeconds(0.2);
    status->DoUnstack();
    status->EndEffect();
    EXPECT_NEAR(monster->GetObject()->LocalScale().x, 1, 1e-4f);
    EXPECT_TRUE(body->IsEnabled());

    SpawnFx<StatusFx>(original)->Initialize(monster, nullptr, nullptr);
    RunSeconds(0.9);
    EXPECT_EQ(Shown("Spark"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(Shown("Spark"), 1);
}

TEST_F(CombatEffectsTest, PawnsTakeTheColorOfTheirSideInEitherPalette) {
    const Dict pet = Monster(8, "Skeleton");
    pet.Set("tm", 0);
    const auto friendly = Spawn(pet);
    EXPECT_EQ(friendly->teamColor, me->teamColor);
    EXPECT_NE(monster->teamColor, me->teamColor);
    EXPECT_EQ(friendly->GetObject()->Find("Torso")->Layer, "Friendly");
    EXPECT_EQ(friendly->GetObject()->Find("playerIndicator")->Layer, "Default");

    // Counts for pawns spawned from here on. The earlier monster keeps its color, so the two can
    // be compared.
    GameSettings::COLORBLIND_ENABLED.Set(true);
    const Color other = Spawn(Monster(9))->teamColor;
    EXPECT_NE(other, monster->teamColor);
    EXPECT_NE(other, me->teamColor);
}

/// Effects that need no pawn.
using EffectsTest = BootedTest;

TEST_F(EffectsTest, ABeamHasAPointForEachUnitAndWavesOnlyBetweenItsEnds) {
    const BeamParts beam{.line = Build("LineRenderer:")->GetComponent<LineRenderer>()};
    // Points stand one unit apart and the last sits on the end: 3.2 gives 0, 1, 2, 3 and 3.2.
    // Shorter spans, even zero, keep the two points that a line needs.
    for (const auto& [span, count] : {std::pair{0.f, 2}, {0.5f, 2}, {3.2f, 5}}) {
        beam.Span(Vec3(0), {span, 0, 0}, 1);
        ASSERT_EQ(beam.line->PositionCount(), count);
        EXPECT_EQ(beam.line->Positions.back(), Vec3(span, 0, 0));
    }
    // The first factor is zero at both ends, which pins them, and about 0.92 at 2 of 3.2. The
    // second moves with time.
    const float wave = std::sin(kPi * 2 / 3.2f) * std::sin(static_cast<float>(Time::Now()) + 2);
    EXPECT_THAT(beam.line->Positions[2], IsNear(Vec3(2, wave, 0)));
}

TEST_F(EffectsTest, AForecastTracksThenFillsInTheTimeLeftAndLeavesAfterItsOutro) {
    const auto origin = Build("position: [1, 0, 1]");
    const auto tracked = Build("position: [1, 0, 5]");
    const auto forecast =
        SpawnFx<ForecastFx>(Assets::Get<GameObject>("world/fx/LineForecast"), kGeneralLayer);
    forecast->Initialize(1.5f, tracked, 1, origin);
    // The aim ignores height: from 1, 0, 1 to 6, 2, 1 the flat direction is straight +x.
    tracked->SetPosition({6, 2, 1});
    RunFrames(1);
    EXPECT_TRUE(forecast->trackingObject->IsActiveSelf());
    EXPECT_THAT(forecast->GetObject()->Position(), IsNear(origin->Position()));
    EXPECT_THAT(forecast->GetObject()->Forward(), IsNear(kRight));

    // The place 9, 9 is passed over because the forecast has an origin; the direction 0, -1 is
    // taken.
    forecast->FinalizeTracking(9, 9, 0, -1);
    // Tracking had 1 of the 1.5 seconds, so 0.5 is left for filling, and 15 frames at 60 a second
    // are half of that.
    RunFrames(15);
    EXPECT_FALSE(forecast->trackingObject->IsActiveSelf());
    EXPECT_THAT(forecast->GetObject()->Position(), IsNear(origin->Position()));
    EXPECT_THAT(forecast->GetObject()->Forward(), IsNear(-kForward));
    EXPECT_NEAR(forecast->progressingObject->LocalScale().z, 0.5f, 0.05f);

    forecast->TriggerDespawn();
    RunSeconds(0.2);
    EXPECT_TRUE(forecast->GetObject()->IsActiveSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(forecast->GetObject()->IsActiveSelf());
}

TEST_F(EffectsTest, AForecastStopsAtAWallAndItsBulletArrivesAsItEnds) {
    DefineFx("Rock", "BulletFx:");
    // The wall is 1 deep around z 3.5, so its near face is at 3, where a forecast of length 8 has
    // to stop.
    Build("{layer: Wall, position: [0, 1, 3.5], BoxCollider: {Size: [4, 2, 1]}}");
    const auto forecast =
        Build("ForecastFx: {canSelfShorten: true, bulletFx: fx/Rock}")->GetComponent<ForecastFx>();
    forecast->Initialize(1.5f, Vec3(0), {0, 0, 6}, kWhite, kGeneralLayer);
    forecast->SetScale({2, 1, 8});
    RunSeconds(1.4);
    EXPECT_THAT(forecast->GetObject()->LocalScale(), IsNear(Vec3(2, 1, 3)));
    EXPECT_EQ(Shown("Rock"), 1);

    // Takes the forecast clear of the wall. Its length returns to 8, so shortening must not
    // overwrite the requested scale. After 1.6 seconds in total the 1.5 are over and Rock has
    // arrived.
    forecast->FinalizeTrackingForPointTarget(0, -7);
    RunSeconds(0.2);
    EXPECT_THAT(forecast->GetObject()->LocalScale(), IsNear(Vec3(2, 1, 8)));
    EXPECT_EQ(Shown("Rock"), 0);
}

TEST_F(EffectsTest, AnOrbitalGoesOnAtHalfSpeedFromWhereTheServerPutIt) {
    const auto orbital = Build(R"(
position: [1, 3, 1]
children: [{name: Orb, OrbitalController: {OrbitalSO: {speed: 0.5, orbitRadius: 2, radialClockwise: true}}}])")
                             ->GetComponentInChildren<OrbitalController>();
    orbital->SetRelativePosition(1, 1);
    RunFrames(60);
    // Two units, the orbit radius, along -z from the center at 1, 1, and facing outward. The
    // height is 0.5 although the parent is at 3.
    EXPECT_THAT(orbital->GetObject()->Position(), IsNear(Vec3(1, 0.5f, -1)));
    EXPECT_THAT(orbital->GetObject()->Forward(), IsNear(-kForward));
}

TEST_F(EffectsTest, AHazardDoesToAPropOnlyWhatThePropAllows) {
    DefineFx("Ash");
    DefineFx("Bump");
    const auto place = [&](const std::string& config) {
        return Build("SphereCollider:\nDestructionConfig: {burnedTemplate: fx/Ash, bumpFX: fx/Bump, " +
                     config + "}");
    };
    const auto stone = place("isFreezable: true");
    const auto crate = place("isFlammable: true, burnTime: 2");
    const auto bell = place("bumpable: true");
    // Placed like the props without a position, so it overlaps the three of them. It offers both
    // burning and bumping, and each prop's own flags decide.
    Build("{SphereCollider: {IsTrigger: true}, DestructionHandler: {burn: true, bump: true}}");
    RunSeconds(0.3);
    EXPECT_FALSE(stone->GetComponent<Destroyer>());
    EXPECT_EQ(Shown("Bump"), 1);
    // Makes 1.9 seconds, just short of the crate's burnTime of 2; the next 0.3 passes it.
    RunSeconds(1.6);
    EXPECT_TRUE(crate);
    RunSeconds(0.3);
    EXPECT_FALSE(crate);
    EXPECT_TRUE(bell);
    EXPECT_EQ(Shown("Ash"), 1);
}

TEST_F(EffectsTest, KeyedAndTemporaryEffectsKeepToTheirLifetimes) {
    DefineFx("Wave");
    DefineFx("Pop");
    const auto object = Build(R"(
EffectSpawnerController: {effectTemplates: {Wave: {template: fx/Wave, lifetime: 1}}}
TempObject: {lifetime: 2, endFX: fx/Pop})");
    object->GetComponent<EffectSpawnerController>()->SpawnEffect("Wave");
    object->GetComponent<EffectSpawnerController>()->SpawnEffect("Unknown");
    // Wave is still visible after its template's half second, so the lifetime given with its key
    // decides.
    RunSeconds(0.9);
    EXPECT_EQ(Shown("Wave"), 1);
    RunSeconds(0.2);
    EXPECT_EQ(Shown("Wave"), 0);
    // Makes 2.2 seconds, past the 2 of TempObject, which removes the object and shows Pop.
    RunSeconds(1.1);
    EXPECT_FALSE(object);
    EXPECT_EQ(Shown("Pop"), 1);
}

TEST_F(EffectsTest, DyingParticlesSoundTheFirstSilentSource) {
    const auto sounds = Build(R"(
ParticleSystem: {Burst: 3, Lifetime: 0.2}
AudioSubEmitter: {OnDeathSounds: [First, Second]}
children:
  - {name: First, AudioSource: {Clip: sounds/combat/Explosion, PlayOnEnable: false}}
  - {name: Second, AudioSource: {Clip: sounds/combat/Explosion, PlayOnEnable: false}})")
                            ->GetComponentsInChildren<AudioSource>();
    RunSeconds(0.1);
    EXPECT_FALSE(sounds[0]->IsPlaying());
    // The three particles of the burst have died by now, yet one source is enough for them.
    RunSeconds(0.25);
    EXPECT_TRUE(sounds[0]->IsPlaying());
    EXPECT_FALSE(sounds[1]->IsPlaying());
}

}  // namespace
}  // namespace vm
