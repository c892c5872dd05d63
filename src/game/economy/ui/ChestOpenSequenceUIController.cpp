/*
 * Runs the opening of a chest as a state machine driven by two events and the player's taps.
 * ChestStart places the model and stores the callback; ChestReady turns the reply into a list of
 * steps and starts a load for each, and Update announces readiness once the count of pending loads
 * is down to zero. HandleNext then walks the steps by a countdown of remaining items, and
 * RevealStep fills the item views a moment after each tap. Loads and delayed reveals carry the
 * generation of their result, so those of a replaced result drop out. The currency counters run
 * alongside: they are set back by what the chest gave and climb again as items are revealed.
 */
#include "game/economy/ui/ChestOpenSequenceUIController.h"

#include "core/Codec.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestRewardItemUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/PartyManager.h"

namespace vm {

using LootStep = ChestOpenSequenceUIController::LootStep;
using LootType = LootStep::LootType;

VM_ENUM(LootType, Weapon, Currency, Talent, Chest, Cosmetic, TimedCosmetic);

namespace {

// A new LootType must be added here too, or the constructor makes no event entries for it.
constexpr std::array kAllTypes{LootType::Weapon, LootType::Currency, LootType::Talent,
                               LootType::Chest,  LootType::Cosmetic, LootType::TimedCosmetic};

/// How the error log names a kind.
std::string_view KindName(LootType kind) {
    switch (kind) {
        case LootType::Weapon: return "weapon";
        case LootType::Currency: return "currency";
        case LootType::Talent: return "talent";
        case LootType::Cosmetic: return "cosmetic";
        case LootType::TimedCosmetic: return "timedCosmetic";
        case LootType::Chest: break;
    }
    return "chest";
}

// Gives null for a name the player data does not know and for a Chest, which has no lookup here.
// AddSteps relies on that null to leave the entry out.
Asset<IDisplayableRewardLoadable> FindDefinition(LootType kind, std::string_view name) {
    const PlayerManager& player = *PlayerManager::inst;
    switch (kind) {
        case LootType::Weapon: return player.GetWeaponConfigById(name);
        case LootType::Currency: return player.GetCurrencyByName(name);
        case LootType::Talent: return player.GetTalentConfigById(name);
        case LootType::Cosmetic: return player.GetCosmeticByName(name);
        case LootType::TimedCosmetic: return player.GetTimedCosmeticByName(name);
        case LootType::Chest: break;
    }
    return nullptr;
}

/// The texts and pictures of an item, as its display members give them.
void ShowDisplayMembers(LootStep& step, const IDisplayableItem& item) {
    step.icon = item.displayIcon();
    step.rewardIcon = item.displayIconReward();
    step.iconBackgroundLayer = item.displayIconBackground();
    step.rewardIconBackgroundLayer = item.displayIconBackgroundReward();
    step.description = item.displayDescription();
    step.type = item.displayType();
    step.name = item.displayTitle();
}

// Reads the player's state by step.assetName, so the name must be set before the load ends;
// AddSteps sets it before it starts the load.
void FillWeapon(LootStep& step, const LoadedWeapon& weapon) {
    ShowDisplayMembers(step, weapon);
    const Dict state = PlayerManager::inst->GetWeaponState(step.assetName);
    step.rarity = state.GetInt("rarity");
    step.level = state.GetInt("level");
    step.total = state.GetInt("cards");
    const auto levelRows = static_cast<int>(PlayerManager::inst->GetCostsConfig()->weaponLevel.size());
    // The cost table has one row per level, so its length is taken as the top level: with 10 rows,
    // a weapon at level 10 is maxed.
    step.isMaxed = step.level >= levelRows;
    // The state already includes this chest, so a weapon is new when all its cards came from here.
    // With 5 cards in the chest, a total of 5 at level 1 is new, while a total of 7 means that 2
    // were owned before.
    step.isNew = step.total == step.count && step.level == 1;
}

void FillTalent(LootStep& step, const LoadedTalent& talent) {
    ShowDisplayMembers(step, talent);
    // Every talent is revealed on the common card, whatever its own rarity.
    step.rarity = 1;
    step.level = talent.displayLevel();
    step.total = talent.progressCurrent();
    step.isMaxed = step.level == talent.displayLevelMax();
    // The same test as for weapons, but against the talent's own lowest level, which need not be
    // 1.
    step.isNew = step.total == step.count && step.level == talent.Config->minLevel();
}

/// A cosmetic is shown by its definition: the loaded form has nothing more.
void FillCosmetic(LootStep& step, const Asset<IDisplayableRewardLoadable>& definition) {
    const Ptr<const IDisplayableReward> shown = definition.As<const IDisplayableReward>().Share();
    const auto* reward = dynamic_cast<const RewardDefinition*>(shown.Get());
    step.lootItem = shown;
    ShowDisplayMembers(step, *shown);
    // This has to follow ShowDisplayMembers, which sets both pictures itself and would overwrite
    // them. isNew and isMaxed are left false, so a cosmetic takes a single tap and never enters
    // the NewItem state.
    step.icon = step.rewardIcon = reward->icon();
    step.rarity = -1;
    step.level = 0;
    step.total = -1;
}

}  // namespace

// A bare number such as 25 gives a count of 25 with no surplus and no gold; only the dictionary
// form can carry those two.
LootValue LootValue::Read(const Value& entry) {
    if (entry.IsNumber()) return {.Count = entry.AsInt()};
    const Dict value = entry.AsDict();
    return {.Count = value.GetInt("count"),
            .OverageCount = value.GetInt("over"),
            .GoldValue = value.GetInt("gold")};
}

// The step's count includes the surplus: {"count": 3, "over": 2, "gold": 40} gives a count of 5,
// which the reveal shows. ShowSummary takes the 2 off again.
LootStep::LootStep(LootType kind, const LootValue& value)
    : lootType(kind),
      count(value.Count + value.OverageCount),
      overageCount(value.OverageCount),
      overageGold(value.GoldValue) {}

VM_DESCRIBE(ChestOpenSequenceUIController, PCGSerializedBehaviour) {
    VM_FIELDS(defaultChestTemplate, summaryItemTemplate, summaryTalentItemTemplate, ShowItemDelaySeconds,
              ChestLocatorTransform, BadgeObject, BadgeText, SummaryContainer, CurrentRewardItemControllers,
              CurrentDisplayableRewardControllers, CurrencyCounters, DooberOrigin, OnChestStart, OnChestReady,
              OnChestOpen, OnChestSummary, OnChestHide, OnItem, OnNewItem, OnItemAfterNew, OnNextItemMaxed,
              OnNextItemNotMaxed, OnItemHasOverageGold, OnItemHasNoOverageGold, OnTimeLimitedItemExpired,
              OnTimeLimitedItemNotExpired, OnItemOfTypes, OnNewItemOfTypes, OnMaxItemOfTypes);
    VM_ACTIONS(HandleChestOpen, HandleNext, HandleExit);
}

ChestOpenSequenceUIController::ChestOpenSequenceUIController() {
    // Indexing a map creates the missing entry, so each of the three maps holds an event for every
    // kind from the start.
    for (const LootType kind : kAllTypes) {
        OnItemOfTypes[kind];
        OnNewItemOfTypes[kind];
        OnMaxItemOfTypes[kind];
    }
}

void ChestOpenSequenceUIController::OnEnable() {
    EventManager::StartListening("ChestStart", {this, &ChestOpenSequenceUIController::HearChestStart});
    EventManager::StartListening("ChestReady", {this, &ChestOpenSequenceUIController::HearChestReady});
}

// Undoes OnEnable pair by pair, with the same names and handlers. An event added there needs its
// counterpart here.
void ChestOpenSequenceUIController::OnDisable() {
    EventManager::StopListening("ChestStart", {this, &ChestOpenSequenceUIController::HearChestStart});
    EventManager::StopListening("ChestReady", {this, &ChestOpenSequenceUIController::HearChestReady});
}

void ChestOpenSequenceUIController::HearChestStart(const EventData& data) {
    HandleChestStart(data.As<ChestStart>());
}

void ChestOpenSequenceUIController::HearChestReady(const EventData& data) {
    HandleChestReady(data.GetValue().AsDict());
}

void ChestOpenSequenceUIController::Update() {
    // The header starts viewShown as true and the pending count at its maximum, so nothing fires
    // before the first reply. After a reply, failed loads count down like successful ones, so one
    // missing asset does not hold the screen back.
    if (viewShown || waitingToLoad > 0) return;
    viewShown = true;
    OnChestReady.Invoke();
}

// Also called by HandleChestReady when a reply comes without a start of its own. It leaves the
// state at Starting, in which taps do nothing.
void ChestOpenSequenceUIController::HandleChestStart(const ChestStart& start) {
    state = SequenceSteps::Starting;
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    ChestLocatorTransform->DestroyChildren();
    OnChestStart.Invoke();
    onComplete = start.callback;
    const Asset<RewardSO> chest = PlayerManager::inst->GetRewardConfig(start.chest);
    // An unknown chest, or one without a model of its own, gets the default model.
    const Template<GameObject> model =
        chest && chest->chestTemplate() ? chest->chestTemplate() : defaultChestTemplate;
    chestDisplay = Instantiate(model, ChestLocatorTransform);
    GameOperationsDirector::inst->FixupAudioSource(chestDisplay);
    // Until the contents are known, the counters show the wallet as it is, not the last chest's figures.
    steps.clear();
    StartCounters();
}

void ChestOpenSequenceUIController::HandleChestReady(const Dict& result) {
    // The old state is read before it is overwritten, because it decides below whether a chest was
    // already placed for this reply.
    const SequenceSteps previous = state;
    waitingToLoad = 0;
    viewShown = false;
    state = SequenceSteps::Opening;
    itemsRemaining = 0;
    // From here on, loads and delayed reveals of the previous result see a different generation
    // and stop without touching the new steps or the pending count.
    ++resultGeneration;
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Loot:\n" + Json::Write(result, Json::Layout::Indented));
    }
    steps.clear();
    // Without a fresh start the chest is placed now, by the type in the reply and with a callback
    // that does nothing. HandleChestStart sets the state back to Starting, hence the second
    // assignment to Opening.
    if (previous != SequenceSteps::Starting || !chestDisplay) {
        HandleChestStart({result.GetString("type"), Unowned([] {})});
        state = SequenceSteps::Opening;
    }
    // Gold is loaded for every result, even one without gold, because the summary may have to add
    // a gold item for surplus cards. A chest of 2 items therefore waits for 3 loads.
    ++waitingToLoad;
    StartRoutine(LoadGold(resultGeneration));
    // An entry that cannot be read ends the reading with itemsRemaining still 0, so the first tap
    // takes the empty-chest path in HandleNext, even if some steps were already added.
    try {
        ReadResult(result);
        itemsRemaining = static_cast<int>(steps.size());
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception loading chest");
    }
    // Must follow the reading, since it subtracts the steps' amounts. It needs only names, counts
    // and gold, which AddSteps sets without waiting for the loads.
    StartCounters();
}

void ChestOpenSequenceUIController::ReadResult(const Dict& result) {
    // The order of these calls is the order of the reveal, currencies first.
    AddSteps(result, "currencies", LootType::Currency);
    AddSteps(result, "talents", LootType::Talent);
    AddSteps(result, "weapons", LootType::Weapon);
    AddSteps(result, "cosmetics", LootType::Cosmetic);
    if (result.Contains("timedCosmetics")) AddSteps(result, "timedCosmetics", LootType::TimedCosmetic);
}

void ChestOpenSequenceUIController::AddSteps(const Dict& result, std::string_view key, LootType kind) {
    for (const auto& [name, entry] : result.GetDict(key)) {
        LootStep step(kind, LootValue::Read(entry));
        const Asset<IDisplayableRewardLoadable> definition = FindDefinition(kind, name);
        if (!definition) {
            Log::Error("The chest holds an unknown {} with name {}, which is left out", KindName(kind), name);
            continue;
        }
        step.assetName = definition->name();
        if (kind == LootType::TimedCosmetic) {
            const std::optional<Dict> owned = PlayerManager::inst->GetTimedCosmeticState(name);
            // A cosmetic the player has no state for gets an expiry of 0 and so counts as expired.
            // With an expiry of 1000, a time of 940 leaves 60 seconds to show, and a time of
            // exactly 1000 is already expired.
            const double expireAt = owned ? owned->GetDouble("expireAt") : 0;
            const double now = PlayerManager::inst->ServerTimeInSeconds();
            step.isTimeLimited = true;
            step.isExpired = now >= expireAt;
            if (!step.isExpired) step.expiresIn = GameUtils::SpanToTimeStringWithSoon(expireAt - now);
        }
        // Counted before the load starts, so that even a load that ends at once finds its own
        // share to take off.
        ++waitingToLoad;
        steps.push_back(std::move(step));
        // The load gets an index rather than a reference, because later push_backs can move the
        // steps in memory.
        StartRoutine(LoadStep(static_cast<int>(steps.size()) - 1, resultGeneration, kind, definition));
    }
}

Routine ChestOpenSequenceUIController::LoadGold(int generation) {
    Ptr<LoadedCurrency> gold;
    try {
        gold = co_await PlayerManager::inst->GetCurrencyByName(CurrencySO::Type_Gold)->LoadAsync();
    } catch (const std::exception& failure) {
        Log::Error("Failed to load currency with name Gold: {}", failure.what());
    }
    // Checked before the count is lowered: an old load must not use up the wait of the new result.
    if (generation != resultGeneration) co_return;
    --waitingToLoad;
    goldLoadedCurrency = gold;
}

Routine ChestOpenSequenceUIController::LoadStep(int index, int generation, LootType kind,
                                                Asset<IDisplayableRewardLoadable> definition) {
    Ptr<ILoadedDisplayableReward> loaded;
    try {
        loaded = co_await definition->LoadDisplayableRewardAsync();
    } catch (const std::exception& failure) {
        Log::Error("Failed to load {} with name {}: {}", KindName(kind), definition->name(), failure.what());
    }
    if (generation != resultGeneration) co_return;
    --waitingToLoad;
    // After a failed load the step stays in the sequence with its name key and count, but without
    // pictures or texts.
    if (!loaded) co_return;
    if (kind == LootType::Cosmetic || kind == LootType::TimedCosmetic) {
        FillCosmetic(steps[index], definition);
    } else {
        FillStep(steps[index], loaded);
    }
}

// Handles weapons, talents and currencies; LoadStep sends cosmetics to FillCosmetic. A currency's
// total is the wallet amount, which already includes the chest.
void ChestOpenSequenceUIController::FillStep(LootStep& step,
                                             const Ptr<const IDisplayableItem>& loaded) const {
    step.lootItem = loaded;
    if (step.lootType == LootType::Weapon) return FillWeapon(step, *loaded.As<const LoadedWeapon>());
    if (step.lootType == LootType::Talent) return FillTalent(step, *loaded.As<const LoadedTalent>());
    ShowDisplayMembers(step, *loaded);
    step.rarity = -1;
    step.level = 0;
    step.total = PlayerManager::inst->GetCurrencyAmount(step.assetName);
}

void ChestOpenSequenceUIController::HandleChestOpen() {
    // Advances first, so the first item's events and trigger come before OnChestOpen and the
    // chestOpen trigger.
    HandleNext();
    OnChestOpen.Invoke();
    SetChestTrigger("chestOpen");
}

// One tap moves one state on. A new item takes two taps, one to end its introduction and one to
// leave it, and itemsRemaining drops only on leaving. With two items of which the first is new,
// the taps show item 0, end its introduction, show item 1, show the summary and complete.
void ChestOpenSequenceUIController::HandleNext() {
    switch (state) {
        case SequenceSteps::Opening:
            if (itemsRemaining > 0) return ShowNextItem();
            GameUtils::LogProduction("Attempting to open a chest with no items.");
            state = SequenceSteps::Summary;
            OnChestHide.Invoke();
            return Complete();
        case SequenceSteps::NewItem:
            state = SequenceSteps::Item;
            OnItemAfterNew.Invoke();
            return SetChestTrigger("chestNewItemEnd");
        case SequenceSteps::Item:
            if (--itemsRemaining <= 0) return ShowSummary();
            return ShowNextItem();
        case SequenceSteps::Summary: OnChestHide.Invoke(); return Complete();
        case SequenceSteps::Starting:
        case SequenceSteps::Closing: return;
    }
}

void ChestOpenSequenceUIController::HandleExit() {
    Complete();
}

void ChestOpenSequenceUIController::ShowNextItem() {
    // Counts up as itemsRemaining counts down: with 3 steps, 3 remaining gives index 0 and 1
    // remaining gives index 2. itemsRemaining must be at least 1 here.
    const int index = static_cast<int>(steps.size()) - itemsRemaining;
    const LootStep& step = steps[index];
    // The badge tells how many items follow this one, and it is hidden on the last.
    ShowIf(BadgeObject, itemsRemaining > 1);
    ShowNumber(BadgeText, itemsRemaining - 1);
    (step.isMaxed ? OnNextItemMaxed : OnNextItemNotMaxed).Invoke();
    if (step.isNew) {
        state = SequenceSteps::NewItem;
        OnNewItem.Invoke();
        SetChestTrigger("chestNewItemStart");
    } else {
        state = SequenceSteps::Item;
        OnItem.Invoke();
        SetChestTrigger("chestNext");
    }
    // The summary may change the steps before the fill runs, so the fill keeps a copy of its own.
    GameOperationsDirector::inst->DelayedAction(GetObject(), ShowItemDelaySeconds,
                                                {this, [this, step, generation = resultGeneration] {
                                                     if (generation == resultGeneration) RevealStep(step);
                                                 }});
    // Set while the last item is being shown, before the tap that leads to the summary.
    if (itemsRemaining <= 1) {
        if (const Ref<Animator> animator = ChestAnimator()) animator->SetBool("chestEmpty", true);
    }
}

void ChestOpenSequenceUIController::RevealStep(const LootStep& step) {
    OnItemOfTypes[step.lootType].Invoke();
    if (step.isNew) OnNewItemOfTypes[step.lootType].Invoke();
    if (step.isMaxed) OnMaxItemOfTypes[step.lootType].Invoke();
    (step.overageGold > 0 ? OnItemHasOverageGold : OnItemHasNoOverageGold).Invoke();
    if (step.isTimeLimited)
        (step.isExpired ? OnTimeLimitedItemExpired : OnTimeLimitedItemNotExpired).Invoke();
    for (const Ref<ChestRewardItemUIController>& line : CurrentRewardItemControllers) line->UpdateView(step);
    for (const Ref<DisplayableRewardUIController>& cell : CurrentDisplayableRewardControllers)
        cell->Initialize(step.lootItem, step.count);
    // A currency counts up by its own amount. Surplus gold goes to the gold counter separately,
    // whatever kind of item it came with.
    if (step.lootType == LootType::Currency) CountUp(step.assetName, step.count);
    if (step.overageGold > 0) CountUp(CurrencySO::Type_Gold, step.overageGold);
}

// Changes the steps' counts in place, so it must run once per result. Moving to Summary at the end
// ensures that, as HandleNext calls it only from Item.
void ChestOpenSequenceUIController::ShowSummary() {
    SummaryContainer->DestroyChildren();
    int overageGold = 0;
    for (const LootStep& step : steps) overageGold += step.overageGold;
    // Gold from surplus cards joins the chest's own gold: 100 gold plus a weapon's 40 shows as
    // 140. If the chest had no gold, a gold step is put in front, so the summary begins with it.
    if (overageGold > 0) {
        const auto gold =
            std::ranges::find(steps, std::string_view(CurrencySO::Type_Gold), &LootStep::assetName);
        if (gold != steps.end()) {
            gold->count += overageGold;
        } else {
            LootStep goldStep(LootType::Currency, {.Count = overageGold});
            goldStep.assetName = CurrencySO::Type_Gold;
            goldStep.lootItem = goldLoadedCurrency;
            steps.insert(steps.begin(), std::move(goldStep));
        }
    }
    for (LootStep& step : steps) {
        // An item that was all surplus gets no cell, since its worth is already in the gold. A
        // count of 5 with 2 surplus is shown as 3.
        if (step.overageCount >= step.count) continue;
        step.count -= step.overageCount;
        const Template<GameObject>& cellTemplate =
            step.lootType == LootType::Talent ? summaryTalentItemTemplate : summaryItemTemplate;
        const Ref<GameObject> cell = Instantiate(cellTemplate, SummaryContainer);
        GameOperationsDirector::inst->FixupAudioSource(cell);
        cell->GetComponent<DisplayableRewardUIController>()->Initialize(step.lootItem, step.count);
    }
    state = SequenceSteps::Summary;
    OnChestSummary.Invoke();
}

void ChestOpenSequenceUIController::Complete() {
    if (onComplete) onComplete();
}

Ref<Animator> ChestOpenSequenceUIController::ChestAnimator() const {
    // Looked up at each use, because each start replaces the model. Without a model or an animator
    // the triggers are skipped.
    return chestDisplay ? chestDisplay->GetComponentInChildren<Animator>() : Ref<Animator>();
}

void ChestOpenSequenceUIController::SetChestTrigger(const std::string& name) const {
    if (const Ref<Animator> animator = ChestAnimator()) animator->SetTrigger(name);
}

// The counters start from what the player had before the chest, since the reply is already in the document.
void ChestOpenSequenceUIController::StartCounters() {
    counterValues.clear();
    for (const Ref<UIDooberTarget>& counter : CurrencyCounters) {
        // With 500 gold in the wallet, 100 from the chest and 40 for surplus cards, the gold
        // counter starts at 360 and is back at 500 after the last reveal.
        int before = PlayerManager::inst->GetCurrencyAmount(counter->targetType);
        for (const LootStep& step : steps) {
            if (step.lootType == LootType::Currency && step.assetName == counter->targetType)
                before -= step.count;
            if (counter->targetType == CurrencySO::Type_Gold) before -= step.overageGold;
        }
        counterValues[counter->targetType] = before;
        // The bar serves as a plain counter here, so its maximum is the largest int rather than a
        // goal.
        counter->progressBar->SetMax(static_cast<float>(std::numeric_limits<int>::max()));
        counter->progressBar->SetValueInstantly(static_cast<float>(before));
    }
}

void ChestOpenSequenceUIController::CountUp(const std::string& currency, int amount) {
    const Ref<UIDooberTarget> counter = CounterFor(currency);
    // A currency without a counter on this screen is passed over, and so is an amount of zero or
    // less.
    if (!counter || amount <= 0) return;
    // The running total is kept here rather than read from the bar, so a second amount adds to the
    // full sum even if the bar is still moving.
    int& value = counterValues[currency];
    value += amount;
    counter->ProgressBarChange(value);
    // The flying icons are optional; the counter has already been given its new value.
    if (UIDooberController::inst && DooberOrigin)
        UIDooberController::inst->SpawnUIDoobers(amount, currency, DooberOrigin);
}

// Skips empty entries and returns the first match, or an empty Ref if there is none.
Ref<UIDooberTarget> ChestOpenSequenceUIController::CounterFor(std::string_view currency) const {
    const auto found = std::ranges::find_if(CurrencyCounters, [&](const Ref<UIDooberTarget>& counter) {
        return counter && counter->targetType == currency;
    });
    return found == CurrencyCounters.end() ? Ref<UIDooberTarget>() : *found;
}

}  // namespace vm
