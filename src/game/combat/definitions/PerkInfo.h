// The rows of numbers that the info panel shows for a perk, an ability or a status. A row's template labels
// and formats the number; the kind of info tells which of the panel's blocks are filled.
#pragma once

#include "game/combat/definitions/Kind.h"
#include "game/foundation/content/RuntimeLoadable.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class GameObject;
class LoadedPerkInfo;

/// The base of every kind of info.
class PerkInfoConfig : public Object, public IRuntimeLoadable<LoadedPerkInfo> {
public:
    virtual std::string_view Type() const = 0;
};

/// A row with one value.
struct StatItem {
    AssetReference<GameObject> TemplateRef;
    TunableFloat Value;
};

/// A row with a value for each rank.
struct RankItem {
    AssetReference<GameObject> TemplateRef;
    std::vector<TunableFloat> Values;
};

/// The values of a perk that is picked once.
class OneRankPerkInfoConfig : public Kind<"oneRank", PerkInfoConfig> {
public:
    std::vector<StatItem> Items{StatItem{}};

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// The values of an ability.
class AbilityPerkInfoConfig : public Kind<"ability", PerkInfoConfig> {
public:
    std::vector<StatItem> Items{StatItem{}};

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// Values that count once more with every rank.
class AdditivePerkInfoConfig : public Kind<"additive", PerkInfoConfig> {
public:
    std::vector<StatItem> Items{StatItem{}};

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// Values for the second and third rank.
class TwoRankPerkInfoConfig : public Kind<"twoRank", PerkInfoConfig> {
public:
    std::vector<RankItem> Items{{{}, std::vector<TunableFloat>(2)}};

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// Values for each of three ranks.
class ThreeRankPerkInfoConfig : public Kind<"threeRank", PerkInfoConfig> {
public:
    std::vector<RankItem> Items{{{}, std::vector<TunableFloat>(3)}};

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// One row, which shows the percentage of the item that it belongs to.
class InfinitePerkInfoConfig : public Kind<"infinite", PerkInfoConfig> {
public:
    AssetReference<GameObject> TemplateRef;

    Task<Ptr<LoadedPerkInfo>> LoadAsync() const override;
};

/// Loaded info. Readers tell the kinds apart by class.
class LoadedPerkInfo : public Object {
public:
    Asset<PerkInfoConfig> Config;
};

/// A row with its template, which may be none.
template <class Row>
struct LoadedRow : Row {
    AssetHandle<GameObject> TemplateHandle;

    Ref<GameObject> Template() const { return TemplateHandle.Asset(); }
};

using LoadedStatItem = LoadedRow<StatItem>;
using LoadedRankItem = LoadedRow<RankItem>;

/// The loaded form of a kind whose rows have one value.
template <class Config>
class LoadedStatPerkInfo : public LoadedPerkInfo {
public:
    std::vector<LoadedStatItem> StatItems;
};

/// The loaded form of a kind whose rows have a value for each rank.
template <class Config>
class LoadedRankPerkInfo : public LoadedPerkInfo {
public:
    std::vector<LoadedRankItem> RankItems;
};

using LoadedOneRankPerkInfo = LoadedStatPerkInfo<OneRankPerkInfoConfig>;
using LoadedAbilityPerkInfo = LoadedStatPerkInfo<AbilityPerkInfoConfig>;
using LoadedAdditivePerkInfo = LoadedStatPerkInfo<AdditivePerkInfoConfig>;
using LoadedTwoRankPerkInfo = LoadedRankPerkInfo<TwoRankPerkInfoConfig>;
using LoadedThreeRankPerkInfo = LoadedRankPerkInfo<ThreeRankPerkInfoConfig>;

/// The loaded form of the kind with one row.
class LoadedInfinitePerkInfo : public LoadedPerkInfo {
public:
    AssetHandle<GameObject> TemplateHandle;

    Ref<GameObject> Template() const { return TemplateHandle.Asset(); }
};

}  // namespace vm
