/*
 * Drives the talents manager in a started game and compares what the player sees at once with what
 * the backend stores later. Calls change the local data first and queue commands, and
 * AwaitCommands lets those finish before callbacks, analytics and stored data are checked. The
 * fixture's counter records completions, so a test can tell a call that was carried out from one
 * that was ignored.
 */
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"
#include "online/Sinks.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class TalentsManagerTest : public PlayerTest {
protected:
    // The game must be running before the player can be edited, and the first loadout's id is read
    // after that edit. The gold and cards are enough for the two upgrades made below.
    TalentsManagerTest() {
        StartGame();
        EditPlayer([&](const Dict& player) {
            Wallet::Add(player, "Gold", 10'000);
            Levelling::AddCards(*talent, player, 20);
        });
        firstId = Talents().GetLoadouts().at(0)->ID;
    }

    static TalentsManager& Talents() { return *Player().GetTalentsManager(); }
    static int TimesLogged(const std::string& event) {
        return static_cast<int>(
            std::ranges::count(Analytics::Recorded().Events, event, &ReportedEvent::Name));
    }

    const Asset<TalentSO> talent = Assets::Get<const TalentSO>("Design/Talents/Talent_Duelist");
    std::string firstId;
    int completions = 0;
    // Shared by several calls in a test, so completions is their total.
    const Action count{this, [this] { ++completions; }};
};

TEST_F(TalentsManagerTest, UpgradesArePredictedAsTheBackendMakesThem) {
    for (int times = 0; times < 2; ++times) {
        Talents().UpgradeTalent(Player().GetCostsConfig(), talent, count, {});
        Talents().MarkTalentSeen(talent, count);
    }
    // Checked before AwaitCommands, so both levels must already show without an answer from the
    // backend.
    EXPECT_EQ(talent->displayLevel(), talent->minLevel() + 2);
    AwaitCommands();

    // Two upgrades and two marks make four completions. The second mark finds the talent already
    // seen, so it completes but logs no further event.
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(TimesLogged("talent_level"), 2);
    EXPECT_EQ(TimesLogged("talent_mark_seen"), 1);
    EXPECT_GT(Player().GetPlayerLevel(), 1);
    const Dict stored = StoredPlayer(Player().GetUID());
    // The local prediction must match the stored data in everything an upgrade touches, including
    // the experience it pays.
    for (const char* key : {"talents", "currencies", "level", "xp"})
        EXPECT_EQ(Player().GetRawData()[key], stored[key]);
}

TEST_F(TalentsManagerTest, WhatChangesNothingSendsNothing) {
    // This equip is a real change and is awaited, so that repeating it below changes nothing and
    // no earlier command is still pending.
    Talents().EquipTalent(firstId, 0, talent, {});
    AwaitCommands();
    Talents().EquipTalent(firstId, 0, talent, count);
    Talents().EquipTalent(firstId, 99, talent, count);
    Talents().EquipTalent("unknown", 0, talent, count);
    Talents().DeleteLoadout("unknown");
    Talents().UpgradeTalent(Player().GetCostsConfig(), Player().GetTalentConfigById("Talent_Survivor"), count,
                            {});
    EXPECT_FALSE(Player().AreCommandsPending());
    // An ignored call does not run its callback either, so callers cannot rely on it to learn that
    // a call was refused.
    EXPECT_EQ(completions, 0);
}

TEST_F(TalentsManagerTest, ACopiedLoadoutIsBoundRenamedAndStillThereAfterAReload) {
    const Ref<GameObject> indicator = GameOperationsDirector::inst->NetworkWaitView;
    std::string copyId;
    Talents().EquipTalent(firstId, 0, talent, {});
    // The copy's id arrives through the callback, so copyId stays empty until the commands are
    // awaited. The wait view covers that time.
    Talents().CreateLoadout(firstId, "Copy", {this, [&](std::string id) { copyId = std::move(id); }});
    EXPECT_TRUE(indicator->IsActiveSelf());
    AwaitCommands();
    EXPECT_FALSE(indicator->IsActiveSelf());
    EXPECT_TRUE(Talents().GetLoadoutForId(copyId)->IsTalentEquipped(talent->Name()));

    const Asset<WeaponSO> sword = Player().GetCurrentEquippedWeaponSO();
    // The sword moves to the copy before the first loadout is deleted, so no weapon uses the one
    // being removed.
    Talents().EquipLoadout(sword, copyId);
    Talents().RenameLoadout(copyId, "Duel");
    EXPECT_FALSE(Talents().IsLoadoutEquippedOnAnyWeapon(firstId));
    Talents().DeleteLoadout(firstId);
    AwaitCommands();

    // The edit is empty and serves to reload the player, so the checks below read what was stored.
    EditPlayer([](const Dict&) {});
    ASSERT_EQ(Talents().GetLoadouts().size(), 1u);
    EXPECT_EQ(Talents().GetLoadoutForId(copyId)->Name, "Duel");
    EXPECT_EQ(Talents().GetEquipWeaponListForLoadout(copyId), sword->displayTitle());
    EXPECT_FALSE(Talents().DoesLoadoutHaveAllSlotsFilled(copyId));
    // The perk is on because the copy, now the sole loadout, holds the talent and is bound to the
    // equipped weapon.
    EXPECT_TRUE(talent->isActivePerkEnabled());
}

TEST_F(TalentsManagerTest, SurplusCardsBecomeGoldAndAreReportedOnce) {
    const int gold = Player().GetCurrencyAmount("Gold");
    // Awards 6 cards more than can still be used; those 6 are paid out as gold.
    talent->award(Player().GetRawData(), talent->calcRemainingAwardableCardCount() + 6, count);
    EXPECT_TRUE(talent->isCardsMaxed());
    EXPECT_EQ(Player().GetCurrencyAmount("Gold"), gold + talent->calcGoldValueForCards(6));
    EXPECT_EQ(CardBasedUpgradeHelpers::PopAwardableOverage(*talent), 6);
    // Popping the overage clears it, so a second reader gets 0.
    EXPECT_EQ(CardBasedUpgradeHelpers::PopAwardableOverage(*talent), 0);
}

}  // namespace
}  // namespace vm
