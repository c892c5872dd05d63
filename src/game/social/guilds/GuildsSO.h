#pragma once

#include "game/economy/CurrencySO.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ProfanityFilterSO;
class Sprite;

/// The guilds' tuning: what founding costs, the limits of names and rosters, the badges and locations to pick
/// from, and the weapon-card donations. The backend enforces the same values.
class GuildsSO : public PCGSerializedAsset {
public:
    ShopCost createCost;
    int maxMembers = 50;
    int nameLengthMin = 3;
    int nameLengthMax = 20;
    /// What a whole name must match.
    std::string nameRegex;
    int descriptionLengthMin = 0;
    int descriptionLengthMax = 240;
    int maxChatLength = 280;
    /// Taken out of a chat line before it is posted, by the client and again by the backend.
    std::string removedChatPattern;
    Asset<ProfanityFilterSO> profanityFilter;
    int invitationExpirySeconds = 14 * 24 * 3600;
    int joinRequestLimitCount = 50;
    int joinRequestLimitPeriodSeconds = 3600;
    int trophyFilterIncrement = 100;
    int trophyFilterMax = 2600;
    /// Each is shown as the translation of "guild_location_" and it.
    std::vector<std::string> locationLocPostFixes{"international"};
    /// A badge's id is its address.
    std::vector<AssetReference<const Sprite>> badgeSprites;
    int weaponRequestCooldownSeconds = 8 * 3600;
    /// Indexed by the highest tier less one, and the last entry from there on.
    std::vector<int> maxWeaponRequestCardCountByTier{1};
    std::vector<int> weaponDonationsPerRequestByTier{1};
    std::vector<int> weaponDonationsPerDayByTier{1};
    Asset<CurrencySO> weaponDonationRewardCurrency;
    int weaponDonationRewardCount = 0;

    /// The visibility types, in the order that the pickers offer them.
    static const std::vector<std::string>& VisibilityTypes();
    /// A player may join, or ask to join, a guild of this visibility without an invitation.
    static bool IsJoinable(std::string_view visibility);
    bool IsLocation(std::string_view location) const;
    bool IsBadge(std::string_view badgeId) const;
    /// The length limit, the pattern and single spaces, without the profanity filter.
    bool IsNameShapeValid(std::string_view name) const;
    static bool HasDoubleSpace(std::string_view name);
    /// The line without what matches removedChatPattern.
    std::string RemoveChatPattern(std::string_view line) const;
    /// The entry of a by-tier list for a player's highest tier: the last one beyond its end, 0 for an empty
    /// list.
    static int ByTier(const std::vector<int>& byTier, int highestTier);

private:
    void OnRead() override;
};

}  // namespace vm
