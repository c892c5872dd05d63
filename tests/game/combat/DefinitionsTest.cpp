/*
 * Checks the combat definitions at three levels: the registered kinds with their ids and built-in
 * defaults, small definitions written as YAML inside a test, and the shipped assets under
 * `Design`. The fixture registers `test/Spark` as a template to point at and wraps YAML snippets
 * into ability assets, so a single effect is parsed as part of an ability. Loading is a separate,
 * awaited step after defining. What a load opens stays open while its result is held, so the tests
 * that count handles depend on how long their locals live.
 */
#include "engine/render/MeshRenderer.h"
#include "game/combat/definitions/AbilityModifyPerkSO.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/PerkKinds.h"
#include "game/combat/definitions/effects/BuffEffects.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/combat/definitions/effects/LoadedEffects.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Location = AttachPointReferenceLocation;

/// The class names of every kind of a family, by type id.
template <class Family>
std::multimap<std::string, std::string> KindsOf() {
    // A multimap keeps two classes with the same id as two entries. A map would drop the second
    // one and hide the clash from the counts.
    std::multimap<std::string, std::string> kinds;
    for (const TypeInfo* type : TypeInfo::All()) {
        // The id can only be read from an instance, so types without a factory are skipped before
        // `Create` is called.
        if (type->Create && type->IsA(typeid(Family)))
            kinds.emplace(type->Create().As<Family>()->Type(), type->Name);
    }
    return kinds;
}

class CombatDefinitionsTest : public GameTest {
protected:
    CombatDefinitionsTest() { Assets::Add("test/Spark", "tag: Spark"); }

    // Each call takes a new address, `test/Ability1`, then `test/Ability2`, so one test can define
    // many abilities side by side. The fields land between braces and must therefore be in flow
    // style; an empty string defines an ability with nothing set.
    Asset<AbilitySO> DefineAbility(const std::string& fields) {
        return Define<AbilitySO>(fmt::format("test/Ability{}", ++count), "AbilitySO: {" + fields + "}");
    }
    // Only the first effect is returned, even if the text lists several; an empty text makes
    // `at(0)` throw.
    Ptr<EffectConfig> DefineEffect(const std::string& yaml) {
        return DefineAbility("effects: [" + yaml + "]")->effects.at(0);
    }

    /// Loads every shipped T with all the effects in it, and counts them.
    template <class T>
    int LoadShipped() {
        const std::vector<Ref<T>> definitions = Assets::FindAll<T>("Design");
        for (const auto& loaded : Await(LoadAllAsync(definitions))) {
            if constexpr (std::is_same_v<T, PerkSO> || std::is_same_v<T, StatusEffectSO>) {
                // Statuses under `Passive/` may lack an icon or a title, while every other perk
                // and status needs both. The address is printed because the loop gives no other
                // hint of which asset failed.
                const bool isHidden = loaded->Config->Address().starts_with("Design/Statuses/Passive/");
                EXPECT_TRUE(isHidden || (loaded->displayIcon() && !loaded->displayTitle().empty()))
                    << loaded->Config->Address();
            }
            // `if constexpr` is required here: the other definition types need not have these
            // members, and a plain `if` would have to compile for them as well.
            if constexpr (std::is_same_v<T, AbilitySO>) LoadNested(loaded->Config->effects);
            if constexpr (std::is_same_v<T, StatusEffectSO>) LoadNested(loaded->Config->statusEffects);
        }
        // Counts the references that were found, not the loads that went through.
        return static_cast<int>(definitions.size());
    }

private:
    // Loading an effect need not load the ones inside it: a `DelayEffect` opens nothing for its
    // children, as the handle test below shows. So each level is loaded in turn, until
    // `ChildEffects()` comes back empty.
    void LoadNested(const EffectList& effects) {
        for (const auto& loaded : Await(LoadAllAsync(effects))) LoadNested(loaded->Config->ChildEffects());
    }

    int count = 0;
};

TEST(CombatKindsTest, EveryKindHasAnIdOfItsOwnExceptForTheTwoOnTriggers) {
    const auto check = [](const auto& kinds, size_t expectedCount) {
        EXPECT_EQ(kinds.size(), expectedCount);
        // Both entries stored under `ontrigger` are visited and each finds a count of 2, while any
        // other id must count 1.
        for (const auto& [id, name] : kinds) EXPECT_EQ(kinds.count(id), id == "ontrigger" ? 2u : 1u) << name;
    };
    // The totals are exact, so registering a new kind means raising its number here. With one id
    // shared by two classes, 73 effects have 72 different ids.
    check(KindsOf<EffectConfig>(), 73);
    check(KindsOf<TargetingConfig>(), 30);
    check(KindsOf<TargetFilter>(), 13);
    check(KindsOf<PerkInfoConfig>(), 6);
}

TEST(CombatKindsTest, KeepsTheIdsAndDefaultsThatCannotBeGuessed) {
    // Ids are compared letter for letter, so `mitigatedamagefuff` has to stay as spelled. The last
    // row is about a default instead: the easing that a new projectile starts with.
    const std::pair<std::string_view, std::string_view> ids[] = {
        {StatBuffEffect().Type(), "ontrigger"},
        {DamageBuffEffect().Type(), "damagebuff"},
        {ForecastEffect().Type(), "forecast"},
        {HpThresholdStatusEffect().Type(), "hpthresstatus"},
        {MitigateDamageBuffEffect().Type(), "mitigatedamagefuff"},
        {RandomTargetAroundMeTargeting().Type(), "randomtargetsaroundme"},
        {ProjectileEffect().speedEasing.Type(), "linear"},
    };
    for (const auto& [actual, expected] : ids) EXPECT_EQ(actual, expected);

    EXPECT_EQ(AddStatusStackEffect().stackCount, 1);
    EXPECT_EQ(RemoveStatusStackEffect().stackCount, 0);
    EXPECT_EQ(LineTargeting().offsets.size(), 1u);
    EXPECT_THAT(PointsAroundMeTargeting().offsetAngles, ElementsAre(0));
    EXPECT_EQ(OneRankPerkInfoConfig().Items.size(), 1u);
    EXPECT_EQ(ThreeRankPerkInfoConfig().Items.at(0).Values.size(), 3u);
}

TEST_F(CombatDefinitionsTest, TheCastTimeIsThatOfTheLongestEffect) {
    // Times run in parallel, so 2 and 1 give 2, not 3. A delay adds its own time to its longest
    // child: 1.5 + max(2, 1) = 3.5. A leap counts its own 0.75 and ignores the 5 inside it, and
    // effects hanging on a buff do not count. Null entries, effects without a time and negative
    // durations give 0.
    const std::pair<std::string, float> cases[] = {
        {"", 0},
        {"null, HealEffect, {ChannelEffect: {duration: -1}}", 0},
        {"{ForecastEffect: {time: 2}}, {ChannelEffect: {duration: 1}}", 2},
        {"{DelayEffect: {time: 1.5, effects: [{LeapEffect: {time: 2}}, {DelayEffect: {time: 1}}]}}", 3.5},
        {"{LeapEffect: {time: 0.75, effects: [{DelayEffect: {time: 5}}]}}", 0.75},
        {"{OnHitBuffEffect: {effects: [{DelayEffect: {time: 5}}]}}", 0},
    };
    for (const auto& [effects, seconds] : cases) {
        // The argument is added on top of the longest effect, so an ability without effects still
        // takes 0.25.
        EXPECT_FLOAT_EQ(DefineAbility("effects: [" + effects + "]")->GetCastTime(0.25f), seconds + 0.25f)
            << effects;
    }
}

TEST_F(CombatDefinitionsTest, OnlyCirclesReportAnImpactRadius) {
    // Every shape gets the same radius of 4. The wedge reports 0, and the third kind reports 4
    // although its name speaks of a line.
    const std::pair<std::string, float> cases[] = {{"WedgeZoneTargeting", 0},
                                                   {"TargetZoneCircleTargeting", 4},
                                                   {"RandomTargetsAroundMeLineTargeting", 4}};
    for (const auto& [shape, radius] : cases) {
        const auto effect = DefineEffect("{HealEffect: {targeting: {" + shape + ": {radius: 4}}}}");
        EXPECT_EQ(effect->targeting->GetImpactRadius(), radius) << shape;
    }
}

TEST_F(CombatDefinitionsTest, AnEffectHoldsOnlyTheTemplatesThatItsKindLoads) {
    const std::string spark = "[{VisualFxEffect: {templateRef: test/Spark}}]";
    // Handles are counted per load, not per asset: a projectile opens `test/Spark` for itself and
    // again for its projectile effects, which makes 2. Its continuous and termination effects are
    // not opened with it. A lunge or a forecast given two uses of the template opens just one.
    const std::pair<std::string, int> cases[] = {
        {"{ProjectileEffect: {templateRef: test/Spark, projectileEffects: " + spark + "}}", 2},
        {"{ProjectileEffect: {continuousEffects: " + spark + ", terminationEffects: " + spark + "}}", 0},
        {"{LungeEffect: {templateRef: test/Spark, projectileEffects: " + spark + "}}", 1},
        {"{ForecastEffect: {templateRef: test/Spark, effects: " + spark + "}}", 1},
        {"{DelayEffect: {effects: " + spark + "}}", 0},
        {"{OnHitBuffEffect: {effects: " + spark + "}}", 1},
        {"{MaxStackSizeBuffEffect: {status: {templateRef: test/Spark, statusEffects: " + spark + "}}}", 1},
        {"{HealEffect: {targeting: {DirectStatusTargeting: {statusEffect: {templateRef: test/Spark}}}}}", 1},
    };
    for (const auto& [effect, handles] : cases) {
        // The local must stay alive until the count is read. It is released at the end of each
        // pass, so the next case starts from zero.
        const Ptr<LoadedEffect> loaded = Await(DefineEffect(effect)->LoadAsync());
        EXPECT_EQ(Assets::OpenHandleCount(), handles) << effect;
    }
}

TEST_F(CombatDefinitionsTest, AStatusTriggerNeedsItsTargeting) {
    const std::string status = "statusEffect: Design/Statuses/Burning";
    // The two definitions name the same shipped status and differ only in `targeting`, which ties
    // the error to that field.
    EXPECT_THROW(Await(DefineEffect("{OnStatusHitBuffEffect: {" + status + "}}")->LoadAsync()), Error);
    const auto complete = DefineEffect("{OnStatusHitBuffEffect: {targeting: SelfTargeting, " + status + "}}");
    EXPECT_EQ(Await(complete->LoadAsync()).As<LoadedStatusEffectListEffect>()->StatusEffect->displayTitle(),
              "Burning");
}

TEST_F(CombatDefinitionsTest, APerkLoadsItsRowsInOrderAndFollowsASharedConstant) {
    Assets::Add("test/Bonus", "FloatConstant: {value: 0.25}");
    const auto perk = Define<PerkSO>("test/Perk", R"(
        StatusDamagePerkSO:
          percent: test/Bonus
          statusEffect: Design/Statuses/Burning
          perkInfo:
            AdditivePerkInfoConfig:
              Items: [{TemplateRef: test/Spark, Value: test/Bonus}, {Value: 2}]
    )");
    // The constant is followed before the perk is loaded: 0.25 in `test/Bonus` shows as 25.
    EXPECT_EQ(perk->displayablePercentIncrease(), 25);
    const Ptr<LoadedPerk> loaded = Await(perk->LoadAsync());
    // `As` gives an empty pointer for a type that does not match, so this rules out the one-rank
    // form before the additive one is used.
    EXPECT_FALSE(loaded->LoadedPerkInfo.As<LoadedOneRankPerkInfo>());
    const auto& rows = loaded->LoadedPerkInfo.As<LoadedAdditivePerkInfo>()->StatItems;
    ASSERT_EQ(rows.size(), 2u);
    // Only the first row has a template and the shared value, so rows in swapped order would fail.
    EXPECT_EQ(rows[0].Value.Get(), 0.25f);
    EXPECT_TRUE(rows[0].Template());
    EXPECT_FALSE(rows[1].Template());
}

TEST_F(CombatDefinitionsTest, AMonstersLastIndexIsItsDeathAbility) {
    const auto bomber = Assets::Get<EnemySO>("Design/Enemies/Bomber");
    const Ptr<LoadedEnemy> loaded = Await(bomber->LoadAsync());
    EXPECT_EQ(loaded->GetAbility(bomber->GetAbilityConfig(0)), loaded->Abilities.at(0));
    // The death ability sits one past the regular ones. Bomber has a single regular ability at
    // index 0, so index 1 is the death ability, and 2 and -1 give an empty result.
    EXPECT_EQ(loaded->GetAbility(bomber->GetAbilityConfig(1)), loaded->OnDeathAbility);
    EXPECT_FALSE(bomber->GetAbilityConfig(2));
    EXPECT_FALSE(bomber->GetAbilityConfig(-1));
    // The lookup goes by definition, and an ability that does not belong to this enemy throws
    // instead of returning null.
    EXPECT_THROW(loaded->GetAbility(DefineAbility("")), RuntimeDataNotLoadedException);

    // Potion is both a regular ability and the death ability here. Such an enemy can be defined,
    // but loading it fails. The YAML key `template` fills `template_`, since the plain word is
    // reserved in C++.
    const auto repeater = Define<EnemySO>("test/Repeater", R"(
        EnemySO: {template: Imp, abilities: [Design/Abilities/Potion], onDeathAbility: Design/Abilities/Potion}
    )");
    EXPECT_EQ(repeater->template_, "Imp");
    EXPECT_THROW(Await(repeater->LoadAsync()), Error);
}

TEST_F(CombatDefinitionsTest, AProjectileFallsBackToTheAbilitysAttachPoint) {
    const auto pawn = GameObject::Create("Pawn"), hand = GameObject::Create("Hand"),
               fixed = GameObject::Create("Fixed");
    const AttachPointMap points{{Location::LeftHand, hand}};
    AbilityFXConfig fx;
    // The settings build up from here without being reset, so each check shows which one wins over
    // those before it: a fixed attach point beats a reference, and the pawn is used when nothing
    // is set.
    EXPECT_EQ(fx.getProjectileAttachPointWithRefs(points, pawn), pawn);
    fx.attachPointRef = Location::LeftHand;
    EXPECT_EQ(fx.getProjectileAttachPointWithRefs(points, pawn), hand);
    fx.attachPoint = fixed;
    EXPECT_EQ(fx.getProjectileAttachPointWithRefs(points, pawn), fixed);
    // `Feet` is not in the map. A projectile reference that cannot be resolved leads straight to
    // the pawn, not back to the ability's own attach point, which is still set.
    fx.projectileAttachPointRef = Location::Feet;
    EXPECT_EQ(fx.getProjectileAttachPointWithRefs(points, pawn), pawn);
}

TEST_F(CombatDefinitionsTest, ASkinArmsBothHandsAlikeAndAttachesAbilitiesToTheRight) {
    Assets::Add("test/Knife", "children: [{name: Tip, AttachPoint: {}}]");
    Assets::Add("test/Shell", "MeshRenderer:");
    const auto skin = Define<AbilityVisualsSO>("test/Skin", R"(
        AbilityVisualsSO:
          {weaponAppearanceRefs: [test/Knife], weaponFxRef: test/Shell,
           leftWeapon: true, rightWeapon: true, leftAbilities: true, rightAbilities: true}
    )");
    const auto left = GameObject::Create("Left"), right = GameObject::Create("Right");
    AttachPointMap points;
    // Without abilities to attach, the weapons are made but the map of attach points stays empty.
    skin->CreateWeaponInstance(left, right, {}, points);
    EXPECT_TRUE(points.empty());

    const auto made = skin->CreateWeaponInstance(left, right, {DefineAbility("")}, points);
    // The order is weapon then effect for the left hand, followed by the same for the right, so 0
    // and 2 are knives and 1 and 3 are shells.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->Parent(), left);
    EXPECT_EQ(made[2]->Parent(), right);
    // Both hands are allowed to carry abilities, yet the weapon point ends up on the tip of the
    // right knife.
    EXPECT_EQ(points[Location::Weapon], made[2]->Find("Tip"));
    const auto intensity = [&](int index) {
        return made[index]->GetComponent<Renderable>()->GetFloat("_Shell_Intensity");
    };
    EXPECT_GT(intensity(1), 0);
    EXPECT_EQ(intensity(1), intensity(3));

    // With neither hand chosen nothing is created, and the problem is logged, not thrown.
    const auto handless =
        Define<AbilityVisualsSO>("test/Handless", "AbilityVisualsSO: {weaponAppearanceRefs: [test/Knife]}");
    EXPECT_TRUE(handless->CreateWeaponInstance(left, right, {}, points).empty());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("left AND/OR right handed")));
}

TEST_F(CombatDefinitionsTest, EveryShippedDefinitionLoadsAndLeavesNoHandle) {
    // These are lower bounds, so adding assets needs no change here. They also keep the test from
    // passing when the search finds nothing.
    EXPECT_GE(LoadShipped<AbilitySO>(), 25);
    EXPECT_GE(LoadShipped<PerkSO>(), 28);
    EXPECT_GE(LoadShipped<StatusEffectSO>(), 6);
    EXPECT_GE(LoadShipped<EnemySO>(), 8);
    EXPECT_GE(LoadShipped<OrbitalSO>(), 1);
    // Valid only because no loaded definition is kept beyond its `LoadShipped` call.
    EXPECT_EQ(Assets::OpenHandleCount(), 0);
}

}  // namespace
}  // namespace vm
