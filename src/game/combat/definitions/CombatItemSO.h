#pragma once

#include "engine/assets/Localization.h"
#include "engine/render/Sprite.h"
#include "game/combat/definitions/PerkInfo.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// What abilities, perks and statuses have in common: how icons and info panels show them.
class CombatItemSO : public PCGSerializedAsset {
public:
    Term displayName;
    Term description;
    /// May be none.
    Ptr<PerkInfoConfig> perkInfo;
    AssetReference<Sprite> iconRef;

    std::string displayTitle() const;
    std::string displayDescription() const;
    virtual std::string displayType() const { return analyticsType(); }
    virtual std::string analyticsType() const = 0;
    /// 5 for a bonus of 5 %.
    virtual float displayablePercentIncrease() const { return 0; }
};

/// The loaded form of an ability, a perk or a status, as far as it is shown.
template <class Item>
class LoadedCombatItem : public Object, public IDisplayableItem {
public:
    Asset<Item> Config;
    /// None when the definition has no rows.
    Ptr<vm::LoadedPerkInfo> LoadedPerkInfo;
    AssetHandle<Sprite> IconHandle;

    Asset<Sprite> displayIcon() const override { return IconHandle.Asset(); }
    std::string displayTitle() const override { return Config->displayTitle(); }
    std::string displayType() const override { return Config->displayType(); }
    std::string displayDescription() const override { return Config->displayDescription(); }
    std::string analyticsType() const { return Config->analyticsType(); }
};

/// The first steps of every such load: a new loaded form with its definition, its rows and its icon.
template <class Loaded>
Task<Ptr<Loaded>> LoadDisplayInto(decltype(Loaded::Config) config) {
    const auto loaded = New<Loaded>();
    loaded->Config = config;
    loaded->LoadedPerkInfo = co_await LoadOrDefaultAsync(config->perkInfo);
    loaded->IconHandle = co_await config->iconRef.LoadOrDefaultAsync();
    co_return loaded;
}

}  // namespace vm
