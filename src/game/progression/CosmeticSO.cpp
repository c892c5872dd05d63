/*
 * Defines permanent and timed cosmetics as rewards: who owns them, what a grant does and how their
 * icon is loaded. A permanent one is a name in the player document's list for its category, which
 * GiveTo writes and IsOwnedBy reads. A timed one is looked up under a separate key.
 */
#include "game/progression/CosmeticSO.h"

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(CosmeticSO, DisplayableRewardDefinition) {
    VM_FIELDS(category, rarity, cosmeticTemplate, emoteLifetime, emoteAttachPoint, attachmentCategory,
              attachTransformId, attachmentFallbackPosition, attachmentFallbackRotation,
              attachmentFallbackScale);
}

CosmeticSO::CosmeticSO() : emoteAttachPoint(AttachPointReferenceLocation::HPBar) {}

bool CosmeticSO::IsOwnedBy(const Dict& player) const {
    return player.GetDict("cosmetics").GetList(category).Contains(Name());
}

void CosmeticSO::GiveTo(const Dict& player) const {
    // The test keeps the list free of duplicates, so granting the same cosmetic twice leaves one
    // entry.
    if (!IsOwnedBy(player)) player.EnsureDict("cosmetics").EnsureList(category).Add(Name());
}

std::string CosmeticSO::displayType() const {
    const auto found = std::ranges::find(Categories, category);
    // The position in Categories selects the term, so both tables must keep the same order: the
    // category at index 2 takes CategoryTerms[2]. An unknown category gives an empty text.
    return found == Categories.end() ? ""
                                     : Localization::Translate(CategoryTerms[found - Categories.begin()]);
}

bool CosmeticSO::isOwned() const {
    return IsOwnedBy(PlayerManager::inst->GetRawData());
}

// The count is ignored, since a cosmetic is either owned or not.
bool CosmeticSO::award(const Dict& stateData, int, Action onComplete) const {
    GiveTo(stateData);
    onComplete();
    return true;
}

// Waits for the icon alone; cosmeticTemplate is not loaded here.
Task<Ptr<LoadedCosmetic>> CosmeticSO::LoadAsync() const {
    const auto loaded = New<LoadedCosmetic>();
    loaded->Config = this;
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> CosmeticSO::LoadDisplayableRewardAsync() const {
    // Awaiting first unwraps the concrete pointer, which can then be returned as the interface.
    co_return co_await LoadAsync();
}

VM_DESCRIBE(TimedCosmeticSO, DisplayableRewardDefinition) {
    VM_REQUIRED(cosmetic);
    VM_FIELDS(title, expireDuration);
}

bool TimedCosmeticSO::isOwned() const {
    // Goes by the presence of the key, whatever is stored under it.
    return PlayerManager::inst->GetRawData().GetDict("timedCosmetics").Contains(Name());
}

// Uses neither the state nor the count: it announces the change to the OutfitChanged listeners and
// then completes.
bool TimedCosmeticSO::award(const Dict&, int, Action onComplete) const {
    EventManager::TriggerEvent("OutfitChanged");
    onComplete();
    return true;
}

Task<Ptr<LoadedTimedCosmetic>> TimedCosmeticSO::LoadAsync() const {
    const auto loaded = New<LoadedTimedCosmetic>();
    loaded->Config = this;
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> TimedCosmeticSO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

}  // namespace vm
