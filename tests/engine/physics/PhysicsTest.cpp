/*
 * Checks overlap queries, casts, trigger notices and a thrown body in small worlds built from text
 * snippets. The fixture puts up one rotated and scaled wall; the tests add other objects, move
 * them through their transforms and let frames pass where the outcome needs them. Trigger notices
 * are gathered by two small listener components, one that writes down who came and went and one
 * that counts who is still touching. Several expected values sit just to either side of an edge,
 * so small changes to shapes or positions can turn them over.
 */
#include "engine/physics/Collider.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

// Writes the notices down in order, so that a missing, repeated or misplaced one shows up in the
// list.
struct Doorman : Component, TriggerListener {
    void OnTriggerEnter(const Ref<Collider>& other) override { Seen.push_back("+" + other->Name()); }
    void OnTriggerExit(const Ref<Collider>& other) override { Seen.push_back("-" + other->Name()); }
    std::vector<std::string> Seen;
};

class PhysicsTest : public GameTest {
protected:
    /// Covers x from -2 to 2, y from 0 to 2 and z from 4.5 to 5.5.
    Ref<GameObject> wall = Build(R"(
        {layer: Wall, position: [0, 0, 5], rotation: [0, 90, 0], scale: [1, 2, 4], BoxCollider: {Center: [0, 0.5, 0]}}
    )");
};

TEST_F(PhysicsTest, SpheresTouchAtRealPlacesAndByLayer) {
    // The wall's front face is at z 4.5, so a sphere of radius 0.5 touches from 4.01 (gap 0.49)
    // but not from 3.99 (gap 0.51). At the upright edge the gap is diagonal: 0.34 both ways makes
    // 0.48, while 0.37 both ways makes 0.52, which a test against the sphere's bounding box would
    // take for a touch.
    const std::pair<Vec3, bool> cases[] = {
        {{0, 0, 4.01f}, true},     {{0, 0, 3.99f}, false},     {{0, 1, 5}, true},
        {{2.34f, 0, 4.16f}, true}, {{2.37f, 0, 4.13f}, false}, {{0, 2.6f, 5}, false},
    };
    for (const auto& [center, touches] : cases) {
        EXPECT_EQ(Physics::CheckSphere(center, 0.5f, "Wall"), touches) << center.x << " " << center.z;
    }
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 5}, 0.5f, "Prop"));
}

TEST_F(PhysicsTest, CastsStopAtTheNearestSolidCollider) {
    // Stands before the wall on the same layer, so the casts on Wall reach z 4.5 only if they pass
    // through triggers.
    Build("{layer: Wall, position: [0, 0.5, 2], SphereCollider: {IsTrigger: true}}");
    Build("{layer: Prop, position: [0, 0.5, 3], CapsuleCollider: {}}");
    const Vec3 origin(0, 0.5f, 0);

    // The direction is seven units long, yet the distance is 4.5: it counts world units, not
    // lengths of the direction.
    const auto hit = Physics::Raycast(origin, kForward * 7.f, Physics::kUnlimited, "Wall");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->GetObject(), wall);
    EXPECT_NEAR(hit->Distance, 4.5, 0.01);
    EXPECT_NEAR(hit->Normal.z, -1, 0.01);
    // With no layer named, the capsule at z 3 stops the line at 3 - 0.5 = 2.5.
    EXPECT_NEAR(Physics::Linecast(origin, {0, 0.5f, 9}).value().Point.z, 2.5, 0.01);
    // The distance is how far the centre travels: 4.5 less the radius of 0.5.
    EXPECT_NEAR(Physics::SphereCast(origin, 0.5f, kForward, 9, "Wall").value().Distance, 4, 0.01);

    EXPECT_FALSE(Physics::Raycast(origin, kForward, 4.4f, "Wall"));
    EXPECT_FALSE(Physics::Raycast(origin, Vec3(0)));
    EXPECT_FALSE(Physics::Raycast({0, 1, 5}, kForward)) << "from inside";
    EXPECT_TRUE(Physics::Linecast({0.3f, 0, 0}, {1, 0, 9}, "Wall")) << "along the floor";
}

TEST_F(PhysicsTest, QueriesFollowMovesAndSwitches) {
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 5}, 0.1f));
    const Ref<GameObject> late = Build("SphereCollider:");
    late->SetPosition({9, 0, 0});
    // No step runs between the move and this query, so a query has to pick up changed transforms
    // by itself.
    EXPECT_TRUE(Physics::CheckSphere({9, 0, 0}, 0.1f));
    wall->SetPosition({0, 0, 20});
    late->SetActive(false);
    Step();
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 20}, 0.1f));
    // A radius of 10 would reach the sphere at x 9 if it still counted, while the wall now begins
    // at z 19.5.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 10));
}

TEST_F(PhysicsTest, ATriggerNoticesCollidersThatTheirTransformMoves) {
    const auto doorman = Build("BoxCollider: {IsTrigger: true}")->AddComponent<Doorman>();
    const Ref<GameObject> pawn = Build("{position: [3, 0, 0], CapsuleCollider: {}}");
    pawn->SetName("Pawn");
    // Box and capsule each reach 0.5 along x, so they touch below a distance of 1: in at 0.9,
    // still in at 0, out at 1.1, in again at 0.
    for (const float x : {3.f, 0.9f, 0.f, 1.1f, 0.f}) {
        pawn->SetPosition({x, 0, 0});
        RunFrames(3);
    }
    // Destroying the pawn while it is inside adds no exit to the list.
    Destroy(pawn);
    RunFrames(3);
    EXPECT_THAT(doorman->Seen, ElementsAre("+Pawn", "-Pawn", "+Pawn"));
}

// Counts enters less exits, so it stands above zero while something touches, as long as the
// notices come in pairs.
struct Tally : Component, TriggerListener {
    void OnTriggerEnter(const Ref<Collider>&) override { ++Touching; }
    void OnTriggerExit(const Ref<Collider>&) override { --Touching; }
    int Touching = 0;
};

TEST_F(PhysicsTest, TwoTriggersAtTheEdgeOfTouchingMeetWhicheverIsOlder) {
    const std::string shapes[] = {
        "SphereCollider: {IsTrigger: true}",
        "CapsuleCollider: {IsTrigger: true}",
        "BoxCollider: {IsTrigger: true}",
        "{rotation: [20, 30, 10], BoxCollider: {Size: [1, 0.5, 2], IsTrigger: true}}",
    };
    const Vec3 ways[] = {kRight, glm::normalize(Vec3(1, 0.4f, -0.3f))};
    // Whether the still trigger meets the other one at each distance along the way.
    const auto meetings = [&](const std::string& still, const std::string& moving, Vec3 way,
                              bool isStillOlder, const std::vector<float>& distances) {
        const Ref<GameObject> first = Build(isStillOlder ? still : moving);
        const Ref<GameObject> second = Build(isStillOlder ? moving : still);
        const Ref<GameObject> mover = isStillOlder ? second : first;
        // The tally sits on the still trigger in either building order, so both orders answer the
        // same question.
        const Ref<Tally> tally = (isStillOlder ? first : second)->AddComponent<Tally>();
        std::vector<bool> met;
        for (const float distance : distances) {
            mover->SetPosition(way * distance);
            RunFrames(2);
            met.push_back(tally->Touching > 0);
        }
        // Clears the pair away and allows two frames for it, so that the next pair meets nothing
        // left over.
        Destroy(first);
        Destroy(second);
        RunFrames(2);
        return met;
    };
    for (const std::string& still : shapes) {
        for (const std::string& moving : shapes) {
            for (const Vec3& way : ways) {
                // Finds the edge from one side, then looks closely around it from both.
                float inside = 0;
                float outside = 4;
                // Keeps a touching distance in inside and a parted one in outside. 24 halvings
                // narrow 4 units to about 2.4e-7, well below the steps of 2e-6 taken next. A new
                // pair is built for each probe, so no earlier contact affects the answer.
                for (int halving = 0; halving < 24; ++halving) {
                    const float middle = (inside + outside) / 2;
                    (meetings(still, moving, way, true, {middle})[0] ? inside : outside) = middle;
                }
                std::vector<float> distances;
                for (int step = -40; step <= 40; ++step) distances.push_back(inside + step * 2e-6f);
                const std::vector<bool> older = meetings(still, moving, way, true, distances);
                EXPECT_EQ(older, meetings(still, moving, way, false, distances))
                    << still << " and " << moving;
                // Makes sure that the sweep crossed the edge, since two rows of unchanging answers
                // would match without testing it.
                EXPECT_TRUE(older.front() && !older.back()) << still << " and " << moving;
            }
        }
    }
}

TEST_F(PhysicsTest, AThrownBodyLandsOnWhatItCollidesWithAndSleeps) {
    Build("{layer: Floor, BoxCollider: {Size: [50, 1, 50], Center: [0, -0.5, 0]}}");
    // The coin starts right above the wall, whose top is at y 2, but collides with the floor
    // alone. It has to fall through and rest with its centre one radius, 0.2, above the floor's
    // top at y 0.
    const Ref<GameObject> coin = Build(R"(
        {position: [0, 3, 5], SphereCollider: {Radius: 0.2}, Rigidbody: {CollidesWith: Floor, Bounciness: 0.3}}
    )");
    const Ref<Rigidbody> body = coin->GetComponent<Rigidbody>();
    // The second life repeats the throw after switching the object off and on, which must also
    // wake the sleeping body.
    for (int life = 0; life < 2; ++life) {
        body->SetVelocity(kRight);
        body->AddForce(kUp * 30.f);
        RunFrames(3);
        EXPECT_GT(coin->Position().y, 3);
        ASSERT_TRUE(RunUntil([&] { return body->IsSleeping(); }, 4));
        EXPECT_NEAR(coin->Position().y, 0.2, 0.03);
        EXPECT_GT(coin->Position().x, 0.5);

        coin->SetActive(false);
        coin->SetPosition({0, 3, 5});
        coin->SetActive(true);
        EXPECT_FALSE(body->IsSleeping());
    }
}

}  // namespace
}  // namespace vm
