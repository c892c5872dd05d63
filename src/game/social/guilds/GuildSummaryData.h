// A guild is one document of "guilds", which only the backend writes. The client reads it once, listens to
// its own guild's, and gets it in command replies. Only the player's own guild model is updated in place.
#pragma once

#include <map>

#include "core/Task.h"
#include "core/Time.h"
#include "core/Value.h"
#include "engine/assets/Assets.h"

namespace vm {

class Sprite;

/// A member's open request for cards of one weapon.
struct GuildWeaponRequestData {
    explicit GuildWeaponRequestData(const Dict& raw);

    int GetDonationProgressFrom(const std::string& donorId) const;
    /// Every donation, and the development builds' extra cards.
    int ReceivedCount() const;

    /// Also the id of the chat message that shows the request.
    std::string ID;
    std::map<std::string, int> Donations;
    std::string WeaponName;
    int RequestCount = 0;
    int DebugDonations = 0;
};

/// One member of a guild.
struct GuildPlayerSummaryData {
    GuildPlayerSummaryData(std::string uid, const Dict& raw);
    /// A plain member who has just been let in.
    GuildPlayerSummaryData(std::string uid, std::string name, int trophies, DateTime now);

    std::string UID;
    std::string Name;
    std::string Rank;
    int Trophies = 0;
    DateTime JoinedAt;
    std::optional<GuildWeaponRequestData> WeaponRequest;
};

class LoadedGuildSummaryData;

/// A guild as the client holds it.
class GuildSummaryData : public Object {
public:
    /// The starting values of a guild that is yet to be founded.
    GuildSummaryData(std::string badgeId, std::string visibility, std::string location, DateTime createdAt);
    GuildSummaryData(std::string uid, const Dict& raw);

    /// Reads every field again, and credits the local player with the cards that donors gave since.
    void Update(std::string uid, const Dict& raw);
    /// None when there is no member of that id.
    const GuildPlayerSummaryData* GetMemberData(std::string_view memberId) const;
    /// Does nothing for a member already there.
    void AddMember(const std::string& uid, const std::string& name, int trophies, DateTime now);

    int MemberCount() const { return static_cast<int>(Members.size()); }
    int Trophies() const;
    int RankMemberCount() const;
    int RankOfficerCount() const;
    /// The co-leaders and the leader.
    int RankLeaderCount() const;

    /// Never fails: a badge that cannot be loaded is left out.
    Task<Ptr<LoadedGuildSummaryData>> LoadAsync() const;

    std::string UID;
    std::string ShortID;
    std::string Name;
    std::string Description;
    std::string BadgeID;
    std::string Location;
    std::string VisibilityType;
    int RequiredTrophies = 0;
    /// In the document's order.
    std::vector<GuildPlayerSummaryData> Members;
    /// {"shard", "key"}; empty for a guild without a chat room.
    Dict ChatRoomID;
    DateTime CreatedAt;

private:
    int CountRank(std::string_view rank) const;
};

/// A guild with its badge picture. Screens copy what they show and let it go at once.
class LoadedGuildSummaryData : public Object {
public:
    LoadedGuildSummaryData(Ptr<const GuildSummaryData> data, AssetHandle<const Sprite> badgeHandle);

    /// None without a badge.
    Asset<Sprite> BadgeIcon() const;

    const Ptr<const GuildSummaryData> Data;

private:
    AssetHandle<const Sprite> badgeHandle;
};

/// The local player's request cooldown and donation pool. The pool refills at its whole size a day.
struct GuildWeaponRequestPlayerData {
    static constexpr double kSecondsPerDay = 86'400;

    /// A full pool and no cooldown.
    explicit GuildWeaponRequestPlayerData(double poolSize);
    /// From the player document's "guild"/"weaponRequest".
    explicit GuildWeaponRequestPlayerData(const Dict& raw);

    /// The cards that may be given now. May be below zero.
    double getDonationPoolSize(double poolSize) const;
    /// The same at any time, for the backend too.
    double AvailableAt(double nowSeconds, double poolSize) const;
    bool CanIDonateAmount(double poolSize, double amount) const;
    /// A negative amount gives cards back.
    void DecrementDonationPool(double poolSize, double amount);

    /// Epoch seconds.
    std::int64_t LastRequestAt = 0;
    double DonationPoolLastAt = 0;
    /// The cards left at DonationPoolLastAt.
    double DonationPoolCount = 0;
};

}  // namespace vm
