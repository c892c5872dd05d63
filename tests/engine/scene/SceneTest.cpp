/*
 * Exercises the life cycle and hierarchy of scene objects through a component that writes down
 * what happens to it. Build makes a tree of objects from text, the hooks and actions of Narrator
 * append to the shared log, and TakeStory empties that log so that an expectation covers what has
 * happened since the last call. RunFrames and RunSeconds move time on, and most hooks, timers,
 * routines and loads are judged by what they wrote in between. The later tests leave the log aside
 * where they check memory layout, placement under moving parents and the order of siblings.
 */
#include "core/Schedule.h"
#include "engine/scene/BetterEvent.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Shared by the narrators and by one scene callback, so the order of entries is the order of
// events across objects. It lives outside the components because entries must outlast the objects
// that wrote them.
std::vector<std::string> story;

// Hands the log over and leaves an empty one behind. Calling it without using the result discards
// entries that a later expectation should not see.
std::vector<std::string> TakeStory() {
    return std::exchange(story, {});
}

/// Tells what happens to it.
struct Narrator : Component {
    // The name is read at the moment of the call, so an object renamed before its hooks run
    // appears under its new name.
    void Say(const std::string& word) { story.push_back(Name() + ' ' + word); }
    void Fail() { throw Error("on purpose"); }
    void OnCreate() override { Say("create"); }
    void OnEnable() override {
        // Told before the event is invoked, so whatever the event's listeners cause is logged
        // after "enable".
        Say("enable");
        OnEnabled.Invoke();
    }
    void OnStart() override { Say("start"); }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }

    Routine Pause() { co_await Seconds(1); }
    Routine SayLater() {
        co_await Pause();
        Say("routine");
    }
    // Switches off the object that runs it and then waits. The word after the wait would reach the
    // log only if the routine outlived the switch.
    Routine SwitchOffAndGoOn() {
        GetObject()->SetActive(false);
        co_await NextFrame();
        Say("routine");
    }
    // A Task rather than a Routine: it still finishes when its component is destroyed during the
    // load, and its result tells whether the component was alive by then.
    Task<bool> LoadAndLook() {
        co_await Assets::LoadAsync<Definition>("ui/Palette");
        co_return IsAlive();
    }

    Ref<Narrator> Friend;
    BetterEvent OnEnabled;
};

/// Tells of its updates, and destroys its friend's object in them.
struct Ticker : Narrator {
    void Update() override {
        Say("update");
        // The check also covers later frames, when Friend still refers to an object that is gone
        // and tests as false.
        if (Friend) Destroy(Friend->GetObject());
    }
};

}  // namespace

// The fields can be set, and the actions called, by name from the text given to Build, as in
// OnEnabled: [self.Fail()].
VM_DESCRIBE(Narrator, Component) {
    VM_FIELDS(Friend, OnEnabled);
    VM_ACTIONS(Say, Fail);
}
VM_DESCRIBE(Ticker, Narrator) {}

namespace {

class SceneTest : public GameTest {
protected:
    // The log is global, so entries left by an earlier test would otherwise show up in the first
    // expectation of the next.
    SceneTest() { story.clear(); }
};

// C is inactive from the start, so it gets no hook, not even destroy. B is switched off before its
// first frame, so it misses start. At the end it tells destroy but no second disable.
TEST_F(SceneTest, HooksRunInOrderAndOnlyOnActiveObjects) {
    const Ref<GameObject> root = Build(R"(
        children: [{name: A, Narrator: }, {name: B, Narrator: }, {name: C, Narrator: , active: false}])");
    EXPECT_THAT(TakeStory(), ElementsAre("A create", "B create", "A enable", "B enable"));
    root->Find("B")->SetActive(false);
    RunFrames(2);
    EXPECT_THAT(TakeStory(), ElementsAre("B disable", "A start"));
    Destroy(root);
    RunFrames(1);
    EXPECT_THAT(TakeStory(), ElementsAre("A disable", "A destroy", "B destroy"));
}

TEST_F(SceneTest, AnObjectDestroyedByAHookRunsNoMoreUpdatesThatFrame) {
    const Ref<Ticker> first = GameObject::Create("A")->AddComponent<Ticker>();
    const Ref<Ticker> second = GameObject::Create("B")->AddComponent<Ticker>();
    RunFrames(1);
    // Drops the hooks and updates of the first frame, in which neither ticker had a friend yet.
    TakeStory();
    first->Friend = second;
    RunFrames(1);
    // A updates first and destroys B, so B tells its end in that same frame and no "B update".
    EXPECT_THAT(TakeStory(), ElementsAre("A update", "B disable", "B destroy"));
}

TEST_F(SceneTest, AHookMaySwitchObjectsBackOff) {
    Build(R"(
        children:
          - {name: A, Narrator: {OnEnabled: [B.SetActive(false), self.SetActive(false)]}}
          - {name: B, Narrator: })");
    RunFrames(1);
    // Both are created before either is enabled. A's event then switches B off before its turn, so
    // B tells neither enable nor disable, and A switches itself off before it could start.
    EXPECT_THAT(TakeStory(), ElementsAre("A create", "B create", "A enable", "A disable"));
}

TEST_F(SceneTest, AnObjectDestroyedWithACallbackARoutineAndALoadPendingIsSafe) {
    const Ref<GameObject> root = Build("children: [{name: A, Narrator: }]");
    const Ref<Narrator> narrator = root->GetComponentInChildren<Narrator>();
    // The lambda holds a raw pointer, which is valid only while the narrator lives. Naming the
    // narrator as owner is what keeps the callback from running after its end.
    Timers::After(1, {narrator, [raw = narrator.Get()] { raw->Say("callback"); }});
    narrator->StartRoutine(narrator->SayLater());
    // Not tied to an owner, so the destruction is not itself cancelled. It comes a frame from now,
    // well before the callback and the routine fall due at one second.
    Timers::NextFrame(Unowned([narrator] { Destroy(narrator->GetObject()); }));
    Task<bool> load;
    Timers::NextFrame({this, [&] { load = narrator->LoadAndLook(); }});
    TakeStory();

    RunSeconds(2);
    EXPECT_THAT(TakeStory(), ElementsAre("A disable", "A destroy"));
    EXPECT_FALSE(load.Result());
    // A Ref may outlast its object. Using it then throws an Error instead of touching what is
    // gone.
    EXPECT_THROW(narrator->Name(), Error);
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(SceneTest, ARoutineRunsNestedWaitsAndEndsWhenItsObjectIsSwitchedOff) {
    const Ref<Narrator> narrator =
        Build("children: [{name: A, Narrator: }]")->GetComponentInChildren<Narrator>();
    RunFrames(1);
    TakeStory();
    const RoutineHandle routine = narrator->StartRoutine(narrator->SayLater());
    RunSeconds(1);
    EXPECT_THAT(TakeStory(), ElementsAre("A routine"));
    // A handle tests as false once its routine has ended.
    EXPECT_FALSE(routine);
    narrator->StartRoutine(narrator->SwitchOffAndGoOn());
    RunFrames(2);
    EXPECT_THAT(TakeStory(), ElementsAre("A disable"));
}

TEST_F(SceneTest, ACopyFollowsItsOwnReferencesAndKeepsOuterOnes) {
    const Ref<GameObject> root = Build(R"(
        children:
          - {name: Outer, Narrator: }
          - name: Row
            active: false
            Narrator: {Friend: Cell, OnEnabled: ['Cell.Say("hi, there")', self.Fail(), Cell.Say(never)]}
            children: [{name: Cell, Narrator: {Friend: Outer}}])");
    // Row is inactive, so its copy is too, and no hooks run until it is switched on below. That
    // leaves time to rename the copied Cell first.
    const Ref<GameObject> copy = Instantiate(root->Find("Row"), root);
    copy->Child(0)->SetName("Copied");
    TakeStory();
    copy->SetActive(true);

    // The first call in the event reaches the copied Cell before that is enabled, and its quoted
    // comma does not split the argument. Fail then throws, which becomes a warning, and the call
    // after it is not made.
    EXPECT_THAT(TakeStory(), ElementsAre("Row(Clone) create", "Copied create", "Row(Clone) enable",
                                         "Copied hi, there", "Copied enable"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("BetterEvent Exception: on purpose")));
    // The first Friend is the copied Cell, inside the copied tree. The second lies outside that
    // tree, so it is still the original Outer.
    EXPECT_EQ(copy->GetComponent<Narrator>()->Friend->Friend->GetObject(), root->Find("Outer"));
}

/// Takes memory of assorted sizes and gives every other piece back, as a crowd's comings and goings do.
std::vector<std::unique_ptr<char[]>> MixUpTheHeap() {
    std::vector<std::unique_ptr<char[]>> pieces;
    // Sizes run from 32 to 512 bytes in steps of 40. As 13 is odd, the even pieces freed below
    // cover all thirteen sizes, which leaves holes of each.
    for (int piece = 0; piece < 4000; ++piece)
        pieces.push_back(std::make_unique<char[]>(32 + piece % 13 * 40));
    for (std::size_t piece = 0; piece < pieces.size(); piece += 2) pieces[piece] = nullptr;
    return pieces;
}

TEST_F(SceneTest, TheObjectsOfACopyOfATemplateLieTogetherAndEndAsAnyOthers) {
    const Ref<GameObject> pack = Define<GameObject>("test/Pack", R"(
        Narrator:
        children:
          - {name: A, Narrator: }
          - {name: B, children: [{name: C, Narrator: }]})");
    Destroy(Instantiate(pack));
    // Must stay in scope until the copy is made: letting the pieces go would close up the holes
    // between them.
    const auto mixedUp = MixUpTheHeap();
    const Ref<GameObject> copy = Instantiate(pack);

    std::vector<std::uintptr_t> addresses;
    for (const Ref<GameObject>& object : {copy, copy->Find("A"), copy->Find("B"), copy->Find("B/C")}) {
        addresses.push_back(reinterpret_cast<std::uintptr_t>(object.Get()));
        for (const Ptr<Component>& component : object->Components()) {
            addresses.push_back(reinterpret_cast<std::uintptr_t>(component.Get()));
        }
    }
    const auto [lowest, highest] = std::ranges::minmax(addresses);
    // Separate allocations would likely scatter over those holes. Only starting addresses are
    // compared, so the size of the last one is not counted.
    EXPECT_LT(highest - lowest, 4096u);

    const Ref<Narrator> deepest = copy->Find("B/C")->GetComponent<Narrator>();
    Destroy(copy);
    RunFrames(1);
    EXPECT_FALSE(deepest);
    EXPECT_THROW(deepest->Name(), Error);
}

TEST_F(SceneTest, AnotherParentKeepsTheWorldOrTheLocalPlacement) {
    const Ref<GameObject> frame = Build("{position: [1, 0, 0], rotation: [0, 90, 0], scale: 2}");
    const Ref<GameObject> world = Build("position: [3, 0, 0]");
    const Ref<GameObject> local = Build("position: [0, 0, 1]");
    world->SetParent(frame, Keep::World);
    local->SetParent(frame, Keep::Local);
    // The frame turns its z axis onto world x and doubles lengths. From x = 1 to x = 3 is 2 along
    // its z, which is 1 in its own units.
    EXPECT_LT(glm::distance(world->LocalPosition(), Vec3(0, 0, 1)), 1e-5f);
    EXPECT_EQ(world->WorldScale(), Vec3(1));
    frame->SetPosition({1, 5, 0});
    // Local (0, 0, 1) becomes (2, 0, 0) in the world, and the frame now stands at (1, 5, 0), which
    // gives (3, 5, 0).
    EXPECT_LT(glm::distance(local->Position(), Vec3(3, 5, 0)), 1e-5f);
}

TEST_F(SceneTest, EveryPlacementFollowsTheMovesAboveItWhicheverIsAskedFirst) {
    // Two roots with two children each, and two grandchildren under each child; they move, change parents
    // and are asked for in a muddled order. Moves by whole numbers only, so the world positions are sums.
    std::vector<Ref<GameObject>> objects;
    for (std::size_t root = 0; root < 2; ++root) {
        objects.push_back(GameObject::Create("Root"));
        for (int child = 0; child < 2; ++child) {
            // A root adds 1 + 2 * 3 = 7 objects, so the second root stands at index 7.
            const Ref<GameObject> middle = GameObject::Create("Child", objects[root * 7]);
            objects.push_back(middle);
            for (int grandchild = 0; grandchild < 2; ++grandchild)
                objects.push_back(GameObject::Create("Grandchild", middle));
        }
    }
    // Works the position out afresh from the local ones, as a check on whatever the engine keeps
    // between moves. Plain sums hold only without rotation and scale.
    const auto expected = [](const Ref<GameObject>& object) {
        Vec3 sum = object->LocalPosition();
        for (Ref<GameObject> above = object->Parent(); above; above = above->Parent())
            sum += above->LocalPosition();
        return sum;
    };
    // A fixed seed, so a failing step number can be reached again.
    std::uint32_t dice = 7;
    const auto roll = [&dice](int sides) {
        // The unsigned product wraps around by design. The shift leaves 16 bits, so the cast gives
        // no negative number and the remainder is a usable index.
        return static_cast<int>((dice = dice * 1103515245 + 12345) >> 16) % sides;
    };
    for (int step = 0; step < 400; ++step) {
        const Ref<GameObject>& object = objects[roll(static_cast<int>(objects.size()))];
        switch (roll(4)) {
            case 0: object->SetLocalPosition(object->LocalPosition() + Vec3(roll(5), 1, 0)); break;
            case 1: {
                const Ref<GameObject>& other = objects[roll(static_cast<int>(objects.size()))];
                // Hanging an object under one of its own descendants would close a loop, so such a
                // roll is skipped.
                if (!other->IsUnder(object)) object->SetParent(other, Keep::Local);
                break;
            }
            // Rolls 2 and 3 ask for a position, so about half the steps check and the others
            // disturb. Exact equality holds because floats store whole numbers of this size
            // exactly.
            default: ASSERT_EQ(object->Position(), expected(object)) << "at step " << step;
        }
    }
}

TEST_F(SceneTest, SiblingsKeepTheirOrderAsOthersLeaveMoveAndComeBack) {
    const Ref<GameObject> parent = GameObject::Create("Parent");
    std::vector<Ref<GameObject>> made;
    for (const char* name : {"A", "B", "C", "D", "E"}) made.push_back(GameObject::Create(name, parent));
    const auto namesIn = [](const std::vector<Ref<GameObject>>& objects) {
        std::vector<std::string> names;
        for (const Ref<GameObject>& object : objects) names.push_back(object->Name());
        return names;
    };

    Destroy(made[1]);
    made[3]->SetParent({});
    EXPECT_EQ(parent->ChildCount(), 3);
    EXPECT_EQ(made[4]->SiblingIndex(), 2);
    made[4]->SetAsFirstSibling();
    made[3]->SetParent(parent);
    Destroy(made[0]);
    // From A B C D E: without B and D it is A C E, with E first E A C, with D back at the end E A
    // C D, and without A it is E C D.
    EXPECT_THAT(namesIn(parent->Children()), ElementsAre("E", "C", "D"));
    EXPECT_EQ(made[3]->SiblingIndex(), 2);
    EXPECT_EQ(parent->Child(1), made[2]);

    // The roots keep theirs too, and one that comes back stands last.
    made[2]->SetParent({});
    const Ref<GameObject> last = GameObject::Create("Last");
    parent->SetParent(made[2]);
    made[2]->SetParent(last);
    made[2]->SetParent({});
    const std::vector<std::string> roots = namesIn(Scenes::Roots());
    // C became a root before Last was made, yet stands after it for having left and returned. Only
    // the last two are compared, as other roots may stand before them.
    EXPECT_THAT(std::vector(roots.end() - 2, roots.end()), ElementsAre("Last", "C"));
}

TEST_F(SceneTest, ASceneReplacesItselfAndTellsAfterItsCreationHooks) {
    Assets::Add("scenes/Room", "children: [{name: A, Narrator: }]");
    Scenes::LoadAsync("Room");
    // Nothing is built within the call itself. The scene appears as frames run.
    EXPECT_THAT(TakeStory(), IsEmpty());
    RunFrames(5);
    const Ref<GameObject> kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    TakeStory();

    Scenes::ActiveSceneChanged().Add(
        [](std::string from, std::string to) { story.push_back(from + " to " + to); });
    Scenes::LoadAsync("Room")->Completed.Add([] { story.emplace_back("loaded"); });
    RunFrames(5);
    // The old scene ends before the new one is created. The change is told once the new hooks have
    // run, then the load's own callback, and start comes last. Both names are Room because the
    // scene replaces itself.
    EXPECT_THAT(TakeStory(), ElementsAre("A disable", "A destroy", "A create", "A enable", "Room to Room",
                                         "loaded", "A start"));
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace vm
