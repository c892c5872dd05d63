/*
 * Keeps the local player's guild as a cached summary beside a membership flag, and answers
 * questions about rank, limits and display texts from them. The constructor fills both from the
 * start-up data or falls back to default values, and those defaults also include a summary, so a
 * summary alone does not prove membership; the flag does. Live snapshots replace the cached
 * summary's contents and bring the defaults back once the player is no longer in the roster.
 * Permission checks look ranks up in that roster and combine them with the flag, because an
 * unknown player's rank is an empty string. Limits, costs and badges come from the shared guild
 * configuration.
 */
#include "game/social/guilds/GuildManager.h"

#include "core/Random.h"
#include "core/Text.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildsSO.h"
#include "online/Documents.h"

namespace vm {
namespace {

constexpr const char* kGuilds = "guilds";
/// Guilds open to players who have climbed past this tier.
constexpr int kLastLockedTier = 3;

}  // namespace

const std::map<std::string, int, std::less<>> GuildManager::guildRankToValueLookup{
    {kGuildRankType_Leader, GuildRanks::Value(kGuildRankType_Leader)},
    {kGuildRankType_CoLeader, GuildRanks::Value(kGuildRankType_CoLeader)},
    {kGuildRankType_Officer, GuildRanks::Value(kGuildRankType_Officer)},
    {kGuildRankType_Member, GuildRanks::Value(kGuildRankType_Member)}};

// Two sources have to agree before HasValidData is set: the reply brings the guild's contents, and
// the player's document brings its ID. If either lacks a guild dictionary, the flag stays false
// and the manager starts without a guild.
GuildManager::ServerValues::ServerValues(const Dict& serverData, const Dict& rawPlayerData) {
    if (!serverData.Contains("guild")) return;
    if (ApplicationConstants::DevelopmentBuild)
        GameUtils::LogDev("Guild Info Player: " + serverData["guild"].ToString());
    if (!rawPlayerData["guild"].IsDict()) return;
    const Dict playerGuild = rawPlayerData.GetDict("guild");
    const Value& guild = serverData["guild"];
    // An empty dictionary means no guild, just like a value of another type.
    if (guild.IsDict() && !guild.AsDict().IsEmpty()) {
        HasValidData = true;
        GuildData = New<GuildSummaryData>(playerGuild.GetString("guildID"), guild.AsDict());
    }
    if (playerGuild["weaponRequest"].IsDict())
        WeaponRequestPlayerData.emplace(playerGuild.GetDict("weaponRequest"));
}

// Members are initialised in the order of their declaration, and guildConfig is declared after the
// public constants. That is why these read contentRoot.guilds and not guildConfig, which is not
// yet set at that point. The filter is null when none is configured.
GuildManager::GuildManager(const VaultmarchConfigRootSO& contentRoot, ServerValues serverValues)
    : TrophyFilterIncrement(contentRoot.guilds->trophyFilterIncrement),
      TrophyFilterMax(contentRoot.guilds->trophyFilterMax),
      MaxMembers(contentRoot.guilds->maxMembers),
      ProfanityFilter(contentRoot.guilds->profanityFilter
                          ? contentRoot.guilds->profanityFilter->CreateFilter()
                          : nullptr),
      guildConfig(contentRoot.guilds) {
    if (!serverValues.HasValidData) {
        setupDefaultValues();
        return;
    }
    isInGuild = true;
    myGuildData = serverValues.GuildData;
    // The fallback is built even when a stored record exists, since value_or evaluates its
    // argument first. getDonationPoolSize therefore needs guildConfig and PlayerManager::inst to
    // be ready here.
    myGuildWeaponRequestPlayerData =
        serverValues.WeaponRequestPlayerData.value_or(GuildWeaponRequestPlayerData(getDonationPoolSize()));
}

// Serves both a start without a guild and a removal from one. It forgets sent invitations and puts
// in a summary with a random badge, open visibility and the first location, so the getters that
// read myGuildData without a check still have an object.
void GuildManager::setupDefaultValues() {
    inviteSentCache.clear();
    isInGuild = false;
    const auto& badges = guildConfig->badgeSprites;
    // A chance of its own, so that a fetch of the document takes no draw from the game's.
    Random chance(static_cast<std::uint64_t>(PlayerManager::inst->ServerTimeInSeconds() * 1000));
    // The configuration must list at least one badge, and below at least one location, for these
    // lookups to succeed.
    const std::string badge = badges.at(chance.Range(0, static_cast<int>(badges.size()))).RuntimeKey();
    myGuildData = New<GuildSummaryData>(badge, kVisibilityType_Open, guildConfig->locationLocPostFixes.at(0),
                                        PlayerManager::inst->ServerTime());
    // Built apart and assigned last, because assigning it straight away would wipe the
    // LastRequestAt that has to be carried over.
    GuildWeaponRequestPlayerData fresh(getDonationPoolSize());
    fresh.LastRequestAt = myGuildWeaponRequestPlayerData.LastRequestAt;  // Leaving keeps the cooldown.
    myGuildWeaponRequestPlayerData = fresh;
}

double GuildManager::getDonationPoolSize() const {
    return GuildsSO::ByTier(guildConfig->weaponDonationsPerDayByTier,
                            PlayerManager::inst->GetCurrentTierHighest());
}

bool GuildManager::IsGuildsUnlocked() const {
    // The comparison is strict: tier 3 is still locked and tier 4 is the first that opens guilds.
    return PlayerManager::inst->GetCurrentTierHighest() > kLastLockedTier;
}

std::string GuildManager::GetMyGuildID() const {
    // Both conditions count: outside a guild, myGuildData still holds the default summary, whose
    // values must not pass for a real guild's.
    return isInGuild && myGuildData ? myGuildData->UID : "";
}

std::string GuildManager::GetMyGuildName() const {
    return isInGuild && myGuildData ? myGuildData->Name : "";
}

std::string GuildManager::GetVisibilityDisplayStringFromVisibility(std::string_view visibility) {
    // The key is built from the stored value, so "open" looks up "guild_visibility_open". A new
    // visibility type needs a translation under the matching key.
    return LocalizationUtilities::TryGetTranslation(fmt::format("guild_visibility_{}", visibility));
}

std::string GuildManager::GetLocationDisplayStringFromLocation(std::string_view location) {
    return LocalizationUtilities::TryGetTranslation(fmt::format("guild_location_{}", location));
}

std::string GuildManager::GetVisibilityDisplayString() const {
    return GetVisibilityDisplayStringFromVisibility(GetVisibilityType());
}

std::string GuildManager::GetLocationDisplayString() const {
    return GetLocationDisplayStringFromLocation(GetLocation());
}

std::optional<AssetReference<const Sprite>> GuildManager::GetBadgeForId(std::string_view badgeId) const {
    // Compares runtime keys, the same form in which setupDefaultValues stores a badge. An ID that
    // is no longer configured gives an empty result, which callers have to handle.
    for (const auto& badge : guildConfig->badgeSprites) {
        if (badge.RuntimeKey() == badgeId) return badge;
    }
    return std::nullopt;
}

std::optional<std::string> GuildManager::GetBadgeIDForAsset(const AssetReference<const Sprite>& badge) {
    if (badge.IsNullOrInvalid()) return std::nullopt;
    return badge.RuntimeKey();
}

const ShopCost& GuildManager::GetCreateCost() const {
    return guildConfig->createCost;
}

bool GuildManager::IsNameValidLength(int length) const {
    // Both bounds are inclusive.
    return length >= guildConfig->nameLengthMin && length <= guildConfig->nameLengthMax;
}

bool GuildManager::IsDescriptionValidLength(int length) const {
    return length >= guildConfig->descriptionLengthMin && length <= guildConfig->descriptionLengthMax;
}

bool GuildManager::IsSearchValidLength(int length) const {
    // Has no lower bound, unlike a name, so an empty search text passes.
    return length <= guildConfig->nameLengthMax;
}

std::string GuildManager::SanitizeName(std::string_view name) {
    return Text::Trim(name);
}

int GuildManager::NameMaxLength() const {
    return guildConfig->nameLengthMax;
}

int GuildManager::DescriptionMaxLength() const {
    return guildConfig->descriptionLengthMax;
}

int GuildManager::MaxChatLength() const {
    return guildConfig->maxChatLength;
}

std::string GuildManager::NameRegex() const {
    return guildConfig->nameRegex;
}

int GuildManager::GetMemberCount() const {
    return myGuildData ? myGuildData->MemberCount() : 0;
}

std::string GuildManager::GetGuildPlayerRank(std::string_view playerId) const {
    if (!isInGuild) return "";
    const GuildPlayerSummaryData* member = myGuildData->GetMemberData(playerId);
    return member ? member->Rank : "";
}

bool GuildManager::IsLeader() const {
    return GetGuildPlayerRank(PlayerManager::inst->GetUID()) == kGuildRankType_Leader;
}

bool GuildManager::IsCoLeader() const {
    return GetGuildPlayerRank(PlayerManager::inst->GetUID()) == kGuildRankType_CoLeader;
}

bool GuildManager::IsPlayerOfficer(std::string_view playerId) const {
    // Tests for "not a plain member" rather than for the officer rank, so leaders and co-leaders
    // pass as well. Callers that need real membership must check isInGuild themselves.
    return GetGuildPlayerRank(playerId) != kGuildRankType_Member;
}

bool GuildManager::IsOfficer() const {
    return IsPlayerOfficer(PlayerManager::inst->GetUID());
}

bool GuildManager::HasInvitedToGuild(std::string_view playerId) const {
    return std::ranges::find(inviteSentCache, playerId) != inviteSentCache.end();
}

bool GuildManager::DidJoinBeforeDateTime(DateTime at) const {
    const GuildPlayerSummaryData* me = myGuildData->GetMemberData(PlayerManager::inst->GetUID());
    // A time equal to the moment of joining counts as after it.
    return me && at >= me->JoinedAt;
}

int GuildManager::GetMyGuildChatRoomShard() const {
    return myGuildData && myGuildData->ChatRoomID.Contains("shard") ? myGuildData->ChatRoomID.GetInt("shard")
                                                                    : 0;
}

std::string GuildManager::GetMyGuildChatRoomKey() const {
    return myGuildData && myGuildData->ChatRoomID.Contains("key") ? myGuildData->ChatRoomID.GetString("key")
                                                                  : "";
}

bool GuildManager::CanKickPlayer(std::string_view target) const {
    // Keeps players from kicking themselves, whatever their rank.
    if (!isInGuild || target == PlayerManager::inst->GetUID()) return false;
    // Every rank above plain member may kick, but only plain members can be kicked. Someone
    // outside the guild has an empty rank and fails the second test.
    return GetGuildPlayerRank(PlayerManager::inst->GetUID()) != kGuildRankType_Member &&
           GetGuildPlayerRank(target) == kGuildRankType_Member;
}

bool GuildManager::CanDemotePlayer(std::string_view target) const {
    const std::string me = PlayerManager::inst->GetUID();
    if (!isInGuild || target == me || !(IsLeader() || IsCoLeader())) return false;
    const GuildPlayerSummaryData* mine = myGuildData->GetMemberData(me);
    const GuildPlayerSummaryData* theirs = myGuildData->GetMemberData(target);
    // A plain member has no lower rank to go to.
    if (!mine || !theirs || theirs->Rank == kGuildRankType_Member) return false;
    const auto myValue = guildRankToValueLookup.find(mine->Rank);
    const auto theirValue = guildRankToValueLookup.find(theirs->Rank);
    // The target must rank strictly lower. A co-leader, at 2, may demote an officer, at 1, but not
    // another co-leader or the leader, at 3. A rank missing from the lookup refuses the demotion.
    return myValue != guildRankToValueLookup.end() && theirValue != guildRankToValueLookup.end() &&
           theirValue->second < myValue->second;
}

bool GuildManager::CanPromotePlayer(std::string_view target) const {
    if (!isInGuild || target == PlayerManager::inst->GetUID()) return false;
    // A co-leader may only raise plain members, while for a leader the target's present rank is
    // not looked at.
    return IsLeader() || (IsCoLeader() && GetGuildPlayerRank(target) == kGuildRankType_Member);
}

bool GuildManager::CanInviteGuild(std::string_view target, std::string_view targetGuildId) const {
    // The isInGuild test is needed because IsOfficer is also true for the empty rank of a player
    // without a guild.
    return isInGuild && targetGuildId != GetMyGuildID() && target != PlayerManager::inst->GetUID() &&
           GetMemberCount() != MaxMembers && IsOfficer();
}

bool GuildManager::CanRespondToJoinRequest() const {
    return isInGuild && GetMemberCount() != MaxMembers && IsOfficer();
}

void GuildManager::FetchGuildSummaryData(const std::string& guildId,
                                         Callback<void(Ptr<GuildSummaryData>)> onSuccess,
                                         Action onError) const {
    Documents::Get(kGuilds, guildId).Then(Unowned([=](const Task<DocumentSnapshot>& read) {
        std::optional<DocumentSnapshot> snapshot;
        // Result throws when the read failed. The exception is caught here and leaves the snapshot
        // empty, so the failure ends in onError. The callbacks run outside the try block, so an
        // exception of theirs is not logged as a failed read.
        try {
            snapshot = read.Result();
        } catch (const std::exception& failure) {
            GameUtils::LogDev(fmt::format("Guild read failed: {}", failure.what()));
        }
        if (!snapshot || !snapshot->Exists) return onError();
        onSuccess(New<GuildSummaryData>(guildId, snapshot->Data));
    }));
}

bool GuildManager::UpdateMyGuildDataAndCheckIfRemoved(const Dict& raw) {
    if (!myGuildData) return false;
    // The snapshot is taken in first, because the roster it brings is what decides below whether
    // the player is still a member.
    myGuildData->Update(myGuildData->UID, raw);
    if (myGuildData->GetMemberData(PlayerManager::inst->GetUID())) {
        EventManager::TriggerEvent(Event_MyGuildDataUpdated);
        return false;
    }
    // Reset before the events, so that listeners already find isInGuild false and the default
    // summary. The removal event goes first, then the general one for any change of membership.
    setupDefaultValues();
    EventManager::TriggerEvent(Event_RemovedFromGuild);
    EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
    return true;
}

Dict GuildManager::AnalyticsParamsOf(const GuildSummaryData& guild) {
    // The roster count is the figure compared with MaxMembers elsewhere; the member, officer and
    // leader counts are taken per rank.
    return {{"guild_id", guild.UID},
            {"member_count", guild.RankMemberCount()},
            {"officer_count", guild.RankOfficerCount()},
            {"leader_count", guild.RankLeaderCount()},
            {"roster_count", guild.MemberCount()},
            {"guild_trophies", guild.Trophies()},
            {"visibility", guild.VisibilityType},
            {"location", guild.Location}};
}

Dict GuildManager::getBaseAnalyticsParams() const {
    // Gives a new Dict on each call, to which callers such as RewardDonation add their own fields.
    // The flag is checked so that the default summary is never reported as a guild.
    return isInGuild ? AnalyticsParamsOf(*myGuildData) : Dict();
}

}  // namespace vm
