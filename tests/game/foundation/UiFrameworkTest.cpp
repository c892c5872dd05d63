/*
 * Checks the UI toolkit by building small scenes from markup text, driving them with injected
 * input, clicks and passing time, and comparing what they report. Show puts the markup under a
 * canvas named Root that carries a Diary. Callback lists in the markup call Root.Note, and
 * TakeNotes hands over what has arrived and clears it, so a test can compare the exact order and
 * number of callbacks. Transitions and delays take time, so a test runs frames or seconds before
 * it looks at the result. Some tests read rectangles, stored preferences or asset handle counts
 * instead of notes.
 */
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/ui/NavBarUIController.h"
#include "game/foundation/ui/Popups.h"
#include "game/foundation/ui/RendererExtensions.h"
#include "game/foundation/ui/ScrollBehaviours.h"
#include "game/foundation/ui/UIEventAsset.h"
#include "game/foundation/ui/ViewUIController.h"
#include "support/BootedTest.h"

namespace vm {

/// Notes what callback lists tell it.
struct Diary : Component {
    void Note(const std::string& entry) { Entries.push_back(entry); }
    std::vector<std::string> Entries;
};

// Registering Note as an action is what lets markup name it in a callback list, as in
// Root.Note(show).
VM_DESCRIBE(Diary, Component) {
    VM_ACTIONS(Note);
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class UiFrameworkTest : public BootedTest {
protected:
    /// A canvas with these children, which can call `Root.Note(...)`.
    void Show(const std::string& children) {
        // The children are pasted into a flow list, so they must be comma-separated entries. The
        // name Root is fixed because the callbacks in the markup find the diary by it.
        root = Build("{name: Root, use: ui/kit/Canvas, Diary: {}, children: [" + children + "]}");
        RunFrames(2);
    }

    template <class T>
    Ref<T> Get(const char* name) const {
        // Neither lookup is checked, so the name must exist below the root and may be a path such
        // as New/Primary.
        return root->Find(name)->GetComponent<T>();
    }

    // Leaves the diary empty, so that the next expectation sees just the notes made since this
    // call.
    std::vector<std::string> TakeNotes() { return std::exchange(root->GetComponent<Diary>()->Entries, {}); }

    // Sends a whole key stroke, then waits half a second so that whatever the key closes can
    // finish its transition.
    void PressBack() {
        Input::InjectKey(Key::Escape, true);
        Input::InjectKey(Key::Escape, false);
        RunSeconds(0.5);
    }

    Ref<GameObject> root;
};

TEST_F(UiFrameworkTest, AViewTakesOverFromItsGroupAndMovesTheHighlight) {
    Show(R"(
        {name: Group, ViewGroupUIController: {NavBarController: Bar}, children: [
          {name: A, active: false, ViewUIController: {ShowTime: 0.2, OnWillShow: [Root.Note(willShow)], OnDidShow: [Root.Note(didShow)]}},
          {name: B, ViewUIController: {HideTime: 0.1, OnWillHide: [Root.Note(willHide)], OnDidHide: [Root.Note(didHide)]}}]},
        {name: Bar, RectTransform: {}, NavBarUIController: {RootCanvas: Root, NavigationHighlight: Light}, children: [
          {name: TabA, NavBarStateProvider: {navBarUIController: Bar, OnActivate: [Root.Note(tabA)]}},
          {name: Light, RectTransform: {Size: 10, Pivot: [0, 0.5]}}]})");
    const auto light = Get<RectTransform>("Light");
    // B is the active view at first, so the highlight starts at x 270 and is 270 wide, while its
    // height stays 10, from 475 to 485. Once A takes over, its left edge is at 0.
    EXPECT_EQ(light->ScreenRect(), (Rect{{270, 475}, {540, 485}}));

    Get<ViewUIController>("A")->Show();
    // Showing a view that is already on its way in must add nothing; the exact list below would
    // reveal a second willShow.
    Get<ViewUIController>("A")->Show();
    RunSeconds(0.5);
    // The leaving view is told first, then the tab, then the arriving view. B needs 0.1 seconds to
    // hide and A 0.2 to show, so didHide comes before didShow, and half a second covers both.
    EXPECT_THAT(TakeNotes(), ElementsAre("willHide", "tabA", "willShow", "didHide", "didShow"));
    EXPECT_FALSE(root->Find("B")->IsActiveSelf());
    EXPECT_EQ(light->ScreenRect().Min.x, 0);

    // Turning back within the transition cancels its end.
    Get<ViewUIController>("B")->Show();
    // No time passes between these three calls. A's turn begins, which gives the three notes, but
    // B takes over again before didHide or didShow can come.
    Get<ViewUIController>("A")->Show();
    Get<ViewUIController>("B")->Show();
    RunSeconds(0.5);
    EXPECT_THAT(TakeNotes(), ElementsAre("willHide", "tabA", "willShow"));
    EXPECT_TRUE(root->Find("B")->IsActiveSelf());
}

TEST_F(UiFrameworkTest, APopupIsFilledAndShownThroughItsReference) {
    const auto reference = Define<PopupReferenceAsset>("test/Ask", "PopupReferenceAsset:");
    Show(
        "{name: Old, use: ui/shell/GenericPopup, with: {reference: test/Ask}},"
        "{name: New, use: ui/shell/GenericPopup, with: {reference: test/Ask}}");
    // Both popups claim the same reference, which is reported as an error naming the current and
    // the new one. Old is then switched off, so what follows concerns New.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Current: Old New: New")));
    root->Find("Old")->SetActive(false);

    bool isConfirmed = false;
    // The empty fourth text means there is no second choice, so the Secondary button is expected
    // to be inactive.
    reference->GetComponent<GenericPopupUIController>()->Initialize("Title", "Sure?", "Yes", "",
                                                                    {this, [&] { isConfirmed = true; }}, {});
    EXPECT_TRUE(reference->Show());
    RunSeconds(0.5);
    EXPECT_TRUE(IsTextShown("Sure?"));
    EXPECT_FALSE(root->Find("New/Secondary")->IsActiveSelf());
    // A click both runs the callback and closes the popup; no frame is run before the two checks.
    Get<Button>("New/Primary")->Click();
    EXPECT_TRUE(isConfirmed);
    EXPECT_FALSE(Get<Popup>("New")->IsShown());

    // It may not be dismissed, yet the back key cancels it, or presses its only button.
    std::vector<std::string> chosen;
    const auto askAndGoBack = [&](const std::string& secondaryLabel) {
        reference->GetComponent<GenericPopupUIController>()->Initialize(
            "Title", "Sure?", "Yes", secondaryLabel, {this, [&] { chosen.emplace_back("yes"); }},
            {this, [&] { chosen.emplace_back("no"); }});
        reference->Show();
        RunSeconds(0.5);
        PressBack();
        EXPECT_FALSE(Get<Popup>("New")->IsShown());
    };
    // With a second label the back key runs the second callback and notes no; with an empty one it
    // runs the first and notes yes.
    askAndGoBack("No");
    askAndGoBack("");
    EXPECT_THAT(chosen, ElementsAre("no", "yes"));

    // With its last popup switched off the reference has nothing to show, so Show returns false
    // and the error names the asset by the last part of its path.
    root->Find("New")->SetActive(false);
    EXPECT_FALSE(reference->Show());
    EXPECT_THAT(TakeErrors(), ElementsAre("Trying to show but popupReference is null of Ask"));
}

TEST_F(UiFrameworkTest, ATooltipStaysOnlyWhileTheFingerRestsOnItsTarget) {
    Show(R"({name: Item, RectTransform: {Size: 100}, Touchable: {}, TooltipUIController:
              {targetTransform: self, OnShowEvent: [Root.Note(show)], OnHideEvent: [Root.Note(hide)]}})");
    // Holds the finger down for the given time, then moves it by 30 while still down. The notes
    // are taken before the release, so a hide among them comes from the movement and not from
    // lifting the finger.
    const auto press = [&](Vec2 at, double seconds) {
        Input::InjectPointerDown(0, at);
        RunSeconds(seconds);
        Input::InjectPointerMove(0, at + Vec2(30, 0));
        RunFrames(2);
        const auto notes = TakeNotes();
        Input::InjectPointerUp(0, at);
        RunFrames(2);
        return notes;
    };
    // A tenth of a second is too short and (20, 20) misses the item, so neither shows anything. A
    // full second on the item shows the tooltip, and the movement hides it.
    EXPECT_THAT(press({270, 480}, 0.1), IsEmpty());
    EXPECT_THAT(press({20, 20}, 1), IsEmpty());
    EXPECT_THAT(press({270, 480}, 1), ElementsAre("show", "hide"));
}

TEST_F(UiFrameworkTest, TheBackKeyUnwindsScreensAndThenAsksToQuit) {
    Show(R"({name: Lower, BackButtonController: {OnBackPressed: [Root.Note(lower), self.SetActive(false)]}},
            {name: Upper, BackButtonController: {OnBackPressed: [Root.Note(upper), self.SetActive(false)]}},
            {name: Over, use: ui/kit/Dialog})");
    // The open dialog comes before both controllers, so the first press closes it and leaves no
    // note.
    Get<Popup>("Over")->Show();
    PressBack();
    EXPECT_THAT(TakeNotes(), IsEmpty());
    // The later sibling answers first. Its action switches it off, so that the next press reaches
    // the lower one.
    PressBack();
    PressBack();
    EXPECT_THAT(TakeNotes(), ElementsAre("upper", "lower"));

    // With nothing left to close, the key brings up the quit question but does not quit; that
    // takes the click on its button.
    PressBack();
    EXPECT_FALSE(Application::IsQuitting());
    Scenes::Find("QuitPopup/Quit")->GetComponent<Button>()->Click();
    EXPECT_TRUE(Application::IsQuitting());
}

TEST_F(UiFrameworkTest, AToggleStoresItsSettingAndAnEnablerOnlyReadsOne) {
    // Any value but 0 counts as on, and the setter writes it back as 1, so the 5 is replaced as
    // soon as the toggle is built.
    Preferences::SetInt("Loud", 5);
    Show(R"(
        {name: Switch, use: ui/kit/Toggle, with: {onTurnedOff: [self.SetVariableEnabled(false)]},
         PreferenceSetter: {VariableName: Loud, VariableToggle: self, OnVariableFalse: [Root.Note(quiet)]}},
        {name: Hint, PreferenceEnabler: {VariableName: Hints, DefaultValue: true, OnVariableTrue: [Root.Note(hints)]}})");
    EXPECT_EQ(Preferences::GetInt("Loud"), 1);
    // The enabler acts on its default of true, which gives the note hints, but must not store that
    // default.
    EXPECT_FALSE(Preferences::HasKey("Hints"));

    Get<Toggle>("Switch")->SetOn(false);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("Loud", -1), 0);
    EXPECT_THAT(TakeNotes(), ElementsAre("hints", "quiet"));
}

TEST_F(UiFrameworkTest, AnEventAssetReachesEnabledListenersOnly) {
    const auto channel = Define<UIEventAsset>("test/Ping", "UIEventAsset:");
    Show(R"({name: A, UIEventListener: {eventAssetReference: test/Ping, onEventReceived: [Root.Note(a)]}},
            {name: B, UIEventListener: {eventAssetReference: test/Ping, onEventReceived: [Root.Note(b)]}})");
    // A is switched off before the event is raised, so it must miss it although both listen to the
    // same asset.
    root->Find("A")->SetActive(false);
    channel->Raise();
    EXPECT_THAT(TakeNotes(), ElementsAre("b"));
}

TEST_F(UiFrameworkTest, AnObjectLingersForItsDisableActionsAndThenGoesForGood) {
    Show(R"({name: Toast, SetActiveEventHandler:
              {DisableDelayTime: 1, OnEnableActions: [Root.Note(in)], OnDisableActions: [Root.Note(out)]}})");
    const Ref<GameObject> toast = root->Find("Toast");
    // The object stays active during its delay of 1 second: it is still there after 0.9 seconds
    // and gone after 3.9.
    toast->SetActive(false);
    RunSeconds(0.9);
    EXPECT_TRUE(toast->IsActiveInHierarchy());
    RunSeconds(3);
    EXPECT_FALSE(toast->IsActiveSelf());
    toast->SetActive(true);
    // The first in comes from building the scene and the last from switching the object on again,
    // so the enable actions run at each activation.
    EXPECT_THAT(TakeNotes(), ElementsAre("in", "out", "in"));
}

TEST_F(UiFrameworkTest, ADelayedShowStartsOverWithEveryActivation) {
    Show(R"({name: Timer, DelayedShowUIController: {DelayTimeSeconds: 1, ActiveAfterDelayObjects: [Late]}},
            {name: Late})");
    RunSeconds(0.5);
    root->Find("Timer")->SetActive(false);
    root->Find("Timer")->SetActive(true);
    // By now 1.4 seconds have passed since the first activation but 0.9 since the second. Late is
    // still off, so the first half second did not count; at 1.1 it is on.
    RunSeconds(0.9);
    EXPECT_FALSE(root->Find("Late")->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(root->Find("Late")->IsActiveSelf());
}

TEST_F(UiFrameworkTest, JumpsStayInsideTheListAndHeadersStackAtItsEnds) {
    Show(R"(
        {name: List, RectTransform: {}, ScrollView: {Content: Items}, ScrollJump: {scrollRect: self, padding: 10}, children: [
          {name: Items, RectTransform: {Anchor: FillTop, Size: [0, 3000]}, children: [
            {name: RowA, RectTransform: {Anchor: Top, Size: 50}},
            {name: RowB, RectTransform: {Anchor: Top, Size: 50, Position: [0, -1500]}},
            {name: RowC, RectTransform: {Anchor: Top, Size: 50, Position: [0, -2900]}}]}]},
        {name: Area, RectTransform: {Anchor: FillTop, Size: [0, 960]}, StickyHeaderLayout: {SafeArea: self, HeaderTrackers: [
          {Header: HeadA, TrackTarget: RowA}, {Header: HeadB, TrackTarget: RowB}, {Header: HeadC, TrackTarget: RowC}]}},
        {name: HeadA, RectTransform: {Anchor: Top, Size: 50}},
        {name: HeadB, RectTransform: {Anchor: Top, Size: 50}},
        {name: HeadC, RectTransform: {Anchor: Top, Size: 50}})");
    const auto jumpTo = [&](const char* row, float offset) {
        // The target is the row's distance from the top less the offset and the padding of 10,
        // kept between 0 and 2040, which is the content's 3000 less the view's 960. RowB gives
        // 1500 - 290 - 10 = 1200, RowC would give 2890 and stops at 2040, and RowA would give -10
        // and stops at 0.
        Get<ScrollJump>("List")->SnapTo(Get<RectTransform>(row), offset);
        RunSeconds(0.5);
        std::vector<int> heights;
        for (const char* name : {"Items", "HeadA", "HeadB", "HeadC"}) {
            heights.push_back(RoundToInt(Get<RectTransform>(name)->AnchoredPosition().y));
        }
        return heights;
    };
    // A header follows its row until it meets the headers stacked at an end. Scrolled by 1200,
    // RowA is above the top, so HeadA stays at 0; RowB lies at -1500 + 1200 = -300; RowC would be
    // at -1700, so HeadC rests at the bottom, at -(960 - 50) = -910.
    EXPECT_THAT(jumpTo("RowB", 290), ElementsAre(1200, 0, -300, -910));
    // RowB has passed the top, so HeadB stacks under HeadA at -50, while RowC at -2900 + 2040 =
    // -860 is still in view.
    EXPECT_THAT(jumpTo("RowC", 0), ElementsAre(2040, 0, -50, -860));
    // Both lower rows are below the view, so HeadB stacks on HeadC, 50 above -910.
    EXPECT_THAT(jumpTo("RowA", 0), ElementsAre(0, 0, -860, -910));
}

TEST_F(UiFrameworkTest, ACornerOnTheRightEdgeIsOffScreen) {
    Show("{name: Box, RectTransform: {Anchor: Right, Size: 100}}");
    // The box reaches from 440 to 540 on a screen 540 wide. The two corners at exactly 540 do not
    // count, which leaves the two on the left.
    EXPECT_EQ(RendererExtensions::CountCornersVisibleFrom(*Get<RectTransform>("Box"), nullptr), 2);
}

TEST_F(UiFrameworkTest, OnlyTheLatestPictureRequestCounts) {
    Show("{name: Picture, Image: {}}");
    const auto image = Get<Image>("Picture");
    Ptr<AsyncSpriteAssigner> assigner = New<AsyncSpriteAssigner>();
    {
        // A source that the test completes by hand keeps the first request open until the second
        // has finished.
        const TaskSource<AssetHandle<const Sprite>> slow;
        const Task<bool> first = assigner->AssignAsync(image, slow.GetTask());
        EXPECT_TRUE(Await(assigner->AssignAsync(image, Assets::LoadAsync<const Sprite>("art/icons/Gem"))));
        slow.SetResult(AssetHandle<const Sprite>(Assets::Get<Sprite>("art/icons/Gold")));
        // The overtaken request answers false and leaves the picture alone. Its handle must be
        // given back too, so the count below is 1, for Gem.
        EXPECT_FALSE(Await(first));
    }
    EXPECT_EQ(image->Sprite->Name(), "Gem");
    EXPECT_EQ(Assets::OpenHandleCount(), 1);

    const Task<bool> late = assigner->AssignAsync(image, Assets::LoadAsync<const Sprite>("art/icons/Key"));
    // Destroying the assigner ends the pending request with false, clears the picture and releases
    // the handle of Gem, so none stays open.
    assigner = nullptr;
    EXPECT_FALSE(Await(late));
    EXPECT_FALSE(image->Sprite);
    EXPECT_EQ(Assets::OpenHandleCount(), 0);
}

}  // namespace
}  // namespace vm
