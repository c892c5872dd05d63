/*
 * Opens the cosmetics screens in a started game and checks the order of the grid, what clicks and
 * toggles send, and which crown events run. Player data is edited first and then Rebuild brings
 * the screen into line with it. Pending commands show whether an action counted as a change.
 */
#include "engine/ui/Button.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/ui/CosmeticsMenuUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class CosmeticsScreens : public PlayerTest {
protected:
    CosmeticsScreens() { StartGame(); }

    template <class T>
    static Ref<T> Find() {
        // Inactive objects are included, so a screen can be found without being opened first.
        return Scenes::FindComponent<T>(Search::IncludeInactive);
    }
    // Follows the order of the grid's children, which is the order being tested. The cast is to a
    // reference, so a cell holding anything but a cosmetic throws instead of being skipped.
    static std::vector<std::string> CellNames(const Ref<GameObject>& grid) {
        std::vector<std::string> names;
        for (const Ref<GameObject>& cell : grid->Children())
            names.push_back(dynamic_cast<const CosmeticSO&>(
                                *cell->GetComponent<DisplayableButtonUIController>()->GetItem())
                                .Name());
        return names;
    }
};

TEST_F(CosmeticsScreens, TheGridPutsWearingNothingFirstThenTheRarestInNameOrder) {
    EditPlayer([](const Dict& player) {
        player.EnsureDict("cosmetics")
            .Set("Trail", List{"Trail_None", "Trail_Frost", "Trail_Stars", "Trail_Embers"});
    });
    const auto grid = Find<CosmeticsOutfitSubmenuUIController>();
    grid->Initialize(CosmeticSO::kTrail);
    grid->Rebuild();
    // Stars comes before Embers despite its later name, so rarity outranks the name. Embers comes
    // before Frost although they were stored the other way round.
    EXPECT_EQ(CellNames(grid->GridRoot),
              (std::vector<std::string>{"Trail_None", "Trail_Stars", "Trail_Embers", "Trail_Frost"}));
}

TEST_F(CosmeticsScreens, WearingAPieceSendsOnlyAChange) {
    const auto grid = Find<CosmeticsOutfitSubmenuUIController>();
    grid->Initialize(CosmeticSO::kHead);
    grid->Rebuild();
    // The first head cell is the piece already worn, so clicking it must queue nothing and leave
    // its mark showing.
    const Ref<GameObject> worn = grid->GridRoot->Children().front();
    worn->GetComponent<Button>()->Click();
    EXPECT_FALSE(Player().AreCommandsPending());
    EXPECT_TRUE(worn->Find("Worn")->IsActiveSelf());
}

TEST_F(CosmeticsScreens, TheCrownToggleStartsAsTheCrownIsAndSendsOnlyChanges) {
    const double expireAt = 1'900'000'000;
    EditPlayer([&](const Dict& player) {
        // The crown is owned but switched off, so the toggle has to start off.
        player.Set("timedCosmetics", Dict{{"Crown_Gold", Dict{{"expireAt", expireAt}, {"disabled", true}}}});
    });
    const auto screen = Find<CosmeticsMenuUIController>();
    std::string ran;
    for (auto [list, word] : {std::pair{&screen->OnTournamentCrownOwned, "owned "},
                              {&screen->OnTournamentCrownNotOwned, "none "},
                              {&screen->OnTournamentCrownToggleBeginOff, "off "},
                              {&screen->OnTournamentCrownShow, "show "}}) {
        // Each event appends its word to one string, which records both what ran and in what
        // order. The word is captured by value because it changes with each pass of the loop.
        list->Add({this, [&ran, word] { ran += word; }});
    }
    screen->Rebuild();
    // The exchange returns the words so far and empties the string for the next check.
    EXPECT_EQ(std::exchange(ran, ""), "owned off ");
    EXPECT_FALSE(screen->TournamentCrownShowToggle->IsOn());

    screen->SetTournamentCrownShowEnabled(true);
    EXPECT_TRUE(Player().AreCommandsPending());
    AwaitCommands();
    // The value is already set, so no command is queued, yet the show event runs again.
    screen->SetTournamentCrownShowEnabled(true);
    EXPECT_FALSE(Player().AreCommandsPending());
    EXPECT_EQ(ran, "show show ");
    EXPECT_EQ(Player().GetCurrentAttachmentCosmetic()->Name(), "Attachment_CrownGold");

    // Written straight into the local data, with no command. An expireAt of 0 makes the crown
    // count as not owned, which also takes away the attachment.
    Player().GetRawData().GetDict("timedCosmetics").GetDict("Crown_Gold").Set("expireAt", 0);
    screen->Rebuild();
    // The two earlier shows are still in the string, as it was read but not emptied above.
    EXPECT_EQ(std::exchange(ran, ""), "show show none ");
    EXPECT_FALSE(Player().GetCurrentAttachmentCosmetic());
}

}  // namespace
}  // namespace vm
