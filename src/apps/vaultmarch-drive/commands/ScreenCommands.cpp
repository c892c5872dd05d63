// The player's eyes.
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "core/Text.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Ui.h"

namespace vm {
namespace {

constexpr double kWaitSeconds = 30;

// One target on screen is enough for success, whichever of the list it is. Running out of time is
// raised as an Error, so a missed expectation fails the command.
void Wait(Driver& driver, Arguments& arguments) {
    const double limit = arguments.TakeOption("within", kWaitSeconds);
    const std::vector<Word> targets = arguments.TakeAll("a text or an object");
    if (!driver.RunUntil([&] { return IsAnyShown(targets); }, limit))
        throw Error("not shown within {} s", limit);
}

// The negation of Wait's test: one target still on screen keeps it waiting, so all of them must be
// gone at the same moment. Targets that were never shown satisfy it too.
void Gone(Driver& driver, Arguments& arguments) {
    const double limit = arguments.TakeOption("within", kWaitSeconds);
    const std::vector<Word> targets = arguments.TakeAll("a text or an object");
    if (!driver.RunUntil([&] { return !IsAnyShown(targets); }, limit))
        throw Error("still shown after {} s", limit);
}

void Texts(Driver& driver, Arguments& arguments) {
    fmt::print("On screen:\n{}", DescribeTexts());
}

/// Two texts meet when their boxes share more than the gap above and below a line, a third of its height.
bool Overlap(const VisibleText& first, const VisibleText& second) {
    // With boxes 30 and 24 high, the shared part must be more than 24 / 3 = 8 high: 8 passes as
    // ordinary line spacing, 9 is an overlap. A shared width of 2 or less is let through as mere
    // touching at the sides.
    const Rect shared = first.ScreenRect.Intersection(second.ScreenRect);
    const float lower = std::min(first.ScreenRect.Height(), second.ScreenRect.Height());
    return shared.Width() > 2 && shared.Height() > lower / 3;
}

/// What a reader cannot read whole among the texts that nothing covers: one that is cut, and two that
/// overlap.
void Legible(Driver& driver, Arguments& arguments) {
    std::vector<VisibleText> texts = Ui::VisibleTexts();
    // Covered texts go first, so that one hidden behind another is not reported as overlapping it.
    std::erase_if(texts, &VisibleText::IsCovered);
    std::vector<std::string> faults;
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        const std::string where = DescribePoint(text->ScreenRect.Center());
        if (text->IsCut) faults.push_back(fmt::format("\"{}\" at {} is cut", text->Text, where));
        // Starting after the current text tests each pair once and never a text against itself.
        for (auto other = std::next(text); other != texts.end(); ++other) {
            if (Overlap(*text, *other))
                faults.push_back(fmt::format("\"{}\" at {} overlaps \"{}\"", text->Text, where, other->Text));
        }
    }
    // Faults are gathered over the whole screen and raised as one Error, so a single run shows
    // them all. Finding none ends silently.
    if (!faults.empty()) throw Error("{}", Text::Join(faults, "; "));
}

// Walks depth first, two spaces per level, so an object at depth 2 is indented by four. An object
// that is off ends its branch: it gets its name and "(off)", and its children are not visited.
void PrintTree(const Ref<GameObject>& object, int depth) {
    std::string line = std::string(std::size_t{2} * depth, ' ') + object->Name();
    if (!object->IsActiveSelf()) return fmt::print("{} (off)\n", line);

    std::vector<std::string> classes;
    for (const Ptr<Component>& component : object->Components()) {
        const Component& instance = *component;
        // Applied to a reference to a polymorphic object, typeid gives the object's own class
        // rather than Component.
        classes.push_back(TypeInfo::NameOf(typeid(instance)));
    }
    if (!classes.empty()) line += fmt::format(" [{}]", fmt::join(classes, ", "));
    if (const auto rect = Ui::ScreenRectOf(object)) {
        line +=
            fmt::format(" {:.0f}x{:.0f} at {}", rect->Width(), rect->Height(), DescribePoint(rect->Center()));
    }
    fmt::print("{}\n", line);
    for (const Ptr<GameObject>& child : object->ChildList()) PrintTree(child, depth + 1);
}

void Tree(Driver& driver, Arguments& arguments) {
    // Without an argument the whole scene is printed. A name may match several objects, and each
    // is then printed as a tree of its own from depth 0.
    const auto roots = arguments.IsEmpty() ? Scenes::Roots() : FindObjects(arguments.Take("an object").Text);
    if (roots.empty()) throw Error("there is no such object");
    for (const Ref<GameObject>& root : roots) PrintTree(root, 0);
}

void Shot(Driver& driver, Arguments& arguments) {
    const std::string file = arguments.Take("a file").Text;
    // Without a shots folder the command still takes its file name but saves nothing, so the same
    // script runs either way.
    if (driver.ShotsFolder) driver.SaveScreenshot(*driver.ShotsFolder / file);
}

// This constant exists for its initialiser, which registers the commands without a call from
// elsewhere in this code. A new command needs an entry here to be found by name.
const bool kRegistered = RegisterCommands({{"wait", &Wait},
                                           {"gone", &Gone},
                                           {"texts", &Texts},
                                           {"legible", &Legible},
                                           {"tree", &Tree},
                                           {"shot", &Shot}});

}  // namespace
}  // namespace vm
