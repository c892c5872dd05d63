/*
 * Plays a character's state machine in simulated frames and checks what parameters, transitions,
 * clips and events do to the objects below it. A controller written in YAML holds the states; the
 * Animator on hero holds the parameters and, as time passes, writes the clip's values into
 * children found by name. The fixture's members depend on their order of declaration: the
 * controller has to exist before hero refers to it, and hero before its parts are looked up.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/Audio.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class AnimatorTest : public GameTest {
protected:
    // Member initialisers run before this body, so animator is already set although it is declared
    // further down. The listener stores the function names in the order in which the events fire.
    AnimatorTest() {
        animator->EventFired.Add(
            {this, [this](const AnimationEvent& event) { events.push_back(event.FunctionName); }});
    }

    Ref<AnimatorController> controller = Define<AnimatorController>("test/Hero", R"yaml(
        AnimatorController:
          States:
            Idle: {Transitions: [{To: Walk, When: isWalking & speed > 1, Fade: 0.5}]}
            Walk:
              Clip: {Loop: true, Bones: {Arm: {Position: [[0, 2, 0]]}}, Events: {0: Step, 0.5: SetTrigger(Tired)}}
              Transitions: [{To: Idle, When: "!isWalking", Fade: 0}]
            Attack:
              Then: Idle
              Clip:
                Easing: Linear
                Bones:
                  Arm: {Rotation: [[0, 0, 0], [0, 90, 0]], Scale: {0: 1, 1: 3}}
                  Flash: {Active: {0: false, 0.4: true}, Fields: {AudioSource.Volume: [1, 0]}}
                  Tail: {Scale: [2]}
            Dead: {}
          AnyState:
            - {To: Dead, When: isDead, Fade: 0}
            - {To: Attack, When: Attack & !isDead, Fade: 0}
    )yaml");
    // Arm starts away from the origin and with scale 2, so a clip value that replaced the authored
    // pose would give other numbers than one applied on top of it.
    Ref<GameObject> hero = Build(R"(
        Animator: {Controller: test/Hero}
        children:
          - {name: Arm, position: [1, 0, 0], scale: 2}
          - {name: Flash, active: false, AudioSource: {}}
    )");
    Ref<Animator> animator = hero->GetComponent<Animator>();
    Ref<GameObject> arm = hero->Find("Arm");
    Ref<GameObject> flash = hero->Find("Flash");
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, ATriggerPlaysAClipOnTopOfTheAuthoredPoseAndThenLeavesIt) {
    animator->SetTrigger("Attack");
    // Half of the one-second Attack clip has passed. Rotation is halfway to 90 degrees, scale is
    // halfway from 1 to 3 and multiplies the authored 2 to give 4, Volume is halfway from 1 to 0,
    // and Flash has been on since 0.4. The transition has used up the trigger, so it reads false.
    RunSeconds(0.5);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_NEAR(YawOf(arm->Forward()), 45, 0.1);
    EXPECT_NEAR(arm->LocalScale().x, 4, 0.01);
    EXPECT_TRUE(flash->IsActiveSelf());
    EXPECT_NEAR(flash->GetComponent<AudioSource>()->Volume, 0.5, 0.01);

    RunSeconds(1);
    // The clip has ended, so Then has led back to Idle, and what Attack had driven is back at its
    // authored value.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(arm->LocalScale(), Vec3(2));
    EXPECT_FALSE(flash->IsActiveSelf());
    arm->SetLocalScale(Vec3(5));
    Step();
    EXPECT_EQ(arm->LocalScale(), Vec3(5)) << "no clip drives it now";
}

TEST_F(AnimatorTest, FadesOnceAllConditionsHoldAndFiresEventsEveryPass) {
    animator->SetBool("isWalking", true);
    RunFrames(2);
    // Walk also needs speed above 1, and speed has not been set yet. An empty name means that no
    // fade is under way.
    EXPECT_EQ(animator->NextStateName(), "");
    animator->SetFloat("speed", 2);
    RunSeconds(0.25);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->NextStateName(), "Walk");
    // Halfway through the 0.5 second fade, half of Walk's offset of 2 is added to the authored
    // position: (1, 0, 0) becomes (1, 1, 0).
    EXPECT_NEAR(glm::distance(arm->LocalPosition(), Vec3(1, 1, 0)), 0, 0.01);

    RunSeconds(1);
    // Walk has played for about 1.25 seconds, the fade included: the event at 0, the one at 0.5,
    // and the one at 0 again when the loop starts over.
    EXPECT_THAT(events, ElementsAre("Step", "SetTrigger", "Step"));
    EXPECT_TRUE(animator->GetBool("Tired")) << "the event calls the action of its name";
}

TEST_F(AnimatorTest, OnlyATriggerRestartsTheStateThatIsPlaying) {
    animator->SetTrigger("Attack");
    RunSeconds(0.5);
    animator->SetTrigger("Attack");
    Step();
    EXPECT_LT(animator->NormalizedTime(), 0.1);
    animator->SetBool("isDead", true);
    RunSeconds(0.5);
    // isDead stays true in every frame, yet the transition from AnyState does not enter Dead
    // again; if it did, the time would stay near 0.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5, 0.02);
}

TEST_F(AnimatorTest, DeactivationResetsItAndOverridesAndSwapsTakeHold) {
    animator->SetBool("Unheard", true);
    animator->Play("Attack");
    RunSeconds(0.5);
    hero->SetActive(false);
    // The override is filed under the name of the state. It takes hold when activation enters Idle
    // afresh, which is also when parameters and pose are found reset.
    animator->ClipOverrides["Idle"] = Define<AnimationClip>("test/Bob", "AnimationClip: {Length: 3}");
    hero->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Unheard"));
    EXPECT_EQ(arm->LocalScale(), Vec3(2));
    EXPECT_EQ(animator->CurrentClip()->Length, 3);

    animator->SetController(
        Define<AnimatorController>("test/Other", "AnimatorController: {States: {Sit: {}}}"));
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
}

TEST_F(AnimatorTest, ParametersKeepTheirValuesForTheNextController) {
    Step();
    animator->SetFloat("speed", 2);
    animator->SetBool("isWalking", true);
    animator->SetFloat("Unheard", 3);
    // These conditions name speed before isWalking, while Hero names them the other way round, so
    // values carried over by position instead of by name would land in the wrong parameter.
    animator->SetController(Define<AnimatorController>("test/Runner", R"yaml(
        AnimatorController:
          States:
            Rest: {Transitions: [{To: Run, When: speed > 1 & isWalking, Fade: 0}]}
            Run: {}
    )yaml"));
    Step();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_EQ(animator->GetFloat("Unheard"), 3);
}

TEST_F(AnimatorTest, EachAnimatorKeepsItsOwnParametersInTheOrderItWasGivenThem) {
    const Ref<Animator> other = Build("Animator: {Controller: test/Hero}")->GetComponent<Animator>();
    animator->SetFloat("Loft", 2);
    other->SetFloat("Drift", 5);
    other->SetFloat("Loft", 7);
    animator->SetBool("isWalking", true);
    // A float can be reset like a trigger, since a parameter is found by name whatever its kind.
    // Only other's 7 becomes 0; the 2 in animator stays, although the two met their names in a
    // different order.
    other->ResetTrigger("Loft");
    EXPECT_EQ(animator->GetFloat("Loft"), 2);
    EXPECT_EQ(other->GetFloat("Loft"), 0);
    EXPECT_EQ(other->GetFloat("Drift"), 5);
    EXPECT_EQ(animator->GetFloat("Drift"), 0);
    EXPECT_FALSE(other->GetBool("isWalking"));
}

TEST_F(AnimatorTest, FaultsOfContentAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"AnimatorController: {States: {A: {Then: B}}}", "no state B"},
        {"AnimatorController: {States: {A: {}}, AnyState: [{To: A, When: a or b}]}", "expected tests"},
        {"AnimationClip: {Length: 1, Events: {2: Hit}}", "outside the clip"},
    };
    for (int number = 0; const auto& [yaml, problem] : cases) {
        const std::string address = fmt::format("test/Broken{}", ++number);
        Assets::Add(address, yaml);
        Assets::Find<Definition>(address);
        // A fault in a definition is logged and not thrown, so Find returns normally and each case
        // leaves exactly one message to take.
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(problem)));
    }
}

}  // namespace
}  // namespace vm
