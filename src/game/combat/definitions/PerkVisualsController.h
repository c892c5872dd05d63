#pragma once

#include "game/combat/definitions/AbilityModifyPerkSO.h"

namespace vm {

/// The perks that one pawn has picked, and how they change its abilities. It only ever grows, and releases
/// the loaded perks when it ends. A negative ability index matches no modification.
class PerkVisualsController {
public:
    using Modification = AbilityModifyPerkSO::Modification;

    /// A perk with levels has one entry; a perk without has one for each pick.
    struct AbilityModification {
        Asset<AbilityModifyPerkSO> abilityModify;
        int abilityModLevel = 0;

        Ptr<Modification> Current() const;
        bool Modifies(int abilityNdx) const;
    };

    /// Records the pick and loads nothing.
    void AddPerk(const Asset<PerkSO>& perk);
    /// Records the pick. All picks of one perk share one load.
    Task<Ptr<LoadedPerk>> AddPerkAsync(const Asset<PerkSO>& perk);
    /// In the order picked, repeats included.
    const std::vector<Asset<PerkSO>>& Perks() const { return perks; }
    /// None until its load has succeeded.
    Ptr<LoadedPerk> TryGetLoadedPerk(const Asset<PerkSO>& perk) const;

    std::optional<AbilityModification> GetFirstAbilityModification(int abilityNdx) const;
    std::vector<Ptr<Modification>> GetModificationsForIndex(int abilityNdx) const;
    /// The ability swapped in, or none. Only the first perk that modifies the index counts.
    Asset<AbilitySO> GetAbilityConfigOverride(int abilityNdx) const;
    /// Of that same first perk; none until it is loaded.
    Ptr<LoadedModification> GetLoadedAbilityModification(int abilityNdx) const;

    float GetAdditionalCastTime(int abilityNdx) const;
    float GetAdditionalRange(int abilityNdx) const;
    float GetReticleSizeIncrease(int abilityNdx) const;
    /// The attack-range perks lengthen a basic attack's own reach; a longer one from a modification counts.
    float GetAutoRange(int abilityNdx, float range) const;
    /// The attack-speed perks shorten a basic attack's cooldown; other abilities keep theirs.
    float GetAutoCooldown(int abilityNdx, float cooldown) const;
    float GetGapCloseMinDistance(int abilityNdx, float minDistance) const;

    /// The effects that the perks play along with an ability.
    std::vector<Ptr<AbilityFXConfig>> GetAdditionalFx(int abilityNdx) const;
    void AttachAdditionalProjectileFx(int abilityNdx, const Ref<GameObject>& parentTransform, Color teamColor,
                                      int layer) const;
    void PlayAdditionalFlashCastFX(int abilityNdx, const AttachPointMap& attachPoints,
                                   const Ref<GameObject>& defaultTransform, Color teamColor, int layer) const;
    /// The caller despawns them when the cast ends. One that the spawner refused is none.
    std::vector<Ref<GameObject>> PlayAdditionalManagedCastFX(int abilityNdx,
                                                             const AttachPointMap& attachPoints,
                                                             const Ref<GameObject>& defaultTransform,
                                                             Color teamColor, int layer) const;
    void PlayAdditionalFlashExecuteFX(int abilityNdx, const AttachPointMap& attachPoints,
                                      const Ref<GameObject>& defaultTransform, Color teamColor,
                                      int layer) const;
    void PlayAdditionalFlashHitFX(int abilityNdx, const Ref<GameObject>& attachPoint, Color teamColor,
                                  int layer) const;

private:
    bool TryRaiseLevel(const AbilityModifyPerkSO& perk);
    float Sum(int abilityNdx, float Modification::* field) const;
    /// The fractions of every pick of one stat perk class, added up.
    template <class StatPerk>
    float StatBonus() const;

    std::vector<Asset<PerkSO>> perks;
    std::vector<AbilityModification> abilityModifications;
    std::map<Asset<PerkSO>, Task<Ptr<LoadedPerk>>> loadedPerksByConfig;
};

}  // namespace vm
