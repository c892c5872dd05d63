/*
 * Exercises the user interface from outside, as a player would meet it: trees are built from text,
 * frames are run, pointer, key and text input is injected, and then rectangles, visible texts and
 * component state are read back. The fixture keeps the tree under test in canvas, and its helpers
 * look components up by path below that. Injected input and changes to the tree generally need a
 * frame before their effect can be read, which is why steps stand between acting and expecting.
 * The expected boxes are in pixels with the origin at the bottom left, on a screen of 540 by 960
 * unless a test resizes it.
 */
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/View.h"
#include "support/GameTest.h"

namespace vm {

/// Content that counts how often it is measured.
struct MeasuredBox : UiComponent, IContentSize {
    // Counts before it answers, through the comma operator. Both measurements share one counter,
    // so only its growth tells anything, not its exact value.
    float PreferredWidth() override { return ++Measured, 50; }
    float PreferredHeight(float) override { return ++Measured, 20; }

    int Measured = 0;
};

// Lets the text given to Show name this component.
VM_DESCRIBE(MeasuredBox, UiComponent) {}

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

class UiTest : public GameTest {
protected:
    // The screen size is shared by all tests, and some of them change it.
    ~UiTest() override { Screen::SetSize(540, 960); }

    /// A screen canvas with these children, laid out.
    void Show(const std::string& children) {
        // Replaces the reference only. An earlier tree stays in the scene, so a test that looks at
        // everything drawn must destroy it first.
        canvas = Build("{Canvas: {}, children: [" + children + "]}");
        Step();
    }
    // The name may be a path, such as A/Typed/Caret, and starts below the canvas.
    template <class T>
    Ref<T> Get(std::string_view name) const {
        return canvas->Find(name)->GetComponent<T>();
    }
    /// Left, bottom, width and height on the screen.
    std::array<int, 4> Box(std::string_view name) const {
        const Rect rect = Get<RectTransform>(name)->ScreenRect();
        // Rounded to whole pixels, so a box can be compared exactly although layout works in
        // floats.
        return {RoundToInt(rect.Min.x), RoundToInt(rect.Min.y), RoundToInt(rect.Width()),
                RoundToInt(rect.Height())};
    }
    // Takes frames + 2 frames: one for the press, the moves, and one for the release. The last
    // move lands exactly on the end point, so the release adds no jump. Equal points hold the
    // finger still.
    void Touch(Vec2 from, Vec2 to, int frames = 1) {
        Input::InjectPointerDown(0, from);
        Step();
        for (int frame = 1; frame <= frames; ++frame) {
            Input::InjectPointerMove(0,
                                     Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
            Step();
        }
        Input::InjectPointerUp(0, to);
        Step();
    }
    // More frames make a longer hold, which turns a tap into a long press.
    void Tap(std::string_view name, int frames = 1) {
        const Vec2 point = Get<RectTransform>(name)->ScreenRect().Center();
        Touch(point, point, frames);
    }
    void Press(Key key) {
        // Down and up arrive within the same frame, so what handles keys must go by the events and
        // not only by which keys are held at the end of it.
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        RunFrames(2);
    }
    void Count(BetterEvent& event, int& count) {
        // The counter is taken by reference and must live as long as the event can still fire.
        event.Add({this, [&count] { ++count; }});
    }

    /// As over the heroes, a name inside a bar that stands where its hero is.
    static std::string NameBar(const char* name, const char* text, const char* place) {
        // Doubled braces stand for single ones in the format. The label's rectangle has no size of
        // its own and fills the bar, so the text's centre is the place of the bar.
        return fmt::format(
            "{{position: {}, RectTransform: {{Size: [200, 30]}}, children: [{{name: {}, "
            "RectTransform: {{}}, Label: {{Text: {}}}}}]}}",
            place, name, text);
    }

    /// Steps a frame, and gives where each text that shows then stands on the screen.
    std::map<std::string, Rect> ShownTexts() {
        Step();
        std::map<std::string, Rect> texts;
        // Keyed by wording, so two labels with the same text would leave one entry. Tests give
        // their labels different texts.
        for (const VisibleText& text : Ui::VisibleTexts()) texts[text.Text] = text.ScreenRect;
        return texts;
    }

    Ref<GameObject> canvas;
};

TEST_F(UiTest, AnchorsAndMarginsPlaceRectangles) {
    // Margins run left, top, right, bottom: the first case leaves 540 - 10 - 30 = 500 wide and 960
    // - 20 - 40 = 900 high. A size of 0 fills that direction, and a filling anchor ignores the
    // size along it, as with the 99.
    const std::pair<std::string, std::array<int, 4>> cases[] = {
        {"{Margin: [10, 20, 30, 40]}", {10, 40, 500, 900}},
        {"{Size: [100, 60]}", {220, 450, 100, 60}},
        {"{Size: [0, 60]}", {0, 450, 540, 60}},
        {"{Anchor: TopRight, Size: 50, Margin: 10}", {480, 900, 50, 50}},
        {"{Anchor: FillBottom, Size: [99, 80], Margin: [20, 0], Position: [0, 5]}", {20, 5, 500, 80}},
        {"{AnchorMin: [0.5, 0], AnchorMax: [1, 0.25]}", {270, 0, 270, 240}},
    };
    for (const auto& [fields, box] : cases) {
        // Trees of earlier cases remain, but the box is looked up below the newest canvas.
        Show("{name: A, RectTransform: " + fields + "}");
        EXPECT_EQ(Box("A"), box) << fields;
    }
}

TEST_F(UiTest, ARectangleInACornerScalesAboutItsMiddleUnlessGivenAPivot) {
    Show(R"({name: A, scale: 0.5, RectTransform: {Anchor: BottomLeft, Size: 100}},
            {name: B, scale: 0.5, RectTransform: {Anchor: BottomLeft, Size: 100, Pivot: 0}})");
    // Halving 100 about its middle, at 50, leaves 25 to 75. About a pivot in the corner it leaves
    // 0 to 50.
    EXPECT_THAT(Box("A"), ElementsAre(25, 25, 50, 50));
    EXPECT_THAT(Box("B"), ElementsAre(0, 0, 50, 50));
}

TEST_F(UiTest, TheColumnScalesWithTheWindowAndStaysCentred) {
    Show("{name: A, RectTransform: {}}");
    Screen::SetSize(720, 1600);
    Step();
    EXPECT_THAT(Box("A"), ElementsAre(0, 0, 720, 1600));
    // The width of 540 units spans 720 pixels, so a unit is 4/3 of a pixel and 1600 pixels are
    // 1200 units.
    EXPECT_NEAR(Get<RectTransform>("A")->Height(), 1200, 0.01);
    Screen::SetSize(1000, 480);
    Step();
    // In a wide window the height decides: 480 / 960 is half a pixel to a unit, so the column is
    // 270 wide, with (1000 - 270) / 2 = 365 to its left.
    EXPECT_THAT(Box("A"), ElementsAre(365, 0, 270, 480));
}

TEST_F(UiTest, TheThumbsOfAMatchKeepToTheEdgesOfAWideWindow) {
    canvas = Build("{children: [{name: Controls, use: scenes/Game/Controls}]}");
    // Without a match, its buttons have nothing to call.
    EXPECT_THAT(TakeErrors(), Each(HasSubstr("there is no Object")));
    Screen::SetSize(1280, 720);
    RunFrames(2);
    // A centred column would be only 405 pixels wide here, so reaching 0 and 1280 shows that the
    // controls use the whole window.
    EXPECT_EQ(Box("Controls/ControlPad/MoveStick")[0], 0);
    const std::array<int, 4> actions = Box("Controls/ControlPad/ActionSide");
    EXPECT_EQ(actions[0] + actions[2], 1280);
}

TEST_F(UiTest, MovingTheObjectMovesTheAnchoredPositionAlsoInCopies) {
    Show("{name: A, RectTransform: {Anchor: Top, Size: 50}}");
    canvas->Find("A")->SetLocalPosition({10, 400, 0});
    Step();
    // Local positions count from the parent's middle, anchored ones from the anchor. The top edge
    // is 480 above the middle, so 400 becomes 400 - 480 = -80.
    EXPECT_EQ(Get<RectTransform>("A")->AnchoredPosition(), Vec2(10, -80));
    EXPECT_EQ(Instantiate(Get<RectTransform>("A"), canvas)->AnchoredPosition(), Vec2(10, -80));
}

TEST_F(UiTest, AnObjectWhoseRectangleIsTakenOffPassesItsParentsRectangleOn) {
    Show("{name: A, RectTransform: {Size: [100, 60]}, children: [{name: B, RectTransform: {Margin: 10}}]}");
    EXPECT_THAT(Box("B"), ElementsAre(230, 460, 80, 40));
    Destroy(Get<RectTransform>("A"));
    RunFrames(2);
    // With no rectangle on A, B takes its margin of 10 from the canvas: 540 - 20 by 960 - 20.
    EXPECT_THAT(Box("B"), ElementsAre(10, 10, 520, 940));
    RectTransform::Of(canvas->Find("A"))->SetSize({200, 100});
    RunFrames(1);
    // A has a rectangle again, 200 by 100 in the middle, from (170, 430). The margin puts B at
    // (180, 440).
    EXPECT_THAT(Box("B"), ElementsAre(180, 440, 180, 80));
}

TEST_F(UiTest, LayoutsShareRoomAndFollowTheirChildren) {
    Show(
        R"({name: Column, RectTransform: {Anchor: FillTop, Fit: Height}, ColumnLayout: {Spacing: 10, Padding: 20},
      children: [
        {name: Row, RowLayout: {}, children: [
          {name: Fixed, RectTransform: {Size: [100, 40]}}, {name: One, RectTransform: {}},
          {name: Three, RectTransform: {Flex: 3}}]},
        {name: Grid, GridLayout: {Columns: 2, CellSize: [0, 30], Align: TopLeft}, children: [
          {name: A, RectTransform: {}}, {name: B, RectTransform: {}}, {name: C, RectTransform: {}}]}]})");
    // The padding leaves 500. Fixed takes 100, and the other 400 are shared 1 to 3, so Three is
    // 300 wide and starts at 20 + 100 + 100. Its top is 20 below the screen's.
    EXPECT_THAT(Box("Three"), ElementsAre(220, 900, 300, 40));
    // The grid starts 10 below the row, at 890, and C is in its second line, from 860 down to 830.
    // A cell width of 0 shares the 500 between two columns.
    EXPECT_THAT(Box("C"), ElementsAre(20, 830, 250, 30));
    // Padding 20, row 40, spacing 10, two grid lines of 30 and padding 20 make 150.
    EXPECT_EQ(Get<RectTransform>("Column")->Height(), 150);

    Destroy(canvas->Find("A"));
    Get<RectTransform>("Fixed")->SetHeight(50);
    // Brings the boxes up to date at once, without running a frame.
    Get<RectTransform>("Column")->RebuildLayout();
    // With A gone, C moves up into the second column of the only line, at 20 + 250. The row is now
    // 50 high, so the column needs 20 + 50 + 10 + 30 + 20 = 130.
    EXPECT_THAT(Box("C"), ElementsAre(270, 850, 250, 30));
    EXPECT_EQ(Get<RectTransform>("Column")->Height(), 130);
}

TEST_F(UiTest, ALayoutThatTakesTheTurnOfAnotherWithinAFrameArrangesTheChildren) {
    Show(R"({name: List, RectTransform: {Size: [200, 100]}, ColumnLayout: {}, children: [
        {name: A, RectTransform: {}}, {name: B, RectTransform: {}}]})");
    EXPECT_THAT(Box("B"), ElementsAre(170, 430, 200, 50));
    // The old layout goes and the new one comes before a frame runs, so the children must end up
    // arranged by the one that remains.
    Destroy(Get<ColumnLayout>("List"));
    canvas->Find("List")->AddComponent<RowLayout>();
    Step();
    // The same 200 by 100 is now split side by side: B has the right half at full height instead
    // of the lower half at full width.
    EXPECT_THAT(Box("B"), ElementsAre(270, 430, 100, 100));
}

TEST_F(UiTest, WhatIsUnchangedIsNotLaidOutAgain) {
    Show(R"({name: Column, RectTransform: {Anchor: FillTop, Fit: Height}, ColumnLayout: {}, children: [
        {name: Box, MeasuredBox: {}}, {name: Text, Label: {Wrap: true}}]})");
    const Ref<MeasuredBox> box = Get<MeasuredBox>("Box");
    const Ref<Label> label = Get<Label>("Text");
    label->SetText("Gold");
    RunFrames(1);
    const int measured = box->Measured;
    // Without this, a box that is not measured at all would pass the comparison below with 0 equal
    // to 0.
    ASSERT_GT(measured, 0);

    RunFrames(5);
    // Setting the text it already has must not count as a change.
    label->SetText("Gold");
    RunFrames(1);
    EXPECT_EQ(box->Measured, measured) << "Nothing changed";

    label->SetText("Gold and gems");
    RunFrames(1);
    EXPECT_GT(box->Measured, measured) << "The text of its neighbour changed";
}

TEST_F(UiTest, LabelsWrapKeepInsideTheirRoomAndLeavePlayersMarkupAlone) {
    Show("{name: A, RectTransform: {Size: [120, 30]}, Label: {Wrap: true}}");
    const Ref<Label> label = Get<Label>("A");
    label->SetText("<b>1</b> <size=50%><color=#ff0000>2</color></size> <3>");
    // Known tags vanish from the visible text, while <3> is no tag and stays as typed.
    EXPECT_EQ(label->VisibleText(), "1 2 <3>");
    EXPECT_EQ(label->LineCount(), 1);
    // Plain text keeps even valid tags as characters, which suits text that players write.
    label->SetPlainText("<b>1</b>");
    EXPECT_EQ(label->VisibleText(), "<b>1</b>");
    EXPECT_FALSE(label->IsCut());

    label->SetText("wandering monsters everywhere " + std::string(200, 'x'));
    // The run of 200 letters has no place to break, so it must be broken inside to keep to the
    // width. The extra unit in the bounds below allows for rounding.
    EXPECT_GT(label->LineCount(), 10);
    EXPECT_LE(label->TextBounds().Width(), 121);
    EXPECT_LE(label->TextBounds().Height(), 31);
    EXPECT_TRUE(label->IsCut());
}

TEST_F(UiTest, ALineOfWordsThatCannotFitAtAReadableSizeTakesTwoLinesAndNoTextShrinksBelowTheSmallest) {
    // Gives a size of 22, a readable size of 17.6 and a smallest size of 15.4. The sizes in the
    // table follow from these.
    const TextStyle style{.Size = 22, .ReadableSize = 22 * 0.8f, .MinSize = 22 * 0.7f};
    // With unlimited width the text stays on one line at full size, which makes this the measure
    // for the shares in the table.
    const auto widthOf = [&](const char* text) { return TextLayout::Natural(text, style, INFINITY).Size.x; };
    const struct {
        const char* Text;
        float Width;  // Of its natural width.
        float Height;
        int Lines;
        bool IsShortened;
        float LeastSize;
    } cases[] = {
        {"Leave the guild", 1, 30, 1, false, 22},        {"Leave the guild", 0.9f, 30, 1, false, 19},
        {"Leave the guild", 0.75f, 60, 2, false, 17.6f}, {"Leave the guild", 0.75f, 30, 1, false, 15.4f},
        {"Leave the guild", 0.6f, 30, 1, true, 15.4f},   {"Equipment", 0.75f, 60, 1, false, 15.4f},
        {"Equipment", 0.6f, 60, 1, true, 15.4f},         {"プレミアム", 0.75f, 60, 1, false, 15.4f},
    };
    for (const auto& [text, width, height, lines, isShortened, leastSize] : cases) {
        const TextLayout layout = TextLayout::Fitted(text, style, {widthOf(text) * width, height});
        EXPECT_EQ(layout.LineCount, lines) << text << " in " << width;
        EXPECT_EQ(layout.IsShortened, isShortened) << text << " in " << width;
        EXPECT_FALSE(layout.BreaksWord) << text << " in " << width;
        // The small allowances absorb rounding in the font size here and in the measured width
        // below.
        EXPECT_GE(layout.FontSize, leastSize - 0.01f) << text << " in " << width;
        EXPECT_LE(layout.Size.x, widthOf(text) * width + 0.5f) << text << " in " << width;
    }

    // A label shrinks to no less than 70% of its size unless told otherwise.
    const float width = TextLayout::Natural("Equipment", {.Size = 22}, INFINITY).Size.x * 0.65f;
    Show(fmt::format("{{name: A, RectTransform: {{Size: [{}, 30]}}, Label: {{FontSize: 22}}}}", width));
    Get<Label>("A")->SetText("Equipment");
    // Fitting would take 0.65 * 22 = 14.3, which is under the 15.4 it may shrink to.
    EXPECT_TRUE(Get<Label>("A")->IsCut());
}

TEST_F(UiTest, JapaneseAndKoreanDrawWithTheirFontJapaneseBreaksBetweenPhrasesAndKoreanBetweenWords) {
    const Font& font = Font::Get(FontWeight::Black);
    EXPECT_TRUE(font.HasGlyph(U'日'));
    EXPECT_TRUE(font.HasGlyph(U'한'));
    // Advances are in parts of the font size, hence the factor of 22 where widths in pixels are
    // needed.
    EXPECT_GT(font.Advance(U'の'), 0.5f);

    Show("{name: A, RectTransform: {Size: [120, 200]}, Label: {Wrap: true}}");
    const Ref<Label> label = Get<Label>("A");
    label->SetText("ダンジョンのボスを倒してトロフィーを集めよう");
    EXPECT_GT(label->LineCount(), 2);
    EXPECT_LE(label->TextBounds().Width(), 121);

    // A line of Japanese ends between phrases, a word with its particles and endings, where one fits; a
    // phrase wider than its line breaks inside. No line starts with closing punctuation, a small kana or an
    // iteration mark, nor ends with an opening bracket; a number stays with what follows it.
    const float em = Font::Get(FontWeight::Bold).Advance(U'あ') * 22;
    const struct {
        const char* Text;
        float Ems;
        // The number of glyphs on the first line, so it is also the index of the first glyph on
        // the second. For ダンジョン at 3.5 three would fit, but the fourth is a small kana that may
        // not start a line, so only two stay.
        int FirstLine;
    } cases[] = {
        {"報酬ロードで報酬が待っています！", 12.2f, 9},
        {"まだ誰もパーティーに参加していません。ひとりでマッチをプレイしますか？", 20.2f, 19},
        {"レベルとともに上がります。", 11.5f, 7},
        {"レベル10で解放されます", 7.5f, 6},
        {"VIPパスで報酬が2倍", 6.5f, 6},
        {"ありがとう。", 5.2f, 4},
        {"ちょっと：", 4.2f, 3},
        {"待っています！", 6.2f, 5},
        {"ダンジョン", 3.5f, 2},
        {"ひとゝき", 2.5f, 1},
        {"ようこそ「ダンジョン」へ", 5.2f, 4},
        {"ティア10で", 3.5f, 3},
    };
    for (const auto& [text, ems, firstLine] : cases) {
        const TextLayout layout = TextLayout::Natural(text, {.Wraps = true}, em * ems);
        // Must hold before glyphs are compared, since with a single line there is no second one to
        // look at.
        ASSERT_GE(layout.LineCount, 2) << text;
        const float top = layout.Glyphs[0].Position.y;
        // Glyphs on one line share their height, so equal heights mean the same line. Checking the
        // last glyph of one line and the first of the next pins the break exactly.
        EXPECT_EQ(layout.Glyphs[firstLine - 1].Position.y, top) << text;
        EXPECT_NE(layout.Glyphs[firstLine].Position.y, top) << text;
        EXPECT_LE(layout.Size.x, em * ems) << text;
        EXPECT_FALSE(layout.BreaksWord) << text;
    }

    // Chinese breaks between any two characters, and a last line of one and a full stop takes a character
    // from a long line before it.
    const TextLayout sentence =
        TextLayout::Natural("随着等级提升而不断变强了。", {.Wraps = true}, em * 11.5f);
    // Eleven of the thirteen characters would fit, which would leave one and the full stop alone.
    // One more moves down, so the first line has ten, up to index 9.
    ASSERT_EQ(sentence.LineCount, 2);
    const float firstLine = sentence.Glyphs[0].Position.y;
    EXPECT_EQ(sentence.Glyphs[9].Position.y, firstLine);
    EXPECT_NE(sentence.Glyphs[10].Position.y, firstLine);

    // Korean keeps a word whole while the line has a space to break at, and breaks a word only to fit it.
    const float syllable = Font::Get(FontWeight::Bold).Advance(U'가') * 22;
    const TextLayout korean = TextLayout::Natural("보스를 쓰러뜨려요", {.Wraps = true}, syllable * 5.2f);
    ASSERT_EQ(korean.LineCount, 2);
    // The space is glyph 3, so the second word is glyphs 4 to 8. One of its syllables would still
    // fit on the first line, yet the whole word moves down.
    EXPECT_EQ(korean.Glyphs[4].Position.y, korean.Glyphs[8].Position.y);
    EXPECT_NE(korean.Glyphs[2].Position.y, korean.Glyphs[4].Position.y);
    EXPECT_FALSE(korean.BreaksWord);
    // Five syllables without a space in room for three: here the word has to be broken, and the
    // layout says so.
    EXPECT_TRUE(TextLayout::Natural("쓰러뜨려요", {.Wraps = true}, syllable * 3.2f).BreaksWord);
}

TEST_F(UiTest, AButtonClicksOnlyWhenTappedAndUsable) {
    Show("{name: Group, CanvasGroup: {}, children: [{name: A, use: ui/kit/Button}]}");
    int clicks = 0, longClicks = 0;
    Count(Get<Button>("A")->OnClick, clicks);
    Count(Get<Button>("A")->OnLongClick, longClicks);
    Tap("A");
    EXPECT_EQ(clicks, 1);

    // Pressed on the button but released far from it, which is no click.
    Touch({270, 480}, {270, 100});
    // Held for 40 frames it counts as a long click, and the release must not add an ordinary one.
    Tap("A", 40);
    // Switched off on the group, which the button below it has to respect.
    Get<CanvasGroup>("Group")->Interactable = false;
    Tap("A");
    RunSeconds(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(longClicks, 1);
    // Time has passed since the last touch, so any scaling shown for a press must have returned to
    // exactly 1.
    EXPECT_EQ(canvas->Find("A")->LocalScale(), Vec3(1));
}

TEST_F(UiTest, DraggingAListCancelsThePressCoastsAndSpringsBack) {
    Show(R"({name: List, use: ui/kit/ScrollList, with: {items: [
        {name: A, use: ui/kit/Button, RectTransform: {Size: [0, 5000]}}]}})");
    const Ref<ScrollView> list = Get<ScrollView>("List");
    int clicks = 0;
    Count(Get<Button>("A")->OnClick, clicks);

    Touch({270, 600}, {270, 400}, 10);
    // A position of 1 is the top of the list. Pulling down from there goes beyond it, and once let
    // go it has to return to exactly 1.
    EXPECT_GT(list->VerticalNormalizedPosition(), 1);
    RunSeconds(1.5);
    EXPECT_EQ(list->VerticalNormalizedPosition(), 1);

    Touch({270, 400}, {270, 600}, 10);
    RunSeconds(1);
    // The finger moved by only 200, so more than 300 shows that the list went on by itself after
    // the release.
    EXPECT_GT(list->Content->AnchoredPosition().y, 300);
    // Both drags began on the button, which fills the list, and neither may click it.
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, AListLeavesOutTheRowsOutOfSightUntilTheyAreScrolledIn) {
    std::string rows;
    for (int row = 0; row < 30; ++row) {
        // Thirty rows of 100 are far more than the 960 of the screen, so the last rows start out
        // of sight.
        rows += fmt::format(
            "{{name: Row{0}, RectTransform: {{Size: [0, 100]}}, children: [{{name: Text{0}, "
            "RectTransform: {{Anchor: TopLeft, Size: [200, 40]}}, Label: {{Text: Row{0}}}}}]}},",
            row);
    }
    Show("{name: List, use: ui/kit/ScrollList, with: {items: [" + rows + "]}}");
    // Looks in the nodes gathered for the screen, not in the object tree, where the rows exist
    // whether they are in sight or not.
    const auto collected = [](std::string_view name) {
        return std::ranges::any_of(UiTree::ScreenNodes(),
                                   [&](const UiNode& node) { return node.GetObject()->Name() == name; });
    };
    EXPECT_TRUE(collected("Row0"));
    EXPECT_TRUE(collected("Text0"));
    EXPECT_FALSE(collected("Row29"));
    EXPECT_FALSE(collected("Text29"));

    Get<ScrollView>("List")->ScrollToEnd();
    RunFrames(1);
    EXPECT_FALSE(collected("Row0"));
    EXPECT_TRUE(collected("Row29"));
    EXPECT_TRUE(collected("Text29"));
    // In the row's top left corner: laid out once it came into sight.
    const std::array<int, 4> row = Box("Row29");
    const std::array<int, 4> text = Box("Text29");
    EXPECT_EQ(text[0], row[0]);
    // Bottom plus height gives the top edge, so this compares tops.
    EXPECT_EQ(text[1] + text[3], row[1] + row[3]);
    EXPECT_LT(row[1] + row[3], 960);
}

TEST_F(UiTest, TextsAndTouchesRespectMasksOpacityAndOrder) {
    // Four labels with a reason each not to be shown plainly: Under lies beneath the higher
    // canvas, Cut is moved out of its mask, Faded has no opacity, and Hidden is on a disabled
    // canvas.
    Show(R"({name: Top, Canvas: {SortingOrder: 5}, RectTransform: {Size: 50}, Panel: {}},
        {Panel: {}, children: [{Label: {Text: Under}}]},
        {Mask: {}, RectTransform: {Size: 99}, children: [
          {name: Cut, RectTransform: {Size: 99, Position: [0, 200]}, Button: {}, Label: {Text: Cut}}]},
        {CanvasGroup: {Alpha: 0}, Label: {Text: Faded}},
        {Canvas: {enabled: false}, Label: {Text: Hidden}})");
    const std::vector<VisibleText> texts = Ui::VisibleTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Under");
    // A covered text is still listed, but marked, whereas cut, faded and hidden ones are left out
    // altogether.
    EXPECT_TRUE(texts[0].IsCovered);
    EXPECT_EQ(Ui::HitTest({270, 480})->Name(), "Top");
    // The point is 200 above the middle, right where Cut stands. The mask takes away its touches
    // along with its drawing, and the panel behind makes sure something is hit.
    EXPECT_NE(Ui::HitTest({270, 680})->Name(), "Cut");
}

TEST_F(UiTest, AClearPanelDrawsOnlyAnOutlineOfItsOwnColour) {
    const std::pair<const char*, bool> cases[] = {
        {R"(Color: "#00000000")", false},
        {R"(Color: "#00000000", Outline: 2)", false},  // Its outline would be a shade of clear.
        {R"(Color: "#00000000", Outline: 2, OutlineColor: "#ffffff00")", false},
        {R"(Color: "#00000000", Outline: 2, OutlineColor: "#ffffff")", true},
        {R"(Color: "#336699", Outline: 0)", true},
    };
    for (const auto& [panel, isDrawn] : cases) {
        SCOPED_TRACE(panel);
        Show(fmt::format("{{RectTransform: {{Size: 50}}, Panel: {{{}}}}}", panel));
        DrawList list;
        Ui::Draw(list);
        EXPECT_EQ(!list.Vertices().empty(), isDrawn);
        // Drawing takes in the canvases of the whole scene, so a tree left from one case would put
        // vertices into the next.
        Destroy(canvas);
        Step();
    }
}

TEST_F(UiTest, TextInTheWorldFacesTheCameraWhereItStands) {
    // From 10 up and 10 back, tilted down by 45 degrees, the camera looks straight at the world's
    // origin, which is therefore the middle of the screen.
    Build("{Camera: {}, position: [0, 10, -10], rotation: [45, 0, 0]}");
    Build(
        "{Canvas: {InWorld: true}, children: [{position: [2, 0, 0], RectTransform: {Size: 99}, Label: {Text: "
        "Hit}}]}");
    Step();
    const std::vector<VisibleText> texts = Ui::VisibleTexts();
    ASSERT_EQ(texts.size(), 1u);
    const Vec2 expected = Camera::Main()->WorldToScreenPoint({2, 0, 0});
    // Within a pixel of where the camera puts the object's own position, so the label faces the
    // camera without drifting from its place.
    EXPECT_LT(glm::distance(texts[0].ScreenRect.Center(), expected), 1);
}

TEST_F(UiTest, NamesInTheWorldKeepApartOnTheScreenAndTheLowestStays) {
    Build("{Camera: {}, position: [0, 10, -10], rotation: [45, 0, 0]}");
    // The first three bars stand close enough to overlap on the screen. Far is clear of them, and
    // Tag stands exactly on Alder but under a name that KeepApart does not list.
    Build(fmt::format(
        "{{Canvas: {{InWorld: true}}, KeepApart: {{Name: Name}}, children: [{}, {}, {}, {}, {}]}}",
        NameBar("Name", "Alder", "[0, 0, 0]"), NameBar("Name", "Briar", "[0.3, 0, 0.1]"),
        NameBar("Name", "Carrow", "[-0.3, 0, 0.2]"), NameBar("Name", "Far", "[2, 0, 0]"),
        NameBar("Other", "Tag", "[0, 0, 0]")));
    Step();
    std::map<std::string, Rect> shown = ShownTexts();
    ASSERT_EQ(shown.size(), 5u);
    const std::vector<std::string> crowd{"Alder", "Briar", "Carrow"};
    for (const std::string& one : crowd) {
        for (const std::string& other : crowd) {
            // Comparing by order takes up a pair once and skips a name against itself.
            if (one < other)
                EXPECT_TRUE(shown[one].Intersection(shown[other]).IsEmpty()) << one << " " << other;
        }
    }
    const Camera& camera = *Camera::Main();
    const auto standsAt = [&](const std::string& text, Vec3 place) {
        return glm::distance(shown[text].Center(), Vec2(camera.WorldToScreenPoint(place))) < 1;
    };
    // Points further from this camera are higher on the screen, so Alder, with the smallest z, is
    // the lowest of the crowd.
    EXPECT_TRUE(standsAt("Alder", {0, 0, 0})) << "the lowest on the screen stays";
    EXPECT_TRUE(standsAt("Far", {2, 0, 0})) << "a name clear of the others stays";
    EXPECT_TRUE(standsAt("Tag", {0, 0, 0})) << "another name is left alone";
}

TEST_F(UiTest, NamesInTheWorldKeepOutOfWhatTheScreenShowsOverThem) {
    Build("{Camera: {}, position: [0, 10, -10], rotation: [45, 0, 0]}");
    // The timer's caption sticks out of it, over the bottom left of the lowest name; the name above that one,
    // which rises over it in a crowd, is clear of the caption at its own place.
    const std::string timer =
        "{Canvas: {}, children: [{name: Timer, RectTransform: {Anchor: BottomLeft, Size: [100, 30], "
        "Position: "
        "[100, 440]}, Panel: {}, children: [{name: Caption, RectTransform: {Anchor: BottomLeft, Size: [50, "
        "30], "
        "Position: [100, 0]}, Label: {Text: Soon}}]}]}";
    const Ref<GameObject> scene =
        Build(fmt::format("{{children: [{}, {{Canvas: {{InWorld: true}}, KeepApart: {{Name: Name, KeepOutOf: "
                          "[Timer]}}, children: [{}, {}, {}]}}]}}",
                          timer, NameBar("Name", "Alder", "[0, 0, 0]"),
                          NameBar("Name", "Briar", "[0.3, 0, 0.1]"), NameBar("Name", "Far", "[2, 0, 0]")));
    const Camera& camera = *Camera::Main();
    const auto at = [&](Vec3 place) { return Vec2(camera.WorldToScreenPoint(place)); };

    // The first result is dropped and the names are read a frame later, once the placement has had
    // a frame to settle.
    ShownTexts();
    std::map<std::string, Rect> texts = ShownTexts();
    // The caption spans 200 to 250 across and lies outside the timer's own rectangle, which ends
    // at 200. So what hangs below a listed object counts too, not just its own box.
    EXPECT_FALSE(texts.contains("Alder")) << "a name that meets what is below the timer is hidden";
    ASSERT_TRUE(texts.contains("Briar") && texts.contains("Far") && texts.contains("Soon"));
    // A hidden name takes up no room, so Briar is not lifted for Alder.
    EXPECT_LT(glm::distance(texts["Briar"].Center(), at({0.3f, 0, 0.1f})), 1) << "nothing rises over it";
    EXPECT_LT(glm::distance(texts["Far"].Center(), at({2, 0, 0})), 1);

    scene->Find("Timer")->SetActive(false);
    texts = ShownTexts();
    ASSERT_TRUE(texts.contains("Alder") && texts.contains("Briar"));
    EXPECT_LT(glm::distance(texts["Alder"].Center(), at({0, 0, 0})), 1) << "the timer has gone";
    // With Alder back, Briar has to stand wholly above it again.
    EXPECT_GE(texts["Briar"].Min.y, texts["Alder"].Max.y) << "the crowd keeps apart again";
}

TEST_F(UiTest, NumbersPassingInTheWorldHideOnlyWhileTheyMeetWhatTheScreenDrawsOverThem) {
    Build("{Camera: {}, position: [0, 10, -10], rotation: [45, 0, 0]}");
    // The news holder covers the whole screen and draws nothing; its one banner covers the left of it.
    const std::string news =
        "{Canvas: {}, children: [{name: News, RectTransform: {}, children: [{name: Banner, RectTransform: "
        "{Anchor: FillLeft, Size: [250, 0]}, Panel: {}}]}]}";
    const Ref<GameObject> scene =
        Build(fmt::format("{{children: [{}, {{Canvas: {{InWorld: true}}, KeepApart: {{Name: Name, "
                          "Passing: [Number], KeepOutOf: [News]}}, children: [{}, {}, {}]}}]}}",
                          news, NameBar("Number", "12", "[0, 0, 0]"), NameBar("Number", "56", "[0.05, 0, 0]"),
                          NameBar("Number", "34", "[-2, 0, 0]")));
    const Camera& camera = *Camera::Main();
    const auto standsAt = [&](const Rect& text, Vec3 place) {
        return glm::distance(text.Center(), Vec2(camera.WorldToScreenPoint(place))) < 1;
    };
    // Checks the set-up: if the camera put this number beside the banner, which is 250 wide, the
    // expectations below would prove nothing.
    ASSERT_LT(camera.WorldToScreenPoint({-2, 0, 0}).x, 230) << "the number on the left is below the banner";

    ShownTexts();
    std::map<std::string, Rect> texts = ShownTexts();
    EXPECT_FALSE(texts.contains("34")) << "a number that meets the banner is hidden";
    // These two stand almost on each other. Names would be moved apart, but what is listed as
    // Passing keeps its place.
    ASSERT_TRUE(texts.contains("12") && texts.contains("56"));
    EXPECT_TRUE(standsAt(texts["12"], {0, 0, 0}) && standsAt(texts["56"], {0.05f, 0, 0}))
        << "numbers that only pass by are not lifted off one another";

    // The holder itself stays active and still covers the screen, so this tells a rectangle that
    // draws from one that merely takes up space.
    scene->Find("Banner")->SetActive(false);
    texts = ShownTexts();
    ASSERT_TRUE(texts.contains("34")) << "what holds the news draws nothing without it";
    EXPECT_TRUE(standsAt(texts["34"], {-2, 0, 0}));
}

TEST_F(UiTest, TheWorldNodesOfSomeObjectsAreTheirsFromTheWholeWalkInItsOrder) {
    Build("{Camera: {}, position: [0, 10, -10], rotation: [45, 0, 0]}");
    // A list in a bar holds names in sight and out of it, below and beside another name.
    const std::string items =
        "[{RectTransform: {Size: [100, 30]}, children: [{name: Name, RectTransform: {}}]}, "
        "{name: Name, RectTransform: {Size: [100, 30]}}, "
        "{RectTransform: {Size: [100, 400]}}, {name: Name, RectTransform: {Size: [100, 30]}}]";
    const Ref<GameObject> world = Build(
        "{Canvas: {InWorld: true}, children: [{position: [1, 0, 0], RectTransform: {Size: [200, 30]}, "
        "children: ["
        "{name: Name, RectTransform: {Size: [80, 20]}}, {RectTransform: {Size: [100, 120]}, use: "
        "ui/kit/ScrollList, "
        "with: {items: " +
        items +
        "}}]}, {position: [-1, 0, 2], RectTransform: {Size: [200, 30]}, "
        "children: [{name: Name, RectTransform: {}}]}]}");
    Step();
    Canvas& canvas = *world->GetComponent<Canvas>();
    const Camera& camera = *Camera::Main();

    std::vector<UiNode> expected;
    // The yardstick: walk the whole canvas and keep the nodes called Name, in the order the walk
    // meets them.
    for (const UiNode& node : UiTree::WorldNodes(canvas, camera)) {
        if (node.GetObject()->Name() == "Name") expected.push_back(node);
    }
    // Takes in the name scrolled out of sight as well, so leaving it out is up to the call under
    // test.
    std::vector<Ref<RectTransform>> rectangles = world->GetComponentsInChildren<RectTransform>();
    std::erase_if(rectangles,
                  [](const Ref<RectTransform>& each) { return each->GetObject()->Name() != "Name"; });
    // The canvas itself is no node when its children face the camera each on their own.
    rectangles.insert(rectangles.begin(), world->GetComponent<RectTransform>());
    const std::vector<UiNode> named = UiTree::WorldNodesOf(canvas, camera, rectangles);
    // One in each of the two bars and two in the list. The filler of 400 pushes the last one out
    // of a list that is 120 high.
    ASSERT_EQ(named.size(), 4u) << "the one out of the list's sight is left out";
    ASSERT_EQ(named.size(), expected.size());
    // Compared index by index, so the order has to agree as well as the contents.
    for (size_t index = 0; index < named.size(); ++index) {
        EXPECT_EQ(named[index].Rectangle, expected[index].Rectangle) << index;
        EXPECT_EQ(named[index].Transform, expected[index].Transform) << index;
        EXPECT_EQ(named[index].Area, expected[index].Area) << index;
        EXPECT_EQ(named[index].Masked, expected[index].Masked) << index;
    }
}

TEST_F(UiTest, QueuedPopupsTakeTurnsAndTheBackKeyDismissesThem) {
    Show("{name: A, use: ui/kit/Dialog}, {name: B, use: ui/kit/Dialog, with: {dismissable: false}}");
    const Ref<Popup> first = Get<Popup>("A"), second = Get<Popup>("B");
    EXPECT_FALSE(Popup::IsAnyVisible());
    first->Enqueue();
    second->Enqueue();
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());

    // The first press dismisses A and lets B take its turn. The second finds B, which is not
    // dismissable, so the same expectations hold again.
    for (int presses = 0; presses < 2; ++presses) {
        Press(Key::Escape);
        RunSeconds(0.5);
        EXPECT_FALSE(first->IsVisible());
        EXPECT_TRUE(second->IsShown());
    }
}

TEST_F(UiTest, QueuedPopupsTakeTurnsAlsoWhenTheyAreQueuedUnderACanvasThatIsOff) {
    Show("{name: A, use: ui/kit/Dialog}, {name: B, use: ui/kit/Dialog}");
    const Ref<Popup> first = Get<Popup>("A"), second = Get<Popup>("B");
    const Ref<GameObject> parent = first->GetObject()->Parent();
    // Both are queued while they cannot be seen. Switching the parent on must not bring up the two
    // at once.
    parent->SetActive(false);
    first->Enqueue();
    second->Enqueue();
    parent->SetActive(true);
    RunFrames(2);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsShown());
    first->Hide();
    RunSeconds(0.5);
    EXPECT_TRUE(second->IsShown());
}

TEST_F(UiTest, NoticesThatShareOnePopupEachTakeATurnWithTheirOwnContent) {
    Show("{name: A, use: ui/kit/Dialog}, {name: N, use: ui/kit/Dialog}, {name: Owner}");
    const Ref<Popup> queued = Get<Popup>("A"), notice = Get<Popup>("N");
    // Shared ownership, because the actions wait in the popup's queue and each keeps its own hold
    // on the list.
    const auto shown = std::make_shared<std::vector<std::string>>();
    // The action is tied to an owner and runs when its notice gets its turn. If the owner is
    // destroyed before that, the turn is skipped.
    const auto fill = [&](const Owner& owner, std::string content) {
        return Action(owner, [shown, content] { shown->push_back(content); });
    };
    const auto hide = [&](const Ref<Popup>& popup) {
        popup->Hide();
        // Gives the popup time to go out and the next in the queue time to come up.
        RunSeconds(0.5);
    };

    // Shown at once for a tap, it keeps what it shows until it is hidden.
    notice->Show();
    notice->EnqueueWith(fill(notice, "tapped"));
    RunFrames(2);
    // The notice is up already, so filling it now would change what the player is reading. The
    // content waits for a turn of its own.
    EXPECT_TRUE(shown->empty());
    hide(notice);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(*shown, (std::vector<std::string>{"tapped"}));
    hide(notice);

    queued->Enqueue();
    notice->EnqueueWith(fill(notice, "one"));
    notice->EnqueueWith(fill(canvas->Find("Owner"), "dropped"));
    notice->EnqueueWith(fill(notice, "two"));
    EXPECT_FALSE(notice->IsShown()) << "it waits for the popup queued before it";
    // Destroyed while its notice still waits in the queue, between "one" and "two".
    Destroy(canvas->Find("Owner"));
    hide(queued);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(shown->back(), "one");
    hide(notice);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(*shown, (std::vector<std::string>{"tapped", "one", "two"})) << "the dropped one is skipped";
}

TEST_F(UiTest, AWithdrawnPopupLeavesTheQueueAndDoesNotComeBack) {
    Show("{name: A, use: ui/kit/Dialog}, {name: B, use: ui/kit/Dialog}, {name: C, use: ui/kit/Dialog}");
    const Ref<Popup> first = Get<Popup>("A"), withdrawn = Get<Popup>("B"), last = Get<Popup>("C");
    first->Enqueue();
    withdrawn->Enqueue();
    last->Enqueue();
    withdrawn->Withdraw();
    first->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(withdrawn->IsShown()) << "it left the queue while it waited";
    EXPECT_TRUE(last->IsShown());

    // Queued again while it is up, as a notice is when what it tells changes, and then withdrawn.
    last->Enqueue();
    // Withdrawing has to do both here: take the waiting turn out of the queue and put away the
    // popup that is already up.
    last->Withdraw();
    RunSeconds(0.5);
    EXPECT_FALSE(last->IsVisible());
    EXPECT_FALSE(Popup::IsAnyVisible()) << "nothing came after it";
}

TEST_F(UiTest, APopupOnItsWayOutLeavesTheBackKeyToWhatIsUnderIt) {
    Show("{name: A, use: ui/kit/Dialog}");
    const Ref<Popup> popup = Get<Popup>("A");
    popup->Show();
    RunSeconds(1);
    popup->Hide();
    RunFrames(1);
    // One frame into its way out the popup is still drawn, but it no longer counts among the
    // visible ones, so a back key would not be spent on it.
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_FALSE(Popup::IsAnyVisible());
}

TEST_F(UiTest, AViewShownAgainOnItsWayOutStays) {
    Show("{name: A, View: {Transition: Pop}}");
    const Ref<View> view = Get<View>("A");
    int hidden = 0;
    Count(view->OnHidden, hidden);
    view->Hide();
    EXPECT_FALSE(view->IsShown());
    // Far enough to be on its way out, but not at the end of it, so showing it again interrupts
    // the transition.
    RunFrames(4);
    view->Show();
    RunSeconds(1);
    EXPECT_TRUE(view->IsVisible());
    // The interrupted transition must not report an end later, and the scale it had begun to
    // change has to be back at exactly 1.
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(view->GetObject()->LocalScale(), Vec3(1));
}

TEST_F(UiTest, AnInputFieldEditsByCharactersWithinItsLimit) {
    struct NoDigits : InputValidator {
        char32_t Validate(const std::string&, int, char32_t typed) const override {
            // Returning 0 drops the character, and anything else is what gets entered.
            return typed >= '0' && typed <= '9' ? 0 : typed;
        }
    };
    Show("{name: A, use: ui/kit/InputField, with: {limit: 5}}");
    const Ref<InputField> field = Get<InputField>("A");
    field->Validator = New<NoDigits>();
    Tap("A");
    Input::InjectText("a1é💎b💎");
    Step();
    // The digit is refused by the validator, and the last 💎 is beyond the limit.
    EXPECT_EQ(field->GetText(), "aé💎b");
    Press(Key::Left);
    // The caret has moved before the b, so this takes away the whole 💎, although it is several
    // bytes long.
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "aéb");
    // A touch in the corner, away from the field, takes the focus from it and ends text entry.
    Touch({5, 5}, {5, 5});
    EXPECT_FALSE(Input::IsTextEntry());
}

TEST_F(UiTest, AFocusedFieldShowsItAndKeepsItsCaretAtTheEndOfItsTextWhereverTheFieldGoes) {
    Show("{name: A, use: ui/kit/InputField}");
    const Ref<InputField> field = Get<InputField>("A");
    field->Focus();
    Input::InjectText("123456");
    Step();
    EXPECT_TRUE(canvas->Find("A/FocusFrame")->IsActiveSelf());
    // As a popup that slides in moves its field.
    Get<RectTransform>("A")->SetOffset({120, -200});
    RunFrames(2);
    const Rect box = Get<RectTransform>("A")->ScreenRect();
    const Rect text = Get<RectTransform>("A/Typed")->ScreenRect();
    const Vec2 caret = Get<RectTransform>("A/Typed/Caret")->ScreenRect().Center();
    // The width is in canvas units and the caret in pixels, hence the factor. Being past the fifth
    // digit puts the caret at the end of the six.
    EXPECT_GT(caret.x, text.Min.x + Get<Label>("A/Typed")->WidthOf("12345") * Canvas::ScaleFactor());
    EXPECT_LT(caret.x, box.Max.x);
    EXPECT_NEAR(caret.y, box.Center().y, 4);
    field->Unfocus();
    EXPECT_FALSE(canvas->Find("A/FocusFrame")->IsActiveSelf());
}

TEST_F(UiTest, ControlAndASelectTheWholeTextForWhatIsTypedOrErasedNext) {
    Show("{name: A, use: ui/kit/InputField}");
    const Ref<InputField> field = Get<InputField>("A");
    field->Focus();
    Input::InjectText("old code");
    Step();
    // A quick chord, wholly within one frame, as a slow frame or a remote keyboard may bring it.
    const auto selectAll = [this] {
        // Control is up again before the frame runs, so the field has to know that it was down
        // when A was pressed.
        Input::InjectKey(Key::Control, true);
        Input::InjectKey(Key::A, true);
        Input::InjectKey(Key::A, false);
        Input::InjectKey(Key::Control, false);
        Step();
    };
    selectAll();
    EXPECT_TRUE(canvas->Find("A/Typed/Selection")->IsActiveSelf());
    Input::InjectText("new");
    Step();
    EXPECT_EQ(field->GetText(), "new");
    EXPECT_FALSE(canvas->Find("A/Typed/Selection")->IsActiveSelf());
    selectAll();
    Press(Key::Left);
    // Left gives up the selection and moves the caret one back from the end, before the w. So this
    // erases only the e.
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "nw");
    selectAll();
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(UiTest, TabHandsTheKeyboardToTheNextFieldThatCanTakeIt) {
    Show(
        "{use: ui/kit/Column, children: [{name: A, use: ui/kit/InputField}, {name: B, use: "
        "ui/kit/InputField}, "
        "{name: C, use: ui/kit/InputField}]}, "
        "{name: Over, use: ui/kit/Dialog, with: {body: [{name: D, use: ui/kit/InputField}]}}");
    // Puts a field that cannot take the keyboard between two that can, so Tab has something to
    // pass over.
    Get<InputField>("B")->SetInteractable(false);
    // With none focused, Enter or Tab start with the first.
    Press(Key::Enter);
    EXPECT_TRUE(Get<InputField>("A")->IsFocused());
    Press(Key::Tab);
    EXPECT_TRUE(Get<InputField>("C")->IsFocused());
    Press(Key::Tab);
    // After the last field it goes round to the first.
    EXPECT_TRUE(Get<InputField>("A")->IsFocused());
    const auto backTab = [this] {
        // Shift goes down before Tab and up after it, all within one frame.
        Input::InjectKey(Key::Shift, true);
        Input::InjectKey(Key::Tab, true);
        Input::InjectKey(Key::Tab, false);
        Input::InjectKey(Key::Shift, false);
        Step();
    };
    backTab();
    EXPECT_TRUE(Get<InputField>("C")->IsFocused());
    // Shift and Tab with none focused start with the last.
    Get<InputField>("C")->Unfocus();
    backTab();
    EXPECT_TRUE(Get<InputField>("C")->IsFocused());

    // A popup over them keeps the keyboard among its own fields.
    Get<InputField>("C")->Unfocus();
    Get<Popup>("Over")->Show();
    RunSeconds(0.5);
    Press(Key::Tab);
    EXPECT_TRUE(Get<InputField>("D")->IsFocused());
    Press(Key::Tab);
    // D is the only field in the popup, so going round leads back to it and not to the fields
    // beneath.
    EXPECT_TRUE(Get<InputField>("D")->IsFocused());
}

TEST_F(UiTest, ABarAnimatesAndSurvivesAnEmptyRange) {
    Show("{name: A, use: ui/kit/ValueBar, with: {max: 2000}}");
    const Ref<ProgressBar> bar = Get<ProgressBar>("A");
    bar->SetValue(1500);
    // The value moves over the bar's duration, so nothing has changed in the same instant.
    EXPECT_EQ(bar->GetValue(), 0);
    RunSeconds(bar->Duration + 0.1);
    EXPECT_EQ(bar->ValueLabel->GetText(), "1,500/2,000");
    // 1500 of 2000 is three quarters of the full width of 535.
    EXPECT_NEAR(bar->Fill->Width(), 535 * 0.75, 0.1);
    bar->SetMax(0);
    // A share of an empty range would divide by zero, and has to come out as 0.
    EXPECT_EQ(bar->Progress(), 0);
}

TEST_F(UiTest, EffectsThatOverlapOrAreCutShortLeaveTheScaleAsItWas) {
    Show("{name: A, scale: 2, PopEffect: {}, PunchEffect: {}}");
    // The object has only just appeared, so the two effects work on the same scale together, from
    // a resting value that is not 1.
    Get<PunchEffect>("A")->Play();
    RunFrames(3);
    EXPECT_NE(canvas->Find("A")->LocalScale(), Vec3(2));
    // Switched off in the middle of both, after which no more frames run. The scale has to be put
    // back by the switching off itself.
    canvas->Find("A")->SetActive(false);
    EXPECT_NEAR(canvas->Find("A")->LocalScale().x, 2, 0.002);
}

}  // namespace
}  // namespace vm
