/*
 * Adds an in-memory template that reuses the boot scene with the director set to a map test, then
 * instantiates it; also searches the on-screen labels.
 */
#include "support/BootedTest.h"

#include "core/Text.h"
#include "engine/ui/Ui.h"

namespace vm {

void PlaceBootServices() {
    Assets::Add("test/BootServices", R"(
        use: scenes/Boot
        children: [{name: Director, GameOperationsDirector: {IsMapTest: true}}]
    )");
    Instantiate(Assets::Get<GameObject>("test/BootServices"));
}

bool IsTextShown(std::string_view text) {
    return std::ranges::any_of(Ui::VisibleTexts(), [&](const VisibleText& shown) {
        return !shown.IsCovered && Text::Contains(shown.Text, text);
    });
}

}  // namespace vm
