// Real pawns in the real scene, told what to do by a scripted room.
#include "engine/animation/Animator.h"
#include "engine/device/Device.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/SpawnFxTimeOverride.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/ui/HPBarUIController.h"
#include "support/BootedTest.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kCaster = 7;
constexpr int kVictim = 8;
// The victim stands 4 units along +x from the caster, at the same z, so effects on the one cannot
// pass for effects on the other.
constexpr Vec3 kCasterPlace{-2, 0, 4};
constexpr Vec3 kVictimPlace{2, 0, 4};

// The test monster's abilities.
constexpr int kStrike = 0;
// Both numbers index the abilities list in DefineMonster, so the order there has to match.
constexpr int kThrow = 1;

// Compares on the ground plane alone, because many effects appear at attach points above the
// pawn's feet.
MATCHER_P(IsAt, place, "") {
    *result_listener << "which is " << arg.x << ", " << arg.y << ", " << arg.z;
    return glm::distance(Vec2(arg.x, arg.z), Vec2(place.x, place.z)) < 0.05f;
}

Dict Act(const char* code, const Dict& named = {}) {
    return {{"t", code}, {"d", named}};
}

// The meaning of these arguments lies in their order, so an element cannot be left out or moved.
// Act sends its arguments by key under "d" instead.
Dict ActByPosition(const char* code, const List& positional) {
    return {{"t", code}, {"1", positional}};
}

// Takes an ability index, a target id and the damage; the flag for a critical hit is the fifth
// element. Several tests pass -1 as the index for a hit without one of the abilities.
Dict Impact(int abilityNdx, int target, int damage, bool isCrit = false) {
    return ActByPosition("it", List{abilityNdx, target, damage, false, isCrit, false});
}

Dict HitAct(const char* code, const Dict& more) {
    // By default the victim is hit for 10. An entry in more replaces the one with the same key, so
    // {"t", kMe} turns the hit on the player.
    const Dict named{{"t", kVictim}, {"h", 10}, {"k", false}, {"c", false}, {"if", false}};
    named.SetAll(more);
    return Act(code, named);
}

/// Forecast 1, of two seconds, 3 wide and 5 long.
Dict Forecast(const char* code, const List& form, int trackMilliseconds = 0) {
    // Lengths are in hundredths and times in milliseconds: 300 and 500 become a scale of 3 and 5,
    // and 2000 is the two seconds.
    const List positional{1, false, 100, 0, 2000, "test/Marker", 300, 500, trackMilliseconds};
    // The shape comes last and differs by code: a point for fp, a start and an end for fl, and a
    // target id with two flags for ft.
    for (const Value& value : form) positional.Add(value);
    return ActByPosition(code, positional);
}

// Puts two monsters of a made-up type and the player into a match, then plays the server: Do
// queues actions on an entity, and Shown, Numbers and the animators tell what came of them. Most
// template fields name an effect of their own, so the name that turns up tells which field was
// read.
class PawnTest : public MatchTest {
protected:
    void SetUp() override {
        // The definitions come before the match and the spawns, which load the monster's look and
        // abilities from them.
        DefineEffects();
        DefineMonster();
        StartMatch();
        caster = Spawn<EnemyPawn>(Monster(kCaster, "Tester", {kCasterPlace.x, kCasterPlace.z}));
        victim = Spawn<EnemyPawn>(Monster(kVictim, "Tester", {kVictimPlace.x, kVictimPlace.z}));
        me = Match().myPlayerPawn;
        // Drops what was logged during the setup, so that a test can compare the warnings with an
        // exact list.
        TakeWarnings();
    }

    /// Every one carries a SpawnFxTimeOverride, by which Shown finds it.
    static void DefineEffect(const std::string& name, const std::string& more = "") {
        // Left alone, an effect is gone after a fraction of a second. One that is still visible
        // later is being held by a pawn, a windup or a status.
        Assets::Add("world/fx/test/" + name, "SpawnFxTimeOverride: {DelaySeconds: 0.3}\n" + more);
    }

    static void DefineEffects() {
        for (const char* name : {"Cast", "Execute", "Spark", "Line", "Point", "Named", "Perk", "Poof",
                                 "Blink", "Graze", "Tick", "Stack", "Unstack", "Scorch", "Mirror"}) {
            DefineEffect(name);
        }
        DefineEffect("Bolt", "BulletFx: {speed: 20, hitTemplate: world/fx/test/Spark}");
        DefineEffect("Tether", "BulletFx: {speed: 20}");
        DefineEffect("Marker", "Animator: {}\nForecastFx: {introOutroAnimator: self}");
        DefineEffect("Satellite");
        // With 100 seconds between ticks the timer cannot fire during a test, so a visible Tick
        // comes from an action.
        DefineEffect("Flames", R"(StatusFx: {tickIntervalSeconds: 100, onTickTemplate: world/fx/test/Tick,
          onStackFxTemplate: world/fx/test/Stack, onUnstackFxTemplate: world/fx/test/Unstack,
          onHitFxTemplate: world/fx/test/Scorch, onReflectFxTemplate: world/fx/test/Mirror,
          onIndirectTargetFxTemplate: world/fx/test/Tether})");
        // Actions name this status by the last part of the path, as in {"n", "Burning"}.
        Assets::Add("Design/Statuses/Burning", "StatusEffectSO: {templateRef: world/fx/test/Flames}");
        Assets::Add("test/Moon",
                    "OrbitalSO: {templateRef: world/fx/test/Satellite, hitTemplateRef: world/fx/test/Graze}");
    }

    static void DefineMonster() {
        Assets::Add("Design/Enemies/Tester", R"(
EnemySO:
  template: TesterLook
  abilities:
    - AbilitySO:
        FXConfig: {onCastFxTemplateRef: world/fx/test/Cast, onExecuteFxTemplateRef: world/fx/test/Execute,
          onHitFxTemplateRef: world/fx/test/Spark, onLineFxTemplateRef: world/fx/test/Line,
          onPointFxTemplateRef: world/fx/test/Point, onIndirectTargetFxTemplateRef: world/fx/test/Tether}
    - AbilitySO:
        visualNdx: 1
        FXConfig: {onCastFxTemplateRef: world/fx/test/Tether, onExecuteFxTemplateRef: world/fx/test/Bolt}
)");
        // The step at 0.05 comes before the hit at 0.2, so code that reacted to whichever event
        // came first would show itself. The look uses this clip for dying too.
        Assets::Add("test/Swing", "AnimationClip: {Length: 1, Events: {0.05: FootL, 0.2: Hit}}");
        // Builds on the ordinary monster pawn and replaces what the tests look at. Animator and
        // MeshRenderer share one object, which FlashOf depends on.
        Assets::Add("world/characters/monsters/TesterLook", R"(
use: world/pawns/MonsterPawn
name: TesterLook
EnemyPawn:
  DeathPoof: world/fx/test/Poof
  teleportFX: world/fx/test/Blink
  abilityVisuals: {AbilityExecuteClipRefs: [test/Swing], DeathClipRef: test/Swing}
children:
  - name: Presence/Carrier/Model
    layer: Hostile
    Animator: {Controller: {States: {Idle: {}}}}
    MeshRenderer: {Shapes: [[Box, 0, 1, team]]}
)");
    }

    void Do(int id, std::initializer_list<Value> actions) {
        // The actions of one call arrive together in a single tick. Two calls are two ticks, which
        // matters where hits of one frame are added up.
        Tick(List{Dict{{"id", id}, {"q", List(actions)}}});
    }

    /// The test effects of that name that are out of their pool.
    static std::vector<Ref<GameObject>> Shown(const std::string& name) {
        std::vector<Ref<GameObject>> shown;
        for (const auto& effect : Scenes::FindComponents<SpawnFxTimeOverride>()) {
            // The parenthesis ends the template's name, so a search cannot match a longer name
            // that starts the same way. The search above leaves out inactive objects, and with
            // them the pooled copies.
            if (effect->Name().starts_with(name + "(")) shown.push_back(effect->GetObject());
        }
        return shown;
    }

    static std::vector<std::string> Numbers() {
        std::vector<std::string> texts;
        for (const auto& floating : Scenes::FindComponents<TextFloatFx>())
            texts.push_back(floating->text->GetText());
        return texts;
    }

    static Color FlashOf(const Ref<DynamicPawn>& pawn) {
        return pawn->animator->GetComponent<MeshRenderer>()->Values.GetCommon().Flash;
    }
    // The pawn's root, not its animated body. A jump moves the body and leaves this place on the
    // ground.
    static Vec3 PlaceOf(const Ref<DynamicPawn>& pawn) { return pawn->GetObject()->Position(); }

    Ref<EnemyPawn> caster;
    Ref<EnemyPawn> victim;
    Ref<PlayerPawn> me;
};

TEST_F(PawnTest, GlidesOnBetweenStatesAndStandsStillWhenDead) {
    // The speed of 400 is 4 units a second, so half a second without further states carries the
    // pawn 2 units along +x, which is yaw 90.
    Tick(List{Dict{{"id", kCaster}, {"h", 100}, {"v", 0}, {"sp", 400}, {"lx", 100}, {"lz", 0}}});
    RunSeconds(0.5);
    EXPECT_NEAR(PlaceOf(caster).x, kCasterPlace.x + 2, 0.3);
    EXPECT_NEAR(YawOf(caster->GetObject()->Forward()), 90, 1);
    EXPECT_TRUE(caster->animator->GetBool("isWalking"));

    // A direction this short is rest.
    for (int tick = 0; tick < 2; ++tick) Tick(List{Dict{{"id", kCaster}, {"x", 100}, {"h", 5}, {"v", 5}}});
    RunSeconds(0.5);
    EXPECT_THAT(PlaceOf(caster), IsAt(Vec3(1, 0, 4)));
    EXPECT_FALSE(caster->animator->GetBool("isWalking"));

    // The x of 500 comes with the death and must be ignored, or the body would slide to 5.
    Tick(List{Dict{{"id", kCaster}, {"dd", true}, {"x", 500}}});
    RunSeconds(0.5);
    EXPECT_THAT(PlaceOf(caster), IsAt(Vec3(1, 0, 4)));
    EXPECT_TRUE(caster->animator->GetBool("Die"));
}

TEST_F(PawnTest, AFailingActionIsReportedAndTheNextOnePlays) {
    // Six actions that fail in different ways stand before a good one. The first ip lacks its
    // place, A is no known code, and entity 99 does not exist. The ae with -1 and the afe with 9
    // yield one error between them.
    Do(kCaster, {Act("ip", {{"a", kStrike}}), Act("A"), Act("ae", {{"a", -1}}), Act("afe", {{"a", 9}}),
                 Act("fxp", {{"f", "../../Design/Costs"}, {"x", 0}, {"z", 0}, {"a", 0}}),
                 Impact(kStrike, 99, 1), Act("ip", {{"a", kStrike}, {"x", 1}, {"z", 2}})});
    // The effect path is looked up after the queue has run, which is why its error comes last
    // although its action stood before the impact.
    RunFrames(4);
    EXPECT_EQ(Shown("Point").size(), 1u);
    EXPECT_THAT(TakeWarnings(), ElementsAre("Unrecognized action with type 'A' on entity '7'"));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("Action queue parse error of type 'ip'"), HasSubstr("out of sync"),
                            "'it': Entity not found for target id: 99",
                            "Unable to load fx at path ../../Design/Costs"));
}

TEST_F(PawnTest, EachEffectAppearsWhereItsActionSays) {
    // Gives the strike two triggered effects. Named sits at index 0 and Perk at 1, so the actions
    // with an i of 1 have to show Perk.
    Await(caster->AddPerkAsync(Define<PerkSO>("test/Extra", R"(AbilityModifyPerkSO: {abilityNdxs: [0],
        additiveModification: {additionalFx: {onTriggeredFxTemplateRefs: [world/fx/test/Named, world/fx/test/Perk]}}})")));
    caster->AddOrbital(Assets::Get<const OrbitalSO>("test/Moon"), 0);
    RunFrames(4);

    const Vec3 point{1, 0, 6};
    // The same arguments serve the seven codes, so a difference in place comes from the code: the
    // target for fx and fxi, the point 1, 6 for the rest.
    const auto effect = [](const char* code) {
        return Act(code, {{"f", "test/Named"},
                          {"i", 1},
                          {"a", kStrike},
                          {"t", kVictim},
                          {"x", 1},
                          {"z", 6},
                          {"sx", 1},
                          {"sz", 6},
                          {"ex", 3},
                          {"ez", 6}});
    };
    // The positional il carries hundredths, so 100, 600 is the point 1, 6; the named actions carry
    // whole units.
    const std::tuple<Dict, const char*, Vec3> cases[] = {
        {ActByPosition("il", List{kStrike, 100, 600, 300, 600}), "Line", point},
        {effect("ip"), "Point", point},
        {effect("fx"), "Named", kVictimPlace},
        {effect("fxp"), "Named", point},
        {effect("fxl"), "Named", point},
        {effect("fxi"), "Perk", kVictimPlace},
        {effect("fxpi"), "Perk", point},
        {effect("fxli"), "Perk", point},
        {Impact(kStrike, kVictim, 5), "Spark", kVictimPlace},
        {HitAct("oh", {{"o", 0}}), "Graze", kVictimPlace},
        {Act("a", {{"a", kStrike}, {"t", 0.09}}), "Cast", kCasterPlace},
        {Act("ae", {{"a", kStrike}}), "Execute", kCasterPlace},
        {Act("afe", {{"a", kStrike}}), "Execute", kCasterPlace},
    };
    for (const auto& [action, name, place] : cases) {
        SCOPED_TRACE(action.GetString("t"));
        Do(kCaster, {action});
        // Allows 0.3 seconds because an execute effect waits for the clip's hit at 0.2. Exactly
        // one copy may be visible.
        ASSERT_TRUE(RunUntil([&] { return Shown(name).size() == 1; }, 0.3));
        EXPECT_THAT(Shown(name)[0]->Position(), IsAt(place));
        // Waits until the effect is gone, since the next case may use the same name and would
        // otherwise count this copy.
        EXPECT_TRUE(RunUntil([&] { return Shown(name).empty(); }, 0.5));
    }
}

TEST_F(PawnTest, AWindupHoldsItsEffectAndTheExecuteWaitsForItsClip) {
    Do(kCaster, {Act("a", {{"a", kStrike}, {"t", 1}})});
    // Cast alone would be gone after its 0.3 seconds. It is still there at 0.8 because the windup
    // of 1 second holds it, and it goes with the windup.
    RunSeconds(0.8);
    EXPECT_TRUE(caster->animator->GetBool("AbilityWindup1"));
    EXPECT_TRUE(caster->animator->GetBool("isChanneling"));
    EXPECT_EQ(Shown("Cast").size(), 1u);
    RunSeconds(0.3);
    EXPECT_FALSE(caster->animator->GetBool("isChanneling"));
    EXPECT_THAT(Shown("Cast"), IsEmpty());

    Do(kCaster, {Act("ae", {{"a", kStrike}})});
    EXPECT_TRUE(caster->animator->GetBool("AbilityExecute1"));
    // At 0.15 the clip has passed its step at 0.05 but not its hit at 0.2; the next 0.1 passes
    // that too.
    RunSeconds(0.15);
    EXPECT_THAT(Shown("Execute"), IsEmpty());
    RunSeconds(0.1);
    EXPECT_EQ(Shown("Execute").size(), 1u);
}

TEST_F(PawnTest, EachPredictedExecuteEffectSwallowsOneReport) {
    for (int count = 0; count < 2; ++count)
        caster->PlayPredictedImpactEffects(caster->GetAbilityConfig(0), 0);
    const Dict report = Act("afe", {{"a", kStrike}});
    // Two effects were predicted, so the first two reports add nothing and the third adds one: 2 +
    // 1 = 3. Without the matching there would be five.
    Do(kCaster, {report, report, report});
    RunSeconds(0.3);
    EXPECT_EQ(Shown("Execute").size(), 3u);
}

TEST_F(PawnTest, ABulletCarriesItsHitAndOneThatMissedItsWindupStaysInThePool) {
    Do(kCaster, {Act("a", {{"a", kThrow}, {"t", 0.2}})});
    // Twice the windup of 0.2. Tether, the throw's cast effect, must not be visible afterwards.
    RunSeconds(0.4);
    EXPECT_TRUE(caster->animator->GetBool("AbilityWindup1"));

    // The damage travels with the bolt, so no number may appear in the frame of the impact action.
    Do(kCaster, {Impact(kThrow, kMe, 40)});
    EXPECT_EQ(Shown("Bolt").size(), 1u);
    EXPECT_THAT(Shown("Tether"), IsEmpty());
    EXPECT_THAT(Numbers(), IsEmpty());
    // From -2, 4 to the player at 0, 0 is about 4.5 units, which at a speed of 20 takes some 0.22
    // seconds.
    RunSeconds(0.35);
    EXPECT_THAT(Numbers(), ElementsAre("40"));
}

TEST_F(PawnTest, AProjectileShowsOnceItsOwnerFiresItAndFlashesOnItsTarget) {
    DefineEffect("Dart", "ProjectilePawn: {hitTemplate: world/fx/test/Spark}");
    const Dict dart{{"id", 50}, {"o", kCaster}, {"p", "world/fx/test/Dart"},
                    {"x", 0},   {"z", 400},     {"s", 100}};
    // The projectile is known from here on but stays hidden until its owner's ps names it by its
    // id of 50.
    Play("pr", Dict{{"e", List{dart}}});
    RunFrames(5);
    EXPECT_THAT(Shown("Dart"), IsEmpty());
    Do(kCaster, {Act("ps", {{"a", kStrike}, {"p", 50}})});
    // The server had put it at 0, 4. It appears at its owner instead, so that the shot is seen to
    // leave the caster.
    EXPECT_THAT(Shown("Dart").at(0)->Position(), IsAt(kCasterPlace));
    Do(kCaster, {HitAct("ph", {{"a", kStrike}, {"p", 50}})});
    EXPECT_THAT(Shown("Spark").at(0)->Position(), IsAt(kVictimPlace));
}

TEST_F(PawnTest, ATrapsHitShowsItsEffect) {
    Assets::Add("test/Trap",
                "use: Design/Interactables/SpikeTrap\nInteractableSO: {hitTemplate: world/fx/test/Graze}");
    Play("si", Dict{{"i", List{Dict{{"id", 60}, {"p", "test/Trap"}}}}});
    // The trap loads over some frames, and a hit that names it needs it to be registered first.
    // Ids are looked up as text.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Match().GetEntityById("60")); }, 1));
    // The action arrives on the pawn that was hit, and s names the trap whose hit template is
    // shown.
    Do(kVictim, {HitAct("ih", {{"s", 60}})});
    EXPECT_THAT(Shown("Graze").at(0)->Position(), IsAt(kVictimPlace));
}

TEST_F(PawnTest, ChannelsShareOneEffectUntilTheLastEnds) {
    const Dict named{{"a", kStrike}, {"t", kVictim}, {"n", "Burning"}, {"e", kMe}};
    // The status has to be loaded first, because scst takes its effect from Burning and not from
    // the strike.
    Do(kCaster, {Act("is", named)});
    RunSeconds(0.3);
    // The first cet has nothing to end and must not push the count below zero. Two cst then share
    // one effect, scst adds the one of the status, and the second cet leaves one cst running: two
    // effects in total.
    Do(kCaster,
       {Act("cet", named), Act("cst", named), Act("cst", named), Act("scst", named), Act("cet", named)});
    EXPECT_EQ(Shown("Tether").size(), 2u);
    Do(kCaster, {Act("cet", named)});
    EXPECT_EQ(Shown("Tether").size(), 1u);
    Do(kCaster, {Act("scet", named)});
    EXPECT_THAT(Shown("Tether"), IsEmpty());
}

TEST_F(PawnTest, ThePlayersHitsOfOneFrameAddUpAndOthersShowNoNumber) {
    // The caster's 77 and its block do not involve the player, and the player's hit has no damage.
    // The victim still flinches, but no number appears and nothing flashes.
    Do(kCaster, {Impact(-1, kVictim, 77), Act("bl", {{"d", kVictim}})});
    Do(kMe, {Impact(-1, kVictim, 0)});
    EXPECT_TRUE(victim->animator->GetBool("Hit"));
    EXPECT_THAT(Numbers(), IsEmpty());
    EXPECT_EQ(FlashOf(victim), kClear);

    // The three damaging hits add up to 12 + 30 + 1500 = 1542, shown with a comma. The negative
    // amount is kept apart and shown as 250.
    Do(kMe, {Impact(-1, kVictim, 12), HitAct("ph", {{"h", 30}, {"a", 2}, {"p", 50}}),
             Impact(-1, kVictim, 1500), Impact(-1, kVictim, -250)});
    // A second tick, so its 9 must not join the sum before it.
    Do(kMe, {Impact(-1, kVictim, 9)});
    // A block counts for the player when d names the player. Damage that the player takes shows
    // too, written without a comma.
    Do(kVictim, {Act("bl", {{"d", kMe}}), HitAct("ih", {{"s", 99}, {"t", kMe}, {"h", 1234}})});
    EXPECT_THAT(Numbers(), UnorderedElementsAre("1,542", "250", "9", "Blocked!", "1234"));
    EXPECT_EQ(FlashOf(victim).WithAlpha(1), kWhite);
    EXPECT_GT(FlashOf(victim).a, 0.5f) << "Plain at a glance";
    RunSeconds(0.3);
    EXPECT_EQ(FlashOf(victim), kClear);
}

TEST_F(PawnTest, APredictedHitIsFeltOnceUnlessItTurnsOutCritical) {
    const auto hit = [&](bool isCrit) {
        // Remembers how many haptics were played before, so that the result holds those of this
        // hit alone.
        const auto before = std::ssize(Haptics::Played());
        victim->OnHit(nullptr, me, {.HealthDelta = 5, .IsCrit = isCrit, .AbilityNdx = 2});
        return std::vector(Haptics::Played().begin() + before, Haptics::Played().end());
    };
    // Two predictions are open. The plain hit uses up the first in silence; the critical one uses
    // the second but is felt anyway, being stronger than what was predicted. The third hit finds
    // none left and is felt as usual.
    for (int count = 0; count < 2; ++count) victim->PlayPredictedImpact(me);
    EXPECT_THAT(hit(false), IsEmpty());
    EXPECT_THAT(hit(true), ElementsAre(HapticType::MediumImpact));
    EXPECT_THAT(hit(false), ElementsAre(HapticType::LightImpact));
}

TEST_F(PawnTest, AStatusShowsFromItsFirstStackToItsLast) {
    const Dict burning{{"n", "Burning"}, {"e", kMe}};
    // The status ends in the tick that began it, while its visual still loads, so the load must
    // not bring up Flames afterwards.
    Do(kCaster, {Act("is", burning), Act("isr", burning)});
    RunSeconds(0.3);
    EXPECT_THAT(Shown("Flames"), IsEmpty());

    // Two loads, of which the later replaces the visual of the earlier.
    Do(kCaster, {Act("is", burning), Act("isr", burning), Act("is", burning)});
    RunSeconds(0.8);
    ASSERT_EQ(Shown("Flames").size(), 1u);
    EXPECT_TRUE(Shown("Flames")[0]->IsUnder(caster->GetObject()));

    // The new stack shows Stack, the tick Tick and the removal Unstack, which leaves one stack, so
    // Flames stays. The reflection points along its h and v, 150 and 0, which is yaw 90.
    Do(kCaster,
       {Act("is", burning), Act("ist", burning), Act("isr", burning), Act("rl", {{"h", 150}, {"v", 0}}),
        HitAct("sit", {{"s", kMe}, {"n", "Burning"}, {"id", true}})});
    for (const char* name : {"Flames", "Stack", "Tick", "Unstack", "Scorch"})
        EXPECT_EQ(Shown(name).size(), 1u) << name;
    EXPECT_NEAR(YawOf(Shown("Mirror").at(0)->Forward()), 90, 1);
    EXPECT_THAT(Numbers(), IsEmpty());

    // Clears the status whatever its stacks, and the visual has to go in the same tick.
    Do(kCaster, {Act("cs")});
    EXPECT_THAT(Shown("Flames"), IsEmpty());
    EXPECT_FALSE(caster->statusTracker.IsStatusEffectActive("Burning"));
}

TEST_F(PawnTest, AStatusThatCameWhileItsPawnLoadedIsThereWhenItEnds) {
    constexpr int kLate = 9;
    const Dict burning{{"n", "Burning"}, {"e", kMe}};
    Play("sw", Dict{{"e", List{Monster(kLate, "Tester")}}});
    // Finds the pawn while it is still loading. It exists in the scene by then, but GetEntityById
    // does not return it yet.
    const auto isMade = [] {
        return std::ranges::any_of(Scenes::FindComponents<EnemyPawn>(Search::IncludeInactive),
                                   [](const Ref<EnemyPawn>& pawn) { return pawn->EntityId == "9"; });
    };
    ASSERT_TRUE(RunUntil(isMade, 2));
    // Guards the premise: if loading had already finished, the action below would not test the
    // wait.
    ASSERT_FALSE(Match().GetEntityById("9")) << "The pawn loaded in the frame that made it";
    Do(kLate, {Act("is", burning)});
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Match().GetEntityById("9")); }, 2));
    // The removal has to find the status that arrived during the load, so there may be no warning,
    // and nothing is active afterwards.
    Do(kLate, {Act("isr", burning)});
    EXPECT_THAT(TakeWarnings(), IsEmpty());
    EXPECT_FALSE(Match().GetEntityById("9").As<EnemyPawn>()->statusTracker.IsStatusEffectActive("Burning"));
}

TEST_F(PawnTest, AVisualThatEndedByItselfIsNotEndedAgainOnAnotherPawn) {
    const Dict burning{{"n", "Burning"}, {"e", kMe}};
    Do(kCaster, {Act("is", burning)});
    RunSeconds(0.3);
    // Leaving the player's room ends the visual without ending the status, so Flames goes back to
    // the pool while the caster still has Burning.
    caster->SetInSameRoom(false);
    Do(kCaster, {Act("ist", burning)});
    Do(kVictim, {Act("is", burning)});
    RunSeconds(0.3);
    // The victim may hold the very copy that the caster had before. Ending the caster's status
    // must leave it alone.
    Do(kCaster, {Act("isr", burning)});
    EXPECT_EQ(Shown("Flames").size(), 1u);
}

TEST_F(PawnTest, AForecastLeavesAQuarterSecondEarlyAndLateLocksMissIt) {
    Do(kCaster, {Forecast("fp", List{100, 600})});
    // Two seconds less a quarter is 1.75, so the marker is there at 1.65 and gone at 1.85.
    RunSeconds(1.65);
    const Ref<GameObject> marker = Shown("Marker").at(0);
    EXPECT_THAT(marker->Position(), IsAt(Vec3(1, 0, 6)));
    EXPECT_EQ(marker->LocalScale(), Vec3(3, 1, 5));
    EXPECT_NEAR(YawOf(caster->GetObject()->Forward()), 90, 1);
    RunSeconds(0.2);
    EXPECT_THAT(Shown("Marker"), IsEmpty());

    Do(kVictim, {Forecast("fl", List{0, 500, -300, 500})});
    RunFrames(4);
    // The caster's forecast is over, but the victim now shows the same pooled marker. A late lock
    // from the caster must not drag it to 5, 5.
    Do(kCaster, {Act("ffp", {{"i", 1}, {"n", 0}, {"x", 5}, {"z", 5}})});
    ASSERT_THAT(Shown("Marker"), ElementsAre(marker));
    EXPECT_THAT(marker->Position(), IsAt(Vec3(0, 0, 5)));
    // The line runs from 0, 5 to -3, 5, so the marker stands at its start and points along -x.
    EXPECT_NEAR(YawOf(marker->Forward()), -90, 1);

    // The player's own team sees only those that are meant for it.
    Do(kMe, {Forecast("fp", List{0, 0})});
    RunFrames(4);
    EXPECT_EQ(Shown("Marker").size(), 1u);
}

TEST_F(PawnTest, TrackingForecastsAreLockedByTheirNumberUntilTheirIdIsForgotten) {
    // The two flags ask for two markers: number 0 on the target and number 1 on the caster.
    Do(kCaster, {Forecast("ft", List{kVictim, true, true}, 1500)});
    RunFrames(5);
    const auto markers = Shown("Marker");
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_THAT(markers[0]->Position(), IsAt(kVictimPlace));
    EXPECT_THAT(markers[1]->Position(), IsAt(kCasterPlace));

    // Carries a point, a line start and a direction together, so that the code alone decides which
    // of them is used.
    const auto lock = [](const char* code, int number, int place) {
        return Act(code, {{"i", 1},
                          {"n", number},
                          {"x", place},
                          {"z", 9},
                          {"sx", place},
                          {"sz", 1},
                          {"lx", 0},
                          {"lz", 1}});
    };
    // The point lock takes x and z, giving 3, 9; the line lock takes the start, giving 4, 1.
    // Number 2 matches no marker and is passed over.
    Do(kCaster, {lock("ffp", 0, 3), lock("ffl", 1, 4), lock("ffp", 2, 5)});
    EXPECT_THAT(markers[0]->Position(), IsAt(Vec3(3, 0, 9)));
    EXPECT_THAT(markers[1]->Position(), IsAt(Vec3(4, 0, 1)));
    // The fr still moves marker 0 to its start at -1, 1 and then lets go of the id, so the lock
    // behind it finds nothing.
    Do(kCaster, {lock("fr", 0, -1), lock("ffp", 0, 5)});
    EXPECT_THAT(markers[0]->Position(), IsAt(Vec3(-1, 0, 1)));

    Do(kVictim, {Forecast("fp", List{0, 0})});
    RunFrames(5);
    // The victim's forecast has the id 1 as well, so ids belong to a pawn. Once fe has dropped it,
    // the lock to 5 has no effect.
    Do(kVictim, {Act("fe", {{"i", 1}}), lock("ffp", 0, 5)});
    EXPECT_THAT(Shown("Marker").at(2)->Position(), IsAt(Vec3(0)));
}

TEST_F(PawnTest, DeathTakesItsClipAndLeavesNothingBehind) {
    caster->AddOrbital(Assets::Get<const OrbitalSO>("test/Moon"), 0);
    const Dict named{{"a", kStrike}, {"t", kVictim}, {"n", "Burning"}, {"e", kMe}};
    Do(kCaster, {Forecast("fp", List{0, 0}), Act("is", named), Act("cst", named)});
    RunSeconds(0.3);
    const size_t bars = Scenes::FindComponents<HPBarUIController>(Search::IncludeInactive).size();

    Do(kCaster, {Act("ex")});
    EXPECT_EQ(caster->health, 0);
    // The server removes the entity, but the body stays until its death clip is through. The
    // health bar goes at once.
    Tick(List(), {{"f", List{kCaster}}});
    EXPECT_TRUE(caster->GetObject()->IsActiveSelf());
    EXPECT_EQ(Scenes::FindComponents<HPBarUIController>(Search::IncludeInactive).size(), bars - 1);
    // Passes the hit of the death clip at 0.2. The clip is 1 second long, so it is the event that
    // takes the body away.
    RunSeconds(0.25);
    EXPECT_FALSE(caster->GetObject()->IsActiveSelf());
    EXPECT_EQ(Shown("Poof").size(), 1u);
    // Effects left under an inactive pawn would be inactive too, and Shown would miss them. Waking
    // the pawn brings leftovers to light.
    caster->GetObject()->SetActive(true);
    for (const char* name : {"Marker", "Flames", "Tether", "Satellite"})
        EXPECT_THAT(Shown(name), IsEmpty()) << name;
}

TEST_F(PawnTest, LeavingTheMatchLeavesNoEffectOrHandleOfIt) {
    caster->AddOrbital(Assets::Get<const OrbitalSO>("test/Moon"), 0);
    const Dict named{{"a", kStrike}, {"t", kVictim}, {"n", "Burning"}, {"e", kMe}};
    Do(kCaster, {Forecast("fp", List{0, 0}), Act("is", named), Act("cst", named),
                 Act("a", {{"a", kThrow}, {"t", 0.2}})});
    RunSeconds(0.3);
    Do(kCaster, {Impact(kThrow, kMe, 40), Impact(kStrike, kVictim, 5)});
    Do(kMe, {Impact(-1, kVictim, 12)});
    // Makes sure there is something of each kind to clean up, or the empty results below would
    // prove nothing.
    for (const char* name : {"Marker", "Flames", "Tether", "Satellite", "Bolt", "Spark"})
        ASSERT_THAT(Shown(name), testing::Not(IsEmpty())) << name;
    ASSERT_THAT(Numbers(), testing::Not(IsEmpty()));

    Match().HandleOnExit();
    ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }));
    RunSeconds(1);
    // Inactive objects are included, so copies that wait in the pool have to be gone as well.
    EXPECT_THAT(Scenes::FindComponents<SpawnFxTimeOverride>(Search::IncludeInactive), IsEmpty());
    EXPECT_THAT(Scenes::FindComponents<TextFloatFx>(Search::IncludeInactive), IsEmpty());
    const GameOperationsDirector& director = *GameOperationsDirector::inst;
    // The roots themselves outlive the match; what was spawned under them must not.
    EXPECT_THAT(director.SpawnedObjectRoot->Children(), IsEmpty());
    for (const Ref<GameObject>& layer : director.LayeredSpawnedObjectRoots)
        EXPECT_THAT(layer->Children(), IsEmpty()) << layer->Name();
    // The menu that the match returns to loads what it shows again, the events among it, over a few seconds.
    RunUntil([this] { return Assets::OpenHandleCount() == handlesInMenu; }, 10);
    EXPECT_EQ(Assets::OpenHandleCount(), handlesInMenu);
}

TEST_F(PawnTest, JumpsRaiseTheBodyAndTeleportsSnapIt) {
    Do(kCaster, {Act("j", {{"t", 1}})});
    // Halfway through a jump of 1 second the body is at its highest, about 2, while the pawn's
    // root stays on the ground.
    RunSeconds(0.5);
    EXPECT_NEAR(caster->animator->GetObject()->Position().y, 2, 0.1);
    EXPECT_EQ(PlaceOf(caster).y, 0);
    RunSeconds(0.6);
    EXPECT_EQ(caster->animator->GetObject()->Position().y, 0);

    const Dict there{{"x", 3}, {"z", 8}, {"h", 0}, {"v", 1}, {"t", 0}};
    // Both codes snap the pawn and each shows its own Blink, even though the second leads to the
    // place already reached.
    Do(kCaster, {Act("s", there), Act("t", there)});
    EXPECT_THAT(PlaceOf(caster), IsAt(Vec3(3, 0, 8)));
    EXPECT_EQ(Shown("Blink").size(), 2u);
}

TEST_F(PawnTest, ThePredictionTakesThePlayersPushesDeathsAndRespawns) {
    for (const int id : {kCaster, kVictim}) Tick(List{Dict{{"id", id}, {"in", true}}});
    // The player starts at 0, 0. After the push the predicted place has to settle exactly one unit
    // along +x.
    Do(kMe, {Act("pu", {{"h", 1}, {"v", 0}})});
    RunSeconds(1);
    EXPECT_THAT(PlaceOf(me), IsAt(Vec3(1, 0, 0)));

    const Dict death = Act("d", {{"x", 1},
                                 {"z", 0},
                                 {"h", 0},
                                 {"v", 1},
                                 {"m", 0},
                                 {"e", true},
                                 {"n", "Enemy_Skeleton"},
                                 {"w", ""},
                                 {"l", 0},
                                 {"wl", 0}});
    // The state and the action tell of the death in the same tick, as the respawn below does in
    // reverse.
    Tick(List{Dict{{"id", kMe}, {"dd", true}, {"hl", 0}, {"q", List{death}}}});
    RunSeconds(2);
    EXPECT_TRUE(me->animator->GetBool("isDead"));
    EXPECT_TRUE(IsTextShown("Rattlebones")) << "The death panel names the killer";

    const Dict respawn = Act("r", {{"x", -1}, {"z", 2}, {"m", 0}});
    Tick(List{Dict{{"id", kMe}, {"dd", false}, {"hl", 1000}, {"q", List{respawn}}}});
    RunSeconds(0.5);
    EXPECT_FALSE(me->animator->GetBool("isDead"));
    EXPECT_FALSE(IsTextShown("Rattlebones"));
    EXPECT_THAT(PlaceOf(me), IsAt(Vec3(-1, 0, 2)));
    // Checks part by part that the respawned player is not left partly hidden.
    for (const auto& part : me->animator->GetComponentsInChildren<MeshRenderer>())
        EXPECT_TRUE(part->IsEnabled());
}

TEST_F(PawnTest, PortalsCarryPlayersToTheOtherLayer) {
    const Ref<PlayerPawn> mate = Spawn<PlayerPawn>(Hero(2, 0));
    const Dict trip = Act("pl", {{"l", 1}, {"p", true}, {"s", false}, {"m", 0}, {"x", 2}, {"z", 3}});
    Do(2, {trip});
    // Halfway through, the mate still belongs to room 0. After a full second it is in the other
    // layer, where the player cannot see it, so it is inactive.
    RunSeconds(0.5);
    EXPECT_EQ(mate->room, 0);
    RunSeconds(0.5);
    EXPECT_FALSE(mate->GetObject()->IsActiveSelf());

    // The server's own sync wins over the portal's destination.
    Do(kMe, {trip, Act("s", {{"x", -2}, {"z", 3}, {"h", 0}, {"v", 1}, {"t", 0}})});
    RunSeconds(2);
    EXPECT_EQ(Match().roomId, 1);
    EXPECT_THAT(PlaceOf(me), IsAt(Vec3(-2, 0, 3)));
    // The body has to be back at exactly its normal size after the trip.
    EXPECT_EQ(me->animator->GetObject()->WorldScale(), Vec3(1));
    // The player has followed, so the mate is visible again at the portal's destination, and the
    // caster, left behind, is not.
    EXPECT_TRUE(mate->GetObject()->IsActiveSelf());
    EXPECT_THAT(PlaceOf(mate), IsAt(Vec3(2, 0, 3)));
    EXPECT_FALSE(caster->GetObject()->IsActiveSelf());
}

TEST_F(PawnTest, BotsWriteOnTheirHealthBars) {
    Spawn(Hero(2, 0));
    // The i picks the line on the bar. The second code appends its value to the text, so the space
    // in "hp " keeps the two apart.
    Do(2, {Act("bdt", {{"i", 0}, {"t", "fleeing"}, {"d", 0}}),
           Act("bdtv", {{"i", 1}, {"t", "hp "}, {"v", 12}, {"d", 0}})});
    std::vector<std::string> lines;
    for (const auto& bar : Scenes::FindComponents<HPBarUIController>()) {
        for (const Ref<Label>& line : bar->botDebugTexts) lines.push_back(line->GetText());
    }
    EXPECT_THAT(lines, Contains("fleeing"));
    EXPECT_THAT(lines, Contains("hp 12"));
}

TEST_F(PawnTest, APerkSwapsThePlayersAbilityOnceItHasLoaded) {
    const auto mate = Spawn<PlayerPawn>(Hero(2, 0));
    const Asset<AbilitySO> potion = mate->GetAbilityConfig(AbilityIndex::kPotion);
    const auto load = mate->AddPerkAsync(Assets::Get<const PerkSO>("Design/Perks/SharedElixir"));
    // A bot may drink while the perk that it has just been given loads.
    Do(2, {Act("a", {{"a", AbilityIndex::kPotion}, {"t", 0}})});
    // Guards the premise: the perk must still be loading when the potion is used.
    ASSERT_FALSE(load.IsSucceeded());
    // The config and the loaded ability have to change together. Until the load is done both are
    // still the old potion, so the use above finds a matching pair.
    EXPECT_EQ(mate->GetAbilityConfig(AbilityIndex::kPotion), potion);
    EXPECT_EQ(mate->GetLoadedAbility(AbilityIndex::kPotion)->Config, potion);
    EXPECT_THAT(TakeErrors(), IsEmpty());

    Await(load);
    EXPECT_NE(mate->GetAbilityConfig(AbilityIndex::kPotion), potion);
    EXPECT_EQ(mate->GetLoadedAbility(AbilityIndex::kPotion)->Config,
              mate->GetAbilityConfig(AbilityIndex::kPotion));
    Do(2, {Act("a", {{"a", AbilityIndex::kPotion}, {"t", 0}})});
    EXPECT_THAT(TakeErrors(), IsEmpty());
    // An index outside the ability list gives an empty config, on the low side as on the high one.
    EXPECT_FALSE(me->GetAbilityConfig(-1));
    EXPECT_FALSE(me->GetAbilityConfig(5));
}

}  // namespace
}  // namespace vm
