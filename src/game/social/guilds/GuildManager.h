// The guild service, rebuilt with the other feature managers on every fetch of the player's document. It is
// in a guild only through the replies of create, join, a granted request, an accepted invitation and a search
// that finds the player's own guild; it leaves one when "guilds-leave" is queued, or when the live document
// no longer lists the player. The backend decides everything: refusals come back as "validation_errors".
#pragma once

#include "core/Callback.h"
#include "game/social/guilds/GuildRanks.h"
#include "game/social/guilds/GuildSummaryData.h"
#include "game/social/guilds/ProfanityFilterSO.h"

namespace vm {

class CurrencySO;
class GuildsSO;
class WeaponSO;
class Sprite;
class VaultmarchConfigRootSO;
struct ShopCost;

/// The local player's guild, the rank rules, and every membership command.
class GuildManager : public Object {
public:
    static constexpr const char* kErrorCode_Create = "GM01";
    static constexpr const char* kErrorCode_Modify = "GM02";
    static constexpr const char* kErrorCode_Find = "GM03";
    static constexpr const char* kErrorCode_Join = "GM04";
    static constexpr const char* kErrorCode_RequestJoin = "GM05";
    static constexpr const char* kErrorCode_Leave = "GM06";
    static constexpr const char* kErrorCode_Promote = "GM07";
    static constexpr const char* kErrorCode_Demote = "GM08";
    static constexpr const char* kErrorCode_Kick = "GM09";
    static constexpr const char* kErrorCode_RespondInvite = "GM11";
    static constexpr const char* kErrorCode_Invite = "GM12";
    static constexpr const char* kErrorCode_RespondJoinRequest = "GM15";
    static constexpr const char* kErrorCode_PostChat = "GM10";
    static constexpr const char* kErrorCode_PostEmote = "GM13";
    static constexpr const char* kErrorCode_MarkChatSeen = "GM14";
    static constexpr const char* kErrorCode_ReportChat = "GM16";
    static constexpr const char* kErrorCode_WeaponRequest = "GM17";

    static constexpr const char* kVisibilityType_Open = "open";
    static constexpr const char* kVisibilityType_Private = "private";
    static constexpr const char* kVisibilityType_Closed = "closed";
    static constexpr const char* kGuildRankType_Leader = GuildRanks::kLeader;
    static constexpr const char* kGuildRankType_CoLeader = GuildRanks::kCoLeader;
    static constexpr const char* kGuildRankType_Officer = GuildRanks::kOfficer;
    static constexpr const char* kGuildRankType_Member = GuildRanks::kMember;
    static constexpr const char* kVisibilityType_Filter_Any = "any";
    static constexpr const char* kLocation_Filter_Any = "any";

    static constexpr const char* Event_GuildDataLoaded = "MyGuildDataLoaded";
    static constexpr const char* Event_MyGuildDataUpdated = "MyGuildDataUpdated";
    static constexpr const char* Event_JoinedOrLeftGuild = "JoinedOrLeftGuild";
    static constexpr const char* Event_RemovedFromGuild = "RemovedFromGuild";
    static constexpr const char* Event_GuildChatChildAdded = "GuildChatChildAdded";
    static constexpr const char* Event_GuildChatChildRemoved = "GuildChatChildRemoved";
    static constexpr const char* Event_GuildChatRefresh = "GuildChatRefresh";
    static constexpr const char* Event_GuildChatSeen = "GuildChatSeen";
    static constexpr const char* Event_GuildChatUnseenRefresh = "GuildChatUnseenRefresh";
    static constexpr const char* Event_GuildDonationRequestStatusRefresh =
        "GuildDonationRequestStatusRefresh";

    /// A rank's place in the order of command: 3 for the leader down to 0 for a plain member.
    static const std::map<std::string, int, std::less<>> guildRankToValueLookup;

    /// The guild part of the start-up data.
    struct ServerValues {
        /// From the start-up reply and the player's document.
        ServerValues(const Dict& serverData, const Dict& rawPlayerData);

        bool HasValidData = false;
        Ptr<GuildSummaryData> GuildData;
        std::optional<GuildWeaponRequestPlayerData> WeaponRequestPlayerData;
    };

    using CostCallback = Callback<void(Asset<CurrencySO> currency, int amount)>;
    /// The key and the Unix seconds of a message that the backend has written.
    using PostedCallback = Callback<void(std::string messageKey, std::int64_t time)>;

    GuildManager(const VaultmarchConfigRootSO& contentRoot, ServerValues serverValues);

    bool isInGuild = false;
    const int TrophyFilterIncrement;
    const int TrophyFilterMax;
    const int MaxMembers;
    /// Masks the chat's rude words.
    const Ptr<ProfanityFilterSO::ProfanityFilter> ProfanityFilter;

    bool IsGuildsUnlocked() const;
    bool IsPlayerInGuild() const { return isInGuild; }
    /// Empty when not in a guild.
    std::string GetMyGuildID() const;
    std::string GetMyGuildName() const;
    /// Without a guild, the starting values of the creation form.
    const Ptr<GuildSummaryData>& GetMyGuildSummaryData() const { return myGuildData; }
    bool IsMyGuild(std::string_view id) const { return id == GetMyGuildID(); }
    const GuildsSO& Config() const { return *guildConfig; }

    std::string GetName() const { return myGuildData->Name; }
    std::string GetDescription() const { return myGuildData->Description; }
    std::string GetBadgeID() const { return myGuildData->BadgeID; }
    std::string GetVisibilityType() const { return myGuildData->VisibilityType; }
    std::string GetLocation() const { return myGuildData->Location; }
    int GetTrophyRequirement() const { return myGuildData->RequiredTrophies; }
    static std::string GetVisibilityDisplayStringFromVisibility(std::string_view visibility);
    static std::string GetLocationDisplayStringFromLocation(std::string_view location);
    std::string GetVisibilityDisplayString() const;
    std::string GetLocationDisplayString() const;
    std::optional<AssetReference<const Sprite>> GetBadgeForId(std::string_view badgeId) const;
    static std::optional<std::string> GetBadgeIDForAsset(const AssetReference<const Sprite>& badge);

    const ShopCost& GetCreateCost() const;
    bool IsNameValidLength(int length) const;
    bool IsDescriptionValidLength(int length) const;
    bool IsSearchValidLength(int length) const;
    static std::string SanitizeName(std::string_view name);
    int NameMaxLength() const;
    int DescriptionMaxLength() const;
    int MaxChatLength() const;
    std::string NameRegex() const;

    int GetMemberCount() const;
    bool IsMyGuildFull() const { return GetMemberCount() == MaxMembers; }
    /// Empty when not in a guild, or for someone who is not a member.
    std::string GetGuildPlayerRank(std::string_view playerId) const;
    bool IsLeader() const;
    bool IsCoLeader() const;
    /// Any rank but a plain member's; an empty rank counts.
    bool IsPlayerOfficer(std::string_view playerId) const;
    bool IsOfficer() const;
    bool HasInvitedToGuild(std::string_view playerId) const;
    /// The local player must be a member.
    bool DidJoinBeforeDateTime(DateTime at) const;
    int GetMyGuildChatRoomShard() const;
    std::string GetMyGuildChatRoomKey() const;

    bool CanKickPlayer(std::string_view target) const;
    bool CanDemotePlayer(std::string_view target) const;
    bool CanPromotePlayer(std::string_view target) const;
    bool CanInviteGuild(std::string_view target, std::string_view targetGuildId) const;
    bool CanRespondToJoinRequest() const;

    /// Any guild's document, read once. A missing one is an error.
    void FetchGuildSummaryData(const std::string& guildId, Callback<void(Ptr<GuildSummaryData>)> onSuccess,
                               Action onError) const;
    /// Takes a new snapshot of the player's own guild. Gives whether the player has been removed.
    bool UpdateMyGuildDataAndCheckIfRemoved(const Dict& raw);
    /// The guild's figures for analytics; empty when not in a guild.
    Dict getBaseAnalyticsParams() const;
    static Dict AnalyticsParamsOf(const GuildSummaryData& guild);

    // Membership commands (GuildManager.Commands.cpp). A completion runs on the reply.
    /// Any other refusal shows its message, spends nothing and runs `onRefused`, which gives the form back.
    void Create(const std::string& name, const std::string& description, int requiredTrophies,
                const std::string& badgeId, const std::string& visibility, const std::string& location,
                Action onComplete, Action onInvalidName, Action onInvalidDescription,
                CostCallback onCannotAfford, Action onRefused);
    void Save(const std::string& description, int requiredTrophies, const std::string& badgeId,
              const std::string& visibility, const std::string& location, Action onComplete,
              Action onInvalidName, Action onInvalidDescription, Action onRefused);
    void SearchForGuilds(const std::string& nameOrId, int requiredTrophies, const std::string& visibility,
                         const std::string& location,
                         Callback<void(std::vector<Ptr<GuildSummaryData>>)> onComplete, Action onInGuild);
    void JoinGuild(const std::string& guildId, Action onSuccess, Action onFailure);
    void RequestToJoinGuild(Ptr<const GuildSummaryData> guild, const std::string& guildId, Action onSuccess,
                            Action onFailure);
    /// Leaves at once; nothing happens when not in a guild.
    void LeaveGuild(Action onComplete);
    /// Nothing happens for someone who is not a member. The rank itself comes with the live document.
    void PromotePlayer(const std::string& playerId, Action onComplete);
    void DemotePlayer(const std::string& playerId, Action onComplete);
    void KickPlayer(const std::string& playerId, const std::string& reason, Action onComplete);
    void InvitePlayerToGuild(const std::string& playerId, Action onComplete);
    void RespondToGuildInvite(const std::string& inviterId, const std::string& messageId, bool accept,
                              Action onSuccess, Action onFailure);
    void RespondToJoinRequest(const std::string& messageId, const std::string& playerId,
                              const std::string& playerName, int playerTrophies, bool accept,
                              Action onSuccess, Action onFailure);

    // Chat commands (GuildManager.Chat.cpp). None blocks; the message itself comes through the chat room.
    /// `onComplete` runs only when the backend wrote the message.
    void PostChat(const std::string& line, PostedCallback onComplete);
    void PostEmote(const std::string& emoteId, PostedCallback onComplete);
    /// Moves every unseen count at once, then tells the backend.
    void MarkChatSeen(const std::string& messageKey, std::int64_t time);
    void ReportChat(const std::string& playerId, const std::string& messageId, Action onSuccess,
                    Action onFailure);

    // Weapon-card requests and donations (GuildManager.WeaponRequests.cpp).
    /// True once the cooldown since the player's last request is over.
    bool AreDonationRequestsAvailable() const;
    /// Seconds until the next request may be made; below zero once it may.
    double NextDonationRequestAvailableTime() const;
    /// Starts the cooldown at once; the request reaches the guild through its chat and document.
    void RequestGearItem(const Asset<WeaponSO>& weapon);
    /// That member's open request, when the message shows it.
    std::optional<GuildWeaponRequestData> GetWeaponRequestForPlayerAndMessage(
        std::string_view playerId, std::string_view messageId) const;
    /// Whether the player may give one more card to the request, with `predictedAmount` already given and not
    /// yet in the guild document.
    bool CanIDonateToRequest(std::string_view playerId, std::string_view messageId,
                             int predictedAmount) const;
    /// Takes cards from the donation pool; a negative amount gives them back.
    void DecrementDonationPoolAmount(int amount);
    /// Takes the cards at once, and gives back whatever the backend does not accept. `onComplete` always
    /// runs.
    void DonateToWeaponRequest(int cards, const std::string& messageId, const Asset<WeaponSO>& weapon,
                               Action onComplete);
    /// What each card given earns.
    Asset<CurrencySO> GuildDonationRewardAwardable() const;
    int GuildDonationRewardQuantity() const;
    /// The player's share of one request, and the pool's size, by the player's highest tier.
    int getDonationPerRequest() const;
    double getDonationPoolSize() const;

private:
    void setupDefaultValues();
    /// Takes the guild of a reply as the player's own.
    void AdoptGuild(const Dict& reply);
    /// Grants and records what the accepted cards of a donation earn.
    void RewardDonation(const WeaponSO& weapon, int accepted) const;

    Asset<GuildsSO> guildConfig;
    Ptr<GuildSummaryData> myGuildData;
    GuildWeaponRequestPlayerData myGuildWeaponRequestPlayerData{0};
    std::vector<std::string> inviteSentCache;
};

}  // namespace vm
