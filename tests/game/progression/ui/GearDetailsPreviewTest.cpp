/*
 * Fills a gear preview with loaded weapons and checks the texts and sprites it shows for an owned
 * weapon, a locked one and none at all. The preview is built by hand from bare objects, and one
 * instance is reused, so each Initialize also has to replace what the last one left.
 */
#include "engine/ui/Label.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearDetailsPreviewUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class GearDetailsPreview : public PlayerTest {
protected:
    // A component created this way has no scene references, so the labels and images the checks
    // read are made and assigned here before Initialize is called.
    GearDetailsPreview() {
        StartGame();
        preview = GameObject::Create("Preview")->AddComponent<GearDetailsPreviewUIController>();
        preview->TitleText = NewLabel();
        preview->DamageText = NewLabel();
        preview->StatusTitleText = NewLabel();
        preview->StatusDescriptionText = NewLabel();
        preview->GearBackground = GameObject::Create("Back")->AddComponent<Image>();
        preview->AbilityIcon = GameObject::Create("Ability")->AddComponent<Image>();
    }

    static Ref<Label> NewLabel() { return GameObject::Create("Text")->AddComponent<Label>(); }
    // Waits for the asynchronous load, so tests receive a weapon that is ready to show.
    Ptr<LoadedWeapon> Load(std::string_view name) {
        return Await(Player().GetWeaponConfigById(name)->LoadAsync());
    }

    Ref<GearDetailsPreviewUIController> preview;
};

TEST_F(GearDetailsPreview, ShowsThePlayersLevelOrLevelOneOnTheLockedBackground) {
    const Dict state = Player().GetWeaponState("Sword_Neutral");
    // Writes through to the player's own state, which the preview reads. Level 3 uses
    // matchLevels[2], as that list starts with level 1.
    state.Set("level", 3);
    const Ptr<LoadedWeapon> sword = Load("Sword_Neutral");
    preview->Initialize(sword);
    EXPECT_EQ(preview->DamageText->GetText(),
              Text::FormatNumber(sword->Config->matchLevels[2].newDamage, "n0"));
    EXPECT_EQ(preview->StatusTitleText->GetText(), "");  // It has no status of its own.
    EXPECT_TRUE(preview->AbilityIcon->Sprite);

    const Ptr<LoadedWeapon> staff = Load("Staff_Holy");
    // The remaining checks make sense only for a weapon the player lacks, so the test stops here
    // if the staff is owned.
    ASSERT_FALSE(staff->isOwned());
    preview->Initialize(staff);
    EXPECT_EQ(preview->TitleText->GetText(), staff->displayTitle());
    EXPECT_EQ(preview->DamageText->GetText(),
              Text::FormatNumber(staff->Config->matchLevels[0].newDamage, "n0"));
    EXPECT_NE(preview->StatusDescriptionText->GetText(), "");
    EXPECT_EQ(preview->GearBackground->Sprite,
              Player().uiConfig->GearBackgroundSprites.at(RarityBackground::Locked));

    // A null weapon is accepted and leaves the previous contents in place, so the staff's title
    // remains.
    preview->Initialize(nullptr);
    EXPECT_EQ(preview->TitleText->GetText(), staff->displayTitle());
}

}  // namespace
}  // namespace vm
