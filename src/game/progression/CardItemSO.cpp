/*
 * Answers questions about a levelled item for the signed-in player by passing the costs and the
 * player's raw data to Levelling, and grants cards. A grant runs from award through
 * CheckAndAwardOverageGoldForAwardableGrant, which cashes the surplus and notes it in
 * recentOverageTable, where PopAwardableOverage collects it by name.
 */
#include "game/progression/CardItemSO.h"

#include "core/ProcessState.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/player/PlayerManager.h"
#include "game/progression/Levelling.h"

namespace vm {
namespace {

ProcessState<std::map<std::string, int>> recentOverageTable;

const CostsConfigSO& Costs() {
    return *PlayerManager::inst->GetCostsConfig();
}

Dict PlayerData() {
    return PlayerManager::inst->GetRawData();
}

}  // namespace

VM_DESCRIBE(CardItemSO, RewardDefinition) {
    VM_FIELDS(type, materials);
}

Dict CardItemSO::State() const {
    return Levelling::StateOf(*this, PlayerData());
}

int CardItemSO::displayLevel() const {
    return State().GetInt("level");
}

int CardItemSO::displayLevelMax() const {
    return Levelling::MaxLevel(Costs(), *this);
}

int CardItemSO::progressToNext() const {
    return Levelling::CardCost(Costs(), *this, displayLevel());
}

int CardItemSO::progressCurrent() const {
    return State().GetInt("cards");
}

bool CardItemSO::isOwned() const {
    return Levelling::IsOwned(*this, PlayerData());
}

bool CardItemSO::isNew() const {
    return !State().GetBool("seen");
}

bool CardItemSO::canLevelItem() const {
    return Levelling::CanUpgrade(Costs(), *this, PlayerData());
}

int CardItemSO::calcRemainingAwardableCardCount() const {
    return Levelling::RemainingCards(Costs(), *this, PlayerData());
}

// A plain product: 7 cards worth 5 gold each give 35, whether or not the item could still use
// them.
int CardItemSO::calcGoldValueForCards(int cards) const {
    return cards * CardGoldValue(Costs());
}

bool CardItemSO::award(const Dict& stateData, int count, Action onComplete) const {
    // The surplus is worked out before the cards are added, because adding them first would use up
    // the room it is measured against. With room for 10, a grant of 15 keeps 10 and cashes 5.
    const int kept =
        CardBasedUpgradeHelpers::CheckAndAwardOverageGoldForAwardableGrant(*this, stateData, count);
    Levelling::AddCards(*this, stateData, kept);
    onComplete();
    return true;
}

int CardBasedUpgradeHelpers::CheckAndAwardOverageGoldForAwardableGrant(const CardItemSO& item,
                                                                       const Dict& stateData, int count) {
    const CardSplit split = Levelling::CashSurplus(Costs(), item, stateData, count);
    // Overwrites and does not add up: surpluses of 5 and then 2 leave 2.
    if (split.Surplus > 0) (*recentOverageTable)[item.Name()] = split.Surplus;
    return split.Kept;
}

int CardBasedUpgradeHelpers::PopAwardableOverage(const IAwardable& awardable) {
    // Extracting removes the entry as it is read, so a second call finds an empty node and gives
    // 0.
    const auto entry = recentOverageTable->extract(awardable.name());
    return entry ? entry.mapped() : 0;
}

}  // namespace vm
