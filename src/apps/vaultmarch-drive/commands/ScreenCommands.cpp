// The player's eyes.
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Ui.h"

namespace vm {
namespace {

constexpr double kWaitSeconds = 30;

void Wait(Driver& driver, Arguments& arguments) {
    const double limit = arguments.TakeOption("within", kWaitSeconds);
    const std::vector<Word> targets = arguments.TakeAll("a text or an object");
    if (!driver.RunUntil([&] { return IsAnyShown(targets); }, limit))
        throw Error("not shown within {} s", limit);
}

void Gone(Driver& driver, Arguments& arguments) {
    const double limit = arguments.TakeOption("within", kWaitSeconds);
    const std::vector<Word> targets = arguments.TakeAll("a text or an object");
    if (!driver.RunUntil([&] { return !IsAnyShown(targets); }, limit))
        throw Error("still shown after {} s", limit);
}

void Texts(Driver& driver, Arguments& arguments) {
    fmt::print("On screen:\n{}", DescribeTexts());
}

void PrintTree(const Ref<GameObject>& object, int depth) {
    std::string line = std::string(std::size_t{2} * depth, ' ') + object->Name();
    if (!object->IsActiveSelf()) return fmt::print("{} (off)\n", line);

    std::vector<std::string> classes;
    for (const Ptr<Component>& component : object->Components()) {
        const Component& instance = *component;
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
    const auto roots = arguments.IsEmpty() ? Scenes::Roots() : FindObjects(arguments.Take("an object").Text);
    if (roots.empty()) throw Error("there is no such object");
    for (const Ref<GameObject>& root : roots) PrintTree(root, 0);
}

void Shot(Driver& driver, Arguments& arguments) {
    const std::string file = arguments.Take("a file").Text;
    if (driver.ShotsFolder) driver.SaveScreenshot(*driver.ShotsFolder / file);
}

const bool kRegistered =
    RegisterCommands({{"wait", &Wait}, {"gone", &Gone}, {"texts", &Texts}, {"tree", &Tree}, {"shot", &Shot}});

}  // namespace
}  // namespace vm
