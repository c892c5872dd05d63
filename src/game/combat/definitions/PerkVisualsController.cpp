/*
 * Keeps the picks of one pawn and answers, for an ability index, how they alter it. AddPerk feeds
 * two lists: each pick goes into perks, from which stat bonuses are summed, and ability modifiers
 * also get or raise an entry in abilityModifications. The queries filter those entries by index,
 * then sum a field, take a maximum, pick the first or collect effects, and the Play methods spawn
 * what GetAdditionalFx collects. Loading runs apart from this, so the numbers apply from the
 * moment of the pick while the loaded perk may still be absent.
 */
#include "game/combat/definitions/PerkVisualsController.h"

#include "game/combat/definitions/PerkKinds.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/collections/Collections.h"

namespace vm {
namespace {

void Flash(const Template<GameObject>& effect, const Ref<GameObject>& target, Color teamColor, int layer) {
    if (effect) GameOperationsDirector::inst->SpawnFlashFx(effect, target, teamColor, layer);
}

}  // namespace

Ptr<AbilityModifyPerkSO::Modification> PerkVisualsController::AbilityModification::Current() const {
    // The level is an index from 0, and TryRaiseLevel keeps it inside the list. The result can be
    // null, so callers test it before they read it.
    return abilityModify->HasLevels() ? abilityModify->modifyLevels[abilityModLevel]
                                      : abilityModify->additiveModification;
}

bool PerkVisualsController::AbilityModification::Modifies(int abilityNdx) const {
    return abilityNdx >= 0 && std::ranges::count(abilityModify->abilityNdxs, abilityNdx) > 0;
}

void PerkVisualsController::AddPerk(const Asset<PerkSO>& perk) {
    perks.push_back(perk);
    const Asset<AbilityModifyPerkSO> modifier = perk.As<AbilityModifyPerkSO>();
    if (!modifier) return;
    // A perk with levels gets an entry on its first pick only; later picks raise that entry. A
    // perk without levels gets another entry each time, so its increases stack: two picks of a 0.5
    // range increase add 1 in Sum.
    const bool needsEntry =
        modifier->HasLevels() ? !TryRaiseLevel(*modifier) : static_cast<bool>(modifier->additiveModification);
    if (needsEntry) abilityModifications.push_back({modifier});
}

bool PerkVisualsController::TryRaiseLevel(const AbilityModifyPerkSO& perk) {
    for (auto& [entryPerk, level] : abilityModifications) {
        if (entryPerk->Name() != perk.Name()) continue;
        // The last level is the cap. With three levels the picks give 0, 1, 2 and then 2 again,
        // and a pick at the cap still returns true so that AddPerk makes no second entry.
        if (level + 1 < std::ssize(entryPerk->modifyLevels)) ++level;
        return true;
    }
    return false;
}

Task<Ptr<LoadedPerk>> PerkVisualsController::AddPerkAsync(const Asset<PerkSO>& perk) {
    AddPerk(perk);
    // emplace would evaluate LoadAsync even for a key already present, so the test comes first to
    // keep a repeated pick from starting another load.
    if (!loadedPerksByConfig.contains(perk)) loadedPerksByConfig.emplace(perk, perk->LoadAsync());
    return loadedPerksByConfig.at(perk);
}

Ptr<LoadedPerk> PerkVisualsController::TryGetLoadedPerk(const Asset<PerkSO>& perk) const {
    const auto found = loadedPerksByConfig.find(perk);
    // Result is read only after success, so a load that is missing, running or failed gives null.
    if (found == loadedPerksByConfig.end() || !found->second.IsSucceeded()) return nullptr;
    return found->second.Result();
}

auto PerkVisualsController::GetFirstAbilityModification(int abilityNdx) const
    -> std::optional<AbilityModification> {
    for (const AbilityModification& entry : abilityModifications) {
        // This is a copy, so a later pick that raises the level doesn't change it.
        if (entry.Modifies(abilityNdx)) return entry;
    }
    return std::nullopt;
}

auto PerkVisualsController::GetModificationsForIndex(int abilityNdx) const -> std::vector<Ptr<Modification>> {
    std::vector<Ptr<Modification>> modifications;
    for (const AbilityModification& entry : abilityModifications) {
        if (entry.Modifies(abilityNdx) && entry.Current()) modifications.push_back(entry.Current());
    }
    return modifications;
}

Asset<AbilitySO> PerkVisualsController::GetAbilityConfigOverride(int abilityNdx) const {
    const auto entry = GetFirstAbilityModification(abilityNdx);
    return entry && entry->Current() ? entry->Current()->abilitySwap : nullptr;
}

Ptr<LoadedModification> PerkVisualsController::GetLoadedAbilityModification(int abilityNdx) const {
    const auto entry = GetFirstAbilityModification(abilityNdx);
    if (!entry) return nullptr;
    const auto loaded = TryGetLoadedPerk(entry->abilityModify).As<LoadedAbilityModifyPerk>();
    if (!loaded) return nullptr;
    // The level that indexes modifyLevels indexes ModifyLevels too, so the loaded list must keep
    // the authored order and length.
    return entry->abilityModify->HasLevels() ? loaded->ModifyLevels[entry->abilityModLevel]
                                             : loaded->AdditiveModification;
}

float PerkVisualsController::Sum(int abilityNdx, float Modification::* field) const {
    // With no match the sum stays 0, which leaves a caller's base value as it was.
    float sum = 0;
    for (const Ptr<Modification>& modification : GetModificationsForIndex(abilityNdx))
        sum += *modification.*field;
    return sum;
}

float PerkVisualsController::GetAdditionalCastTime(int abilityNdx) const {
    return Sum(abilityNdx, &Modification::channelIncreaseDuration);
}

float PerkVisualsController::GetAdditionalRange(int abilityNdx) const {
    return Sum(abilityNdx, &Modification::increaseAbilityRange);
}

float PerkVisualsController::GetReticleSizeIncrease(int abilityNdx) const {
    return Sum(abilityNdx, &Modification::increaseReticleSize);
}

template <class StatPerk>
float PerkVisualsController::StatBonus() const {
    float bonus = 0;
    for (const Asset<PerkSO>& perk : perks) {
        // perks holds repeats, so two picks of a 0.05 perk make 0.1. Perks of other classes fail
        // the cast and add nothing.
        if (const auto stat = perk.As<StatPerk>()) bonus += stat->percent;
    }
    return bonus;
}

float PerkVisualsController::GetAutoRange(int abilityNdx, float range) const {
    // Only indices from kFirstAttack on get the perk bonus. A reach of 4 with a bonus of 0.25
    // becomes 5; a modification's maxAutoRange of 6 then wins, and is not itself raised.
    const float own = abilityNdx >= AbilityIndex::kFirstAttack
                          ? AttackRangePerkSO::Raise(range, StatBonus<AttackRangePerkSO>())
                          : range;
    return MaxOrValue(GetModificationsForIndex(abilityNdx), &Modification::maxAutoRange, own);
}

float PerkVisualsController::GetAutoCooldown(int abilityNdx, float cooldown) const {
    if (abilityNdx < AbilityIndex::kFirstAttack) return cooldown;
    // Fractions are added before the division: 2 seconds with two picks of 0.25 become 2 / 1.5,
    // about 1.33, and a growing bonus never brings the cooldown to 0.
    return AutoCooldownPerkSO::Shorten(cooldown, StatBonus<AutoCooldownPerkSO>());
}

float PerkVisualsController::GetGapCloseMinDistance(int abilityNdx, float minDistance) const {
    return MaxOrValue(GetModificationsForIndex(abilityNdx), &Modification::gapCloseMinDistance, minDistance);
}

std::vector<Ptr<AbilityFXConfig>> PerkVisualsController::GetAdditionalFx(int abilityNdx) const {
    std::vector<Ptr<AbilityFXConfig>> configs;
    for (const Ptr<Modification>& modification : GetModificationsForIndex(abilityNdx)) {
        if (modification->additionalFx) configs.push_back(modification->additionalFx);
    }
    return configs;
}

void PerkVisualsController::AttachAdditionalProjectileFx(int abilityNdx,
                                                         const Ref<GameObject>& parentTransform,
                                                         Color teamColor, int layer) const {
    for (const Ptr<AbilityFXConfig>& fx : GetAdditionalFx(abilityNdx)) {
        Flash(fx->onProjectileFxTemplate(), parentTransform, teamColor, layer);
    }
}

void PerkVisualsController::PlayAdditionalFlashCastFX(int abilityNdx, const AttachPointMap& attachPoints,
                                                      const Ref<GameObject>& defaultTransform,
                                                      Color teamColor, int layer) const {
    for (const Ptr<AbilityFXConfig>& fx : GetAdditionalFx(abilityNdx)) {
        Flash(fx->onCastFxTemplate(), fx->getAttachPointWithRefs(attachPoints, defaultTransform), teamColor,
              layer);
    }
}

std::vector<Ref<GameObject>> PerkVisualsController::PlayAdditionalManagedCastFX(
    int abilityNdx, const AttachPointMap& attachPoints, const Ref<GameObject>& defaultTransform,
    Color teamColor, int layer) const {
    std::vector<Ref<GameObject>> spawned;
    for (const Ptr<AbilityFXConfig>& fx : GetAdditionalFx(abilityNdx)) {
        const Template<GameObject> effect = fx->onCastFxTemplate();
        // Skipped effects leave no gap, so positions in the result need not match those of
        // GetAdditionalFx.
        if (!effect) continue;
        const Ref<GameObject> parent = fx->getAttachPointWithRefs(attachPoints, defaultTransform);
        // Spawn is given no colour, unlike SpawnFlashFx, so the team colour is applied to the new
        // object in a second step.
        spawned.push_back(GameOperationsDirector::inst->Spawn(effect, parent, layer));
        GameOperationsDirector::ApplyTeamColor(spawned.back(), teamColor);
    }
    return spawned;
}

void PerkVisualsController::PlayAdditionalFlashExecuteFX(int abilityNdx, const AttachPointMap& attachPoints,
                                                         const Ref<GameObject>& defaultTransform,
                                                         Color teamColor, int layer) const {
    for (const Ptr<AbilityFXConfig>& fx : GetAdditionalFx(abilityNdx)) {
        Flash(fx->onExecuteFxTemplate(), fx->getAttachPointWithRefs(attachPoints, defaultTransform),
              teamColor, layer);
    }
}

void PerkVisualsController::PlayAdditionalFlashHitFX(int abilityNdx, const Ref<GameObject>& attachPoint,
                                                     Color teamColor, int layer) const {
    for (const Ptr<AbilityFXConfig>& fx : GetAdditionalFx(abilityNdx)) {
        Flash(fx->onHitFxTemplate(), attachPoint, teamColor, layer);
    }
}

}  // namespace vm
