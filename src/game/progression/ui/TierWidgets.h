// The widgets of the trophy tiers. They show loaded tiers that belong to the loaded global configuration and
// never release them.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ChestInfoUIController;
class DisplayableRewardUIController;
class Image;
class Label;
class LoadedTier;
class RectTransform;

/// One tier in full: its icon, titles, trophy requirement, and its league chest or the items it unlocks.
/// It serves the tier-up popup of the main menu, where it also marks the current tier seen.
class TierUIController : public PCGBehaviour {
public:
    static constexpr const char* EVENT_TIER_UP = "EVENT_TIER_UP";

    bool populateWithCurrentTier = true;
    bool loadOnEnable = false;
    Ref<Image> Icon;
    Ref<Label> Title, Subtitle;
    Ref<Label> Trophies;
    Ref<GameObject> TrophiesSection;
    Ref<DisplayableRewardUIController> LeagueRewardDisplayableController;
    /// Handed to the league chest's tooltip.
    Ref<ChestInfoUIController> ChestInfoController;
    Ref<RectTransform> UnlocksContainerRoot;
    Ref<RectTransform> UnlocksContainerRelayoutRoot;
    Template<DisplayableRewardUIController> DisplayableTemplate, TalentTemplate, WeaponTemplate;
    BetterEvent OnThingsToUnlock, OnNothingToUnlock, OnTierLoadStart, OnTierLoaded;

    void Initialize(Ptr<LoadedTier> newTier, Ref<ChestInfoUIController> chestInfo);
    /// Loads the current tier into the widget, then completes. Nothing follows a failed load.
    void PrebuildScreen(Action onComplete);
    void NotifyShow();
    void Rebuild();

private:
    void OnEnable() override;
    void LoadCurrentTier(Action onComplete);
    void ShowUnlocks();

    Ptr<LoadedTier> tier;
    Ref<ChestInfoUIController> chestInfoPopup;
};

/// A small badge of the player's current tier.
class CurrentTierUIController : public PCGBehaviour {
public:
    Ref<Image> icon;
    Ref<Label> title;
    Ref<Label> subtitle;

private:
    void OnEnable() override;
};

/// Shows parts of a screen from a tier on, and others below it. The tier is read once, when the screen is
/// made, which happens on every return to the menus.
class UnlockUIByTierUIController : public PCGBehaviour {
public:
    /// One tier's parts.
    struct UnlockTierList {
        int UnlockTier = 0;
        std::vector<Ref<GameObject>> ObjectsToUnlock;
        std::vector<Ref<GameObject>> ObjectsWhileLocked;
    };

    /// For development: every row unlocked.
    bool DebugUnlockAll = false;
    std::vector<UnlockTierList> UnlockList;

private:
    void OnCreate() override;
};

}  // namespace vm
