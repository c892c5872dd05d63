// The shop tab: the shop document as a scrolling list of sections of offer cells, with the countdown to the
// next rotation, the badges of a shop not yet seen, and the purchase of a tapped cell.
#pragma once

#include "core/Value.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BaseShopItemUIController;
class CanvasGroup;
class ChestInfoUIController;
class Label;
class RectTransform;
class RewardUIController;
class ScrollJump;
class ScrollView;
class ShopConfirmUIController;
class ShopMenuUIController;

/// A row or grid of the cells of one section.
class ShopSectionUIController : public PCGBehaviour {
public:
    AssetReference<GameObject> ItemTemplate;
    Ref<GameObject> ContentRoot;
    Ref<Label> CountdownText;

    virtual void Initialize(const Ref<ShopMenuUIController>& shop, const List& newSlotsData, int section,
                            Action onBuildComplete);
    virtual void Rebuild();
    void HandleShouldRender(float yBoundsMin, float yBoundsMax);

    int SectionId() const { return sectionId; }
    const std::vector<Ref<BaseShopItemUIController>>& ItemControllers() const { return itemControllers; }

protected:
    void OnCreate() override;
    void AddCell(const Ref<GameObject>& cell, int slot);

    std::vector<Ref<BaseShopItemUIController>> itemControllers;
    List slotsData;
    int sectionId = 0;
    Ref<ShopMenuUIController> shopController;
    Action onComplete;

private:
    AssetHandle<GameObject> loadedItemTemplate;
    bool hasTemplateLoadFailed = false;
    Ref<CanvasGroup> canvasGroup;
};

/// Bundle offers, each slot with a cell template of its own.
class ShopBundleSectionUIController : public ShopSectionUIController {
public:
    void Initialize(const Ref<ShopMenuUIController>& shop, const List& newSlotsData, int section,
                    Action onBuildComplete) override;
    void Rebuild() override;

    Ref<vm::ChestInfoUIController> ChestInfoController;

private:
    void SetChestInfo(const Ref<GameObject>& cell) const;
    void FinishCell();

    bool initialBuild = false;
    int loading = 0;
};

/// The material exchange buttons, which are authored.
class ShopMaterialSectionUIController : public ShopSectionUIController {
public:
    void Initialize(const Ref<ShopMenuUIController>& shop, const List& newSlotsData, int section,
                    Action onBuildComplete) override;
    void Rebuild() override {}
};

/// The shop tab, which shows the shop document and runs the purchase of a tapped cell.
class ShopMenuUIController : public PCGBehaviour {
public:
    static constexpr double kRefetchDelaySeconds = 120;

    int HeaderOffset = 160;
    Ref<ShopConfirmUIController> ConfirmationPopup;
    Ref<ChestInfoUIController> ChestInfoPopup;
    Ref<ChestInfoUIController> BundleChestInfoPopup;
    Ref<RectTransform> BattlePassRectTransform;
    Ref<ScrollView> ContentScrollRect;
    Ref<vm::ScrollJump> ScrollJump;
    Ref<GameObject> ContentRoot;
    BetterEvent OnLoadingStart;
    BetterEvent OnLoadingFinished;
    BetterEvent OnPurchaseCompleted;
    Ref<RewardUIController> PurchaseRewardController;
    std::vector<Ref<GameObject>> shopRefreshedBadges;
    std::vector<Ref<GameObject>> newBundlesBadges;

    void Rebuild();
    void PurchaseItem(const Ref<BaseShopItemUIController>& controller);
    void OnScreenEnter();
    void PopulateBadges();
    void ScrollToFreeShopItem();
    void ScrollToGemSection();
    static std::string spanToTimeString(double seconds);

    bool IsBuilt() const { return hasShopBeenBuilt && !rebuildingShop; }
    const std::vector<Ref<ShopSectionUIController>>& Sections() const { return controllerList; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void GetShop();
    void RefreshShop();
    void BuildOnEntry();
    void handleShopData(const Dict& data);
    void markShopSeen();
    void AddSection(const Ref<GameObject>& view, const std::string& category, const List& slots, int section);
    void FinishSection();
    void FinishBuild();
    void ShowPurchased(const BaseShopItemUIController& controller);
    void ConfirmPurchase(const Ref<BaseShopItemUIController>& controller);
    void HandleScroll();
    void ShowCountdown(const std::string& text);

    Dict shopData;
    std::vector<Ref<Label>> countdownTimers;
    std::vector<Ref<ShopSectionUIController>> controllerList;
    Ref<ShopSectionUIController> goldSection;
    Ref<ShopSectionUIController> gemsSection;
    Ref<ShopSectionUIController> materialsSection;
    double refreshTime = 0;
    int lastMinute = -1;
    int pending = 0;
    bool fetchingShopData = false;
    bool shopHasBeenSeen = false;
    bool rebuildingShop = false;
    bool hasBadgesVisible = false;
    bool shopVisible = false;
    bool scrollToFree = false;
    bool scrollToGem = false;
    bool hasShopBeenBuilt = false;
    /// Whether the last document received has been built.
    bool isDataBuilt = false;
};

}  // namespace vm
