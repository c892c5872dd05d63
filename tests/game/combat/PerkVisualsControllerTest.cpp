/*
 * Checks how a list of picked perks turns into the numbers, ability swaps and cast effects that
 * are read back per ability index. Small perks are defined from inline text, added to a record,
 * and the record is then queried with a base value where the getter takes one. Picks add up by
 * count, so the tests add the same perk repeatedly. The swap test adds perks asynchronously and
 * also follows the asset handles that the record keeps open.
 */
#include "game/combat/definitions/PerkVisualsController.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

class PerkVisualsControllerTest : public GameTest {
protected:
    // The fields are the inside of a mapping, separated by commas; the braces and the perk type
    // are added here.
    Asset<PerkSO> DefinePerk(const std::string& name, const std::string& fields) {
        return Define<PerkSO>("test/" + name, "AbilityModifyPerkSO: {" + fields + "}");
    }

    Asset<PerkSO> elixir = Assets::Get<PerkSO>("Design/Perks/SharedElixir");
    PerkVisualsController record;
};

TEST_F(PerkVisualsControllerTest, ALevelReplacesTheOneBeforeAndStopsAtTheLast) {
    const auto perk =
        DefinePerk("Levels",
                   "abilityNdxs: [0], additiveModification: {channelIncreaseDuration: 9}, "
                   "modifyLevels: [{channelIncreaseDuration: 1}, {channelIncreaseDuration: 3}]");
    // The two levels hold 1 and 3, so the third pick stays at 3. The additive 9 never shows,
    // because the levels take its place.
    for (const float seconds : {1.f, 3.f, 3.f}) {
        record.AddPerk(perk);
        EXPECT_EQ(record.GetAdditionalCastTime(0), seconds);
    }
    EXPECT_EQ(record.Perks().size(), 3u);
}

TEST_F(PerkVisualsControllerTest, AnAdditivePerkAddsUpButItsReachDoesNot) {
    const auto perk = DefinePerk(
        "Additive",
        "abilityNdxs: [2, -1], additiveModification: "
        "{increaseAbilityRange: 1, increaseReticleSize: 2, maxAutoRange: 5, gapCloseMinDistance: 3}");
    // Three picks give a range of 3 * 1 = 3 and a reticle of 3 * 2 = 6, while maxAutoRange stays 5
    // and gapCloseMinDistance stays 3.
    for (int pick = 0; pick < 3; ++pick) record.AddPerk(perk);
    record.AddPerk(Assets::Get<PerkSO>("Design/Perks/Might"));
    record.AddPerk(DefinePerk("Idle", "abilityNdxs: [2]"));

    EXPECT_EQ(record.GetAdditionalRange(2), 3);
    EXPECT_EQ(record.GetReticleSizeIncrease(2), 6);
    // The larger of the base and the perk's reach wins: a base of 4 becomes 5, a base of 7 stays
    // 7.
    EXPECT_EQ(record.GetAutoRange(2, 4), 5);
    EXPECT_EQ(record.GetAutoRange(2, 7), 7);
    EXPECT_EQ(record.GetGapCloseMinDistance(2, 1), 3);
    for (const int untouched : {3, AbilityIndex::kStatus}) {
        EXPECT_EQ(record.GetAdditionalRange(untouched), 0);
        EXPECT_EQ(record.GetAutoRange(untouched, 4), 4);
    }
}

TEST_F(PerkVisualsControllerTest, AttackSpeedAndRangeRaiseBasicAttacksWithEveryRank) {
    const auto speed = Define<PerkSO>("test/Speed", "AutoCooldownPerkSO: {percent: 0.25}");
    const auto reach = Define<PerkSO>("test/Reach", "AttackRangePerkSO: {percent: 0.5}");
    struct Case {
        int ranks;
        float cooldown, range;
    };
    // Speed divides the cooldown and reach multiplies the range. Three ranks give 1 / (1 + 3 *
    // 0.25) = 1 / 1.75 and 2 * (1 + 3 * 0.5) = 5.
    for (const auto& [ranks, cooldown, range] : {Case{0, 1, 2}, Case{1, 0.8f, 3}, Case{3, 1 / 1.75f, 5}}) {
        PerkVisualsController picked;
        for (int rank = 0; rank < ranks; ++rank) {
            picked.AddPerk(speed);
            picked.AddPerk(reach);
        }
        SCOPED_TRACE(ranks);
        EXPECT_FLOAT_EQ(picked.GetAutoCooldown(AbilityIndex::kFirstAttack + 1, 1), cooldown);
        EXPECT_FLOAT_EQ(picked.GetAutoRange(AbilityIndex::kFirstAttack, 2), range);
        EXPECT_EQ(picked.GetAutoCooldown(AbilityIndex::kSpecial, 1), 1);
        EXPECT_EQ(picked.GetAutoRange(AbilityIndex::kSpecial, 2), 2);
    }

    record.AddPerk(reach);
    record.AddPerk(DefinePerk("Far", "abilityNdxs: [2], additiveModification: {maxAutoRange: 4}"));
    // The percentage is applied to the base before the comparison with the reach of 4: 2 * 1.5 = 3
    // gives way to 4, but 3 * 1.5 = 4.5 beats it.
    EXPECT_EQ(record.GetAutoRange(AbilityIndex::kFirstAttack, 2), 4);
    EXPECT_EQ(record.GetAutoRange(AbilityIndex::kFirstAttack, 3), 4.5f);
}

TEST_F(PerkVisualsControllerTest, ASwapCountsAtOnceAndItsLoadedFormLastsAsLongAsTheRecord) {
    {
        const auto load = record.AddPerkAsync(elixir);
        // Adding the same perk again hands back the load that was already started.
        EXPECT_EQ(record.AddPerkAsync(elixir), load);
        // The swap is known as soon as the perk is added; its loaded form exists only once the
        // load has been awaited.
        EXPECT_EQ(record.GetAbilityConfigOverride(AbilityIndex::kPotion)->Name(), "SharedElixir");
        EXPECT_FALSE(record.GetLoadedAbilityModification(AbilityIndex::kPotion));
        Await(load);
    }
    EXPECT_EQ(record.GetLoadedAbilityModification(AbilityIndex::kPotion)->AbilitySwapHandle->displayTitle(),
              "Shared Elixir");
    EXPECT_GT(Assets::OpenHandleCount(), 0);

    // This load is not awaited, so clearing the record must also leave nothing open from a load
    // that may still be running.
    record.AddPerkAsync(Assets::Get<PerkSO>("Design/Perks/Might")).FireAndForget();
    record = {};
    RunFrames(5);
    EXPECT_EQ(Assets::OpenHandleCount(), 0);
}

TEST_F(PerkVisualsControllerTest, AnEarlierPerkOnTheSameAbilityHidesASwap) {
    // This perk has no swap of its own, yet being first on the ability it decides the answer.
    record.AddPerk(DefinePerk("Earlier", "abilityNdxs: [1], additiveModification: {addCharge: true}"));
    record.AddPerk(elixir);
    EXPECT_FALSE(record.GetAbilityConfigOverride(AbilityIndex::kPotion));
}

TEST_F(PerkVisualsControllerTest, ExtraCastEffectsAreSpawnedAtTheirAttachPoints) {
    PlaceBootServices();
    Assets::Add("test/Glow", "tag: Glow");
    record.AddPerk(DefinePerk("Glowing",
                              "abilityNdxs: [0], additiveModification: "
                              "{additionalFx: {attachPointRef: Feet, onCastFxTemplateRef: test/Glow}}"));
    // Its additionalFx is empty, so two perks yield a single spawned effect.
    record.AddPerk(DefinePerk("Plain", "abilityNdxs: [0], additiveModification: {additionalFx: {}}"));
    const auto pawn = GameObject::Create("Pawn"), feet = GameObject::Create("Feet");

    const auto spawned =
        record.PlayAdditionalManagedCastFX(0, {{AttachPointReferenceLocation::Feet, feet}}, pawn, kWhite, -1);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->Parent(), feet);
}

}  // namespace
}  // namespace vm
