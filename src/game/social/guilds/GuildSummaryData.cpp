/*
 * Turns guild documents into the client's model, credits the local player with newly donated cards
 * and works out the donation pool. Update is the centre of it: the document constructor goes
 * through it too, and it compares the local member before and after the member list is rebuilt.
 * LoadAsync pairs a guild with its badge, and building that pair announces it by an event. The
 * pool is never ticked; it is calculated from a stored count and time whenever it is asked for.
 */
#include "game/social/guilds/GuildSummaryData.h"

#include "engine/render/Sprite.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

constexpr const char* kMemberRank = "member";

std::string StringOrEmpty(const Dict& raw, std::string_view key) {
    const Value& value = raw[key];
    return value.HasValue() ? value.AsString() : "";
}

/// Guild times count whole seconds, whatever their size.
DateTime SecondsAt(const Value& value) {
    return DateTime::FromUnixSeconds(static_cast<double>(value.AsLong()));
}

std::string LocalUid() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
}

/// Donations arrive through the live document; the player's cards follow them at once.
void CreditReceivedCards(const std::optional<GuildPlayerSummaryData>& before,
                         const GuildPlayerSummaryData* after) {
    // On a first load there is no earlier state, so donations that are already in the document are
    // not credited.
    if (!before || !after || !before->WeaponRequest || !after->WeaponRequest) return;
    const GuildWeaponRequestData& old = *before->WeaponRequest;
    const GuildWeaponRequestData& now = *after->WeaponRequest;
    // Totals are only comparable within one request; another ID means that the count belongs to a
    // new one.
    if (old.ID != now.ID || old.ReceivedCount() == now.ReceivedCount()) return;
    const Dict state = PlayerManager::inst->GetWeaponState(now.WeaponName);
    // Only the difference is added: when the total goes from 4 to 7, a player with 10 cards gets 3
    // and has 13.
    state.Set("cards", state.GetInt("cards") + now.ReceivedCount() - old.ReceivedCount());
    EventManager::TriggerEvent("CurrenciesUpdated");
}

}  // namespace

GuildWeaponRequestData::GuildWeaponRequestData(const Dict& raw)
    : ID(raw.GetString("id")),
      WeaponName(raw.GetString("weapon")),
      RequestCount(raw.GetInt("count")),
      DebugDonations(raw.GetInt("debugDonations")) {
    if (!raw["donations"].IsDict()) return;
    for (const auto& [donor, count] : raw.GetDict("donations")) Donations[donor] = count.AsInt();
}

int GuildWeaponRequestData::GetDonationProgressFrom(const std::string& donorId) const {
    const auto found = Donations.find(donorId);
    return found == Donations.end() ? 0 : found->second;
}

int GuildWeaponRequestData::ReceivedCount() const {
    // With 2 debug cards and donations of 3 and 1, the result is 6.
    int received = DebugDonations;
    for (const auto& [donor, count] : Donations) received += count;
    return received;
}

// A member without "joinedAt" gets the current time, and gets it anew whenever the guild is read
// again.
GuildPlayerSummaryData::GuildPlayerSummaryData(std::string uid, const Dict& raw)
    : UID(std::move(uid)),
      Name(StringOrEmpty(raw, "name")),
      Rank(StringOrEmpty(raw, "rank")),
      Trophies(raw.GetInt("trophies")),
      JoinedAt(raw["joinedAt"].HasValue() ? SecondsAt(raw["joinedAt"]) : Time::UtcNow()) {
    if (raw["weaponRequest"].IsDict()) WeaponRequest.emplace(raw.GetDict("weaponRequest"));
}

GuildPlayerSummaryData::GuildPlayerSummaryData(std::string uid, std::string name, int trophies, DateTime now)
    : UID(std::move(uid)), Name(std::move(name)), Rank(kMemberRank), Trophies(trophies), JoinedAt(now) {}

GuildSummaryData::GuildSummaryData(std::string badgeId, std::string visibility, std::string location,
                                   DateTime createdAt)
    : BadgeID(std::move(badgeId)),
      Location(std::move(location)),
      VisibilityType(std::move(visibility)),
      CreatedAt(createdAt) {}

GuildSummaryData::GuildSummaryData(std::string uid, const Dict& raw) {
    Update(std::move(uid), raw);
}

void GuildSummaryData::Update(std::string uid, const Dict& raw) {
    UID = std::move(uid);
    ShortID = StringOrEmpty(raw, "shortID");
    Name = StringOrEmpty(raw, "name");
    Description = StringOrEmpty(raw, "description");
    BadgeID = StringOrEmpty(raw, "badgeID");
    VisibilityType = StringOrEmpty(raw, "visibility");
    // The requirements, location, chat room and creation time keep their last values when the
    // document lacks them, while the text fields above become empty.
    if (raw["requirements"].IsDict()) RequiredTrophies = raw["requirements"].AsDict().GetInt("trophy");
    if (raw["filters"].IsDict()) Location = StringOrEmpty(raw["filters"].AsDict(), "location");

    const std::string me = LocalUid();
    std::optional<GuildPlayerSummaryData> before;
    // A copy, because clearing Members destroys the element that the pointer refers to.
    if (const GuildPlayerSummaryData* mine = GetMemberData(me)) before = *mine;
    Members.clear();
    if (raw["members"].IsDict()) {
        for (const auto& [id, member] : raw.GetDict("members")) Members.emplace_back(id, member.AsDict());
    }
    // Must follow the rebuild, so that the new entry is found. If the player is no longer a
    // member, the pointer is null and nothing is credited.
    CreditReceivedCards(before, GetMemberData(me));

    if (raw["chatRoomID"].IsDict()) {
        const Dict room = raw.GetDict("chatRoomID");
        ChatRoomID = Dict{{"shard", room["shard"]}, {"key", room["key"]}};
    }
    if (raw["createdAt"].HasValue()) CreatedAt = SecondsAt(raw["createdAt"]);
}

// The pointer leads into Members, so it must not be kept across Update or AddMember, which can
// move or destroy the elements.
const GuildPlayerSummaryData* GuildSummaryData::GetMemberData(std::string_view memberId) const {
    const auto found = std::ranges::find(Members, memberId, &GuildPlayerSummaryData::UID);
    return found == Members.end() ? nullptr : &*found;
}

void GuildSummaryData::AddMember(const std::string& uid, const std::string& name, int trophies,
                                 DateTime now) {
    if (!GetMemberData(uid)) Members.emplace_back(uid, name, trophies, now);
}

int GuildSummaryData::Trophies() const {
    int trophies = 0;
    for (const GuildPlayerSummaryData& member : Members) trophies += member.Trophies;
    return trophies;
}

int GuildSummaryData::CountRank(std::string_view rank) const {
    return static_cast<int>(std::ranges::count(Members, rank, &GuildPlayerSummaryData::Rank));
}

int GuildSummaryData::RankMemberCount() const {
    return CountRank(GuildManager::kGuildRankType_Member);
}

int GuildSummaryData::RankOfficerCount() const {
    return CountRank(GuildManager::kGuildRankType_Officer);
}

int GuildSummaryData::RankLeaderCount() const {
    // The leader is not looked up but added as one: two co-leaders give 3, and an empty member
    // list still gives 1.
    return CountRank(GuildManager::kGuildRankType_CoLeader) + 1;
}

Task<Ptr<LoadedGuildSummaryData>> GuildSummaryData::LoadAsync() const {
    // Keeps the guild alive while the coroutine waits for the badge, even if the caller lets go of
    // it.
    const Ptr<const GuildSummaryData> self = Share(this);
    const Ptr<GuildManager> guilds = PlayerManager::inst ? PlayerManager::inst->GetGuildManager() : nullptr;
    // Without a guild manager, or with an id that it does not know, the reference stays empty and
    // the guild is still delivered, just without a picture.
    const AssetReference<const Sprite> badge =
        guilds ? guilds->GetBadgeForId(BadgeID).value_or(AssetReference<const Sprite>())
               : AssetReference<const Sprite>();
    co_return New<LoadedGuildSummaryData>(self, co_await badge.LoadOrDefaultAsync());
}

LoadedGuildSummaryData::LoadedGuildSummaryData(Ptr<const GuildSummaryData> data,
                                               AssetHandle<const Sprite> badgeHandle)
    : Data(std::move(data)), badgeHandle(std::move(badgeHandle)) {
    // Fires during construction, so listeners run before the caller of LoadAsync has the object.
    EventManager::TriggerEvent(GuildManager::Event_GuildDataLoaded);
}

Asset<Sprite> LoadedGuildSummaryData::BadgeIcon() const {
    return badgeHandle.Asset();
}

GuildWeaponRequestPlayerData::GuildWeaponRequestPlayerData(double poolSize) : DonationPoolCount(poolSize) {}

GuildWeaponRequestPlayerData::GuildWeaponRequestPlayerData(const Dict& raw)
    : LastRequestAt(raw.GetLong("lastRequestAt")) {
    // With no stored pool both the count and its time stay 0. AvailableAt then sees a refill since
    // the epoch, which the cap turns into a full pool.
    if (!raw["donationPool"].IsDict()) return;
    const Dict pool = raw.GetDict("donationPool");
    DonationPoolLastAt = pool.GetDouble("lastAt");
    DonationPoolCount = pool.GetDouble("count");
}

double GuildWeaponRequestPlayerData::getDonationPoolSize(double poolSize) const {
    return AvailableAt(PlayerManager::inst->ServerTimeInSeconds(), poolSize);
}

double GuildWeaponRequestPlayerData::AvailableAt(double nowSeconds, double poolSize) const {
    // With a pool of 20 and 5 cards left, six hours later there are 5 + 21600 * 20 / 86400 = 10.
    // After a whole day the sum would be 25, and the cap makes it 20.
    return std::min(DonationPoolCount + (nowSeconds - DonationPoolLastAt) * poolSize / kSecondsPerDay,
                    poolSize);
}

bool GuildWeaponRequestPlayerData::CanIDonateAmount(double poolSize, double amount) const {
    return getDonationPoolSize(poolSize) >= amount;
}

// Does not check that the amount is there; CanIDonateAmount answers that beforehand.
void GuildWeaponRequestPlayerData::DecrementDonationPool(double poolSize, double amount) {
    // The count must be settled before the time moves, since it includes the refill since the old
    // DonationPoolLastAt. Setting the time first would lose that refill.
    DonationPoolCount = getDonationPoolSize(poolSize) - amount;
    DonationPoolLastAt = PlayerManager::inst->ServerTimeInSeconds();
}

}  // namespace vm
