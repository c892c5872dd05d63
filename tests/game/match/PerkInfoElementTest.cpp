/*
 * Builds each kind of perk row by name, gives it a number and checks the text it shows. The unit
 * belongs to the row and not to the value.
 */
#include "engine/ui/Label.h"
#include "game/match/ui/PerkInfoElementUIController.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using PerkInfoElementTest = GameTest;

TEST_F(PerkInfoElementTest, EachRowShowsItsValueInItsOwnUnit) {
    // Damage and Bonus take fractions, so 2.6 shows as 260% and 0.0075 keeps its decimals as
    // 0.75%. Whole numbers show none: 7 gives "7s".
    const std::tuple<std::string, float, std::string> cases[] = {{"Count", 2, "2"},
                                                                 {"Damage", 2.6f, "260%"},
                                                                 {"Bonus", 0.0075f, "0.75%"},
                                                                 {"Cooldown", 7, "7s"},
                                                                 {"Duration", 1.2f, "1.2s"}};
    for (const auto& [row, value, text] : cases) {
        const auto element =
            Build("use: ui/perks/rows/" + row + "Row")->GetComponent<PerkInfoElementUIController>();
        element->Initialize(value);
        EXPECT_EQ(element->valueText->GetText(), text);
    }
}

}  // namespace
}  // namespace vm
