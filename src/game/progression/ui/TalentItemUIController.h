#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class CanvasGroup;
class DisplayableRewardUIController;
class Image;
class Label;
class LoadedTalent;

/// One talent on the talent screen: in a slot of the loadout, or in a grid. An empty-slot talent stands for a
/// slot that holds nothing.
class TalentItemUIController : public PCGSerializedBehaviour {
public:
    using TapAction = Callback<void(Ref<TalentItemUIController>)>;

    Ref<DisplayableRewardUIController> DisplayableRewardController;
    /// They show the icon tinted with the rarity's tint.
    std::vector<Ref<Image>> Icons;
    std::vector<Ref<Button>> Buttons;
    BetterEvent OnPlacementStart, OnPlacementStop, OnRecentlyEquipped;
    std::vector<Ref<GameObject>> DisableOnLoad;
    std::vector<Ref<GameObject>> EnableOnOffenseEquipped, EnableOnOffenseUnlocked, EnableOnOffenseLocked;
    std::vector<Ref<GameObject>> EnableOnOffenseSlotLocked, EnableOnEmptyOffenseSlot;
    Ref<Label> OffenseSlotUnlockLevel;
    std::vector<Ref<GameObject>> EnableOnDefenseEquipped, EnableOnDefenseUnlocked, EnableOnDefenseLocked;
    std::vector<Ref<GameObject>> EnableOnDefenseSlotLocked, EnableOnEmptyDefenseSlot;
    Ref<Label> DefenseSlotUnlockLevel;
    Ref<GameObject> ActivePerkWarningRoot, CanLevelRoot, IsNewRoot;

    /// A slot index below 0 is a grid cell.
    void Initialize(Ptr<LoadedTalent> newTalent, TapAction newOnClick, int slot, bool isLocked);
    void Rebuild();
    void SetUnlockLevel(int level);
    /// Cells outside the band, given in the world's heights, turn transparent and take no touches.
    void HandleShouldRender(float bandBottom, float bandTop);

    const Ptr<LoadedTalent>& Talent() const { return talent; }
    int SlotIndex() const { return slotIndex; }
    bool IsSlot() const { return slotIndex >= 0; }
    bool IsLocked() const { return locked; }
    bool IsOwned() const;
    bool IsNewItem() const;
    bool CanLevelItem() const;
    bool CanBeEquipped() const { return !IsSlot(); }
    bool IsEmpty() const;
    bool IsOffense() const;

    void StartPlacement() { OnPlacementStart.Invoke(); }
    void StopPlacement() { OnPlacementStop.Invoke(); }
    void NotifyEquipped() { OnRecentlyEquipped.Invoke(); }

private:
    void OnCreate() override;
    void OnEnable() override;

    const std::vector<Ref<GameObject>>& StateObjects() const;
    std::vector<Ref<GameObject>> AllStateObjects() const;
    void ShowMarks(bool isShown) const;
    void SetRendered(bool isRendered);

    TapAction onClick;
    Ptr<LoadedTalent> talent;
    int slotIndex = -1;
    bool locked = false;
    Ref<CanvasGroup> group;
};

/// The small menu over a tapped talent: equip it, level it or read about it.
class TalentItemPopoverUIController : public PCGBehaviour {
public:
    using TalentAction = Callback<void(Ptr<LoadedTalent>)>;

    Ref<GameObject> parentView;
    Ref<Button> infoButton, levelButton, equipButton;
    Ref<GameObject> infoButtonRoot, levelButtonRoot, equipButtonRoot;
    Ref<TalentItemUIController> itemController;

    void Initialize(const Ref<TalentItemUIController>& tapped, Ptr<LoadedTalent> newTalent,
                    TalentAction equipAction, TalentAction infoAction, bool slotsAvailable);
    void ForceHideView();
    bool IsShowing() const;

private:
    void OnCreate() override;
    void Run(const TalentAction& action);

    Ptr<LoadedTalent> talent;
    TalentAction onInfoClick;
    TalentAction onEquipClick;
};

}  // namespace vm
