/*
 * Gives heroes their perks, draws the offers from which they gain more, and works out the stats
 * that follow. A perk that is given goes into the hero's perk list, adds its share to the summed
 * bonuses, and bestows any status, orbital or ability change it carries. Equip does this once for
 * a new hero; afterwards OfferNext opens an offer and Choose gives the picked perk, then opens the
 * next. Giving changes only the bonuses, so RefreshStats has to follow before the stats show them.
 * Ability modifications and status damage are instead worked out from the perk list whenever they
 * are asked for.
 */
#include "local/match/Perks.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/PerkKinds.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"
#include "local/match/Combat.h"
#include "local/match/KindList.h"
#include "local/match/Wire.h"

namespace vm::Perks {
namespace {

using Gifts = KindList<PersistentStatusEffectPerkSO, OrbitalPerkSO, AbilityModifyPerkSO>;

/// Null for a perk that raises no stat.
float PerkBonuses::* BonusOf(const PerkSO& perk) {
    // The match is on the exact type, so a class derived from one of these is not found. Each kind
    // listed must be a StatPerkSO, since AddBonus reads its percent through that type. CanApply
    // asks here too, so a new row also makes the content check accept the kind.
    const std::pair<const std::type_info&, float PerkBonuses::*> bonuses[] = {
        {typeid(DamagePerkSO), &PerkBonuses::Damage},
        {typeid(AutoDamagePerkSO), &PerkBonuses::AttackDamage},
        {typeid(AbilityDamagePerkSO), &PerkBonuses::SpecialDamage},
        {typeid(HealthPerkSO), &PerkBonuses::Health},
        {typeid(ArmorPerkSO), &PerkBonuses::Armor},
        {typeid(RunSpeedPerkSO), &PerkBonuses::RunSpeed},
        {typeid(CritChancePerkSO), &PerkBonuses::CritChance},
        {typeid(CritDamagePerkSO), &PerkBonuses::CritDamage},
        {typeid(BlockChancePerkSO), &PerkBonuses::BlockChance},
        {typeid(AbilityCooldownPerkSO), &PerkBonuses::SpecialCooldown},
        {typeid(PotionCooldownPerkSO), &PerkBonuses::PotionCooldown},
        {typeid(AutoCooldownPerkSO), &PerkBonuses::AttackSpeed},
        {typeid(AttackRangePerkSO), &PerkBonuses::AttackRange}};
    for (const auto& [type, bonus] : bonuses) {
        if (typeid(perk) == type) return bonus;
    }
    return nullptr;
}

// A null perk, or one that raises no stat, adds nothing. The perk does not enter hero.Perks here,
// so it does not count in TimesHeld.
void AddBonus(Hero& hero, const Asset<PerkSO>& perk, int times) {
    if (const auto bonus = perk ? BonusOf(*perk) : nullptr) {
        hero.Bonuses.*bonus += perk.As<StatPerkSO>()->percent * static_cast<float>(times);
    }
}

// Copies are counted by address, so the argument must be the asset itself and not a copy of it.
int TimesHeld(const Hero& hero, const PerkSO& perk) {
    return static_cast<int>(std::ranges::count(hero.Perks, &perk, &Asset<PerkSO>::Get));
}

/// The row for a level counted from 1; the last row holds for all higher levels.
template <class Row>
const Row& AtLevel(const std::vector<Row>& rows, int level) {
    // With three rows, level 5 reads the third and level 0 the first. There must be at least one
    // row, as clamp needs a lower bound that is not above the upper one.
    return rows.at(std::clamp<int>(level, 1, std::ssize(rows)) - 1);
}

void Bestow(Battle& battle, Hero& hero, const PersistentStatusEffectPerkSO& perk) {
    // The status of the level held so far goes first, or it would stay beside the new one. Give
    // has already listed this copy, so the first copy counts as 1 and reads the first row, the
    // second copy the second row.
    for (const Asset<StatusEffectSO>& level : perk.statusLevels) Combat::RemoveStatus(hero, level);
    const auto status =
        perk.statusLevels.empty() ? perk.status : AtLevel(perk.statusLevels, TimesHeld(hero, perk));
    Combat::ApplyStatus(battle, hero, status, hero);
}

void Bestow(Battle& battle, Hero& hero, const OrbitalPerkSO& perk) {
    // Each copy of the perk adds its full count: two copies with a count of 2 make four orbits,
    // each announced on its own.
    for (int count = 0; count < perk.count; ++count) {
        hero.Orbits.push_back({.Config = perk.orbital});
        battle.TellAll("o", Dict{{"id", hero.Id}, {"p", perk.orbital->Address()}, {"o", battle.Now()}});
    }
}

void Bestow(Battle&, Hero& hero, const AbilityModifyPerkSO& perk) {
    for (const int abilityNdx : perk.abilityNdxs) {
        if (abilityNdx < 0 || abilityNdx >= std::ssize(hero.Abilities)) continue;
        int most = 1;
        // Everything is counted afresh from all held perks, the new one included, and not added to
        // the last result. If several swap the ability, the one listed last wins.
        for (const auto& change : Modifications(hero, abilityNdx)) {
            if (change->abilitySwap) hero.Abilities[abilityNdx] = change->abilitySwap;
            if (change->addCharge) ++most;
        }
        if (abilityNdx >= AbilityIndex::kFirstAttack) continue;
        AbilityCharges& charges = hero.Charges[abilityNdx];
        // Only the change in the maximum is added to the charges held. With 0 of 1 held and a new
        // maximum of 2, the hero has 1 of 2; a recount that finds the same maximum adds nothing.
        charges.Held += most - std::exchange(charges.Most, most);
    }
}

void Give(Battle& battle, Hero& hero, const Asset<PerkSO>& perk) {
    // The perk is listed before it is bestowed, because the level of a status and the
    // modifications of an ability are read from this list. The perk must not be null.
    hero.Perks.push_back(perk);
    AddBonus(hero, perk, 1);
    Gifts::Visit(*perk, [&](const auto& gift) { Bestow(battle, hero, gift); });
}

std::vector<Asset<PerkSO>> Pool(const Hero& hero) {
    const WeaponSO& weapon = *hero.Who.Weapon;
    std::vector<Asset<PerkSO>> pool = weapon.defaultPerks;
    for (const WeaponSO::PerkUnlock& unlock : weapon.perks) {
        if (unlock.level <= hero.Who.WeaponLevel) pool.push_back(unlock.perk);
    }
    // A maxAllowed of 0 or less sets no limit. Copies from the weapon's passive perks and from
    // talent rules count towards it as well, since they are in the same list as the chosen ones.
    std::erase_if(pool, [&](const Asset<PerkSO>& perk) {
        return perk->maxAllowed > 0 && TimesHeld(hero, *perk) >= perk->maxAllowed;
    });
    return pool;
}

int WeightOf(const Battle& battle, const Hero& hero, const PerkSO& perk) {
    constexpr int kOverwhelming = 1'000'000;
    const int rarity = static_cast<int>(perk.rarity);
    // The other rarities keep their usual weights, so they can still fill an offer once the perks
    // of the forced rarity are used up.
    if (rarity == hero.ForcedRarity) return kOverwhelming;
    // The chance is the weight of each perk, not of the rarity as a whole: two perks of a rarity
    // with chance 30 weigh 60 together. A rarity without a row weighs 0.
    const auto row = std::ranges::find(battle.Rules.rarityChances, rarity, &RarityTable::rarity);
    return row == battle.Rules.rarityChances.end() ? 0 : row->chance;
}

std::vector<Asset<PerkSO>> DrawOffer(Battle& battle, const Hero& hero) {
    struct Candidate {
        Asset<PerkSO> perk;
        int weight;
    };
    std::vector<Candidate> candidates;
    for (const Asset<PerkSO>& perk : Pool(hero)) candidates.push_back({perk, WeightOf(battle, hero, *perk)});

    const WeaponSO& weapon = *hero.Who.Weapon;
    const auto isUnlocked = [&](int level) { return level <= hero.Who.WeaponLevel; };
    // With 3 basic choices, unlock levels 5 and 10 and a weapon of level 7, the offer has 4 perks.
    const auto size =
        weapon.numPerkChoices + std::ranges::count_if(weapon.perkChoiceUnlockLevels, isUnlocked);
    std::vector<Asset<PerkSO>> offer;
    while (std::ssize(offer) < size) {
        const Candidate* drawn = PickByWeight(battle.Chance, candidates);
        // When nothing can be drawn, the offer stays shorter than its size, or even empty.
        if (!drawn) break;
        // The perk is copied out first, because drawn points into the candidates and the erase
        // below makes it invalid. Erasing it keeps the same candidate from being drawn twice.
        offer.push_back(drawn->perk);
        candidates.erase(candidates.begin() + (drawn - candidates.data()));
    }
    return offer;
}

}  // namespace

void Equip(Battle& battle, Hero& hero) {
    for (const Asset<PerkSO>& perk : hero.Who.Weapon->passivePerks) Give(battle, hero, perk);
    for (const auto& [talent, level] : hero.Who.Talents) {
        AddBonus(hero, talent->passiveBasePerk, 1);
        // The base perk counts once and the additive one for each level above the first: at level
        // 3, a base of 0.10 and an additive of 0.05 give 0.10 + 2 × 0.05 = 0.20.
        AddBonus(hero, talent->passiveAdditivePerk, level - 1);
        for (const TalentSO::ActivePerkRule& rule : talent->activePerkRules) {
            if (rule.AppliesTo(hero.Who.Weapon->Name())) Give(battle, hero, rule.perk);
        }
    }
    RefreshStats(battle, hero);
}

void OfferNext(Battle& battle, Hero& hero) {
    if (!hero.Offer.empty() || hero.OffersDue == 0) return;
    // The offer is used up even if the draw comes out empty; then no message is sent and the offer
    // stays closed.
    --hero.OffersDue;
    hero.Offer = DrawOffer(battle, hero);
    if (!hero.Offer.empty()) battle.Outbox.push_back(Wire::PerkOffer(hero));
}

void Choose(Battle& battle, Hero& hero, int index) {
    if (index < 0 || index >= std::ssize(hero.Offer)) return;
    // Taking the offer closes it, so a second answer to it finds no valid index, and OfferNext
    // below is free to open another.
    const Asset<PerkSO> perk = std::exchange(hero.Offer, {})[index];
    hero.PerksChosen.push_back(perk);
    battle.TellAll("pc", Dict{{"id", hero.Id}, {"p", perk->Address()}});
    Give(battle, hero, perk);
    RefreshStats(battle, hero);
    // This comes last so that the draw already counts the new perk towards its limit.
    OfferNext(battle, hero);
}

void RefreshStats(const Battle& battle, Hero& hero) {
    const LevelPower& own = AtLevel(battle.HeroRules.levelPower, hero.Who.Level);
    const WeaponMatchLevelConfig& weapon = AtLevel(hero.Who.Weapon->matchLevels, hero.Who.WeaponLevel);
    const auto raised = [](int base, float bonus) { return static_cast<float>(base) * (1 + bonus); };
    // A base of 100, a weapon's 20 and a bonus of 0.25 make 150. The result is built from the base
    // values each time, so repeated calls do not pile up.
    hero.Damage = raised(own.damage + weapon.newDamage, hero.Bonuses.Damage);
    hero.Armor = raised(own.armor + weapon.newArmor, hero.Bonuses.Armor);
    hero.RunSpeed = battle.HeroRules.runSpeed * (1 + hero.Bonuses.RunSpeed);

    const int maxHealth = RoundToInt(raised(own.health + weapon.newHealth, hero.Bonuses.Health));
    // Health moves by as much as the maximum does: 80 of 100 becomes 100 of 120. This needs the
    // old maximum, which is overwritten only afterwards. A dead hero is left out, or the gain
    // would give it health again.
    if (hero.IsAlive()) hero.Health += maxHealth - hero.MaxHealth;
    hero.MaxHealth = maxHealth;
}

std::vector<Ptr<AbilityModifyPerkSO::Modification>> Modifications(const Hero& hero, int abilityNdx) {
    std::vector<Ptr<AbilityModifyPerkSO::Modification>> changes;
    for (auto held = hero.Perks.begin(); held != hero.Perks.end(); ++held) {
        const Asset<AbilityModifyPerkSO> perk = held->As<AbilityModifyPerkSO>();
        if (!perk || std::ranges::count(perk->abilityNdxs, abilityNdx) == 0) continue;
        if (!perk->HasLevels()) {
            // Without levels every copy counts: three copies give this modification three times.
            if (perk->additiveModification) changes.push_back(perk->additiveModification);
        } else if (held == std::ranges::find(hero.Perks, *held)) {
            // With levels only the first copy in the list gets here, and it speaks for all: three
            // copies give one modification, that of the third row.
            changes.push_back(AtLevel(perk->modifyLevels, TimesHeld(hero, *perk)));
        }
    }
    return changes;
}

float AttackCooldown(const Hero& hero, int abilityNdx) {
    // The cooldown is read from the ability now in the slot, so a swap by a perk takes effect at
    // once.
    return AutoCooldownPerkSO::Shorten(hero.Abilities[abilityNdx]->cooldown, hero.Bonuses.AttackSpeed);
}

float AttackRange(const Hero& hero, int abilityNdx) {
    return AttackRangePerkSO::Raise(hero.Abilities[abilityNdx]->range, hero.Bonuses.AttackRange);
}

float StatusDamageBonus(const Hero& hero, const Asset<StatusEffectSO>& status) {
    float bonus = 0;
    for (const Asset<PerkSO>& held : hero.Perks) {
        const Asset<StatusDamagePerkSO> perk = held.As<StatusDamagePerkSO>();
        // Copies add up: two perks of 0.2 for the same status give 0.4.
        if (perk && perk->statusEffect == status) bonus += perk->percent;
    }
    return bonus;
}

bool CanApply(const PerkSO& perk) {
    // A kind must be handled in one of these three ways to count as applicable. A pointer to a
    // member is null only when BonusOf found no row, even if the member is the first of its
    // struct.
    return BonusOf(perk) || Gifts::Has(perk) || typeid(perk) == typeid(StatusDamagePerkSO);
}

}  // namespace vm::Perks
