#pragma once

#include "game/combat/definitions/CombatItemSO.h"

namespace vm {

class LoadedPerk;

/// A greater value is rarer.
enum class PerkRarities { None = -1, Common = 1, Uncommon, Rare, Epic, Legendary };

/// A bonus in a match: picked from an offer, or given by a weapon, a talent or a modifier. The match server
/// applies it. Its kinds are in PerkKinds.h and AbilityModifyPerkSO.h.
class PerkSO : public CombatItemSO, public IRuntimeLoadable<LoadedPerk> {
public:
    PerkRarities rarity = PerkRarities::Common;
    /// How often one player may pick it in a match; 0 is no limit.
    int maxAllowed = 0;

    std::string analyticsType() const override { return "Perk"; }
    /// The untranslated name of the stat that it raises.
    virtual std::string displayableBonusString() const { return ""; }
    Task<Ptr<LoadedPerk>> LoadAsync() const override;
};

/// A perk with its icon and rows.
class LoadedPerk : public LoadedCombatItem<PerkSO> {};

}  // namespace vm
