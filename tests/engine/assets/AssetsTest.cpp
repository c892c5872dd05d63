/*
 * Checks how YAML becomes definitions and objects, how assets are loaded by key, and which faults
 * the content check reports. The sample types are described to the engine so that YAML can use
 * them and their fields by name. The fixture first unmounts the present content; the tests then
 * add small assets as text and look at the result through Assets, Build or CheckContent.
 */
#include "engine/assets/ContentCheck.h"
#include "engine/assets/Localization.h"
#include "engine/scene/BetterEvent.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Next leads straight to another definition, while Later keeps an address that is loaded on
// request.
struct SampleSO : Definition {
    int Size = 0;
    Asset<SampleSO> Next;
    AssetReference<SampleSO> Later;
    Term Title;
};

struct SampleWidget : Component {
    std::vector<std::string> Words;
    Ref<GameObject> Target;
    BetterEvent OnTap;
    int Size = 0;
};

struct NeedyWidget : Component {
    Ref<GameObject> Target;
};

}  // namespace

// The descriptions stand in vm itself, between two unnamed namespaces. They can still name the
// types above, since the members of an unnamed namespace are visible in the scope around it.
VM_DESCRIBE(SampleSO, Definition) {
    VM_FIELDS(Size, Next, Later, Title);
}
VM_DESCRIBE(SampleWidget, Component) {
    VM_FIELDS(Words, Target, OnTap, Size);
}
VM_DESCRIBE(NeedyWidget, Component) {
    // A required field turns a missing Target into a fault that the check reports; for
    // SampleWidget, leaving it out is allowed.
    VM_REQUIRED(Target);
}

namespace {

class AssetsTest : public GameTest {
protected:
    AssetsTest() { Assets::Unmount(); }
};

TEST_F(AssetsTest, DefinitionsExistOnceAndMayFormCycles) {
    Assets::Add("A", "SampleSO: {Size: 1, Next: B}");
    // B takes its Size of 1 from A through use and replaces Next with an inline definition of Size
    // 3, which points back to A. The last step has to reach the very same A, not a second copy.
    Assets::Add("B", "{use: A, SampleSO: {Next: {Size: 3, Next: A}}}");
    const Asset<SampleSO> a = Assets::Get<SampleSO>("A");
    EXPECT_EQ(a->Next->Size, 1);
    EXPECT_EQ(a->Next->Next->Size, 3);
    EXPECT_EQ(a->Next->Next->Next, a);
}

TEST_F(AssetsTest, ALoadEndsOnALaterFrameIsCountedAndTakesOnlyKeys) {
    Assets::Add("A", "SampleSO:");
    Task<AssetHandle<SampleSO>> load = AssetReference<SampleSO>("A").LoadOrDefaultAsync();
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(Await(load)->Name(), "A");
    EXPECT_EQ(Assets::OpenHandleCount(), 1);
    // The finished task still holds the handle, which keeps the asset counted as open. Replacing
    // the task with an empty one lets go of it.
    load = {};
    EXPECT_EQ(Assets::OpenHandleCount(), 0);

    // A exists but is no GameObject, so LoadAsync throws. LoadOrDefaultAsync instead logs the
    // problem and gives an empty handle, here because "./A" is compared as a key and not resolved
    // as a path.
    EXPECT_THROW(Await(Assets::LoadAsync<GameObject>("A")), InvalidHandleException);
    EXPECT_FALSE(Await(AssetReference<SampleSO>("./A").LoadOrDefaultAsync()));
    EXPECT_THAT(TakeErrors(), ElementsAre("Invalid asset handle for key [./A]"));
}

TEST_F(AssetsTest, ATemplateIsUsedWithParametersOverridesAndFolders) {
    // A parameter inside a list is spliced in: the default null adds nothing and leaves just
    // "first", while [a, b] gives "first", "a", "b".
    Assets::Add("Card", R"(
        params: {words: null, size: 1}
        SampleWidget: {Words: [first, $words], Size: $size, Target: Title}
        children: [{name: Body, children: [{name: Title, SampleWidget: }]}])");
    Assets::Add("cards/Early", "{use: Card, order: -1}");
    // Own overrides its copy of the template: the path Body/Title reaches a nested child, and
    // false removes that child's component. The each entry makes a child from every asset in the
    // folder, and the order of -1 puts Early ahead of Own although it is listed later.
    const Ref<GameObject> screen = Build(R"(
        children:
          - {name: Own, use: Card, with: {words: [a, b], size: 2}, children: [{name: Body/Title, SampleWidget: false}]}
          - {each: cards})");

    const Ref<SampleWidget> early = screen->Child(0)->GetComponent<SampleWidget>();
    const Ref<SampleWidget> own = screen->Child(1)->GetComponent<SampleWidget>();
    EXPECT_EQ(early->Name(), "Early");
    EXPECT_THAT(early->Words, ElementsAre("first"));
    EXPECT_THAT(own->Words, ElementsAre("first", "a", "b"));
    EXPECT_EQ(own->Size, 2);
    EXPECT_EQ(own->Target, screen->Find("Own/Title"));
    EXPECT_FALSE(own->Target->GetComponent<SampleWidget>());
    EXPECT_TRUE(early->Target->GetComponent<SampleWidget>());
}

TEST_F(AssetsTest, ANameStandsForTheNearestObjectOfThatName) {
    // Two equally near ones, and farther ones on either side, do not hide the nearest.
    const Ref<GameObject> screen = Build(R"(
        children:
          - {name: A, children: [{name: T}]}
          - name: Near
            SampleWidget: {Target: T}
            children: [{name: B, children: [{name: T}]}, {name: T}, {name: C, children: [{name: T}]}]
          - {name: D, children: [{name: T}]})");
    const Ref<GameObject> near = screen->Child(1);
    // The expected T is a direct child of Near. Those in B and C lie one level deeper, and those
    // in A and D are outside Near altogether.
    EXPECT_EQ(near->GetComponent<SampleWidget>()->Target, near->Child(1));
}

TEST_F(AssetsTest, TheCheckNamesFileLineAndFault) {
    const std::pair<const char*, const char*> kCases[] = {
        {"Widgit:", "Widgit: there is no such component"},
        {"SampleWidget: {Sise: 1}", "SampleWidget.Sise: no such field"},
        {"SampleWidget: {Size: big}", "SampleWidget.Size: expected a number"},
        {"SampleWidget: {Target: Nobody}", "SampleWidget.Target: there is no GameObject at \"Nobody\""},
        {"{SampleWidget: {Target: T}, children: [{name: T}, {name: T}]}", "SampleWidget.Target: two objects"},
        {"SampleWidget: {OnTap: [self.Explode()]}", "self has no action Explode"},
        {"NeedyWidget:", "NeedyWidget.Target: this field is required"},
        {"SampleSO: {Later: Nowhere}", "SampleSO.Later: there is no asset"},
        {"SampleSO: {Later: Other}", "Other is no SampleSO"},
        {"SampleSO: {Title: Unwritten}", "the term \"Unwritten\" has no translation"},
        {"use: Broken", "Broken uses itself"},
        {"{use: Other, with: {size: 1}}", "no template used here has the parameter"},
        {"a: b: c", "mapping values are not allowed"}};
    for (const auto& [yaml, fault] : kCases) {
        // Each case starts from empty content, so a fault can only come from its own Broken or
        // from the Other beside it.
        Assets::Unmount();
        // Other exists but is a plain object, so it can be found as an asset, yet it is no
        // SampleSO and has no parameter named size.
        Assets::Add("Other", "active: true");
        Assets::Add("Broken", std::string("# A comment.\n") + yaml);
        EXPECT_THAT(CheckContent().Problems,
                    Contains(HasSubstr(std::string("content/Broken.yaml:2: ") + fault)));
    }
}

TEST_F(AssetsTest, EveryLanguageHasEnglishTermsOnceTheListRequiresThem) {
    Assets::Add("translations/en/Menu", "Translations: {Terms: {Title: Vault, Play: Play}}");
    Assets::Add("translations/de/Menu", "Translations: {Terms: {Title: Gewölbe, Stray: Irrläufer}}");
    // German lacks Play and has a Stray that English does not know. Stray is reported in both
    // rounds, Play only when the list requires every term, and Title, present in both, in neither.
    for (const bool isRequired : {false, true}) {
        Assets::Add("translations/Languages",
                    fmt::format("LanguageList: {{Codes: [en, de], RequiresEveryTerm: {}}}", isRequired));
        const std::vector<std::string> problems = CheckContent().Problems;
        EXPECT_THAT(problems, Contains(HasSubstr("de/Menu.yaml:1: the term \"Stray\" is not in English")));
        EXPECT_EQ(std::ranges::count_if(
                      problems,
                      [](const std::string& problem) {
                          // The missing text is reported at the English file, where the term is
                          // written.
                          return problem.find(
                                     "content/translations/en/Menu.yaml:1: the term \"Play\" has no text in "
                                     "\"de\"") != std::string::npos;
                      }),
                  isRequired ? 1 : 0);
        EXPECT_THAT(problems, testing::Not(Contains(HasSubstr("\"Title\""))));
    }
}

TEST_F(AssetsTest, ATranslationFillsThePlacesThatEnglishFills) {
    // A translation may reorder the places, add a plural choice on a number that English shows,
    // and contain literal braces. It may not drop the n0 format, leave a place out, use an
    // argument that English lacks, or leave a brace open.
    const std::pair<const char*, bool> kCases[] = {{"{0:n0} Siege, {1}", true},
                                                   {"{1}: {0:n0} {0|Sieg|Siege}", true},
                                                   {"{{Bestwert}} {0:n0} {1}", true},
                                                   {"{0} Siege, {1}", false},
                                                   {"{0:n0} Siege", false},
                                                   {"{0:n0} Siege, {1} {2}", false},
                                                   {"{0:n0} {2|Sieg|Siege}, {1}", false},
                                                   {"{0:n0 Siege, {1}", false}};
    Assets::Add("translations/Languages", "LanguageList: {Codes: [en, de]}");
    Assets::Add("translations/en/Menu", R"(Translations: {Terms: {Wins: "{0:n0} wins, {1}"}})");
    for (const auto& [text, isSound] : kCases) {
        // The doubled braces of this pattern come out as single ones. The text is an argument and
        // goes in unchanged, with its own braces intact.
        Assets::Add("translations/de/Menu", fmt::format(R"(Translations: {{Terms: {{Wins: "{}"}}}})", text));
        EXPECT_EQ(std::ranges::count_if(CheckContent().Problems,
                                        [](const std::string& problem) {
                                            return problem.find("de/Menu.yaml:1: the term \"Wins\"") !=
                                                   std::string::npos;
                                        }),
                  isSound ? 0 : 1)
            << text;
    }
}

TEST_F(AssetsTest, TheCheckFindsTwinTemplatesAndUnplacedComponents) {
    Assets::Add("a/Spark", "SampleWidget:");
    Assets::Add("b/Spark", "SampleWidget:");
    const ContentReport report = CheckContent();
    // A template is known by the last part of its address, so the same name in two folders
    // clashes.
    EXPECT_THAT(report.Problems, Contains(HasSubstr("a/Spark is named Spark too")));
    // Unplaced lists component types that no content uses: both Sparks carry a SampleWidget, and
    // nothing carries a NeedyWidget.
    EXPECT_THAT(report.Unplaced, Contains("NeedyWidget"));
    EXPECT_THAT(report.Unplaced, testing::Not(Contains("SampleWidget")));
}

}  // namespace
}  // namespace vm
