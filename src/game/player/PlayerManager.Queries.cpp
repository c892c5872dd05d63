/*
 * Answers questions about the player by joining two sources: the definitions under contentRoot and
 * the raw player document. Definition lookups go by name through FindOrLog or FindByName and give
 * an empty asset on a miss, so callers test the result. Questions about the player read the
 * document, some of them after CheckBadContent, which picks a fallback answer when the document
 * cannot be used. Rules on tiers and reward steps are left to Ladder, and wallet amounts to
 * Wallet, with this class supplying the config and the document they work on.
 */
#include "game/player/PlayerManager.h"

#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/LoadedUIConfigGear.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/SocialPresenceManager.h"

namespace vm {
namespace {

/// What the screens see for the frames between losing the document and the reload.
constexpr int kFallbackTier = 3;
/// How far the trophy scale runs on past the last tier's threshold.
constexpr int kTrophiesPastLastTier = 100;

// The complaint is joined straight to the name, so it has to end in its own space: "Cannot find
// weapon with name " and "Sword_Neutral" make one readable line. A miss is logged and still
// returned as an empty asset, not thrown.
template <class T>
Asset<T> FindOrLog(const std::vector<Asset<T>>& definitions, std::string_view name,
                   std::string_view complaint) {
    Asset<T> found = FindByName(definitions, name);
    if (!found) Log::Error("{}{}", complaint, name);
    return found;
}

/// Those who are friends already are left out.
std::vector<std::string> PlayerIds(const Dict& document, std::string_view key, std::string_view logMessage) {
    // Declared outside the try so that ids gathered before a malformed entry are still returned
    // after the exception is logged.
    std::vector<std::string> ids;
    try {
        for (const Value& id : document.GetList(key)) {
            // Without a presence manager nobody counts as a friend, so the list comes back
            // unfiltered rather than empty.
            const bool isFriend =
                SocialPresenceManager::inst && SocialPresenceManager::inst->IsPlayerAFriend(id.AsString());
            if (!isFriend) ids.push_back(id.AsString());
        }
    } catch (const ValueError& failure) {
        // Only ValueError stops here; other exceptions pass on to the caller.
        GameUtils::LogException(failure, logMessage);
    }
    return ids;
}

}  // namespace

Asset<GlobalConfigSO> PlayerManager::GetGlobalConfig() const {
    return contentRoot->global;
}

Asset<PlayerConfigSO> PlayerManager::GetPlayerConfig() const {
    return contentRoot->player;
}

Asset<CustomMatchesSO> PlayerManager::GetCustomMatchesConfig() const {
    return contentRoot->customMatches;
}

Asset<BattlePassGlobalConfigSO> PlayerManager::GetBattlePassGlobalConfig() const {
    return contentRoot->seasonPasses;
}

Asset<CurrencySO> PlayerManager::GetCurrencyByName(std::string_view name) const {
    return FindOrLog(contentRoot->currencies, name, "Cannot find currency with name ");
}

std::vector<Asset<CurrencySO>> PlayerManager::GetCurrenciesByWalletSetName(std::string_view setName) const {
    // A copy of the content's list, because the erase below would otherwise remove currencies from
    // the shared definitions.
    std::vector<Asset<CurrencySO>> currencies = contentRoot->currencies;
    std::erase_if(currencies,
                  [&](const Asset<CurrencySO>& each) { return each->walletCurrencySetName != setName; });
    return currencies;
}

Asset<WeaponSO> PlayerManager::GetWeaponConfigById(std::string_view name) const {
    return FindOrLog(contentRoot->weapons, name, "Cannot find weapon with name ");
}

Asset<TalentSO> PlayerManager::GetTalentConfigById(std::string_view name) const {
    return FindOrLog(contentRoot->talents, name, "Cannot find talent with name ");
}

// Unlike the weapon and talent lookups, a miss is not logged here; the empty asset is the sole
// sign of it.
Asset<StatusEffectSO> PlayerManager::GetStatusEffectById(std::string_view name) const {
    return FindByName(contentRoot->statusEffects, name);
}

Asset<CosmeticSO> PlayerManager::GetCosmeticByName(std::string_view name) const {
    CheckBadContent();
    return FindByName(contentRoot->cosmetics, name);
}

Asset<TimedCosmeticSO> PlayerManager::GetTimedCosmeticByName(std::string_view name) const {
    CheckBadContent();
    return FindByName(contentRoot->timedCosmetics, name);
}

Asset<TierMapSO> PlayerManager::GetMapSOFromName(std::string_view name) const {
    return FindOrLog(contentRoot->maps, name, "Could not find map with name: ");
}

Asset<RewardSO> PlayerManager::GetRewardConfig(std::string_view name) const {
    // Missing content gives an empty asset without a log line, so this lookup may be called before
    // the content is there. The lookups that go straight to contentRoot need it to be set.
    if (!contentRoot) return {};
    return FindOrLog(contentRoot->rewards, name, "Could not find reward with name: ");
}

// Picks the lookup by the exact type name, so case matters. An unknown type gives an empty asset
// with no log line. A known type with an unknown item name behaves as its own lookup does:
// weapons, currencies, rewards and talents log the miss, cosmetics do not.
Asset<IDisplayableRewardLoadable> PlayerManager::GetDisplayableRewardLoadable(
    std::string_view itemType, std::string_view itemName) const {
    if (itemType == "WeaponSO") return GetWeaponConfigById(itemName);
    if (itemType == "CosmeticSO") return GetCosmeticByName(itemName);
    if (itemType == "CurrencySO") return GetCurrencyByName(itemName);
    if (itemType == "RewardSO") return GetRewardConfig(itemName);
    if (itemType == "TalentSO") return GetTalentConfigById(itemName);
    return {};
}

Ptr<LoadedWeapon> PlayerManager::GetLoadedWeaponById(std::string_view name) const {
    const auto& gear = runtimeDataCache->UIConfigGearTask();
    // Both tests are needed before Result() is read: there may be no task yet, or one that is
    // still running or has failed.
    if (!gear || !gear.IsSucceeded()) {
        Log::Error("GearMenuUIController needs gear information to be loaded before it can be used");
        return {};
    }
    for (const LoadedUIConfigGear::Group& group : gear.Result()->Gear) {
        // Searches the groups in order by weapon name and returns the first match. When no group
        // has the weapon the result is empty, without a log line.
        const auto found =
            std::ranges::find(group.weapons, name, [](const auto& each) { return each->name(); });
        if (found != group.weapons.end()) return *found;
    }
    return {};
}

Asset<TierSO> PlayerManager::GetTierSOFromTier(int tier) const {
    return Ladder::TierAt(*GetGlobalConfig(), tier);
}

std::optional<int> PlayerManager::TryGetTierFromTierSO(const Asset<TierSO>& tier) const {
    return Ladder::NumberOf(*GetGlobalConfig(), tier);
}

int PlayerManager::GetCurrentTier() const {
    // CheckBadContent has to come first, as the document is dereferenced only when it returns
    // false.
    return CheckBadContent() ? kFallbackTier : rawPlayerData->GetInt("tier");
}

int PlayerManager::GetCurrentTierHighest() const {
    return CheckBadContent() ? kFallbackTier : rawPlayerData->GetInt("tierHighest");
}

bool PlayerManager::IsMaxTier() const {
    // Tier numbers count from 1 here: with 10 entries in tierSOOrder, tier 9 is not the last and
    // tier 10 is. std::ssize keeps the comparison signed.
    return GetCurrentTier() >= std::ssize(GetGlobalConfig()->tierSOOrder);
}

bool PlayerManager::ShouldShowTierUp() const {
    // True only after a climb: tierSeen 4 with tier 5 shows it, while equal numbers or a drop to
    // tier 3 do not.
    return GetRawData().GetInt("tierSeen") < GetCurrentTier();
}

int PlayerManager::GetTrophies() const {
    // Trophies are kept in the wallet like a currency, so they read as 0 wherever
    // GetCurrencyAmount does.
    return GetCurrencyAmount(CurrencySO::Type_Trophy);
}

int PlayerManager::GetTrophiesHighest() const {
    return GetRawData().GetInt("trophiesHighest");
}

int PlayerManager::GetMaxTrophies() const {
    // A last threshold of 5000 gives 5100. The tier list must not be empty, since back() has no
    // defined result then.
    return GetGlobalConfig()->tierSOOrder.back()->trophyRequirementForTier + kTrophiesPastLastTier;
}

int PlayerManager::GetTierMatchCount() const {
    // Records are keyed by the name of the current tier's reward list. A tier with no record yet
    // counts as 0 matches.
    const Value record = GetRawData()["rewardLists"][GetCurrentTierSO()->rewardRowListSO->Name()];
    return record.HasValue() ? record.AsDict().GetInt("matches") : 0;
}

int PlayerManager::GetProgressForStep(const RewardRowListSO& road, const RewardStep& step, int tier) const {
    return Ladder::ProgressForStep(GetRawData(), road, step, tier);
}

// Gives the fill, from 0 to 1, of the stretch between two neighbouring steps. With the same
// objective, steps at 10 and 30 and a progress of 15 give (15 - 10) / 20 = 0.25. With different
// objectives the lower value is on another scale, so the base is 0 and the result covers the upper
// half: progress 1 of 4 gives 0.25 * 0.5 + 0.5 = 0.625.
float PlayerManager::GetProgressPercentBetweenSteps(const RewardStep& lower, const RewardRowListSO& road,
                                                    const RewardStep& step, int tier) const {
    const bool objectivesDiffer = lower.objective != step.objective;
    const int base = objectivesDiffer ? 0 : lower.value;
    const float share = static_cast<float>(GetProgressForStep(road, step, tier) - base) /
                        static_cast<float>(std::max(1, step.value - base));
    // Clamping covers progress that is still below the lower step or already past the upper one.
    return Clamp01(objectivesDiffer ? share * 0.5f + 0.5f : share);
}

bool PlayerManager::IsStepComplete(const RewardRowListSO& road, const RewardStep& step, int tier) const {
    return Ladder::IsStepComplete(GetRawData(), road, step, tier);
}

bool PlayerManager::HasCollectedStepReward(const RewardRowListSO& road, const RewardStep& step) const {
    return Ladder::HasCollectedStep(GetRawData(), road, step);
}

bool PlayerManager::HasCollectedAnyStepReward() const {
    // Stops at the first road with a collected reward; no roads at all gives false.
    return std::ranges::any_of(GetRawData().GetDict("rewardLists"), [](const DictEntry& road) {
        return !road.Value.AsDict().GetList("collectedRewards").IsEmpty();
    });
}

int PlayerManager::GetCurrencyAmount(std::string_view currencyName) const {
    // Headless mode and a missing document both read as an empty wallet. CanAffordAmount then
    // refuses a positive price but still accepts a price of 0.
    return headlessMode || !rawPlayerData ? 0 : Wallet::Amount(*rawPlayerData, currencyName);
}

int PlayerManager::GetCurrencyAmount(const Asset<CurrencySO>& currency) const {
    return GetCurrencyAmount(currency->Name());
}

bool PlayerManager::CanAffordAmount(std::string_view currencyName, int amount) const {
    return GetCurrencyAmount(currencyName) >= amount;
}

bool PlayerManager::CanAffordAmount(const Asset<CurrencySO>& currency, int amount) const {
    return GetCurrencyAmount(currency) >= amount;
}

Asset<CosmeticSO> PlayerManager::GetCurrentCosmeticForType(std::string_view slotType) const {
    if (CheckBadContent()) return {};
    return GetCosmeticByName(rawPlayerData->GetDict("currentOutfit").GetString(slotType));
}

std::vector<Asset<CosmeticSO>> PlayerManager::GetCurrentEmotes() const {
    if (CheckBadContent()) return {};
    std::vector<Asset<CosmeticSO>> emotes;
    for (const Value& name : rawPlayerData->GetList("currentEmotes")) {
        // Unknown names are not dropped: they leave an empty asset in the list, which keeps the
        // positions equal to those in the document. Callers must test an entry before using it.
        emotes.push_back(GetCosmeticByName(name.ToString()));
    }
    return emotes;
}

bool PlayerManager::IsCosmeticUnlocked(const Asset<CosmeticSO>& cosmetic) const {
    return cosmetic->IsOwnedBy(GetRawData());
}

std::vector<Asset<CosmeticSO>> PlayerManager::GetUnlockedCosmetics(std::string_view category) const {
    std::vector<Asset<CosmeticSO>> cosmetics;
    for (const Value& name : GetRawData().GetDict("cosmetics").GetList(category)) {
        // Names that the content does not know are dropped, which lets the sort below dereference
        // its entries without a test.
        if (Asset<CosmeticSO> cosmetic = GetCosmeticByName(name.ToString())) cosmetics.push_back(cosmetic);
    }
    // Negating the rarity puts the highest first, and equal rarities follow by name: rarity 3
    // comes before rarity 1, and "Axe" before "Bow" within one rarity.
    std::ranges::sort(cosmetics, {}, [](const auto& each) { return std::pair(-each->rarity, each->Name()); });
    return cosmetics;
}

// Unusable content, no timed cosmetics and a name that is not owned all give nullopt, so callers
// cannot tell these cases apart.
std::optional<Dict> PlayerManager::GetTimedCosmeticState(std::string_view name) const {
    if (CheckBadContent()) return {};
    const Value& owned = (*rawPlayerData)["timedCosmetics"];
    return owned.IsDict() && owned[name].IsDict() ? std::optional(owned[name].AsDict()) : std::nullopt;
}

bool PlayerManager::IsTimedCosmeticDisabled(std::string_view name) const {
    const std::optional<Dict> state = GetTimedCosmeticState(name);
    // A cosmetic without a state counts as disabled, so false implies that the player has it.
    return !state || state->GetBool("disabled");
}

bool PlayerManager::IsTimedCosmeticExpired(std::string_view name) const {
    const std::optional<Dict> state = GetTimedCosmeticState(name);
    // No state counts as expired. The end is inclusive: at exactly expireAt the cosmetic is
    // already gone.
    return !state || ServerTimeInSeconds() >= state->GetDouble("expireAt");
}

// Returns the first unexpired entry in content order, so that order decides when several are held.
// Ownership needs no test of its own, because an unowned one counts as expired. A disabled crown
// is still returned.
Asset<TimedCosmeticSO> PlayerManager::GetCurrentCrownOwnership() const {
    if (!contentRoot) return nullptr;
    for (const Asset<TimedCosmeticSO>& crown : contentRoot->timedCosmetics) {
        if (!IsTimedCosmeticExpired(crown->Name())) return crown;
    }
    return nullptr;
}

Asset<CosmeticSO> PlayerManager::GetCurrentAttachmentCosmetic() const {
    const Asset<TimedCosmeticSO> crown = GetCurrentCrownOwnership();
    // If the crown found is disabled there is no attachment; the search does not move on to
    // another unexpired crown.
    return crown && !IsTimedCosmeticDisabled(crown->Name()) ? crown->cosmetic : nullptr;
}

std::vector<Asset<TimedCosmeticSO>> PlayerManager::GetOwnedTimedCosmetics() const {
    // The section may be missing or not a dictionary, so its type is tested before GetDict and
    // Keys. Expired and disabled cosmetics remain in the result.
    if (CheckBadContent() || !(*rawPlayerData)["timedCosmetics"].IsDict()) return {};
    std::vector<Asset<TimedCosmeticSO>> owned;
    for (const std::string& name : rawPlayerData->GetDict("timedCosmetics").Keys()) {
        if (Asset<TimedCosmeticSO> cosmetic = GetTimedCosmeticByName(name)) owned.push_back(cosmetic);
    }
    return owned;
}

bool PlayerManager::IsShopNew() const {
    const Dict shop = GetRawData().GetDict("shop");
    // Compares for difference, not order, so a change of id in either direction marks the shop as
    // new.
    return shop.GetLong("lastShopId") != shop.GetLong("lastShopIdSeen");
}

bool PlayerManager::AreBundlesNew() const {
    return GetRawData().GetDict("shop").GetBool("bundles");
}

int PlayerManager::GetEarnedVideoRewardNdx() const {
    return GetRawData().GetDict("shop").GetInt("lastVideoNdx");
}

std::string PlayerManager::GetNickname() const {
    return CheckBadContent() ? "Player" : rawPlayerData->GetString("nickname");
}

float PlayerManager::GetMatchmakeTimeout() const {
    return GetRawData().GetFloat("mmt");
}

double PlayerManager::CreatedTimeHoursAgo() const {
    // Uses server time, so a wrong device clock does not skew the age. The result keeps its
    // fraction: 5400 seconds give 1.5 hours.
    return (ServerTimeInSeconds() - GetRawData()["ct"]["_seconds"].AsDouble()) / 3600;
}

std::vector<std::string> PlayerManager::GetRecentlyPlayedPlayers() const {
    return PlayerIds(GetRawData(), "recentUids", "Exception getting recentPlayedPlayers");
}

std::vector<std::string> PlayerManager::GetSuggestedPlayers() const {
    return PlayerIds(GetRawData(), "suggestUids", "Exception getting suggestedUids");
}

}  // namespace vm
