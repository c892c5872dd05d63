// The chest-opening screen. A chest grant places the chest at once; the backend's reply says what was in it,
// and the player taps the chest open and through its items, one at a time, to a summary of all of them.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Animator;
class ChestRewardItemUIController;
class DisplayableRewardUIController;
class EventData;
class IDisplayableItem;
class IDisplayableRewardLoadable;
class Label;
class LoadedCurrency;
class Sprite;
class UIDooberTarget;
struct ChestStart;

/// One entry of a chest result: a plain count, or {"count", "over", "gold"} where surplus cards became gold.
struct LootValue {
    int Count = 0;
    int OverageCount = 0;
    int GoldValue = 0;

    /// Throws for a value that is neither a number nor a dictionary.
    static LootValue Read(const Value& entry);
};

class ChestOpenSequenceUIController : public PCGSerializedBehaviour {
public:
    /// One item of the result, in the order of the reveal.
    struct LootStep {
        enum class LootType { Weapon, Currency, Talent, Chest, Cosmetic, TimedCosmetic };

        Ptr<const IDisplayableItem> lootItem;
        LootType lootType = LootType::Currency;
        bool isNew = false;
        bool isMaxed = false;
        bool isTimeLimited = false;
        bool isExpired = false;
        std::string assetName;
        std::string name;
        std::string type;
        std::string description;
        std::string expiresIn;
        Asset<Sprite> icon;
        Asset<Sprite> rewardIcon;
        Asset<Sprite> iconBackgroundLayer;
        Asset<Sprite> rewardIconBackgroundLayer;
        int rarity = 0;
        int count = 0;
        int overageCount = 0;
        int overageGold = 0;
        int total = 0;
        int level = 0;

        LootStep() = default;
        LootStep(LootType kind, const LootValue& value);
    };
    using LootType = LootStep::LootType;
    using EventsByType = std::map<LootType, BetterEvent>;

    enum class SequenceSteps { Starting, Opening, NewItem, Item, Summary, Closing };

    ChestOpenSequenceUIController();

    Template<GameObject> defaultChestTemplate;
    Template<GameObject> summaryItemTemplate;
    Template<GameObject> summaryTalentItemTemplate;
    float ShowItemDelaySeconds = 0.13f;
    Ref<GameObject> ChestLocatorTransform;
    Ref<GameObject> BadgeObject;
    Ref<Label> BadgeText;
    Ref<GameObject> SummaryContainer;
    std::vector<Ref<ChestRewardItemUIController>> CurrentRewardItemControllers;
    std::vector<Ref<DisplayableRewardUIController>> CurrentDisplayableRewardControllers;
    /// Counters of currencies, by their names, that a revealed amount flies to and counts up on.
    std::vector<Ref<UIDooberTarget>> CurrencyCounters;
    /// Where the flying amounts start.
    Ref<GameObject> DooberOrigin;
    BetterEvent OnChestStart;
    BetterEvent OnChestReady;
    BetterEvent OnChestOpen;
    BetterEvent OnChestSummary;
    BetterEvent OnChestHide;
    BetterEvent OnItem;
    BetterEvent OnNewItem;
    BetterEvent OnItemAfterNew;
    BetterEvent OnNextItemMaxed;
    BetterEvent OnNextItemNotMaxed;
    BetterEvent OnItemHasOverageGold;
    BetterEvent OnItemHasNoOverageGold;
    BetterEvent OnTimeLimitedItemExpired;
    BetterEvent OnTimeLimitedItemNotExpired;
    EventsByType OnItemOfTypes;
    EventsByType OnNewItemOfTypes;
    EventsByType OnMaxItemOfTypes;

    void HandleChestOpen();
    void HandleNext();
    void HandleExit();

    SequenceSteps State() const { return state; }
    const std::vector<LootStep>& Steps() const { return steps; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HearChestStart(const EventData& data);
    void HearChestReady(const EventData& data);
    void HandleChestStart(const ChestStart& start);
    void HandleChestReady(const Dict& result);
    void ReadResult(const Dict& result);
    void AddSteps(const Dict& result, std::string_view key, LootType kind);
    Routine LoadStep(int index, int generation, LootType kind, Asset<IDisplayableRewardLoadable> definition);
    Routine LoadGold(int generation);
    void FillStep(LootStep& step, const Ptr<const IDisplayableItem>& loaded) const;
    void ShowNextItem();
    void RevealStep(const LootStep& step);
    void ShowSummary();
    void Complete();
    Ref<Animator> ChestAnimator() const;
    void SetChestTrigger(const std::string& name) const;
    void StartCounters();
    void CountUp(const std::string& currency, int amount);
    Ref<UIDooberTarget> CounterFor(std::string_view currency) const;

    SequenceSteps state = SequenceSteps::Starting;
    int itemsRemaining = 0;
    std::vector<LootStep> steps;
    int waitingToLoad = std::numeric_limits<int>::max();
    Ptr<LoadedCurrency> goldLoadedCurrency;
    bool viewShown = true;
    Ref<GameObject> chestDisplay;
    Action onComplete;
    /// Tells the loads of a replaced result from those of the current one.
    int resultGeneration = 0;
    /// What each counter will show once every amount so far has arrived.
    std::map<std::string, int, std::less<>> counterValues;
};

}  // namespace vm
