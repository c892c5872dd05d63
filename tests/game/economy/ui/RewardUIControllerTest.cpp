/*
 * Tests the reward card alone and then the popup that players see. RewardCard builds a card from
 * bare labels, images and objects, feeds it real or fake rewards through Initialize, and records
 * the event lists it raises in one string. RewardPopup uses the started game's own popup and looks
 * for texts on the screen. The surplus tests depend on order: the grant has to come before the
 * reward is shown, because the card reports what that grant left over.
 */
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearDetailsPreviewUIController.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

/// A reward whose every value the test sets, and which says when it is gone.
class FakeReward : public ILoadedDisplayableReward {
public:
    // With these defaults a reward has no levels and no next step, so none of the progress lists
    // shows.
    int Level = 0, LevelMax = 0, ToNext = -1, Current = 0, Rarity = 1;
    // Points at a flag owned by the test, which must outlive the reward because the destructor
    // writes to it. Null means that nobody is watching.
    bool* Released = nullptr;

    ~FakeReward() override {
        if (Released) *Released = true;
    }
    const std::string& name() const override { return title; }
    Asset<Sprite> displayIcon() const override { return {}; }
    std::string displayTitle() const override { return title; }
    std::string displayType() const override { return "Fake"; }
    std::string displayDescription() const override { return ""; }
    bool displayRarityAsStars() const override { return false; }
    int displayRarity() const override { return Rarity; }
    int displayLevel() const override { return Level; }
    int displayLevelMax() const override { return LevelMax; }
    int progressToNext() const override { return ToNext; }
    int progressCurrent() const override { return Current; }
    bool isOwned() const override { return true; }
    Asset<IAwardable> awardable() const override { return {}; }

private:
    std::string title = "Fake reward";
};

class RewardCard : public PlayerTest {
protected:
    // Each list gets a single entry, which is why the tests read index 0 throughout. The labels,
    // images and objects are separate, so a change to one cannot be mistaken for a change to
    // another.
    RewardCard() {
        StartGame();
        card = GameObject::Create("Card")->AddComponent<RewardUIController>();
        card->TitleTexts = {NewLabel()};
        card->QuantityTexts = {NewLabel()};
        card->QuantityContainers = {NewObject()};
        card->LevelTexts = {NewLabel()};
        card->OverageCountText = NewLabel();
        card->OverageGoldValueText = NewLabel();
        card->RarityBackgrounds = {NewImage()};
        card->RarityShopBackgrounds = {NewImage()};
        card->ShowWhenProgressObjects = {NewObject()};
        card->ShowWhenProgressFullObjects = {NewObject()};
        card->ShowWhenProgressMaxedObjects = {NewObject()};
        card->OnOffenseObjects = {NewObject()};
        card->OnDefenseObjects = {NewObject()};
        card->DefaultText = Term{"Rewards_Nothing"};
        for (auto [list, name] : {std::pair{&card->OnShowWithOverage, "overage"},
                                  {&card->OnShowWithNoOverage, "none"},
                                  {&card->OnWeaponEvent, "weapon"},
                                  {&card->OnCurrencyEvent, "currency"},
                                  {&card->OnTalentEvent, "talent"}}) {
            // Each list appends its own word and a space, so the string keeps the order of the
            // events as well as their number. The names are literals, so the captured pointers
            // stay valid after the loop.
            list->Add({card, [this, name] { raised += std::string(name) + " "; }});
        }
    }

    static Ref<Label> NewLabel() { return GameObject::Create("Text")->AddComponent<Label>(); }
    static Ref<Image> NewImage() { return GameObject::Create("Picture")->AddComponent<Image>(); }
    static Ref<GameObject> NewObject() { return GameObject::Create("Shown"); }
    static Asset<WeaponSO> Weapon(std::string_view name) { return Player().GetWeaponConfigById(name); }
    std::string Title() const { return card->TitleTexts[0]->GetText(); }
    /// Which of the three progress lists show: in progress, full, maxed.
    std::string ProgressShown() const {
        // One digit for each list, in the order in progress, full, maxed: "010" means that just
        // the full list shows.
        std::string shown;
        for (const auto* list : {&card->ShowWhenProgressObjects, &card->ShowWhenProgressFullObjects,
                                 &card->ShowWhenProgressMaxedObjects})
            shown += (*list)[0]->IsActiveSelf() ? "1" : "0";
        return shown;
    }

    Ref<RewardUIController> card;
    std::string raised;
};

TEST_F(RewardCard, TheSurplusOfAGrantPastTheLastLevelShowsOnceInGold) {
    const Asset<WeaponSO> sword = Weapon("Sword_Neutral");
    const Dict state = Player().GetWeaponState(sword->Name());
    // At the last level with no cards held, nothing can absorb the grant, so all 7 cards become
    // surplus worth gold.
    state.Set("level", Player().GetWeaponLevelMax());
    state.Set("cards", 0);
    ASSERT_TRUE(sword->award(Player().GetRawData(), 7, {}));
    const Ptr<LoadedWeapon> loaded = Await(sword->LoadAsync());

    card->Initialize(loaded, 7);
    EXPECT_EQ(raised, "overage weapon ");
    EXPECT_EQ(card->OverageCountText->GetText(), "7");
    EXPECT_EQ(card->OverageGoldValueText->GetText(),
              Text::FormatNumber(sword->calcGoldValueForCards(7), "n0"));
    EXPECT_EQ(card->RarityBackgrounds[0]->Sprite, Player().uiConfig->WeaponBackgroundSprite);

    // The first showing used up the surplus. The same weapon and quantity now raise "none", so the
    // gold is not announced twice.
    raised.clear();
    card->Initialize(loaded, 7);
    EXPECT_EQ(raised, "none weapon ");
}

TEST_F(RewardCard, EachKindRaisesItsListAndOnlyTalentsSetTheCategoryMarks) {
    const Asset<TalentSO> talent = Player().GetTalentConfigById("Talent_Ferocity");
    ASSERT_EQ(talent->category, TalentSO::OFFENSE);
    card->Initialize(Await(talent->LoadAsync()), 1);
    EXPECT_TRUE(card->OnOffenseObjects[0]->IsActiveSelf());
    EXPECT_FALSE(card->OnDefenseObjects[0]->IsActiveSelf());

    // The mark is switched off by hand, so that a weapon switching it on again would be noticed.
    card->OnOffenseObjects[0]->SetActive(false);
    card->Initialize(Await(Weapon("Bow_Ice")->LoadAsync()), 1);
    EXPECT_FALSE(card->OnOffenseObjects[0]->IsActiveSelf());  // A weapon leaves the marks alone.

    card->Initialize(Await(Player().GetCurrencyByName("Gold")->LoadAsync()), 250);
    // For each reward the surplus event comes first and the event for its kind second.
    EXPECT_EQ(raised, "none talent none weapon none currency ");
    EXPECT_EQ(card->QuantityTexts[0]->GetText(), "250");

    // A negative rarity asks for the currency's card and leaves the shop background alone.
    const Asset<Sprite> shopBefore = card->RarityShopBackgrounds[0]->Sprite;
    // The gold shown before could have left the same sprite here, so it is cleared to make sure
    // that the next call sets it.
    card->RarityBackgrounds[0]->SetSprite({});
    const auto coin = New<FakeReward>();
    coin->Rarity = -1;
    card->Initialize(coin, 1);
    EXPECT_EQ(card->RarityBackgrounds[0]->Sprite, Player().uiConfig->CurrencyBackgroundSprite);
    EXPECT_EQ(card->RarityShopBackgrounds[0]->Sprite, shopBefore);
}

TEST_F(RewardCard, TheProgressListsFollowLevelAndCards) {
    struct Case {
        int level, levelMax, toNext, current;
        const char* shown;
    };
    // In order: level 5 of 5 is maxed; 0 of 0 is not, although the two are equal, because there
    // are no levels; 3 of 10 cards is in progress; 12 of 10 is full; and -1 to the next level
    // shows nothing, whatever the card count.
    for (const Case& c : {Case{5, 5, 0, 0, "001"},
                          {0, 0, 0, 0, "000"},
                          {2, 5, 10, 3, "100"},
                          {2, 5, 10, 12, "010"},
                          {2, 5, -1, 3, "000"}}) {
        const auto reward = New<FakeReward>();
        reward->Level = c.level, reward->LevelMax = c.levelMax, reward->ToNext = c.toNext,
        reward->Current = c.current;
        card->Initialize(reward, 0);
        EXPECT_EQ(ProgressShown(), c.shown)
            << c.level << "/" << c.levelMax << " " << c.current << "/" << c.toNext;
    }
    // A quantity of 0 hides the container, yet the text inside is still written.
    EXPECT_FALSE(card->QuantityContainers[0]->IsActiveSelf());
    EXPECT_EQ(card->QuantityTexts[0]->GetText(), "0");
    // A fake reward is no weapon, currency or talent, so just the surplus list is raised, once for
    // each of the five cases.
    EXPECT_EQ(raised, "none none none none none ");
}

TEST_F(RewardCard, NoRewardShowsTheDefaultsAndReportsNoSurplus) {
    // A value other than the default, so that the "1" expected below must have been written by
    // Initialize.
    card->LevelTexts[0]->SetText("9");
    card->Initialize(Ptr<const IDisplayableReward>(), 0);
    EXPECT_EQ(Title(), Localization::Translate("Rewards_Nothing"));
    EXPECT_EQ(card->LevelTexts[0]->GetText(), "1");
    EXPECT_EQ(ProgressShown(), "100");
    EXPECT_EQ(card->RarityBackgrounds[0]->Sprite, Player().uiConfig->CurrencyBackgroundSprite);
    // Without a reward not even the "none" event is raised, unlike a real reward that has no
    // surplus.
    EXPECT_EQ(raised, "");
}

TEST_F(RewardCard, ThePopupFillsOnlyWhileEnabledAndHoldsWhatItShows) {
    // The listener sits on the same object as the card, so switching that object off stops the
    // listener too.
    const Ref<RewardUIListenerController> listener =
        card->GetObject()->AddComponent<RewardUIListenerController>();
    int opened = 0;
    listener->OnRecievedReward.Add({listener, [&] { ++opened; }});

    bool released = false;
    auto reward = New<FakeReward>();
    reward->Released = &released;
    RewardUIListenerController::ShowReward(reward, 3);
    // The same event carrying a bare number instead of a reward must be ignored: the count stays
    // at 1 and the card keeps its title and quantity.
    EventManager::TriggerEvent(RewardUIListenerController::ShowRewardEventName, Value(3));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Title(), "Fake reward");
    EXPECT_EQ(card->QuantityTexts[0]->GetText(), "3");
    // This drops the test's own reference. The flag staying false shows that the card holds one of
    // its own.
    reward = nullptr;
    EXPECT_FALSE(released);  // The card still shows it.

    card->GetObject()->SetActive(false);
    // The event finds the listener disabled and is lost, not queued: enabling the object again
    // neither opens the popup nor changes the quantity from 3.
    RewardUIListenerController::ShowReward(New<FakeReward>(), 5);
    card->GetObject()->SetActive(true);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(card->QuantityTexts[0]->GetText(), "3");

    // Showing no reward lets go of the previous one at once, with no frame in between.
    card->Initialize(Ptr<const IDisplayableReward>(), 0);
    EXPECT_TRUE(released);
}

/// The popup of the menus, as shipped.
class RewardPopup : public PlayerTest {
protected:
    RewardPopup() { StartGame(); }

    /// Grants cards of a weapon the way a feature does, then shows them.
    void GrantAndShow(std::string_view name, int cards) {
        const Asset<WeaponSO> weapon = Player().GetWeaponConfigById(name);
        // The grant edits the player's document first, so the card sees the new count and any
        // surplus. A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(weapon->award(Player().GetRawData(), cards, {}));
        RewardUIListenerController::ShowReward(Await(weapon->LoadAsync()), cards);
        RunSeconds(1.5);
    }
};

TEST_F(RewardPopup, ShowsTheSurplusInGoldThenANewWeaponWithItsDetails) {
    const Asset<WeaponSO> sword = Player().GetWeaponConfigById("Sword_Neutral");
    const Dict state = Player().GetWeaponState(sword->Name());
    // The top level with no cards held turns all 12 cards into surplus.
    state.Set("level", Player().GetWeaponLevelMax());
    state.Set("cards", 0);
    GrantAndShow("Sword_Neutral", 12);
    EXPECT_TRUE(IsTextShown(sword->displayTitle()));
    EXPECT_TRUE(IsTextShown(Localization::Translate("Rewards_Surplus")));
    EXPECT_TRUE(IsTextShown(Text::FormatNumber(sword->calcGoldValueForCards(12), "n0")));

    const Asset<WeaponSO> staff = Player().GetWeaponConfigById("Staff_Holy");
    // The weapon must be new to the player, or the ownership check after the grant would prove
    // nothing.
    ASSERT_FALSE(staff->isOwned());
    GrantAndShow("Staff_Holy", 1);
    EXPECT_TRUE(staff->isOwned());
    EXPECT_TRUE(IsTextShown(staff->displayTitle()));
    // The popup is reused, so the surplus text of the sword must be gone when the staff is shown.
    EXPECT_FALSE(IsTextShown(Localization::Translate("Rewards_Surplus")));
    EXPECT_TRUE(IsTextShown(staff->weaponStatusEffect->displayTitle()));
    // A new weapon shows the damage of its first level, which is entry 0 of the list.
    EXPECT_TRUE(IsTextShown(Text::FormatNumber(staff->matchLevels[0].newDamage, "n0")));
}

}  // namespace
}  // namespace vm
