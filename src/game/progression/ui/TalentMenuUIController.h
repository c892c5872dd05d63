#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class Label;
class LoadedTalent;
class Popup;
class PopupReferenceAsset;
class RectTransform;
class ScrollView;
class TalentItemPopoverUIController;
class TalentItemUIController;
class TalentPopupUIController;
class TalentSO;
class UIConfigSO;

/// The talent screen: the slots of one loadout above the grids of every talent. A talent goes into a slot in
/// two steps: "equip", then a tap on the slot to replace when no open slot is empty.
class TalentMenuUIController : public PCGBehaviour {
public:
    /// Grid cells made before the creation waits for the next frame.
    int TALENT_ALLOCATE_PER_FRAME = 8;
    Template<TalentItemUIController> talentItemTemplate;
    Asset<PopupReferenceAsset> loadoutSelectionPopupRef;
    Ref<Label> currentLoadoutNameText;
    /// Shown while an open slot of the loadout is empty.
    Ref<GameObject> warningBadge;
    Ref<Popup> talentPopupView;
    Ref<GameObject> itemPopoverView;
    Ref<TalentItemPopoverUIController> itemPopoverItemUIController;
    Ref<ScrollView> itemsScrollView;
    /// The part of the scroll view that counts as visible.
    Ref<RectTransform> itemsScrollSafeArea;
    /// The jump-to-top button shows while the marker is above the safe area.
    Ref<RectTransform> jumpBarTransform;
    Ref<GameObject> jumpToTopButtonRoot;
    Ref<Label> foundItemsText, totalItemsText;
    Ref<RectTransform> equippedContentTransform, listContentTransform;
    Ref<RectTransform> offenseContentScrollTransform, defenseContentScrollTransform;
    Ref<GameObject> objectPoolContainer;
    Ref<GameObject> equippedOffenseContainer, equippedDefenseContainer;
    Ref<GameObject> gridOffenseContainer, gridDefenseContainer, gridLockedContainer;
    std::vector<Ref<GameObject>> newItemsBadges, levelItemsBadges;
    std::vector<Ref<Label>> newItemsBadgeTexts, levelItemsBadgeTexts;
    BetterEvent OnEquipStartOffense, OnEquipStartDefense, OnEquipStop;

    /// Shown, once, the next time the screen shows, in place of the equipped weapon's.
    void SetLoadoutToShow(const std::string& loadoutId) { onNextShowLoadoutId = loadoutId; }
    void ShowLoadoutSelectionPopup();
    void ClearPlacementState();
    /// Counts the new talents and those that can level. The main menu calls it too.
    void PopulateBadges();
    void JumpToTop();
    const std::string& ShownLoadoutId() const { return currentLoadoutId; }

private:
    using Cell = Ref<TalentItemUIController>;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void SelectLoadout(const std::string& loadoutId);
    void ShowLoadoutName();
    void Rebuild();
    Routine LoadTalents();
    void LayOut();
    void CreateSlotCells(const std::vector<std::string>& entries, const Ref<GameObject>& container,
                         const Asset<TalentSO>& emptyTalent);
    void ShowUnlockLevels();
    Routine CreateGridCells(std::vector<Asset<TalentSO>> owned, std::vector<Asset<TalentSO>> ownedDefense,
                            std::vector<Asset<TalentSO>> notOwned, int generation);
    Cell CreateCell(const Asset<TalentSO>& talent, const Ref<GameObject>& container, int slot);
    Cell TakeCell();
    void ReturnCells();
    void CountFoundTalents();

    void HandleTap(Cell cell);
    void ScrollToSection(bool offense);
    void TellWhereTalentsComeFrom(bool offense) const;
    void OpenPopover(Cell cell);
    void KeepPopoverInView();
    void HandleScrollChanged();
    void OpenTalentPopup(const Ptr<LoadedTalent>& talent, bool isSlot);
    void StartPlacement(const Ptr<LoadedTalent>& talent);
    void PlaceInto(int slot);
    void LevelTalent(const Ptr<LoadedTalent>& talent);
    float ContentUnits(float worldDistance) const;
    float Scrolled() const;
    void ScrollTo(float scrolled, float seconds);
    void HandleLevelChanged() { Rebuild(); }

    int OpenSlots(const TalentSO& talent) const;
    std::vector<Cell>& SlotCells(const TalentSO& talent);
    Ptr<LoadedTalent> Loaded(const Asset<TalentSO>& talent) const;

    Asset<UIConfigSO> uiConfig;
    std::vector<Cell> equippedOffenseControllers, equippedDefenseControllers, unequippedControllers;
    std::vector<std::pair<std::string, Cell>> itemControllers;
    std::vector<Cell> freeCells;
    std::vector<Cell> usedCells;
    LoadedLookup<TalentSO, LoadedTalent> loadedTalentsByConifg;
    bool loading = false;
    /// Cells were placed since the last layout.
    bool layoutPending = false;
    int layoutGeneration = 0;
    float prevScrollY = 0;
    double scrollCheckTime = 0;
    bool placementPhase = false;
    Ptr<LoadedTalent> placingTalentConfig;
    int numOffenseSlots = 0;
    int numDefenseSlots = 0;
    std::string currentLoadoutId;
    std::string onNextShowLoadoutId;
};

}  // namespace vm
