#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "game/match/ui/LevelUpUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class LevelUp : public PlayerTest {
protected:
    LevelUp() { StartGame(); }
};

// The player's armor stays at 5 from level 1 to 2 and rises to 6 at 3, while damage rises at every level.
TEST_F(LevelUp, AStatThatStaysAsItWasShowsNoGain) {
    const auto popup = Scenes::FindComponent<LevelUpUIController>(Search::IncludeInactive);
    ASSERT_TRUE(popup);
    const auto gainOf = [](const Ref<Label>& delta) { return delta->GetObject()->Parent(); };
    for (const auto& [level, armorRises] : {std::pair(2, false), {3, true}}) {
        Player().GetRawData().Set("level", level);
        popup->Initialize();
        EXPECT_EQ(popup->LevelArmorText->GetText(), armorRises ? "6" : "5") << level;
        EXPECT_EQ(gainOf(popup->LevelArmorDeltaText)->IsActiveSelf(), armorRises) << level;
        EXPECT_TRUE(gainOf(popup->LevelDamageDeltaText)->IsActiveSelf()) << level;
        EXPECT_EQ(popup->LevelDamageDeltaText->GetText(), "3") << level;
    }
}

}  // namespace
}  // namespace vm
